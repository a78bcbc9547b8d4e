#pragma once
// A support power's seconds left, in words on its button while it works ("RUN 7"), beside the radial
// fill that drains: the power's state is not told by its colour alone. `power` is "Speed" or
// "Checking"; `label` is the button's caption, which shows its own text, in the player's language, again when
// the power ends.

#include <string>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace sneakout {

class PowerCountdown : public platform::Component {
 public:
  std::string power;
  platform::Handle<platform::Text> label;

  template <class F>
  static void Reflect(F& f) {
    f.Field("power", &PowerCountdown::power);
    f.Field("label", &PowerCountdown::label);
  }

  void LateUpdate() override;

 private:
  std::string caption_;  // the caption's key (its English)
  bool translated_ = false;
  bool counting_ = false;
};

}  // namespace sneakout
