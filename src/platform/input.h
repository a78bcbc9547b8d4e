#pragma once
// The input state the game reads: touches, the primary pointer, mouse buttons, keys, scroll and typed
// text. Hosts fill it before each engine frame; game code reads it during the frame.
//
// Coordinates are screen pixels with the origin at the bottom-left, +Y up, the same space as the
// camera's screen points and the UI's screen rects. A host whose window counts Y downwards flips it
// before calling in (y = screen height - 1 - window y).
//
// A frame of input is the span between two engine frames. The first host call after a frame (or an
// explicit HostBeginFrame) closes the previous frame's edges: touches that began become Stationary
// until they move, ended and cancelled touches leave the list, and "pressed this frame" / "released
// this frame" flags clear. If a host sends nothing at all, the engine frame closes them by itself, so
// an edge is never seen for more than one frame.
//
// A touch that begins and ends between the same two frames is still seen: it reads Began in one frame
// and Ended in the next (the end is held over). A finger that lifts and lands again in one frame is
// treated the same way. Phones do this too, and the UI would otherwise miss quick taps.
//
// With a touch screen the first finger down drives the primary pointer (mousePosition and mouse button
// 0), as phones emulate the mouse; it stays the primary until it lifts, even if other fingers landed
// meanwhile. Mouse events take the pointer back.
//
// Beside the raw devices, hosts give two axes that have no finger behind them: the movement stick
// (WASD, the arrows, a gamepad's left stick) and the look delta (mouse-look, a gamepad's right
// stick). The host works them out from its devices; the game reads only the result, so an input
// journal holds what the game consumed and replays the same run wherever it is played.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  float deltaTime = 0;  // unscaled seconds since this touch last changed (0 on the frame it began)
  // Quick taps close together in time and place count up (a double tap reads 2 on its second touch).
  int tapCount = 1;
};

// Keys the game and the UI read. Make sure to keep the name table in input.cpp in step: the input
// journal stores keys by those names, and the settings store keeps the player's bindings by these
// values, so new keys go at the end, before Count.
//
// The Pad keys are a gamepad's buttons as the host found them (the Xbox layout's names); what each one
// does is the game's choice, as for the keyboard's.
// clang-format off
enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Escape, Return, Tab, Backspace,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  PadA, PadB, PadX, PadY, PadBack, PadStart, PadLeftStick, PadRightStick, PadLeftShoulder, PadRightShoulder,
  Count
};
// clang-format on

std::string_view KeyName(Key key);  // "A", "Alpha1", "Space", ...; "" for Count or bad values
std::optional<Key> KeyFromName(std::string_view name);
std::string_view TouchPhaseName(TouchPhase phase);
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);

// One host call, as data: what the input journal stores and what a recorder observes.
struct InputEvent {
  enum class Type { Touch, Pointer, MouseButton, Key, Text, Scroll, ScreenSize, Stick, Look };
  Type type = Type::Pointer;
  int id = 0;                            // Touch: finger id; MouseButton: 0 left, 1 right, 2 middle
  TouchPhase phase = TouchPhase::Began;  // Touch
  // Touch, Pointer: pixels; Scroll: the delta; ScreenSize: width, height; Stick: the direction;
  // Look: pixels
  Vec2 position{0, 0};
  bool down = false;    // Pointer, MouseButton, Key
  Key key = Key::None;  // Key
  std::string text;     // Text: UTF-8
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class InputSystem : public EngineSystem {
 public:
  static constexpr int kMouseButtons = 3;

  explicit InputSystem(Engine& engine);

  // --- Host side -------------------------------------------------------------------------------------
  // Optional: the first host event after an engine frame does the same. Calling it twice is harmless.
  void HostBeginFrame();
  // A finger landed (Began), moved (Moved), stayed (Stationary), lifted (Ended) or was taken by the
  // system (Canceled). A Moved for an unknown finger is taken as its landing.
  void HostTouch(int finger_id, Vec2 position, TouchPhase phase);
  // The mouse: where it is and whether the left button is held. Moves without a button change are
  // sent with the current button state.
  void HostPointer(Vec2 position, bool down);
  void HostMouseButton(int button, bool down);  // 1 right, 2 middle (0 is HostPointer's)
  // A key went down or up. A down while already held is an auto-repeat: it is not a new GetKeyDown,
  // but a repeated Backspace still deletes in text fields.
  void HostKey(Key key, bool down);
  void HostText(std::string_view utf8);        // typed text (after the keyboard layout), UTF-8
  void HostScroll(Vec2 delta);                 // wheel notches; +Y away from the user
  void HostScreenSize(int width, int height);  // writes the engine's Screen
  // The movement stick now: length 0..1 (longer is cut to 1), +Y forward. It holds until the next call.
  void HostStick(Vec2 direction);
  // Look movement in pixels, +Y up; several calls in one frame add up.
  void HostLook(Vec2 pixels);
  // Focus lost: every touch is cancelled, every key and button released.
  void HostReleaseAll();
  // Any of the above, as data.
  void HostEvent(const InputEvent& event);
  // Sees every host event as it arrives, after it was applied (the input recorder). One observer.
  void SetEventObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }

