#pragma once
// The pause that one key or button reaches from every state: play, the close-up view, a popup, the
// ball-shooting event, a chore, the opening story (the player's "PauseAnywhere" binding, P and the
// gamepad's Start at first). In the house it opens the Pause popup, whose Resume goes back to the
// state it was opened from, and the same key again resumes; where there is no Pause popup (the
// Loading scene's story, the chore scene) it stops game time and shows its own `overlay` until the key
// comes again. The HUD's own pause button and its key (Esc) stay as they are.
//
// It lives on the application manager's object, which outlasts every scene load.

#include <string>

#include "core/game_state.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace sneakout {

class PauseAnywhere : public platform::Component {
 public:
  platform::Handle<platform::GameObject> overlay;  // shown while its own pause holds
  platform::Handle<platform::Text> overlayText;

  template <class F>
  static void Reflect(F& f) {
    f.Field("overlay", &PauseAnywhere::overlay);
    f.Field("overlayText", &PauseAnywhere::overlayText);
  }

  void Start() override;
  void Update() override;
  // What the key does, for the bots and the tests as well.
  void Toggle();
  bool IsPausedHere() const { return paused_here_; }

 private:
  void PauseHere(bool pause);
  bool paused_here_ = false;
  float time_scale_before_ = 1;
  int scene_ = -1;
};

}  // namespace sneakout
