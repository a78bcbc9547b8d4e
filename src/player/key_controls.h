#pragma once
// The keyboard's (and, through the keys its buttons stand for, the gamepad's) actions in the house.
// Each key does what its on-screen control does, through the same message or call, so a key and a
// finger can never disagree; one table row per key in key_controls.cpp. Movement and look are not
// here: they are the input's stick and look axes, which the HUD's stick and look pad read.
//
// Nothing acts on the home screen, where the HUD is not shown.

#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class KeyControls : public platform::Component {
 public:
  template <class F>
  static void Reflect(F&) {}

  void Update() override;
};

}  // namespace sneakout
