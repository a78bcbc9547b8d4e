#pragma once
// A seeded player who knows nothing of the game's rules: thumbs on the HUD's stick and look pad, taps
// anywhere and at the crosshair, the keyboard's action keys and WASD, a gamepad's sticks, the mouse's
// look and clicks, focus lost and the window resized. Each kind of input is a channel of its own, so
// a stick drag, a look drag, a tap and a held key can all be under way in the same frame, as with two
// thumbs and a keyboard. It feeds the engine's input the way a host does, before each frame.
//
// Aimless input hardly ever centres the view on a drawer, so now and then the player picks something
// he can click in the room, walks up to it, turns the view onto it with the look pad and taps it or
// presses E (an errand): that is how he opens furniture, finds the key and leaves his bedroom. An
// errand steers by watching the view, as a player does, and gives up after a while.
//
// The same seed gives the same input, frame for frame; what the game makes of it is up to the game.

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/random.h"

namespace soak {

class RandomPlayer {
 public:
  // How often each kind of input was given, for the report.
  struct Counts {
    int64_t stick_drags = 0;
    int64_t look_drags = 0;
    int64_t taps = 0;
    int64_t centre_taps = 0;
    int64_t cancelled_touches = 0;
    int64_t action_keys = 0;  // E, C, Escape, M, H
    int64_t wasd_holds = 0;
    int64_t pad_pushes = 0;  // the movement axis alone, as a gamepad's left stick
    int64_t mouse_looks = 0;
    int64_t clicks = 0;
    int64_t focus_losses = 0;
    int64_t resizes = 0;
    int64_t errands = 0;
    int64_t errands_on_target = 0;  // the view came to rest on what he went for, and he clicked it
  };

  // `clock` counts the frames of the whole soak, over every start; the recent actions are noted by it.
  RandomPlayer(uint64_t seed, const int64_t& clock);

  // A new process: nothing is held, and the screen is given its size before the first frame.
  void NewSession(platform::Engine& engine);
  // This frame's input, given before the engine runs it.
  void BeforeFrame(platform::Engine& engine);
  // Everything let go at once, as the host does when the window loses focus or the phone goes to the
  // background.
  void ReleaseAll(platform::Engine& engine);

  const Counts& counts() const { return counts_; }
  // Keeps `what` among the recent actions: the player's own, and the pauses, loads and restarts the
  // soak does around it.
  void Note(std::string what);
  // The last actions begun, oldest first, one per line with its frame: for a failure's report.
  std::string RecentActions() const;

 private:
  // One finger's gesture: it lands, moves towards a goal that changes now and then, and lifts.
  struct Finger {
    bool down = false;
    platform::Vec2 at{0, 0};
    platform::Vec2 goal{0, 0};
    platform::Vec2 velocity{0, 0};
    int frames_left = 0;
    int retarget_in = 0;
  };

  // Something to click, where he stands, and how far the errand has got.
  struct Errand {
    enum class Step { None, Walk, Look, Act } step = Step::None;
    platform::Handle<platform::GameObject> target;
    std::string name;
    int frames_left = 0;  // of this step
  };

  // Nothing held, no gesture under way, as the input is after HostReleaseAll or in a new engine.
  void Forget();
  void StartErrand(platform::Engine& engine, platform::InputSystem& input);
  void RunErrand(platform::Engine& engine, platform::InputSystem& input);
  void EndErrand(platform::InputSystem& input);
  void Stick(platform::Engine& engine, platform::InputSystem& input);
  void Look(platform::InputSystem& input);
  void Taps(platform::Engine& engine, platform::InputSystem& input);
  void Keys(platform::InputSystem& input);
  void Axes(platform::InputSystem& input);
  void Mouse(platform::InputSystem& input);
  void Lift(platform::InputSystem& input, int id, Finger& finger);
  platform::Vec2 Screen() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  platform::Vec2 ClampToScreen(platform::Vec2 p) const;
  platform::Vec2 RandomPoint();
  platform::Vec2 RandomOffset(float radius);
  bool Chance(float per_frame) { return random_.Value() < per_frame; }
  int Frames(int min, int max) { return random_.Range(min, max + 1); }
  // Where the HUD's stick sits on this screen, and how far a full push reaches; a guess from the
  // HUD's layout while no HUD is shown (the loading screen).
  void FindStick(platform::Engine& engine, platform::Vec2& centre, float& reach) const;

  platform::Random random_;
  const int64_t& clock_;
  Counts counts_;
  int width_ = 1280;
  int height_ = 720;

  Errand errand_;
  Finger stick_finger_;   // finger 0
  Finger look_finger_;    // finger 1
  int tap_lift_in_ = -1;  // finger 2: frames until it lifts, -1 when up
  platform::Vec2 tap_at_{0, 0};

  platform::Key held_key_ = platform::Key::None;
  int key_lift_in_ = 0;
  std::array<bool, 4> wasd_{};  // W, A, S, D
  int wasd_frames_left_ = 0;
  platform::Vec2 pad_{0, 0};
  int pad_frames_left_ = 0;
  platform::Vec2 stick_sent_{0, 0};
  platform::Vec2 mouse_look_{0, 0};
  int mouse_look_frames_left_ = 0;
  bool mouse_down_ = false;
  platform::Vec2 mouse_at_{0, 0};
  int mouse_frames_left_ = 0;

  std::deque<std::string> recent_;
};

}  // namespace soak
