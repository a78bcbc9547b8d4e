#include "world/story_manager.h"

#include "audio/sound_manager.h"
#include "core/key_bindings.h"
#include "core/manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "world/language_localization_data.h"

namespace sneakout {
namespace {

constexpr float kStoryBarWait = 0.8f;       // where the bar waits for the ad network
constexpr float kStoryBarSeconds = 1.0f;    // each of the bar's two fills
constexpr float kStoryStartDelay = 0.5f;    // from the full bar to the first screen
constexpr float kStoryFadeSeconds = 0.2f;   // each black fade
constexpr float kStoryShotSettle = 0.5f;    // from taking a shot to going on
constexpr float kStoryClosingSeconds = 0.5f;  // from the end (or a skip) to asking for the house
constexpr float kStoryTopY = -115;          // the main line under the top edge
constexpr float kStoryBottomY = 115;        // the mother's answer over the bottom edge

}  // namespace

void StoryManager::OnEnable() {
  if (platform::Button* skip = _buttonSkip.Get())
    skip_listener_ = skip->onClick.AddListener([this] { NextScreen(); });
}

void StoryManager::OnDisable() {
  if (platform::Button* skip = _buttonSkip.Get(); skip && skip_listener_ >= 0)
    skip->onClick.RemoveListener(skip_listener_);
  skip_listener_ = -1;
}

void StoryManager::Start() {
  // The loading screen is up from the first frame; the bar runs most of the way and waits there.
  // CompleteLoading may have come first (an ad network that answers at once): its fill stands.
  if (completed_ || stopped_) return;
  if (LoadingCanvas* canvas = Screen()) canvas->Show(nullptr, 0.0f, kStoryBarWait, kStoryBarSeconds, 0);
}

LoadingCanvas* StoryManager::Screen() {
  // The manager's screen lives across loads; a path to it from the scene would name two managers
  // when the Loading scene is loaded again (the newcomer destroys itself only once it wakes).
  if (!loadingCanvas)
    if (Manager* manager = Manager::Existing()) loadingCanvas = manager->LoadingUI();
  return loadingCanvas.Get();
}

void StoryManager::Update() {
  // Space, or the gamepad's X: a pad's buttons arrive as buttons of their own, not as keys.
  if (KeyBindings::MenuKeyDown(platform::Key::Space)) NextScreen();
  if (!_IsClosing) return;
  _TimeClosing += platform::Current().time().deltaTime;
  if (_TimeClosing <= kStoryClosingSeconds) return;
  _IsClosing = false;
  // Started again from 0, and asked once: a skip in the second after the end would otherwise find the
  // old count past its mark and ask for the house a second time.
  _TimeClosing = 0;
  if (load_asked_) return;
  load_asked_ = true;
  platform::log::Info("[StoryManager] The story is over: on to the house");
  if (Manager* manager = Manager::Instance())
    manager->ShowLoading();
  else
    platform::log::Error("[StoryManager] no application manager: the house cannot be loaded");
}

void StoryManager::CompleteLoading() {
  if (completed_) return;
  completed_ = true;
  platform::log::Info("[StoryManager] Complete loading game");
  // Skipped before it began: the application manager's loading has the bar now.
  if (stopped_) return;
  LoadingCanvas* canvas = Screen();
  platform::Handle<StoryManager> self(this);
  auto begin = [self] {
    StoryManager* story = self.Get();
    if (!story || story->stopped_) return;
    story->Wait(kStoryStartDelay, [self] {
      StoryManager* s = self.Get();
      if (!s) return;
      if (LoadingCanvas* screen = s->loadingCanvas.Get()) screen->Hide();
      s->ScreenOne();
    });
  };
  if (canvas)
    canvas->Show(begin, kStoryBarWait, 1.0f, kStoryBarSeconds, 0);
  else
    begin();
}

void StoryManager::NextScreen() {
  if (load_asked_) return;  // on its way to the house: nothing left to skip
  _tween.Kill();
  platform::tween::Kill(MainText());
  platform::tween::Kill(SecondText());
  platform::tween::Kill(_canvasGroup.Get());
  _numberCameraPosition = 6;
  StopSounds();
  Empty(MainText());
  stopped_ = true;
  _IsClosing = true;
}

void StoryManager::OnCompleteOpening() {
  _IsClosing = true;
}

void StoryManager::FadeIn(std::function<void()> callback) {
  Fade(1.0f, std::move(callback));
}

void StoryManager::FadeOut(std::function<void()> callback) {
  Fade(0.0f, std::move(callback));
}

void StoryManager::Fade(float to, std::function<void()> callback) {
  platform::CanvasGroup* group = _canvasGroup.Get();
  if (!group) {
    if (callback) callback();
    return;
  }
  platform::tween::Kill(group);
  platform::Tween fade = platform::ui::FadeAlpha(group, to, kStoryFadeSeconds);
  if (callback) fade.OnComplete(std::move(callback));
}

void StoryManager::OnChangeCameraStory(std::function<void()> callback) {
  ++_numberCameraPosition;
  // A story with fewer shots than screens stops here for good; only the skip leaves it.
  if (_numberCameraPosition < 0 || _numberCameraPosition >= static_cast<int>(cameraStoryInfos.size())) return;
  TakeShot(cameraStoryInfos[static_cast<size_t>(_numberCameraPosition)]);
  // The settle is the pending step, so a skip in the black stops what would follow it.
  Wait(kStoryShotSettle, std::move(callback));
}

void StoryManager::TakeShot(const CameraStoryInfo& shot) {
  platform::Transform* camera = _cameraTransform.Get();
  if (!camera) return;
  camera->SetPosition(shot.position);
  camera->SetEulerAngles(shot.rotation);
  if (auto* lens = camera->gameObject()->GetComponent<platform::Camera>()) lens->fieldOfView = shot.fieldOfView;
}

void StoryManager::ScreenOne() {
  OnChangeCameraStory([this] {
    StopSounds();
    PlayVoice(Sound::OPEN_StartStories);
    Type(MainText(), kLineStart, 2.0f);
    Wait(2.0f + 5.0f, [this] {
      Empty(MainText());
      FadeOut([this] {
        StopSounds();
        PlayVoice(Sound::OPEN_FriendTalk01);
        if (platform::RectTransform* rect = _textTransform.Get()) {
          rect->anchorMin.y = rect->anchorMax.y = 1;
          rect->anchoredPosition.y = kStoryTopY;
        }
        Type(MainText(), kLineFriend, 3.0f);
        Wait(3.0f + 0.5f, [this] { ScreenTwo(); });
      });
    });
  });
}

void StoryManager::ScreenTwo() {
  StopSounds();
  Empty(MainText());
  FadeIn([this] {
    OnChangeCameraStory([this] {
      FadeOut([this] {
        PlayVoice(Sound::OPEN_TomTalk01);
        Type(MainText(), kLineTomWait, 3.0f);
        Wait(3.0f + 0.5f, [this] { ScreenThree(); });
      });
    });
  });
}

void StoryManager::ScreenThree() {
  StopSounds();
  FadeIn([this] {
    Empty(MainText());
    OnChangeCameraStory([this] {
      FadeOut([this] {
        PlayVoice(Sound::OPEN_TomTalk02);
        Type(MainText(), kLineTomAsk, 2.0f);
        Wait(2.0f + 0.5f, [this] {
          Wait(0.5f, [this] {
            if (platform::RectTransform* rect = _textTransform2.Get()) {
              rect->anchorMin.y = rect->anchorMax.y = 0;
              rect->anchoredPosition.y = kStoryBottomY;
            }
            StopSounds();
            PlayVoice(Sound::OPEN_MonTalk01);
            // Tom's question stays in the main line while she answers.
            Type(SecondText(), kLineMomScores, 2.0f);
            Wait(2.0f + 3.0f, [this] {
              Empty(SecondText());
              ScreenFour();
            });
          });
        });
      });
    });
  });
}

void StoryManager::ScreenFour() {
  SpokenShot(Sound::OPEN_DadTalk01, kLineDad, [this] { ScreenFive(); });
}

void StoryManager::ScreenFive() {
  SpokenShot(Sound::OPEN_MonTalk02, kLineMomStudy, [this] { LoadGame(); });
}

void StoryManager::SpokenShot(Sound voice, const char* line, std::function<void()> then) {
  StopSounds();
  FadeIn([this, voice, line, then] {
    Empty(MainText());
    OnChangeCameraStory([this, voice, line, then] {
      FadeOut([this, voice, line, then] {
        PlayVoice(voice);
        Type(MainText(), line, 2.0f);
        Wait(2.0f + 3.0f, then);
      });
    });
  });
}

void StoryManager::LoadGame() {
  StopSounds();
  ++_numberCameraPosition;  // past the shots: none is taken
  if (platform::RectTransform* rect = _textTransform.Get()) {
    rect->anchorMin.y = rect->anchorMax.y = 0.5f;
    rect->anchoredPosition.y = 0;
  }
  Empty(MainText());
  FadeIn([this] {
    PlayVoice(Sound::OPEN_EndStories);
    Type(MainText(), kLineEnd, 2.0f);
    Wait(5.0f, [this] { _IsClosing = true; });
  });
}

void StoryManager::SaveCameraPosition() {
  platform::Transform* camera = _cameraTransform.Get();
  if (!camera) return;
  CameraStoryInfo shot;
  shot.position = camera->position();
  shot.rotation = camera->eulerAngles();
  if (auto* lens = camera->gameObject()->GetComponent<platform::Camera>()) shot.fieldOfView = lens->fieldOfView;
  cameraStoryInfos.push_back(shot);
}

void StoryManager::ClearCameraPosition() {
  cameraStoryInfos.clear();
}

void StoryManager::ChangeCameraPosition() {
  if (cameraStoryInfos.empty()) return;
  if (_editorCameraPositionTarget < 0 || _editorCameraPositionTarget >= static_cast<int>(cameraStoryInfos.size()))
    _editorCameraPositionTarget = 0;
  TakeShot(cameraStoryInfos[static_cast<size_t>(_editorCameraPositionTarget)]);
  _editorCameraPositionTarget = (_editorCameraPositionTarget + 1) % static_cast<int>(cameraStoryInfos.size());
}

platform::Text* StoryManager::MainText() const {
  platform::RectTransform* rect = _textTransform.Get();
  return rect ? rect->gameObject()->GetComponent<platform::Text>() : nullptr;
}

platform::Text* StoryManager::SecondText() const {
  platform::RectTransform* rect = _textTransform2.Get();
  return rect ? rect->gameObject()->GetComponent<platform::Text>() : nullptr;
}

void StoryManager::Type(platform::Text* label, const char* line, float seconds) {
  if (!label) return;
  platform::tween::Kill(label);
  // Looked up as it starts, so the line is in the language the player has at that moment; the typing
  // steps by code points, so a Chinese or Japanese line never shows half a character.
  platform::ui::Type(label, LanguageLocalizationData::Localize(line), seconds).SetEase(platform::Ease::Linear);
}

void StoryManager::Empty(platform::Text* label) {
  if (label) label->text.clear();
}

void StoryManager::Wait(float seconds, std::function<void()> then) {
  _tween.Kill();
  _tween = platform::tween::DelayedCall(seconds, std::move(then)).SetTarget(this);
}

void StoryManager::StopSounds() {
  if (SoundManager* sounds = SoundManager::Existing()) sounds->Stop();
}

void StoryManager::PlayVoice(Sound id) {
  if (SoundManager* sounds = SoundManager::Existing()) sounds->PlayOnShot(id, 1.0f);
}

}  // namespace sneakout
