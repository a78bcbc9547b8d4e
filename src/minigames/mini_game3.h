#pragma once
// The gate's bars: a press strokes the brush down and up and repaints the bar under the crosshair white;
// with every bar painted the father, close by, ends the chore.

#include "minigames/mini_game_chore.h"
#include "platform/registry.h"

namespace sneakout {

class MiniGame3 : public MiniGameChore {
 public:
  bool isMission = false;  // set when the chore starts
  platform::Handle<platform::Transform> paintBrush;
  bool animation = false;
  bool changeToGame = false;
  platform::Handle<platform::Transform> paintBrushObject;  // the part that moves
  float offSet = 1;
  float speed = 10;
  int NumberOfBar = 10;
  int _NumerOfColor = 0;  // bars painted
  platform::Handle<platform::Transform> playerView;
  float rayDistance = 100;
  float sphereRadius = 0.5f;
  int layerMask = 0;

  template <class F>
  static void Reflect(F& f) {
    f.Field("paintBrush", &MiniGame3::paintBrush);
    f.Field("paintBrushObject", &MiniGame3::paintBrushObject);
    f.Field("offSet", &MiniGame3::offSet);
    f.Field("speed", &MiniGame3::speed);
    f.Field("NumberOfBar", &MiniGame3::NumberOfBar);
    f.Field("playerView", &MiniGame3::playerView);
    f.Field("rayDistance", &MiniGame3::rayDistance);
    f.Field("sphereRadius", &MiniGame3::sphereRadius);
    f.Field("layerMask", &MiniGame3::layerMask);
  }

  void Update() override;
  std::string Instruction() const override { return "Repaint the entire gate to complete the mission."; }
  std::string DoneLine() const override { return "Move to a position near the father and complete the mission"; }
  Parent ForParent() const override { return Parent::Father; }

 protected:
  int Number() const override { return 3; }
  void OnChoreStart() override;
  void OnPress(platform::Vec2 screenPoint) override;
};

}  // namespace sneakout
