#pragma once
// The game played the way a player plays it on a phone, and nothing else: one thumb on the HUD's stick,
// one on the look pad, taps on what Tom looks at. A test steers like a player does, by watching the
// view: each frame it reads where Tom stands and looks and moves its fingers to match. Every touch goes
// into one input journal, the same format `--record` writes, so a run can be replayed alone (headless
// or in the window, `--replay`) and end the same way.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/game_manager.h"
#include "core/manager.h"
#include "game/support/game_fixture.h"
#include "host/headless/scripted_input.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "player/camera_look.h"
#include "player/player_handle.h"

namespace game_testing {

using platform::Vec2;
using platform::Vec3;

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kStickFinger = 0;
inline constexpr int kLookFinger = 1;
// The look pad turns the view a sixth of a degree per pixel at 60 frames a second.
inline constexpr float kPixelsPerDegree = 6;
inline constexpr float kMaxLookStep = 40;  // pixels a thumb moves in one frame

inline float Wrap180(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  return degrees < 0 ? degrees + 180.0f : degrees - 180.0f;
}

inline float FlatDistance(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class TouchPlayerTest : public GameTest {
 protected:
  // From the Loading scene into the house, as on a first start, on a 1280x720 screen, in `mode`
  // ("Easy": nobody at home); on a later start through the home screen's Play (and Continue).
  void StartTheGame(const std::string& mode = "Hard") {
    journal_.AddScreenSize(Now(), 1280, 720);
    ASSERT_TRUE(engine().LoadSceneNow(0));
    ASSERT_NE(sneakout::Manager::Existing(), nullptr);
    sneakout::Manager::Existing()->Mode = mode;
    SkipTheStory();
    ASSERT_EQ(engine().activeSceneIndex(), 1);
    ASSERT_NE(sneakout::GameManager::Instance(), nullptr);
    // A data folder that has seen a start already opens on the home screen.
    PlayOnFromHome();
    ASSERT_EQ(sneakout::GameManager::Instance()->_GameState, sneakout::GameManager::GameState::InGame);
    player_ = engine().FindObjectOfType<sneakout::PlayerHandle>();
    look_ = engine().FindObjectOfType<sneakout::CameraLook>();
    ASSERT_NE(player_, nullptr);
    ASSERT_NE(look_, nullptr);
    const platform::GameObject* ring = engine().FindByPath("HUD/Joystick/Background/Ring");
    ASSERT_NE(ring, nullptr);
    const platform::Rect stick = ring->GetComponent<platform::RectTransform>()->ScreenRect();
    stick_centre_ = stick.center();
    stick_reach_ = stick.width * 0.45f;
  }

  // Just after loading the Loading scene: Space skips the opening story at once, as a player may, and
  // the house comes up behind the loading screen, which is gone when this returns.
  void SkipTheStory() {
    journal_.PressKey(Now(), platform::Key::Space);
    Wait(3.6);
  }

  // Quit and launch the game again on the same data folder: the loading screen, then the house.
  void Relaunch() {
    engine().Quit();
    NewEngine();
    ResetStorageStatics();
    journal_ = platform::ScriptedInput();
    journal_.AddScreenSize(Now(), 1280, 720);
    ASSERT_TRUE(engine().LoadSceneNow(0));
    SkipTheStory();
    ASSERT_NE(sneakout::GameManager::Instance(), nullptr);
    player_ = engine().FindObjectOfType<sneakout::PlayerHandle>();
    look_ = engine().FindObjectOfType<sneakout::CameraLook>();
  }
  // A finger lands on the middle of the UI object at `path` and lifts; false when it is not on screen.
  bool PressUi(const std::string& path) {
    const platform::GameObject* object = engine().FindByPath(path);
    if (!object || !object->activeInHierarchy()) return false;
    const platform::Rect rect = object->GetComponent<platform::RectTransform>()->ScreenRect();
    journal_.Tap(Now(), rect.center());
    Frame(std::nullopt, std::nullopt);
    Frame(std::nullopt, std::nullopt);
    return true;
  }
  // A later start waits on the home screen: its Play, then Continue when the mode has a saved run, as
  // a player presses them. Nothing when the run already plays.
  void PlayOnFromHome() {
    using State = sneakout::GameManager::GameState;
    sneakout::GameManager* gm = sneakout::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    if (gm->_GameState != State::Home) return;
    journal_.AddScreenSize(Now(), 1280, 720);
    Frame(std::nullopt, std::nullopt);
    ASSERT_TRUE(PressUi("Screens/HomeUICanvas/BtnPlay"));
    Wait(0.1);
    if (gm->_GameState == State::Home) {
      ASSERT_TRUE(PressUi("Screens/Popups/Continue/Panel/BtnContinue")) << "neither play nor the continue popup";
      Wait(0.4);  // the popup's closing
    }
    ASSERT_EQ(gm->_GameState, State::InGame);
    player_ = engine().FindObjectOfType<sneakout::PlayerHandle>();
    look_ = engine().FindObjectOfType<sneakout::CameraLook>();
  }

  int64_t Now() { return engine().time().frameCount; }
  platform::Transform& Body() { return *player_->transform(); }
  platform::Camera& Eye() { return *platform::Camera::main(); }
  Vec3 At(const std::string& path) {
    const platform::GameObject* object = engine().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->transform()->position() : Vec3(0);
  }

  // One frame with each thumb where it is asked to be (none: lifted).
  void Frame(std::optional<Vec2> stick, std::optional<Vec2> look) {
    Thumb(kStickFinger, stick, stick_);
    Thumb(kLookFinger, look, look_finger_);
    journal_.ApplyFor(engine());
    engine().Frame(kFrame);
  }
  void Wait(double seconds) {
    const double end = engine().time().time + seconds - 1e-6;
    while (engine().time().time < end) Frame(std::nullopt, std::nullopt);
  }

  // Walks on the stick to within `within` of `goal` on the floor. A thumb lands in the middle of the
  // stick and pushes from there, so lifting it is never taken for a tap on the world.
  void WalkTo(Vec3 goal, float within = 0.4f) {
    Frame(stick_centre_, std::nullopt);
    for (int frame = 0; frame < 60 * 10; ++frame) {
      if (FlatDistance(Body().position(), goal) < within) break;
      Vec3 local = Body().InverseTransformDirection(goal - Body().position());
      Vec2 push(local.x, local.z);
      push = glm::length(push) < 1e-3f ? Vec2(0) : glm::normalize(push);
      Frame(stick_centre_ + push * stick_reach_, std::nullopt);
    }
    Frame(std::nullopt, std::nullopt);
    Wait(0.2);  // he comes to rest
    EXPECT_LT(FlatDistance(Body().position(), goal), within + 0.3f)
        << "stuck at " << Body().position().x << ", " << Body().position().z;
  }

  // The stick held at `push` (a unit direction in Tom's frame: x right, y forward) for `seconds`, then
  // let go; he walks whatever is in the way.
  void WalkFor(Vec2 push, double seconds) {
    Frame(stick_centre_, std::nullopt);
    const double end = engine().time().time + seconds - 1e-6;
    while (engine().time().time < end) Frame(stick_centre_ + push * stick_reach_, std::nullopt);
    Frame(std::nullopt, std::nullopt);
  }

  // Drags the look pad until `target` sits in the middle of the view, lifting and landing again when
  // the thumb reaches the pad's edge.
  void LookAt(Vec3 target) {
    const Vec2 grip{960, 360};
    Vec2 thumb = grip;
    Frame(std::nullopt, thumb);
    for (int frame = 0; frame < 60 * 6; ++frame) {
      const Vec3 eye = Eye().transform()->position();
      const Vec3 to = target - eye;
      const float yaw_error = Wrap180(glm::degrees(std::atan2(to.x, to.z)) - Body().eulerAngles().y);
      const float pitch_wanted = glm::degrees(std::atan2(-to.y, glm::length(Vec2(to.x, to.z))));
      const float pitch_error = pitch_wanted - look_->xRotation;
      if (std::fabs(yaw_error) < 0.6f && std::fabs(pitch_error) < 0.3f) break;
      // Half the way each frame: the view answers a thumb's move a frame late, so the whole way would
      // overshoot.
      Vec2 step(yaw_error * kPixelsPerDegree / 2, -pitch_error * kPixelsPerDegree / 2);
      // Turns smaller than about half a degree a frame are taken for a resting thumb's jitter.
      if (std::fabs(step.x) < 4) step.x = 0;
      if (glm::length(step) > kMaxLookStep) step = glm::normalize(step) * kMaxLookStep;
      thumb += step;
      if (thumb.x < 500 || thumb.x > 1270 || thumb.y < 10 || thumb.y > 710) {
        Frame(std::nullopt, std::nullopt);
        thumb = grip;
      }
      Frame(std::nullopt, thumb);
    }
    Frame(std::nullopt, std::nullopt);
    Wait(0.6);  // the view settles
    const Vec3 on_screen = Eye().WorldToScreenPoint(target);
    EXPECT_LT(glm::distance(Vec2(on_screen), Vec2(640, 360)), 40.0f) << "the view misses the target";
  }

  // A tap where `target` shows on screen, as a finger lands and lifts.
  void TapOn(Vec3 target) {
    const Vec3 on_screen = Eye().WorldToScreenPoint(target);
    ASSERT_GT(on_screen.z, 0) << "behind him";
    journal_.Tap(Now(), Vec2(on_screen));
    Frame(std::nullopt, std::nullopt);
    Frame(std::nullopt, std::nullopt);
  }

  // Every touch of the run so far, by frame: what `--record` would have written.
  platform::ScriptedInput journal_;
  sneakout::PlayerHandle* player_ = nullptr;
  sneakout::CameraLook* look_ = nullptr;

  // To his dresser, the top drawer opened, and his bedroom key taken from it: how every run begins.
  void TakeTheBedroomKey() {
    const std::string drawer = "House/Props/Bedroom/Dresser/Drawer_1";
    WalkTo(At(drawer + "/Bedroom Key") +
           engine().FindByPath("House/Props/Bedroom/Dresser")->transform()->forward() * 5.9f);
    LookAt(At(drawer + "/Front_1"));
    TapOn(At(drawer + "/Front_1"));
    Wait(0.3);
    // The drawer has slid out, and the key with it.
    LookAt(At(drawer + "/Bedroom Key"));
    TapOn(At(drawer + "/Bedroom Key"));
  }

 private:
  struct Finger {
    bool down = false;
    Vec2 at{0, 0};
  };
  void Thumb(int id, std::optional<Vec2> wanted, Finger& finger) {
    if (wanted && !finger.down)
      journal_.AddTouch(Now(), id, platform::TouchPhase::Began, *wanted);
    else if (wanted)
      journal_.AddTouch(Now(), id,
                        *wanted == finger.at ? platform::TouchPhase::Stationary : platform::TouchPhase::Moved,
                        *wanted);
    else if (finger.down)
      journal_.AddTouch(Now(), id, platform::TouchPhase::Ended, finger.at);
    finger.down = wanted.has_value();
    if (wanted) finger.at = *wanted;
  }

  Vec2 stick_centre_{0, 0};
  float stick_reach_ = 0;
  Finger stick_;
  Finger look_finger_;
};

}  // namespace game_testing
