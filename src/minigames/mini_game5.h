#pragma once
// Packing the shelf: a press on an object takes it up; held, it follows the view and sits on the shelf
// board the view rests on; a press on it there puts it down, unless no board is under the view or it
// would stand closer than 1 to another object at its height: then it goes back to where it was taken.
// With every object put away the father, close by, ends the chore.

#include <vector>

#include "minigames/mini_game_chore.h"
#include "platform/camera.h"
#include "platform/registry.h"

namespace sneakout {

class MiniGame5 : public MiniGameChore {
 public:
  platform::Handle<platform::Camera> playerCamera;
  float maxDistance = 10;
  int layerMask = 0;    // the objects to pack
  int layerTarget = 0;  // the boards to put them on
  platform::Handle<platform::Transform> _target;  // held; null when none
  float _targetHeight = 0;
  platform::Vec3 _targetPosition{0, 0, 0};  // where the held object was taken from
  bool _targetComplete = false;             // the held object sits on a board
  std::vector<platform::Handle<platform::Transform>> _objects;
  bool isComplete = false;

  template <class F>
  static void Reflect(F& f) {
    f.Field("playerCamera", &MiniGame5::playerCamera);
    f.Field("maxDistance", &MiniGame5::maxDistance);
    f.Field("layerMask", &MiniGame5::layerMask);
    f.Field("layerTarget", &MiniGame5::layerTarget);
    f.Field("_objects", &MiniGame5::_objects);
  }

  void Update() override;
  // False when another object lies within 1 of `selected` at a height within 1 of its own.
  bool canChangePositionObject(const platform::Transform* selected) const;

  std::string Instruction() const override { return "Pick up all the objects on the shelf"; }
  std::string DoneLine() const override { return "Finished packing, moved closer to dad to complete the task"; }
  Parent ForParent() const override { return Parent::Father; }

 protected:
  int Number() const override { return 5; }
  void OnPress(platform::Vec2 screenPoint) override;

 private:
  platform::Transform* PointerHit(platform::Vec2 screenPoint) const;
  void Outline(platform::Transform* object, bool on);
};

}  // namespace sneakout
