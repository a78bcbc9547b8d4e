/*
 * Turns a host's raw touch, mouse, key, text, stick and look events into the input state the game
 * polls each frame. Host calls go through OpenFrame, whose first run in a frame clears the
 * one-frame edges and deltas and replays touch events held over from before; they then update the
 * state and pass accepted events to Notify. The engine's BeginFrame hook follows, stamping times
 * and tap counts and rebuilding touches_, the copy of states_ the game reads. Touches and the
 * mouse share one pointer and button 0. The input:: functions forward to the current engine's
 * system and give neutral answers without one.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/log.h"

namespace platform {

namespace {

// Taps chain into a double tap when the next finger lands this soon after the last one lifted and
// this close to it; a press held longer than kTapMaxHold is not a tap at all.
constexpr double kTapInterval = 0.5;
constexpr float kTapSlop = 50.0f;
constexpr double kTapMaxHold = 0.5;

// In enum order; the journal stores these names, so renaming one breaks old journals.
// clang-format off
constexpr const char* kKeyNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "Escape", "Return", "Tab", "Backspace",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "PadA", "PadB", "PadX", "PadY", "PadBack", "PadStart", "PadLeftStick", "PadRightStick", "PadLeftShoulder",
    "PadRightShoulder",
};
// clang-format on
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count), "a key without a name");

// Must stay in enum order, since a phase's number picks its name. The table's size is also the
// bound HostTouch uses to refuse an unknown phase.
constexpr const char* kPhaseNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};

// A host's axis that is not a number would poison every position it moves.
bool FiniteAxis(Vec2 v, const char* what) {
  // Infinities are refused too: normalising an infinite stick direction would itself give NaN, and
  // one bad look movement would spoil the sum for the rest of the frame.
  if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
  log::Warning(std::string("[Input] a ") + what + " that is not a number ignored");
  return false;
}

bool Lifted(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

size_t KeyIndex(Key key) {
  return static_cast<size_t>(key);
}
// None is a real enum value with a name but no physical key, so events and queries for it are
// refused.
bool ValidKey(Key key) {
  return key > Key::None && key < Key::Count;
}

// Keeps well-formed UTF-8 sequences and drops the rest: typed text ends up in saves and journals,
// which must stay valid JSON.
std::string ValidUtf8(std::string_view in, bool* dropped) {
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const auto c = static_cast<unsigned char>(in[i]);
    // The lead byte's high bits give the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx
    // is 3, 11110xxx is 4. A stray continuation byte such as 0x82 gets 0 and is dropped.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Checking the length against the input first keeps the reads of in[i + k] below inside the
    // view when the text ends in mid-sequence.
    bool ok = len > 0 && i + len <= in.size();
    for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(in[i + k]) >> 6) == 0x2;
    if (ok && len == 2) ok = c >= 0xC2;  // overlong
    if (ok && len == 3) {
      const auto c1 = static_cast<unsigned char>(in[i + 1]);
      ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);  // overlong, surrogates
    }
    if (ok && len == 4) {
      const auto c1 = static_cast<unsigned char>(in[i + 1]);
      // F0 followed by less than 0x90 is overlong; F4 followed by 0x90 or more, or any lead above
      // F4, lies beyond U+10FFFF, the last code point.
      ok = c <= 0xF4 && !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
    }
    if (!ok) {
      *dropped = true;
      // Skips one byte, not the whole claimed length, so a good character after a broken one
      // survives. In 41 E2 82 42, E2 wants three bytes but 42 is no continuation; E2 and then 82
      // are dropped and "AB" remains.
      ++i;
      continue;
    }
    out.append(in.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

// The view points at a string literal, so it stays valid for good. A key out of range gives an
// empty view, while None gives "None".
std::string_view KeyName(Key key) {
  if (key < Key::None || key >= Key::Count) return {};
  return kKeyNames[KeyIndex(key)];
}

// Exact, case-sensitive match. "None" is found and returns Key::None, which HostKey then refuses,
// so a result here is not yet a usable key.
std::optional<Key> KeyFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kKeyNames); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

std::string_view TouchPhaseName(TouchPhase phase) {
  const auto i = static_cast<size_t>(phase);
  return i < std::size(kPhaseNames) ? kPhaseNames[i] : std::string_view();
}

std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kPhaseNames); ++i)
    if (name == kPhaseNames[i]) return static_cast<TouchPhase>(i);
  return std::nullopt;
}

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
  // Made now, not on first use from inside a frame hook, where adding a system would disturb the
  // engine's walk over its systems.
  ScreenOf(engine);
}

// --- Host side -----------------------------------------------------------------------------------------

void InputSystem::HostBeginFrame() {
  OpenFrame();
}

// Runs once per frame, from whichever comes first: a host call or BeginFrame. While frame_closed_
// is false it returns at once, so later events of the frame add to the state instead of wiping it.
void InputSystem::OpenFrame() {
  if (!frame_closed_) return;
  frame_closed_ = false;
  // A lifted touch stays in the list for the whole frame of its lift, so the game can see Ended or
  // Canceled, and leaves only when the next frame opens.
  states_.erase(std::remove_if(states_.begin(), states_.end(),
                               [](const TouchState& s) { return Lifted(s.touch.phase); }),
                states_.end());
  for (TouchState& s : states_) {
    s.touch.phase = TouchPhase::Stationary;
    s.touch.deltaPosition = {0, 0};
    // Movement is measured from here, so several moves in one frame add up: from x = 10 to 14 and
    // then 20 gives a deltaPosition of 10, not 6.
    s.frame_start = s.touch.position;
    s.changed = false;
  }
  pointer_frame_start_ = pointer_position_;
  button_down_.fill(false);
  button_up_.fill(false);
  key_down_.fill(false);
  key_up_.fill(false);
  scroll_ = {0, 0};
  look_ = {0, 0};
  input_string_.clear();
  std::vector<HeldOver> held;
  // ApplyTouch both reads and refills held_over_, so the old list is taken out first; left in
  // place, each event would find its finger waiting and be held again. The replay comes after the
  // clearing above, or the button edges it sets would be lost. It skips Notify because HostTouch
  // announced these events on arrival.
  held.swap(held_over_);
  for (const HeldOver& h : held) ApplyTouch(h.finger, h.position, h.phase);
  touches_.clear();
  for (const TouchState& s : states_) touches_.push_back(s.touch);
}

InputSystem::TouchState* InputSystem::FindTouch(int finger_id) {
  for (TouchState& s : states_)
    if (s.touch.fingerId == finger_id) return &s;
  return nullptr;
}

// Edges are recorded only on a change, so repeating the same state does nothing. A press and
// release in one frame leave both edges set and the button not held.
void InputSystem::SetPrimaryButton(bool down) {
  if (down && !button_held_[0]) button_down_[0] = true;
  if (!down && button_held_[0]) button_up_[0] = true;
  button_held_[0] = down;
}

// Takes only the lift or non-lift part of the host's phase at face value: an unknown finger starts
// as Began even when reported as Moved, and a known one gets Moved or stays as it was by comparing
// positions.
void InputSystem::ApplyTouch(int finger_id, Vec2 position, TouchPhase phase) {
  // Once one event of a finger waits for the next frame, the rest of its events this frame wait too,
  // or they would be applied out of order.
  const bool waiting = std::any_of(held_over_.begin(), held_over_.end(),
                                   [&](const HeldOver& h) { return h.finger == finger_id; });
  TouchState* s = FindTouch(finger_id);
  // A touch shows one phase per frame, so a lift in the landing frame waits, and so does a landing
  // in the lift's frame. Two quick taps arriving in one frame play out over four: Began, Ended,
  // Began, Ended.
  if (waiting || (s && Lifted(s->touch.phase)) ||
      (s && s->touch.phase == TouchPhase::Began && Lifted(phase))) {
    if (s || !Lifted(phase)) held_over_.push_back({finger_id, position, phase});
    return;
  }
  const bool primary = finger_id == primary_finger_;
  if (!s) {
    if (Lifted(phase)) return;  // the end of a touch we never saw land
    TouchState fresh;
    fresh.touch = Touch{finger_id, position, {0, 0}, TouchPhase::Began, 0, 1};
    fresh.frame_start = position;
    fresh.changed = true;
    states_.push_back(fresh);
    // Only a finger that lands while no finger is primary takes the pointer. When the primary
    // lifts, fingers already down do not inherit it; the next one to land does.
    if (primary_finger_ < 0) {
      primary_finger_ = finger_id;
      pointer_finger_ = finger_id;
      pointer_is_touch_ = true;
      pointer_position_ = position;
      pointer_frame_start_ = position;
      SetPrimaryButton(true);
    }
    return;
  }
  s->touch.position = position;
  s->touch.deltaPosition = position - s->frame_start;
  if (Lifted(phase)) {
    s->touch.phase = phase;
    // Began outranks Moved: a finger that lands and slides in one frame keeps Began, though its
    // position and deltaPosition are already updated.
    s->changed = true;
  } else if (s->touch.phase != TouchPhase::Began && position != s->frame_start) {
    s->touch.phase = TouchPhase::Moved;
    s->changed = true;
  }
  if (primary) {
    pointer_position_ = position;
    if (Lifted(phase)) {
      SetPrimaryButton(false);
      primary_finger_ = -1;
    }
  }
}

void InputSystem::HostTouch(int finger_id, Vec2 position, TouchPhase phase) {
  OpenFrame();
  if (static_cast<size_t>(phase) >= std::size(kPhaseNames)) {
    log::Warning("[Input] touch " + std::to_string(finger_id) + " with an unknown phase ignored");
    return;
  }
  // May only queue the event for a later frame; touches_ then comes out unchanged, but Notify
  // still reports the event now, in arrival order.
  ApplyTouch(finger_id, position, phase);
  touches_.clear();
  for (const TouchState& s : states_) touches_.push_back(s.touch);
  Notify({InputEvent::Type::Touch, finger_id, phase, position});
}

// The mouse takes the pointer over from any finger. Clearing primary_finger_ stops a finger still
// down from moving the pointer or releasing button 0 later; it remains an ordinary touch.
void InputSystem::HostPointer(Vec2 position, bool down) {
  OpenFrame();
  pointer_is_touch_ = false;
  primary_finger_ = -1;
  pointer_position_ = position;
  SetPrimaryButton(down);
  InputEvent e{InputEvent::Type::Pointer};
  e.position = position;
  e.down = down;
  Notify(e);
}

void InputSystem::HostMouseButton(int button, bool down) {
  OpenFrame();
  if (button < 0 || button >= kMouseButtons) {
    log::Warning("[Input] mouse button " + std::to_string(button) + " ignored");
    return;
  }
  // Button 0 is shared with the primary finger, so a click also takes the pointer from touch, as
  // in HostPointer. The other buttons belong to the mouse alone.
  if (button == 0) {
    pointer_is_touch_ = false;
    primary_finger_ = -1;
    SetPrimaryButton(down);
  } else {
    const auto b = static_cast<size_t>(button);
    if (down && !button_held_[b]) button_down_[b] = true;
    if (!down && button_held_[b]) button_up_[b] = true;
    button_held_[b] = down;
  }
  InputEvent e{InputEvent::Type::MouseButton, button};
  e.down = down;
  Notify(e);
}

void InputSystem::HostKey(Key key, bool down) {
  OpenFrame();
  if (!ValidKey(key)) {
    log::Warning("[Input] key event without a valid key ignored");
    return;
  }
  const size_t k = KeyIndex(key);
  if (down) {
    const bool repeat = key_held_[k];
    if (!repeat) key_down_[k] = true;
    key_held_[k] = true;
    // Backspace is added on every auto-repeat, so holding it keeps deleting, while Return counts
    // once per press. Neither repeat sets key_down_ again.
    if (key == Key::Backspace) input_string_ += '\b';
    if (key == Key::Return && !repeat) input_string_ += '\n';
  } else if (key_held_[k]) {
    key_up_[k] = true;
    key_held_[k] = false;
  }
  InputEvent e{InputEvent::Type::Key};
  e.key = key;
  e.down = down;
  Notify(e);
}

void InputSystem::HostText(std::string_view utf8) {
  OpenFrame();
  bool dropped = false;
  // Only the cleaned text is stored and announced, so listeners get the same valid UTF-8 as the
  // game. Text with nothing valid in it raises no event.
  std::string text = ValidUtf8(utf8, &dropped);
  if (dropped) log::Warning("[Input] typed text that is not UTF-8 was cut down to its valid part");
  if (text.empty()) return;
  input_string_ += text;
  InputEvent e{InputEvent::Type::Text};
  e.text = std::move(text);
  Notify(e);
}

void InputSystem::HostScroll(Vec2 delta) {
  OpenFrame();
  // Adds up over the frame, as look_ does, because a host may send several steps before the game
  // reads them; OpenFrame sets both back to zero.
  scroll_ += delta;
  InputEvent e{InputEvent::Type::Scroll};
  e.position = delta;
  Notify(e);
}

void InputSystem::HostScreenSize(int width, int height) {
  OpenFrame();
  if (width < 1 || height < 1) {
    log::Warning("[Input] screen size " + std::to_string(width) + "x" + std::to_string(height) + " ignored");
    return;
  }
  Screen& screen = ScreenOf(engine_);
  screen.width = width;
  screen.height = height;
  InputEvent e{InputEvent::Type::ScreenSize};
  e.position = {static_cast<float>(width), static_cast<float>(height)};
  Notify(e);
}

void InputSystem::HostStick(Vec2 direction) {
  OpenFrame();
  if (!FiniteAxis(direction, "stick direction")) return;
  // Limits the length to 1 so diagonals are no faster: (3, 4) becomes (0.6, 0.8), while shorter
  // directions keep their strength. Unlike scroll and look, the stick keeps its value across
  // frames until the next event.
  if (glm::length(direction) > 1) direction = glm::normalize(direction);
  stick_ = direction;
  InputEvent e{InputEvent::Type::Stick};
  e.position = direction;
  Notify(e);
}

void InputSystem::HostLook(Vec2 pixels) {
  OpenFrame();
  if (!FiniteAxis(pixels, "look movement")) return;
  look_ += pixels;
  InputEvent e{InputEvent::Type::Look};
  e.position = pixels;
  Notify(e);
}

// Lets go of what is held, sending an event only for an input that is down or off centre. The loop
// walks a copy of the touches because HostTouch rebuilds touches_ on each call. A finger that
// landed this frame gets its Canceled in the next one, by ApplyTouch's rule.
void InputSystem::HostReleaseAll() {
  OpenFrame();
  // Through the public calls, so a recorder sees ordinary events and a replay needs no special case.
  for (const Touch& t : std::vector<Touch>(touches_))
    if (!Lifted(t.phase)) HostTouch(t.fingerId, t.position, TouchPhase::Canceled);
  for (size_t k = 1; k < key_held_.size(); ++k)
    if (key_held_[k]) HostKey(static_cast<Key>(k), false);
  for (int b = 1; b < kMouseButtons; ++b)
    if (button_held_[static_cast<size_t>(b)]) HostMouseButton(b, false);
  // A button 0 held by a finger is left out here, since cancelling the primary touch releases it.
  // HostPointer with the current position releases it without moving the pointer.
  if (button_held_[0] && !pointer_is_touch_) HostPointer(pointer_position_, false);
  if (stick_ != Vec2(0, 0)) HostStick({0, 0});
}

// Feeds a recorded event back through the call that made it, so it meets the same checks and is
// announced again. Scroll, stick, look and screen size all travel in position.
void InputSystem::HostEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::Touch:
      HostTouch(e.id, e.position, e.phase);
      break;
    case InputEvent::Type::Pointer:
      HostPointer(e.position, e.down);
      break;
    case InputEvent::Type::MouseButton:
      HostMouseButton(e.id, e.down);
      break;
    case InputEvent::Type::Key:
      HostKey(e.key, e.down);
      break;
    case InputEvent::Type::Text:
      HostText(e.text);
      break;
    case InputEvent::Type::Scroll:
      HostScroll(e.position);
      break;
    case InputEvent::Type::ScreenSize:
      HostScreenSize(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
      break;
    case InputEvent::Type::Stick:
      HostStick(e.position);
      break;
    case InputEvent::Type::Look:
      HostLook(e.position);
      break;
  }
}

// --- Engine hooks --------------------------------------------------------------------------------------

void InputSystem::BeginFrame() {
  // Needed for a frame in which the host sent nothing: without it last frame's edges, deltas and
  // lifted touches would be seen again.
  OpenFrame();
  const double now = engine_.time().unscaledTime;
  for (TouchState& s : states_) {
    Touch& t = s.touch;
    // Events carry no time of their own, so a landing is dated by the first BeginFrame that sees
    // it. All events of one frame therefore share one time.
    if (!s.settled) {
      s.settled = true;
      s.began_at = now;
      s.last_change = now;
      t.deltaTime = 0;
      // Measured from the last lift to this landing. A tap lifted at 10.0 s and a landing at 10.4
      // s, 30 units away, give a tapCount of 2; at 10.6 s the count restarts at 1.
      const bool chains = now - last_tap_.time <= kTapInterval &&
                          glm::length(t.position - last_tap_.position) <= kTapSlop && last_tap_.count > 0;
      t.tapCount = chains ? last_tap_.count + 1 : 1;
    } else if (s.changed) {
      t.deltaTime = static_cast<float>(now - s.last_change);
      s.last_change = now;
    }
    if (t.phase == TouchPhase::Ended && s.changed) {
      // A quick press becomes the tap the next landing may chain to, carrying its count along; a
      // long press or a cancelled touch breaks the chain.
      last_tap_ = now - s.began_at <= kTapMaxHold ? Tap{now, t.position, t.tapCount} : Tap{};
    } else if (t.phase == TouchPhase::Canceled) {
      last_tap_ = Tap{};
    }
  }
  // Copied again because the loop changed deltaTime and tapCount in states_ only.
  touches_.clear();
  for (const TouchState& s : states_) touches_.push_back(s.touch);
}

// --- Game side -----------------------------------------------------------------------------------------

Touch InputSystem::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    log::Warning("[Input] GetTouch(" + std::to_string(index) + ") with " + std::to_string(touchCount()) +
                 " touches");
    return Touch{};
  }
  return touches_[static_cast<size_t>(index)];
}

// An out-of-range button reads as not pressed, without the log line GetTouch writes.
bool InputSystem::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && button_down_[static_cast<size_t>(button)];
}
bool InputSystem::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && button_held_[static_cast<size_t>(button)];
}
bool InputSystem::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && button_up_[static_cast<size_t>(button)];
}

bool InputSystem::GetKey(Key key) const {
  return ValidKey(key) && key_held_[KeyIndex(key)];
}
bool InputSystem::GetKeyDown(Key key) const {
  return ValidKey(key) && key_down_[KeyIndex(key)];
}
bool InputSystem::GetKeyUp(Key key) const {
  return ValidKey(key) && key_up_[KeyIndex(key)];
}

// Mouse buttons count as keys here and in anyKeyDown, and so does a primary finger, through button
// 0.
bool InputSystem::anyKey() const {
  return std::find(key_held_.begin(), key_held_.end(), true) != key_held_.end() ||
         std::find(button_held_.begin(), button_held_.end(), true) != button_held_.end();
}

bool InputSystem::anyKeyDown() const {
  return std::find(key_down_.begin(), key_down_.end(), true) != key_down_.end() ||
         std::find(button_down_.begin(), button_down_.end(), true) != button_down_.end();
}

int InputSystem::screenWidth() const {
  return ScreenOf(engine_).width;
}
int InputSystem::screenHeight() const {
  return ScreenOf(engine_).height;
}

// --- Current engine ------------------------------------------------------------------------------------

namespace input {
namespace {
// Looked up, never created: a query from inside a frame hook must not add a system.
const InputSystem* System() {
  // HasCurrent is asked first, so CurrentEngine is called only when an engine exists. The lookup
  // is repeated on each query, so no pointer outlives a replaced engine.
  return HasCurrent() ? CurrentEngine().FindSystem<InputSystem>() : nullptr;
}
}  // namespace

int touchCount() {
  return System() ? System()->touchCount() : 0;
}
Touch GetTouch(int index) {
  return System() ? System()->GetTouch(index) : Touch{};
}
Vec2 mousePosition() {
  return System() ? System()->mousePosition() : Vec2(0, 0);
}
bool GetMouseButtonDown(int button) {
  return System() && System()->GetMouseButtonDown(button);
}
bool GetMouseButton(int button) {
  return System() && System()->GetMouseButton(button);
}
bool GetMouseButtonUp(int button) {
  return System() && System()->GetMouseButtonUp(button);
}
bool GetKey(Key key) {
  return System() && System()->GetKey(key);
}
bool GetKeyDown(Key key) {
  return System() && System()->GetKeyDown(key);
}
bool GetKeyUp(Key key) {
  return System() && System()->GetKeyUp(key);
}
bool anyKey() {
  return System() && System()->anyKey();
}
bool anyKeyDown() {
  return System() && System()->anyKeyDown();
}
Vec2 mouseScrollDelta() {
  return System() ? System()->mouseScrollDelta() : Vec2(0, 0);
}
Vec2 stick() {
  return System() ? System()->stick() : Vec2(0, 0);
}
Vec2 lookDelta() {
  return System() ? System()->lookDelta() : Vec2(0, 0);
}
std::string inputString() {
  return System() ? System()->inputString() : std::string();
}
}  // namespace input

}  // namespace platform
