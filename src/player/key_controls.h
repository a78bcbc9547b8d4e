#pragma once
// The interaction and the crouch on the keyboard and the gamepad, in the house, on the keys the player
// bound them to (core/key_bindings.h). Each does what its on-screen control does, through the same
// message or call, so a key and a finger can never disagree. Movement and look are not here: they
// are the input's stick and look axes, which the HUD's stick and look pad read.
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
