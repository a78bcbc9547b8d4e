#pragma once
// The things that are used on something else in the house: the battery wakes the toy cat, the wine
// goes into the father's cola, and the flashlight takes the battery. The use goes to whatever lies at
// the centre of the view when the close-up view opens: taken up while the cat (or the cola) is in the
// middle of the view, the item opens with the word "Use", and the close-up controls' use button
// gives it to that object.
//
// Carried in the bag, the item has left the world, and in this house it lies rooms away from what it
// is used on: a tap on its target while Tom carries it takes it out of the bag into the view over the
// target, with the word "Use", as if it had been taken up there. Used, it is gone from the bag and
// from the world.
//
// While held, the item's parts take no rays: the centre ray passes it and keeps seeing the target.

#include <string>

#include "items/closeup/close_up_object.h"
#include "platform/object.h"
#include "pools/pool_name.h"

namespace sneakout {

class UseObject : public HandledObject {
 public:
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;
  void JustLooksOnExitButton() override;

 protected:
  // The kind of the object it is used on (Cat, Cocacola).
  virtual PoolName Target() const = 0;
  // Opens the view over the target, out of the bag.
  virtual void OpenFromBag() = 0;
  // The object at the centre of the view, when it is `kind` and an item.
  static ItemCore* Focused(PoolName kind);
  void OpenView(const std::string& word);
  // Used, it stays where the use put it (the wine) rather than going back.
  virtual bool StaysWhereUsed() const { return false; }
  bool from_bag_ = false;
  bool used_ = false;  // given to its target in this view

 private:
  void OnInteract(ItemCore* clicked);
  bool listening_ = false;
};

class BatteryObject : public UseObject {
 public:
  void OnCreate() override;
  void OnListenMessage(const TextList& msg) override;
  void onBehavierCanvas(const std::string& msg) override;

 protected:
  PoolName Target() const override { return PoolName::Cat; }
  void OpenFromBag() override;
};

class WineObject : public UseObject {
 public:
  // The world height the bottle is stood at where the cola was.
  float _placeHeight = 5.7025f;

  template <class F>
  static void Reflect(F& f) {
    HandledObject::Reflect(f);
    f.Field("_placeHeight", &WineObject::_placeHeight);
  }

  void OnCreate() override;
  void OnListenMessage(const TextList& msg) override;
  void onBehavierCanvas(const std::string& msg) override;

 protected:
  PoolName Target() const override { return PoolName::Cocacola; }
  void OpenFromBag() override;
  bool StaysWhereUsed() const override { return true; }
};

// The flashlight: opened while the battery is carried it offers to merge the two; with a battery
// merged (`_MergeId`) it offers to take it out again.
class FlashObject : public HandledObject {
 public:
  PoolName _MergeId = PoolName::None;

  template <class F>
  static void Reflect(F& f) {
    HandledObject::Reflect(f);
    f.Field("_MergeId", &FlashObject::_MergeId);
  }

  void OnCreate() override;
  void OnListenMessage(const TextList& msg) override;
  void Update() override;
  void onBehavierCanvas(const std::string& msg) override;

 protected:
  bool ReturnsToPoolOn(const std::string& word) const override;
};

}  // namespace sneakout
