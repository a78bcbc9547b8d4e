#pragma once
// The bathroom's stains: a press scrubs (the brush swings over and back) and cleans the stain under the
// crosshair, which fades away; once every stain is clean the mother, close by, ends the chore.

#include "minigames/mini_game_chore.h"
#include "platform/registry.h"

namespace sneakout {

class MiniGame1 : public MiniGameChore {
 public:
  platform::Handle<platform::Transform> _clearn;  // the two cleaning tools
  platform::Handle<platform::Transform> _noun;
  platform::Handle<platform::Transform> _nounRotation;  // pivot of the scrubbing motion
  platform::Handle<platform::Transform> _nounObject;    // the part that moves
  platform::Handle<platform::Transform> playerView;
  float rayDistance = 100;
  float sphereRadius = 0.5f;
  int layerMask = 0;
  bool animation = false;  // the scrub is running
  bool changeToGame = false;
  int NumberOfStain = 0;
  int NumberOfCleaned = 0;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_clearn", &MiniGame1::_clearn);
    f.Field("_noun", &MiniGame1::_noun);
    f.Field("_nounRotation", &MiniGame1::_nounRotation);
    f.Field("_nounObject", &MiniGame1::_nounObject);
    f.Field("playerView", &MiniGame1::playerView);
    f.Field("rayDistance", &MiniGame1::rayDistance);
    f.Field("sphereRadius", &MiniGame1::sphereRadius);
    f.Field("layerMask", &MiniGame1::layerMask);
    f.Field("NumberOfStain", &MiniGame1::NumberOfStain);
  }

  void Update() override;
  std::string Instruction() const override {
    return "Clean all the stains in the bathroom to complete the task..";
  }
  std::string DoneLine() const override { return "Move to a position near the mother and complete the mission"; }
  Parent ForParent() const override { return Parent::Mother; }

 protected:
  int Number() const override { return 1; }
  void OnChoreStart() override;
  void OnPress(platform::Vec2 screenPoint) override;

 private:
  bool done_line_shown_ = false;
};

// The brush's work shared by the stains and the gate: the stain or bar under the crosshair, found by a
// sphere cast along the view.
platform::GameObject* MiniGameCastAlongView(const platform::Transform* view, float radius, float distance,
                                            int layerMask);
// Parents `tool` to the centre anchor in its rotation, at `local`.
void MiniGameHoldAtAnchor(platform::Transform* tool, platform::Vec3 local);

}  // namespace sneakout
