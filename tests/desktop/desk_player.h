#pragma once
// The game played at a desk: the real window host on SDL's offscreen driver, with keyboard and mouse
// events pushed into its SDL queue, as a person's keys and mouse would put them there. Nothing reaches
// the game but through the host's own event handling.
//
// A session is a list of steps. Each frame, before the window reads its events, the current step looks
// at the game (where Tom stands and looks) and pushes the events a player would; when it is done the
// next one starts. After the last step the window is closed with SDL's quit event, as the close button
// does.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game_registry.h"
#include "core/game_manager.h"
#include "host/desktop/desktop_host.h"
#include "host/headless/scripted_input.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "player/camera_look.h"
#include "player/player_handle.h"
#include "world/story_manager.h"

namespace desk_testing {

using platform::Vec2;
using platform::Vec3;

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;
// For sessions whose checks read the game rather than the picture: the same shape with a quarter of
// the pixels, which is most of a software-drawn frame's cost.
inline constexpr int kSmallWidth = 640;
inline constexpr int kSmallHeight = 360;
// Mouse-look turns the view a sixth of a degree per pixel at 60 frames a second, as the look pad does.
inline constexpr float kPixelsPerDegree = 6;

inline float Wrap180(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  return degrees < 0 ? degrees + 180.0f : degrees - 180.0f;
}

inline float FlatDistance(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// The events a keyboard and a mouse send, pushed into SDL's queue.
inline void PushKey(SDL_Scancode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(key);
  SDL_PushEvent(&e);
}
inline void PushButton(Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}
inline void PushMotion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  SDL_PushEvent(&e);
}

class DeskPlayer {
 public:
  // A step runs once a frame until it says it is done.
  using Step = std::function<bool(platform::Engine&)>;

  explicit DeskPlayer(std::filesystem::path data_dir, int width = kWidth, int height = kHeight)
      : data_dir_(std::move(data_dir)), width_(width), height_(height) {}

  // Plays the steps in a new window, from the Loading scene, as a launch of the game does; returns
  // the host's exit code. `record` keeps an input journal of the run, as --record does.
  int Launch(std::deque<Step> steps, bool record = false) {
    steps_ = std::move(steps);
    closed_ = false;
    sneakout::DesktopOptions o;
    o.seed = 7;
    o.first_scene = 0;
    o.asset_dir = SNEAKOUT_ASSET_DIR;
    o.data_dir = data_dir_;
    o.width = width_;
    o.height = height_;
    o.frames = 60 * 120;  // a stuck session fails rather than hangs
    o.fixed_step = true;
    o.vsync = false;
    o.prepare = [this, record](platform::Engine& engine) {
      sneakout::RegisterAllTypes(engine.registry());
      if (record) recorder_ = std::make_unique<platform::InputRecorder>(engine);
    };
    o.before_events = [this](platform::Engine& engine, int) { RunStep(engine); };
    o.before_shutdown = [this](platform::Engine& engine) {
      if (on_close_) on_close_(engine);
      if (recorder_) journal_ = recorder_->script();
      recorder_.reset();
    };
    return sneakout::RunDesktop(o);
  }

  // Runs when the window closes, while the game still exists (to read its end state).
  void OnClose(std::function<void(platform::Engine&)> f) { on_close_ = std::move(f); }
  bool finished() const { return closed_; }
  const platform::ScriptedInput& journal() const { return journal_; }

  // --- Steps ------------------------------------------------------------------------------------------

