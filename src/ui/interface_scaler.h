#pragma once
// The interface's size as the player chose it (75 % to 150 %, the Settings popup's Access page): every
// canvas that scales with the screen draws its controls that much larger or smaller, but the home
// screen's and the popups' ("Screens"), which are laid out to fill the reference screen already and
// would leave it at 150 %. A canvas keeps its anchors, so corners stay corners.
//
// It lives on the application manager's object, which outlasts every scene load, and looks again on
// each load and each change of the choice.

#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace sneakout {

class InterfaceScaler : public platform::Component {
 public:
  static constexpr const char* kUnscaledCanvas = "Screens";

  template <class F>
  static void Reflect(F&) {}

  void Update() override;
  // Applies the stored choice now (the Access page's slider does, so the change shows at once).
  void Apply();

 private:
  struct Scaled {
    platform::Handle<platform::CanvasScaler> scaler;
    platform::Vec2 reference{1920, 1080};
  };
  std::vector<Scaled> scaled_;
  int scene_ = -1;
  int percent_ = -1;
};

}  // namespace sneakout
