#pragma once
// The opening story of the Loading scene: five fixed shots of the house with spoken lines typed on
// screen, black fades between them and a closing line, then the house is loaded. The ad manager calls
// CompleteLoading once the ad network has started; until then the loading bar waits at 0.8.
//
// Timeline (seconds from the start of the first screen, no skip):
//   0     shot 0 (the street and the friend at the gate), still black: the opening line
//   7.7   the overlay lifts: the friend calls Tom
//   11.2  shot 1, Tom at his desk          15.6  shot 2, the kitchen: Tom asks, the mother answers
//   24.5  shot 3, the father and the card  30.4  shot 4, the mother
//   36.3  black again: the closing line;  41.5 the end begins, 0.5 s later the house is asked for
// The skip (its control, or Space) ends it at any point: nothing more is typed or shown, and the house
// is asked for 0.5 s later. One story asks for the house once, whatever is pressed after.

#include <string>
#include <vector>

#include "audio/sound_id.h"
#include "core/loading_canvas.h"
#include "core/mono_singleton.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace sneakout {

// One camera shot: where the story camera stands and looks, and its vertical field of view.
struct CameraStoryInfo {
  platform::Vec3 position{0, 0, 0};
  platform::Vec3 rotation{0, 0, 0};  // Euler degrees
  float fieldOfView = 60;

  template <class F>
  static void Reflect(F& f) {
    f.Field("position", &CameraStoryInfo::position);
    f.Field("rotation", &CameraStoryInfo::rotation);
    f.Field("fieldOfView", &CameraStoryInfo::fieldOfView);
  }
};

class StoryManager : public MonoSingleton<StoryManager> {
 public:
  // The story's lines in English; each is also the key of its translations (assets/lang/story.json),
  // and the player's language is what is typed.
  static constexpr const char* kLineStart =
      "The story is about Tom who wanted to go out but couldn't because he got a bad grade on his test.";
  static constexpr const char* kLineFriend = "Tommmmmm..... hang out with me!";
  static constexpr const char* kLineTomWait = "Ohhh wait a minutes!";
  static constexpr const char* kLineTomAsk = "Mom! Can i go out? My friend is here.";
  static constexpr const char* kLineMomScores = "Mom: Okay, show me your scores for the past week.";
  static constexpr const char* kLineDad = "What is this? An F? This is unacceptable!";
  static constexpr const char* kLineMomStudy =
      "Study your lessons, if I see you doing anything else, you'll be in big trouble!";
  static constexpr const char* kLineEnd = "And so Tom's journey to find a way out of home begins.";

  platform::Handle<platform::Transform> _cameraTransform;
  platform::Handle<platform::RectTransform> _textTransform;   // carries the main Text
  platform::Handle<platform::RectTransform> _textTransform2;  // carries the mother's answer
  platform::Handle<platform::CanvasGroup> _canvasGroup;       // the black overlay: alpha 1 is black
  platform::Handle<LoadingCanvas> loadingCanvas;  // unset: the application manager's
  std::vector<CameraStoryInfo> cameraStoryInfos;
  bool _IsClosing = false;
  float _TimeClosing = 0;
  platform::Tween _tween;  // the pending step of the sequence
  int _numberCameraPosition = -1;
  int _editorCameraPositionTarget = 0;
  platform::Handle<platform::Button> _buttonSkip;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_cameraTransform", &StoryManager::_cameraTransform);
    f.Field("_textTransform", &StoryManager::_textTransform);
    f.Field("_textTransform2", &StoryManager::_textTransform2);
    f.Field("_canvasGroup", &StoryManager::_canvasGroup);
    f.Field("loadingCanvas", &StoryManager::loadingCanvas);
    f.Field("cameraStoryInfos", &StoryManager::cameraStoryInfos);
    f.Field("_buttonSkip", &StoryManager::_buttonSkip);
  }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // The ad network has started: the bar fills to the end, and 0.5 s after that the story begins.
  void CompleteLoading();
  // The skip: everything pending stops, no further shot is taken, and the end begins.
  void NextScreen();
  void OnCompleteOpening();
  void FadeIn(std::function<void()> callback);
  void FadeOut(std::function<void()> callback);
  // The next shot, and `callback` 0.5 s later; past the last shot nothing happens at all.
  void OnChangeCameraStory(std::function<void()> callback);

  void ScreenOne();
  void ScreenTwo();
  void ScreenThree();
  void ScreenFour();
  void ScreenFive();
  void LoadGame();

  // Authoring: keep the camera's pose as a new shot, forget them all, or step through them.
  void SaveCameraPosition();
  void ClearCameraPosition();
  void ChangeCameraPosition();

  // Whether the house has been asked for (once per story).
  bool LoadAsked() const { return load_asked_; }

 private:
  LoadingCanvas* Screen();
  platform::Text* MainText() const;
  platform::Text* SecondText() const;
  // Types the line, in the player's language, into `label` from empty over `seconds`, ending any
  // typing it had.
  void Type(platform::Text* label, const char* line, float seconds);
  static void Empty(platform::Text* label);
  // Replaces the pending step with `then` after `seconds`.
  void Wait(float seconds, std::function<void()> then);
  void Fade(float to, std::function<void()> callback);
  // Black, the next shot, then `voice` with `line` typed in the main widget and held 3 s: `then`.
  void SpokenShot(::sneakout::Sound voice, const char* line, std::function<void()> then);
  void TakeShot(const CameraStoryInfo& shot);
  static void StopSounds();
  static void PlayVoice(::sneakout::Sound id);

  bool completed_ = false;   // CompleteLoading has run
  bool stopped_ = false;     // skipped: no step may start any more
  bool load_asked_ = false;  // the house was asked for
  int skip_listener_ = -1;
};

}  // namespace sneakout
