#pragma once
// The controls of the close-up view, shown while Tom holds an object up to look at it: exit, reset,
// and the panels an object asks for when its view opens (the pendulum clock's change buttons, the
// quest panel with its skip). Exit is what always gives the game back: "Exit" to the held object,
// then play again.
//
// The held object's own buttons show by the word its view opened with: "Claim" offers to take it or
// put it down, "Use" to use it on what lies at the centre of the view, "Merge" and "UnMerge" the
// flashlight's battery. They act on the object held now (DynamicItemCore::Viewed).

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class JustLooksUICanvas : public platform::Component {
 public:
  platform::Handle<platform::Transform> _changeCanvas;  // the pendulum clock's panel
  platform::Handle<platform::Transform> _questCanvas;   // the quest panel
  platform::Handle<platform::Transform> _claimCanvas;   // take and put down
  platform::Handle<platform::Transform> _useCanvas;
  platform::Handle<platform::Transform> _mergeCanvas;
  platform::Handle<platform::Transform> _unMergeCanvas;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_changeCanvas", &JustLooksUICanvas::_changeCanvas);
    f.Field("_questCanvas", &JustLooksUICanvas::_questCanvas);
    f.Field("_claimCanvas", &JustLooksUICanvas::_claimCanvas);
    f.Field("_useCanvas", &JustLooksUICanvas::_useCanvas);
    f.Field("_mergeCanvas", &JustLooksUICanvas::_mergeCanvas);
    f.Field("_unMergeCanvas", &JustLooksUICanvas::_unMergeCanvas);
  }

  bool IsActive() const { return gameObject()->activeSelf(); }
  void OnExitButton();
  void OnResetButton();
  // The scene-button message set on the control ("BackButton", "NextButton", ...).
  void OnChangeButton(const std::string& msg);
  // "Skip_Ad" only: an advert whose reward skips the puzzle.
  void OnQuestCanvas(const std::string& msg);
  // The held object's buttons: into the bag, put down where it is, and its use ("UseButton",
  // "MergeButton", "UnMergeButton"). Nothing while no object is held.
  void OnClaimButton();
  void OnDropButton();
  void OnBehaviorButton(const std::string& msg);
  // The panels the object just viewed wants: "Pendulum Clock", "Quest", and the held object's
  // buttons for "Claim", "Use", "Merge", "UnMerge"; others are ignored.
  void SetImplementState(const std::vector<std::string>& msg);
};

}  // namespace sneakout