  // Waits until `done` holds, at most `seconds` of game time (then the session fails and closes).
  static Step Until(std::function<bool(platform::Engine&)> done, double seconds = 20) {
    auto deadline = std::make_shared<double>(-1);
    return [done = std::move(done), deadline, seconds](platform::Engine& engine) {
      if (*deadline < 0) *deadline = engine.time().time + seconds;
      if (done(engine)) return true;
      EXPECT_LT(engine.time().time, *deadline) << "a step waited too long";
      return engine.time().time >= *deadline;
    };
  }
  // In play. Space skips the opening story of the Loading scene; a later launch of the same data folder
  // waits on the home screen: Enter plays, and Enter again continues the mode's run when the menu asks
  // (a key down one frame, up the next).
  static Step InGame() {
    auto frames_on_home = std::make_shared<int>(0);
    auto frames_on_story = std::make_shared<int>(0);
    return Until([frames_on_home, frames_on_story](platform::Engine&) {
      if (SkipsTheStory(*frames_on_story)) return false;
      const auto* gm = sneakout::GameManager::Instance();
      if (gm && gm->_GameState == sneakout::GameManager::GameState::Home) {
        PushKey(SDL_SCANCODE_RETURN, (*frames_on_home)++ % 2 == 0);
        return false;
      }
      return gm && gm->_GameState == sneakout::GameManager::GameState::InGame &&
             platform::Current().FindObjectOfType<sneakout::PlayerHandle>() != nullptr;
    });
  }
  // Space until the opening story has asked for the house, then let go.
  static Step PastTheStory() {
    auto frames = std::make_shared<int>(0);
    return Until([frames](platform::Engine&) { return !SkipsTheStory(*frames); });
  }
  // One frame of pressing Space on the opening story (down one frame, up the next); false once the
  // story has asked for the house (or there is none) and the key is up.
  static bool SkipsTheStory(int& frames) {
    const auto* story = platform::Current().FindObjectOfType<sneakout::StoryManager>();
    const bool telling = story && !story->LoadAsked();
    if (!telling && frames % 2 == 0) return false;
    PushKey(SDL_SCANCODE_SPACE, frames++ % 2 == 0);
    return true;
  }
  static Step Wait(double seconds) {
    auto end = std::make_shared<double>(-1);
    return [end, seconds](platform::Engine& engine) {
      if (*end < 0) *end = engine.time().time + seconds;
      return engine.time().time >= *end - 1e-6;
    };
  }
  static Step Do(std::function<void(platform::Engine&)> f) {
    return [f = std::move(f)](platform::Engine& engine) {
      f(engine);
      return true;
    };
  }
  // A key pressed and let go on the next frame.
  static Step Press(SDL_Scancode key) {
    auto down = std::make_shared<bool>(false);
    return [key, down](platform::Engine&) {
      PushKey(key, !*down);
      if (*down) return true;
      *down = true;
      return false;
    };
  }

  // Turns with the mouse (right button held) until `target()` is in the middle of the view.
  static Step LookAt(std::function<Vec3()> target);
  // Faces `goal` with the mouse and walks there on W, to within `within` on the floor.
  static Step WalkTo(std::function<Vec3()> goal, float within = 0.5f);
  // A left click where `target()` shows in the window, held for `frames` frames.
  static Step ClickOn(std::function<Vec3()> target, int frames = 1);

