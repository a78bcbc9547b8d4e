#pragma once
// The tutorial of a first installation: walk to the door with the stick, find it locked, fetch the key
// from the dresser, come back and open the door, then use the map. It types short hints into one line,
// shows the house's markers over the door and the dresser, and points a tapping hand at the HUD's
// buttons and the item bar's slots. Each step it has shown is a flag in the settings store, so no step
// shows twice on this installation, whatever the mode or the run.
//
// The same hint line serves the rest of the house for its one-off hints (a locked door, the candles
// without a lighter, a level event's description): the parts below the HUD reach it through
// RunServices (ShowTutorialMessage, SetTutorialBedroom), which app installs.
//
// The line and the hand sit on a canvas of their own over the popups (the map's close button is
// pointed at while the map is open). Neither takes a tap: the buttons they point at stay pressable.

#include <string>
#include <vector>

#include "core/mono_singleton.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "world/tutorial_message.h"

namespace sneakout {

class TutorialSystem : public MonoSingleton<TutorialSystem> {
 public:
  // The steps' names, as the bus carries them; each is also the name of its settings flag, except the
  // locked door's, whose flag is kKeyStepFlag (kDoorSpotFlag belongs to the door's spot).
  static constexpr const char* kFirstStep = "_tutorial_1st";
  static constexpr const char* kLockedDoorStep = "_tutorial_2nd";
  static constexpr const char* kKeyTakenStep = "_tutorial_2nd|getkeycomplete";
  static constexpr const char* kDoorOpenedStep = "tutorial_3rd";
  static constexpr const char* kKeyStepFlag = "_tutorial_2nd|key";
  static constexpr const char* kDoorSpotFlag = "_tutorial_2nd";
  static constexpr const char* kCabinetSpotFlag = "_tutorial_2nd|getkey";
  // Set by the game phase on the first entry into the bathroom: the idle hand waits for it.
  static constexpr const char* kBathroomFlag = "tutorial_bathroom";

  static constexpr const char* kMoveToDoor = "Move the joystick and move to door";
  static constexpr const char* kMoveToCabinet = "Move the joystick and move to cabinet";
  static constexpr const char* kComeBackWithKey = "Have the key come back open the door";
  static constexpr const char* kPressDoor = "Press the door to open!";
  static constexpr const char* kPressCabinet = "Press the cabinet to colllect object";
  static constexpr const char* kUseMap = "Use the map to find out where your parents are...";
  static constexpr const char* kCloseMap = "Close map to continue game.";
  static constexpr const char* kOpenParentsBedroom = "Use the key to open the parents' bedroom.";

  static constexpr float kTypeSeconds = 0.5f;
  static constexpr float kClearSeconds = 1;
  static constexpr float kPlateAlpha = 0.6f;

  // Index 0 leads to the door, index 1 to the dresser.
  std::vector<platform::Handle<platform::Transform>> _tutorials;
  platform::Handle<platform::Transform> _closeMapPosition;
  std::vector<platform::Handle<TutorialMessage>> _tutorialMessages;
  platform::Handle<platform::Text> _textTutorial;
  // The plate behind the hint line: seen only while the line has text.
  platform::Handle<platform::Image> _textPlate;
  platform::Tween _tween;  // the pending clear of the hint line
  bool _isJoystickTutorial = false;
  platform::Handle<platform::GameObject> _joystickTutorial;
  platform::Handle<platform::GameObject> _touchTutorial;
  float _timer = 0;  // seconds without a tap, for the hand
  float _AutoTime = 15;
  // Screen spots for the idle hand; the first is used.
  std::vector<platform::Handle<platform::Transform>> _positionTouchs;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_tutorials", &TutorialSystem::_tutorials);
    f.Field("_closeMapPosition", &TutorialSystem::_closeMapPosition);
    f.Field("_tutorialMessages", &TutorialSystem::_tutorialMessages);
    f.Field("_textTutorial", &TutorialSystem::_textTutorial);
    f.Field("_textPlate", &TutorialSystem::_textPlate);
    f.Field("_isJoystickTutorial", &TutorialSystem::_isJoystickTutorial);
    f.Field("_joystickTutorial", &TutorialSystem::_joystickTutorial);
    f.Field("_touchTutorial", &TutorialSystem::_touchTutorial);
    f.Field("_AutoTime", &TutorialSystem::_AutoTime);
    f.Field("_positionTouchs", &TutorialSystem::_positionTouchs);
  }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // The line emptied, `msg` typed in over 0.5 s, and emptied again a second after the typing ends.
  void ShowMessage(const std::string& msg);
  // Shows the marker at `index` and hides the others; -1 (or any index out of range) hides them all.
  void Tutorial(int index);
  void ShowJoystickTutorial();
  void HideJoystickTutorial();
  // A tap somewhere that counts as the player's: the idle hand waits its full time again.
  void ResetTouch();
  void SetTutorialMap();
  void SetTutorialCloseMap();
  void SetTutorialBedroom();
  void HideTutorial();

  // Bus and spot handlers.
  void OnTutorialEvent(const std::string& msg);
  void OnJoystick(platform::Vec2 v);
  void OnMessage(const std::string& other, const std::string& trigger);

 private:
  // Sets the settings flag and answers true the first time; false when it was set already.
  static bool FirstTime(const char* flag);
  // The hand's fingertip put on the middle of `target` (a rect on any canvas), and the hand shown.
  void PointHandAt(const platform::Transform* target);
  // Where the idle hand goes: the first spot, or the slot of a carried item; null when there is none.
  platform::Transform* ChooseIdleTarget();
  static bool TappedThisFrame();

  int64_t handPlacedFrame_ = -1;  // a tap in the frame that placed the hand is not a dismissal
};

}  // namespace sneakout