  // --- Game side -------------------------------------------------------------------------------------
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // A copy of touch `index` (0..touchCount()-1); out of range logs a warning and gives a default touch.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // The primary pointer: the mouse, or the first finger while a touch screen drives it.
  Vec2 mousePosition() const { return pointer_position_; }
  Vec2 pointerDelta() const { return pointer_position_ - pointer_frame_start_; }
  bool GetMouseButtonDown(int button) const;  // went down since the last frame
  bool GetMouseButton(int button) const;      // held now
  bool GetMouseButtonUp(int button) const;    // went up since the last frame
  bool pointerIsTouch() const { return pointer_is_touch_; }
  int primaryFingerId() const { return primary_finger_; }  // -1 when no finger drives the pointer
  // The finger that drives the pointer, or last drove it while the pointer is still a touch's (so the
  // frame a finger lifts still names it); -1 for the mouse.
  int pointerFingerId() const { return pointer_is_touch_ ? pointer_finger_ : -1; }

  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;
  bool anyKey() const;
  bool anyKeyDown() const;

  Vec2 mouseScrollDelta() const { return scroll_; }
  // The movement stick (zero at rest) and the look movement of this frame (see the top of this file).
  Vec2 stick() const { return stick_; }
  Vec2 lookDelta() const { return look_; }
  // Text typed since the last frame, UTF-8. As in the familiar editor, each Backspace press (and
  // repeat) adds '\b' and each Return press adds '\n' in order with the typed characters.
  const std::string& inputString() const { return input_string_; }

  int screenWidth() const;
  int screenHeight() const;

  // Engine hooks: touch times and tap counts are settled when the frame begins; EndFrame marks the
  // edges for closing.
  void BeginFrame() override;
  void EndFrame() override { frame_closed_ = true; }

 private:
  struct TouchState {
    Touch touch;
    Vec2 frame_start{0, 0};
    double last_change = 0;
    double began_at = 0;
    bool changed = false;
    bool settled = false;  // tap count and times worked out for its landing
  };
  struct HeldOver {
    int finger;
    Vec2 position;
    TouchPhase phase;
  };
  struct Tap {
    double time = -1e9;
    Vec2 position{0, 0};
    int count = 0;
  };

  void OpenFrame();  // closes the previous frame's edges if an engine frame ran since
  void ApplyTouch(int finger_id, Vec2 position, TouchPhase phase);
  TouchState* FindTouch(int finger_id);
  void SetPrimaryButton(bool down);
  void Notify(const InputEvent& e) {
    if (observer_) observer_(e);
  }

  Engine& engine_;
  bool frame_closed_ = true;
  std::vector<TouchState> states_;
  std::vector<Touch> touches_;  // mirrors states_ for the game
  std::vector<HeldOver> held_over_;
  Tap last_tap_;
  int primary_finger_ = -1;
  int pointer_finger_ = -1;
  bool pointer_is_touch_ = false;
  Vec2 pointer_position_{0, 0};
  Vec2 pointer_frame_start_{0, 0};
  std::array<bool, kMouseButtons> button_held_{}, button_down_{}, button_up_{};
  std::array<bool, static_cast<size_t>(Key::Count)> key_held_{}, key_down_{}, key_up_{};
  Vec2 scroll_{0, 0};
  Vec2 stick_{0, 0};
  Vec2 look_{0, 0};
  std::string input_string_;
  std::function<void(const InputEvent&)> observer_;
};

// The current engine's input, for game code: `if (input::GetKeyDown(Key::Escape)) ...`. Without a
// current engine every query answers "nothing".
namespace input {
int touchCount();
Touch GetTouch(int index);
Vec2 mousePosition();
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
bool GetKey(Key key);
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
bool anyKey();
bool anyKeyDown();
Vec2 mouseScrollDelta();
Vec2 stick();
Vec2 lookDelta();
std::string inputString();
}  // namespace input

}  // namespace platform
