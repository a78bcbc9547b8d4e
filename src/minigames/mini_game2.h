#pragma once
// The kitchen's trash: the bin goes along in front of the boy; a press on a piece of trash drops it in
// (one more piece shows inside the bin); with the last piece picked the mother, close by, ends it.

#include <vector>

#include "minigames/mini_game_chore.h"
#include "platform/camera.h"
#include "platform/registry.h"

namespace sneakout {

class MiniGame2 : public MiniGameChore {
 public:
  platform::Handle<platform::Camera> _playerCamera;
  platform::Handle<platform::Transform> _trashCan;  // its children: the trash shown inside it
  float maxDistance = 10;
  int layerMask = 0;
  std::vector<platform::Handle<platform::GameObject>> _objects;  // the trash to pick up
  bool isComplete = false;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_playerCamera", &MiniGame2::_playerCamera);
    f.Field("_trashCan", &MiniGame2::_trashCan);
    f.Field("maxDistance", &MiniGame2::maxDistance);
    f.Field("layerMask", &MiniGame2::layerMask);
    f.Field("_objects", &MiniGame2::_objects);
  }

  void Update() override;
  std::string Instruction() const override {
    return "There is a lot of trash in the kitchen, pick it all up and put it in the trash to complete the task.";
  }
  std::string DoneLine() const override { return "Move to the mother to complete the task."; }
  Parent ForParent() const override { return Parent::Mother; }

 protected:
  int Number() const override { return 2; }
  void OnPress(platform::Vec2 screenPoint) override;
};

}  // namespace sneakout
