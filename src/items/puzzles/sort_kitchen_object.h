#pragma once
// The spice rack in the kitchen: coloured layers in glass bottles, four to a bottle. In the close-up
// view a tap lifts a bottle and a tap on another pours its top layer over; any colour goes onto any,
// but not into a full bottle. Five bottles of four layers of one colour each solve it, and the chili
// powder shows beside the rack. Saved as [name, "CandleSort", "Complete"] once solved.

#include <string>
#include <vector>

#include "items/core/dynamic_item_core.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace sneakout {

class SortKitchenObject : public DynamicItemCore {
 public:
  struct BottleInfo {
    platform::Handle<platform::Transform> BottleId;
    bool BottleComplete = false;
    int BottleColorCount = 0;                                         // filled slots
    std::vector<platform::Handle<platform::Transform>> BottleColors;  // per slot, bottom to top
  };

  platform::Vec3 _initalizedPosition{0, 0, 0};
  platform::Vec3 _initalizedRotation{0, 0, 0};
  float _distanceFromCamera = 2;
  std::vector<platform::Handle<platform::GameObject>> _awserObjects;  // shown once solved
  std::vector<platform::Handle<platform::Transform>> bottles;
  std::vector<BottleInfo> bottleInfos;  // rebuilt whenever the view opens
  platform::Handle<platform::Collider> _collider;
  platform::Handle<platform::Transform> _position;  // the panel that slides once solved
  bool _isComplete = false;
  int _firstBottle = -1;  // index into bottleInfos; -1 for none
  int _lastBottle = -1;
  platform::Vec3 _fistBottlePosition{0, 0, 0};
  platform::Vec3 _fistBottleRotation{0, 0, 0};
  bool _isBottleMove = false;

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_distanceFromCamera", &SortKitchenObject::_distanceFromCamera);
    f.Field("_awserObjects", &SortKitchenObject::_awserObjects);
    f.Field("bottles", &SortKitchenObject::bottles);
    f.Field("_collider", &SortKitchenObject::_collider);
    f.Field("_position", &SortKitchenObject::_position);
  }

  static constexpr int kSlots = 4;
  static constexpr int kColours = 5;
  static constexpr const char* kBottlePrefix = "Bottle_";

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  void OnSceneButton(const std::string& msg) override;
  // Every layer into the bottle of its colour; solved half a second later.
  void Skip();
  void JustLooksOnExitButton() override;
  void JustLooksOnResetButton() override;
  void Update() override;
  // Element 2 "Complete": solved.
  void ImportData(const TextList& msg) override;

  // Solved: five complete bottles (saved whenever it is found so).
  bool isComplete();
  void CheckingComplete();
  // A bottle is complete when every slot holds a layer of the first layer's colour.
  void Checkicg(BottleInfo& bottle);
  // The entry of the bottle named `name` or held in `bottle`; -1 for none.
  static int Find(const std::vector<BottleInfo>& array, const std::string& name);
  static int Find(const std::vector<BottleInfo>& array, const platform::Transform* bottle);

  // The layer slots of a bottle, bottom to top; null when it is not built as a bottle.
  static platform::Transform* SlotsOf(const platform::Transform& bottle);

 private:
  void BuildBottleInfos();
  void Pour();
  void PutBack(float turn_seconds, float move_seconds);
  void SlidePanel(float to_x);
  void SetCollider(bool enabled);
  void ShowAnswers();
};

}  // namespace sneakout