 private:
  void RunStep(platform::Engine& engine) {
    if (closed_) return;
    while (!steps_.empty() && steps_.front()(engine)) steps_.pop_front();
    if (steps_.empty()) {
      closed_ = true;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }

  std::filesystem::path data_dir_;
  int width_ = kWidth;
  int height_ = kHeight;
  std::deque<Step> steps_;
  bool closed_ = false;
  std::function<void(platform::Engine&)> on_close_;
  std::unique_ptr<platform::InputRecorder> recorder_;
  platform::ScriptedInput journal_;
};

// --- What the player sees -------------------------------------------------------------------------------

inline platform::Transform& Body() {
  return *platform::Current().FindObjectOfType<sneakout::PlayerHandle>()->transform();
}
inline platform::Camera& Eye() {
  return *platform::Camera::main();
}
// The middle of the window, where the mouse rests while it turns the view.
inline int MiddleX() {
  return platform::ScreenOf(platform::Current()).width / 2;
}
inline int MiddleY() {
  return platform::ScreenOf(platform::Current()).height / 2;
}
// Where a point shows in the window, in its own coordinates (origin top-left).
inline Vec2 InWindow(Vec3 world) {
  const Vec3 s = Eye().WorldToScreenPoint(world);
  return {s.x, static_cast<float>(platform::ScreenOf(platform::Current()).height) - 1 - s.y};
}
inline Vec3 At(const std::string& path) {
  const platform::GameObject* object = platform::Current().FindByPath(path);
  EXPECT_NE(object, nullptr) << path;
  return object ? object->transform()->position() : Vec3(0);
}

// The yaw and pitch, in degrees, by which the view misses `target`.
inline Vec2 AimError(Vec3 target) {
  const Vec3 eye = Eye().transform()->position();
  const Vec3 to = target - eye;
  const float yaw = Wrap180(glm::degrees(std::atan2(to.x, to.z)) - Body().eulerAngles().y);
  const float pitch_wanted = glm::degrees(std::atan2(-to.y, glm::length(Vec2(to.x, to.z))));
  const auto* look = platform::Current().FindObjectOfType<sneakout::CameraLook>();
  return {yaw, pitch_wanted - (look ? look->xRotation : 0)};
}

// One frame of mouse-look toward `target`, half the way (the view answers a frame late); false once
// the view is on it.
inline bool TurnToward(Vec3 target, float yaw_slack, float pitch_slack, bool pitch) {
  const Vec2 error = AimError(target);
  if (std::fabs(error.x) < yaw_slack && (!pitch || std::fabs(error.y) < pitch_slack)) return false;
  Vec2 step(error.x * kPixelsPerDegree / 2, pitch ? error.y * kPixelsPerDegree / 2 : 0);
  // Turns under about half a degree a frame are taken for a resting hand's jitter.
  if (std::fabs(step.x) < 4) step.x = std::fabs(error.x) < yaw_slack ? 0 : std::copysign(4.0f, step.x);
  if (glm::length(step) > 40) step = glm::normalize(step) * 40.0f;
  // SDL counts window y downwards: moving the mouse up looks up.
  PushMotion(MiddleX(), MiddleY(), static_cast<int>(std::lround(step.x)), static_cast<int>(std::lround(step.y)));
  return true;
}

inline DeskPlayer::Step DeskPlayer::LookAt(std::function<Vec3()> target) {
  auto state = std::make_shared<int>(0);  // 0 not yet pressed, 1 turning, 2 settling
  auto settle = std::make_shared<int>(0);
  auto frames = std::make_shared<int>(0);
  return [target = std::move(target), state, settle, frames](platform::Engine&) {
    if (*state == 0) {
      PushButton(SDL_BUTTON_RIGHT, true, MiddleX(), MiddleY());
      *state = 1;
      return false;
    }
    if (*state == 1) {
      if (TurnToward(target(), 0.6f, 0.3f, true) && ++*frames < 60 * 6) return false;
      PushButton(SDL_BUTTON_RIGHT, false, MiddleX(), MiddleY());
      *state = 2;
      return false;
    }
    if (++*settle < 36) return false;  // the camera's pitch eases in
    const Vec2 off = InWindow(target()) - Vec2(MiddleX(), MiddleY());
    // 40 pixels of a 1280-wide window, as wide an angle in any other.
    EXPECT_LT(glm::length(off), 40.0f * static_cast<float>(MiddleX()) / (kWidth / 2)) << "the view misses the target";
    return true;
  };
}

inline DeskPlayer::Step DeskPlayer::WalkTo(std::function<Vec3()> goal, float within) {
  auto walking = std::make_shared<bool>(false);
  auto pressed = std::make_shared<bool>(false);
  auto frames = std::make_shared<int>(0);
  auto rest = std::make_shared<int>(-1);
  return [goal = std::move(goal), within, walking, pressed, frames, rest](platform::Engine&) {
    if (*rest >= 0) return ++*rest >= 12;  // he comes to rest
    if (!*pressed) {
      PushButton(SDL_BUTTON_RIGHT, true, MiddleX(), MiddleY());
      *pressed = true;
    }
    const Vec3 g = goal();
    const bool there = FlatDistance(Body().position(), g) < within || ++*frames > 60 * 15;
    const Vec3 level(g.x, Eye().transform()->position().y, g.z);
    const float yaw_error = std::fabs(AimError(level).x);
    const bool facing = yaw_error < 15;
    TurnToward(level, 2, 0, false);
    const bool walk = !there && facing;
    if (walk != *walking) {
      PushKey(SDL_SCANCODE_W, walk);
      *walking = walk;
    }
    if (!there) return false;
    PushButton(SDL_BUTTON_RIGHT, false, MiddleX(), MiddleY());
    EXPECT_LT(FlatDistance(Body().position(), g), within + 0.3f)
        << "stuck at " << Body().position().x << ", " << Body().position().z;
    *rest = 0;
    return false;
  };
}

inline DeskPlayer::Step DeskPlayer::ClickOn(std::function<Vec3()> target, int frames) {
  auto held = std::make_shared<int>(-1);
  auto at = std::make_shared<Vec2>();
  return [target = std::move(target), frames, held, at](platform::Engine&) {
    if (*held < 0) {
      const Vec3 s = Eye().WorldToScreenPoint(target());
      EXPECT_GT(s.z, 0) << "behind him";
      *at = InWindow(target());
      PushMotion(static_cast<int>(at->x), static_cast<int>(at->y), 0, 0);
      PushButton(SDL_BUTTON_LEFT, true, static_cast<int>(at->x), static_cast<int>(at->y));
      *held = 0;
      return false;
    }
    if (++*held < frames) return false;
    PushButton(SDL_BUTTON_LEFT, false, static_cast<int>(at->x), static_cast<int>(at->y));
    return true;
  };
}

}  // namespace desk_testing
