#pragma once
// The controls of the close-up view, shown while Tom holds an object up to look at it: exit, reset,
// and the panels an object asks for when its view opens (the pendulum clock's change buttons, the
// quest panel with its skip). Exit is what always gives the game back: "Exit" to the held object,
// then play again.

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class JustLooksUICanvas : public platform::Component {
 public:
  platform::Handle<platform::Transform> _changeCanvas;  // the pendulum clock's panel
  platform::Handle<platform::Transform> _questCanvas;   // the quest panel

  template <class F>
  static void Reflect(F& f) {
    f.Field("_changeCanvas", &JustLooksUICanvas::_changeCanvas);
    f.Field("_questCanvas", &JustLooksUICanvas::_questCanvas);
  }

  bool IsActive() const { return gameObject()->activeSelf(); }
  void OnExitButton();
  void OnResetButton();
  // The scene-button message set on the control ("BackButton", "NextButton", ...).
  void OnChangeButton(const std::string& msg);
  // "Skip_Ad" only: an advert whose reward skips the puzzle.
  void OnQuestCanvas(const std::string& msg);
  // The panels the object just viewed wants: "Pendulum Clock", "Quest"; others are ignored.
  void SetImplementState(const std::vector<std::string>& msg);
};

}  // namespace sneakout
