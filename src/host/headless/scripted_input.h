#pragma once
// Scripted input for headless runs (tests, bots, replays): a timeline of host input events keyed by
// frame, applied to the engine's InputSystem before each engine frame, and a recorder that writes the
// same timeline from a live run.
//
// A frame number is the engine's frame count before the frame runs: the events of frame 0 are seen by
// the first engine.Frame() call. The headless loop is
//
//   host.SetBeforeFrame([&](int) { script.ApplyFor(host.engine()); });  // HeadlessHost
//   for (...) { script.ApplyFor(engine); engine.Frame(dt); }                // or by hand
//
// The input journal (`--record FILE` writes it, `--replay FILE` reads it) is that timeline as JSON:
//
//   {
//     "format": "sneakout-input",
//     "version": 1,
//     "events": [
//       {"frame": 0,  "type": "screen",  "size": [1920, 1080]},
//       {"frame": 12, "type": "touch",   "finger": 0, "phase": "Began", "pos": [640.0, 360.0]},
//       {"frame": 14, "type": "pointer", "down": true, "pos": [100.0, 200.0]},
//       {"frame": 14, "type": "button",  "button": 1, "down": true},
//       {"frame": 20, "type": "key",     "key": "Space", "down": true},
//       {"frame": 21, "type": "text",    "text": "42"},
//       {"frame": 22, "type": "scroll",  "delta": [0.0, -1.0]},
//       {"frame": 30, "type": "stick",   "move": [0.0, 1.0]},
//       {"frame": 31, "type": "look",    "delta": [12.0, -3.0]}
//     ]
//   }
//
// - "touch": a host touch event; "phase" is Began, Moved, Stationary, Ended or Canceled. Positions
//   are screen pixels, origin bottom-left (see platform/input.h).
// - "pointer": the mouse at "pos" with the left button held ("down") or not; a move is a pointer
//   event with an unchanged "down".
// - "button": mouse button 1 (right) or 2 (middle) going down or up.
// - "key": a key by its name in platform/input.cpp ("A", "Alpha1", "Return", "LeftShift", ...); a
//   second "down" while held is an auto-repeat.
// - "text": typed UTF-8 text; "scroll": wheel notches; "screen": the window's size in pixels.
// - "stick": the movement stick from then on (WASD or a gamepad's left stick), length 0..1, +Y
//   forward; "look": look movement of that frame in pixels, +Y up (mouse-look, the right stick).
// Events of one frame are applied in the order they appear; the list need not be sorted by frame.
// A file with an unknown type, a missing or mistyped field, a number its field cannot hold (a finger
// beyond an int, a position beyond a float, a screen beyond 65535 pixels) or a negative frame is
// refused as a whole, with a message naming the event.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"

namespace platform {

class ScriptedInput {
 public:
  struct Entry {
    int64_t frame = 0;
    InputEvent event;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  ScriptedInput& Add(int64_t frame, InputEvent event);
  ScriptedInput& AddTouch(int64_t frame, int finger, TouchPhase phase, Vec2 position);
  ScriptedInput& AddPointer(int64_t frame, Vec2 position, bool down);
  ScriptedInput& AddMouseButton(int64_t frame, int button, bool down);
  ScriptedInput& AddKey(int64_t frame, Key key, bool down);
  ScriptedInput& AddText(int64_t frame, std::string text);
  ScriptedInput& AddScroll(int64_t frame, Vec2 delta);
  ScriptedInput& AddScreenSize(int64_t frame, int width, int height);
  ScriptedInput& AddStick(int64_t frame, Vec2 direction);
  ScriptedInput& AddLook(int64_t frame, Vec2 pixels);

  // Ranges are inclusive: the finger, button or key is down on every frame from `frame_from` through
  // `frame_to` and lifts on the frame after.
  ScriptedInput& Tap(int64_t frame, Vec2 position, int finger = 0);
  // Lands at `from`, moves in even steps to arrive at `to` on `frame_to`, lifts there.
  ScriptedInput& Drag(int64_t frame_from, int64_t frame_to, Vec2 from, Vec2 to, int finger = 0);
  ScriptedInput& Click(int64_t frame, Vec2 position);
  ScriptedInput& MouseDrag(int64_t frame_from, int64_t frame_to, Vec2 from, Vec2 to);
  ScriptedInput& HoldKey(int64_t frame_from, int64_t frame_to, Key key);
  ScriptedInput& PressKey(int64_t frame, Key key) { return HoldKey(frame, frame, key); }

  // Opens the input frame, then gives the input every event of `frame`, in order.
  void Apply(int64_t frame, InputSystem& input) const;
  // Apply for the frame the engine is about to run.
  void ApplyFor(Engine& engine) const;

  // Entries sorted by frame, same-frame entries in the order they were added.
  const std::vector<Entry>& entries() const;
  bool empty() const { return entries_.empty(); }
  int64_t lastFrame() const;  // -1 when empty

  std::string ToJson() const;
  // Null, with the reason in `error`, when the text is not a journal (see the top of this file).
  static std::optional<ScriptedInput> FromJson(std::string_view text, std::string* error = nullptr);
  bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;
  static std::optional<ScriptedInput> Load(const std::filesystem::path& file, std::string* error = nullptr);

 private:
  void Sort() const;
  mutable std::vector<Entry> entries_;
  mutable bool sorted_ = true;
};

// Records every host input event of an engine, by frame, into a script: `--record`. It observes the
// engine's InputSystem from construction to destruction; destroy it before the engine.
class InputRecorder {
 public:
  // Starts with the screen size, so a replay sees the window the recording saw.
  explicit InputRecorder(Engine& engine);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  const ScriptedInput& script() const { return script_; }
  bool Save(const std::filesystem::path& file, std::string* error = nullptr) const {
    return script_.Save(file, error);
  }

 private:
  Engine& engine_;
  ScriptedInput script_;
};

}  // namespace platform
