#pragma once
// The interface's size as the player chose it (75 % to 150 %, the Settings popup's Access page): the
// canvas on this object draws its controls that much larger or smaller. It goes on the canvases of
// play (the house's HUD, the chore scene's), not on the home screen's and the popups' ("Screens"),
// which are laid out to fill the reference screen already and would leave it at 150 %. A canvas
// keeps its anchors, so corners stay corners. It looks again at each change of the choice.

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace sneakout {

class InterfaceScaler : public platform::Component {
 public:
  template <class F>
  static void Reflect(F&) {}

  void Awake() override;
  void Update() override;

 private:
  platform::Vec2 reference_{1920, 1080};
  int percent_ = -1;
};

}  // namespace sneakout
