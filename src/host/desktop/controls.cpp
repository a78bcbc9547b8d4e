/*
 * Turns SDL events and gamepad state into calls on the platform's input. HandleEvent passes
 * pointer, touch, wheel, text and key events on as they come, and stores held keys and mouse-look
 * movement. Poll combines that stored state with the gamepads' sticks and d-pads into one stick
 * and one look value per frame. ReleaseAll clears the input and the copies kept here together, so
 * the two agree on what is held. Positions depend on the sizes last given to SetWindowSize, so it
 * has to be called whenever the window changes.
 */
#include "host/desktop/controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace sneakout::desktop {

namespace {

using platform::Key;
using platform::TouchPhase;
using platform::Vec2;

// The one table of bindings, as the game has them until the player changes them (Settings, then
// Controls): what --help prints. Keys reach the game as themselves and a gamepad's buttons as its Pad
// keys (kPadKeys below); which action a key or a button does is the game's table. Host actions are the
// host's own and also reach the game as keys.
struct Binding {
  const char* action;
  const char* keyboard;  // as --help shows it
  const char* gamepad;
  // Compared with the pressed key only in rows that have a host action; the other rows leave it at
  // Key::None.
  Key game_key;
  HostAction host;
};

// The text columns are only printed, so editing them rebinds nothing. The last three rows are the
// ones HandleEvent acts on.
constexpr Binding kBindings[] = {
    {"Move (the on-screen joystick)", "W A S D, arrows", "left stick, d-pad", Key::None, HostAction::None},
    {"Look (the look pad)", "mouse drag, right button held", "right stick", Key::None, HostAction::None},
    {"Tap a button or an object", "left click", "-", Key::None, HostAction::None},
    {"Interact", "E", "A", Key::None, HostAction::None},
    {"Crouch / stand", "C", "B", Key::None, HostAction::None},
    {"Pause from anywhere (P) or play (Esc)", "P, Esc", "Start", Key::None, HostAction::None},
    {"Map", "M", "Back", Key::None, HostAction::None},
    {"Hint", "H", "Y", Key::None, HostAction::None},
    {"Find the way to the mission", "F", "right stick click", Key::None, HostAction::None},
    {"Speed boost (10 s)", "1", "left shoulder", Key::None, HostAction::None},
    {"Parents through walls (10 s)", "2", "right shoulder", Key::None, HostAction::None},
    {"Item slot 1-6: where it is used", "Shift+1 .. Shift+6", "left trigger + d-pad (1-4), shoulders (5, 6)",
     Key::None, HostAction::None},
    {"Gas spray, when caught", "G", "left stick click", Key::None, HostAction::None},
    {"Join the ball-shooting event", "J", "-", Key::None, HostAction::None},
    {"Shoot (ball-shooting event)", "Space", "X", Key::None, HostAction::None},
    {"Leave the ball-shooting event", "Esc", "B", Key::None, HostAction::None},
    {"Close-up view: back, reset", "Esc, R", "B, Y", Key::None, HostAction::None},
    {"Close-up view: clock back, on", "1, 2", "left, right shoulder", Key::None, HostAction::None},
    {"Close-up: take, put down, use, skip", "T, Q, U, K", "A, X, A, -", Key::None, HostAction::None},
    {"Padlock: turn a wheel, next one", "up, down, wheel; left, right", "-", Key::None, HostAction::None},
    {"Skip the opening story", "Space", "X", Key::None, HostAction::None},
    {"Popup, menu: main button, Play", "Enter", "A", Key::None, HostAction::None},
    {"Popup: close, pause: resume", "Esc", "B", Key::None, HostAction::None},
    {"Menu: mode, settings, rate", "1 2 3, S, R", "-", Key::None, HostAction::None},
    {"Password field: type, delete", "digits, Backspace", "-", Key::None, HostAction::None},
    {"Developer overlay", "F3", "-", Key::F3, HostAction::DeveloperOverlay},
    {"Full screen", "F11", "-", Key::F11, HostAction::FullScreen},
    {"Screenshot (data folder)", "F12", "-", Key::F12, HostAction::Screenshot},
};

// A gamepad's buttons as the game's Pad keys. The d-pad walks (Poll) and is not here.
struct PadKey {
  SDL_GameControllerButton button;
  Key key;
};
constexpr PadKey kPadKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, Key::PadA},
    {SDL_CONTROLLER_BUTTON_B, Key::PadB},
    {SDL_CONTROLLER_BUTTON_X, Key::PadX},
    {SDL_CONTROLLER_BUTTON_Y, Key::PadY},
    {SDL_CONTROLLER_BUTTON_BACK, Key::PadBack},
    {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, Key::PadLeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, Key::PadRightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PadRightShoulder},
};

// A share of the stick's full travel, measured on its length and not on each axis.
constexpr float kStickDeadZone = 0.2f;
constexpr float kStickLookPixelsPerSecond = 900;  // a full right stick turns as a brisk finger drag

// Relies on Key holding A to Z, Alpha1 to Alpha9 and F1 to F12 in unbroken runs, as SDL's
// scancodes do: D is A + 3 in both. Scancodes name places on the keyboard and not letters, so W A
// S D keep their shape on other layouts. A key with no match gives nullopt, and HandleEvent then
// sends the game nothing for it.
std::optional<Key> KeyOf(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    // SDL places 0 after 9, so it falls outside the run that starts at 1.
    case SDL_SCANCODE_0:
      return Key::Alpha0;
    case SDL_SCANCODE_UP:
      return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
      return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
      return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return Key::RightArrow;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    default:
      return std::nullopt;
  }
}

// SDL's axes run from -32768 to 32767, so a full negative push comes out a hair beyond -1.
// Triggers run from 0 to 1.
float Axis(SDL_GameController* c, SDL_GameControllerAxis axis) {
  return static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
}

// The stick's direction with the dead zone cut out and the rest stretched back to 0..1.
Vec2 Stick(float x, float y) {
  const Vec2 v(x, y);
  const float length = glm::length(v);
  // Returning here also keeps a centred stick from being divided by a length of zero.
  if (length < kStickDeadZone) return Vec2(0, 0);
  // A push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, so movement grows from 0 at the edge of the dead
  // zone instead of jumping to 0.2. The cap is for corners, where both axes can read high: (1, 1)
  // has a length of 1.41.
  return v / length * std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone));
}

}  // namespace

// The handles belong to this object and must be closed while SDL is still running, so it has to be
// destroyed before SDL shuts down.
Controls::~Controls() {
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

// The scales are pixels per point: 2560 pixels over 1280 points gives 2. A size of zero falls back
// to 1 instead of dividing by zero.
void Controls::SetWindowSize(int points_w, int points_h, int pixels_w, int pixels_h) {
  scale_x_ = points_w > 0 ? static_cast<float>(pixels_w) / static_cast<float>(points_w) : 1.0f;
  scale_y_ = points_h > 0 ? static_cast<float>(pixels_h) / static_cast<float>(points_h) : 1.0f;
  pixels_w_ = pixels_w;
  pixels_h_ = pixels_h;
}

// SDL counts y down from the top, the game up from the bottom. With 720 pixels and a scale of 1, y
// = 0 becomes 719 and y = 719 becomes 0.
Vec2 Controls::ToScreen(float x_points, float y_points) const {
  return Vec2(x_points * scale_x_, static_cast<float>(pixels_h_) - 1 - y_points * scale_y_);
}

// Gives -1 for an unknown finger when allocate is false, so a move or lift that arrives after
// ReleaseAll has emptied the map is dropped.
int Controls::FingerSlot(SDL_FingerID finger, bool allocate) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // Small ids, reused once free, as phones number fingers.
  int slot = 0;
  // Finds the lowest number no finger holds: with 0 and 2 taken, the next finger gets 1.
  while (std::any_of(fingers_.begin(), fingers_.end(), [slot](const auto& f) { return f.second == slot; }))
    ++slot;
  fingers_[finger] = slot;
  return slot;
}

void Controls::OpenController(int device_index) {
  if (!SDL_IsGameController(device_index)) return;
  // Stored under the instance id, because SDL's removal event names the device by it, while the
  // added event carries a device index.
  if (SDL_GameController* c = SDL_GameControllerOpen(device_index))
    controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
}

HostAction Controls::HandleEvent(const SDL_Event& e, bool ui_has_mouse) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as fingers
      mouse_px_x_ = static_cast<float>(e.motion.x) * scale_x_;
      mouse_px_y_ = static_cast<float>(e.motion.y) * scale_y_;
      mouse_inside_ = true;
      // While the right button looks, the pointer is held in place and only its movement counts.
      if (mouse_down_[1] && relative_look_) {
        // SDL's motion is positive downwards and the look is positive upwards, hence the minus.
        look_pixels_ += Vec2(static_cast<float>(e.motion.xrel) * scale_x_, -static_cast<float>(e.motion.yrel) * scale_y_);
        break;
      }
      // A drag begun in the game keeps reaching it while the left button is down, even over the
      // overlay.
      if (ui_has_mouse && !mouse_down_[0]) break;
      input_.HostPointer(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                         mouse_down_[0]);
      if (mouse_down_[1])
        look_pixels_ +=
            Vec2(static_cast<float>(e.motion.xrel) * scale_x_, -static_cast<float>(e.motion.yrel) * scale_y_);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
      if (button < 0) break;
      // Only presses are held back. Releases still go through, or a button pressed in the game and
      // let go over the overlay would stay down.
      if (down && ui_has_mouse) break;  // the overlay's click
      mouse_down_[button] = down;
      // Looking with the right button holds the pointer where it is, so a turn does not stop at the
      // edge of the screen; where the video driver cannot do that, the pointer's moves are used.
      if (button == 1) {
        if (!down) SDL_SetRelativeMouseMode(SDL_FALSE);
        // SDL returns 0 on success, so the flag is true only when the pointer is really held.
        relative_look_ = down && SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
      }
      const Vec2 at = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (button == 0)
        input_.HostPointer(at, down);
      else
        input_.HostMouseButton(button, down);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Summed even when the game is not given the scroll, until TakeWheel empties it.
      wheel_ += e.wheel.preciseY;
      if (!ui_has_mouse) input_.HostScroll(Vec2(e.wheel.preciseX, e.wheel.preciseY));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a finger going down may claim a slot.
      const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      // SDL gives finger positions as shares of the window from 0 to 1, so they are multiplied by
      // the pixel size and need no point scale.
      const Vec2 at(e.tfinger.x * static_cast<float>(pixels_w_),
                    static_cast<float>(pixels_h_) - 1 - e.tfinger.y * static_cast<float>(pixels_h_));
      const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
      input_.HostTouch(slot, at, phase);
      // Freed only after the lift has been reported under this slot, which the next finger may
      // then take.
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      // Stored by scancode, before KeyOf, because Poll looks movement keys up that way.
      if (e.key.keysym.scancode < SDL_NUM_SCANCODES) held_[e.key.keysym.scancode] = down;
      if (auto key = KeyOf(e.key.keysym.scancode)) input_.HostKey(*key, down);
      // Auto-repeat has already reached the game as further presses, but stops here, so holding
      // F11 does not switch full screen over and over.
      if (!down || e.key.repeat) break;
      for (const Binding& b : kBindings)
        if (b.host != HostAction::None && b.game_key == KeyOf(e.key.keysym.scancode)) return b.host;
      break;
    }
    case SDL_TEXTINPUT:
      input_.HostText(e.text.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (item_shift_ && (e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER ||
                          e.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)) {
        input_.HostKey(e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER ? Key::Alpha5 : Key::Alpha6,
                       e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      // Buttons that are not in the table, such as the d-pad's, match nothing; Poll reads those
      // itself.
      for (const PadKey& p : kPadKeys)
        if (p.button == e.cbutton.button) input_.HostKey(p.key, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouse_inside_ = false;
      break;
    default:
      break;
  }
  return HostAction::None;
}

void Controls::Poll(float dt) {
  // Held keys as the events told them (not SDL's keyboard state), so focus loss and injected events
  // read the same way.
  const auto& keys = held_;
  Vec2 move(0, 0);
  // Opposite keys cancel out. W together with the up arrow makes 2, which the length limit further
  // down brings back to 1.
  if (keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP]) move.y += 1;
  if (keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN]) move.y -= 1;
  if (keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]) move.x += 1;
  if (keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT]) move.x -= 1;
  // Taken and emptied, so each mouse movement counts once. It is already a distance, so unlike the
  // stick's share it is not multiplied by dt.
  Vec2 look = look_pixels_;
  look_pixels_ = Vec2(0, 0);
  bool shift = false;
  std::array<bool, 4> pad{};
  for (const auto& [id, c] : controllers_) {
    if (Axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.5f) {
      shift = true;
      const SDL_GameControllerButton slots[4] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                 SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT};
      // Merged over all controllers, so an idle gamepad does not undo a slot held on another.
      for (int i = 0; i < 4; ++i) pad[i] = pad[i] || SDL_GameControllerGetButton(c, slots[i]);
      move += Stick(Axis(c, SDL_CONTROLLER_AXIS_LEFTX), -Axis(c, SDL_CONTROLLER_AXIS_LEFTY));
      look += Stick(Axis(c, SDL_CONTROLLER_AXIS_RIGHTX), -Axis(c, SDL_CONTROLLER_AXIS_RIGHTY)) *
              (kStickLookPixelsPerSecond * dt);
      // The sticks have been added above; what is skipped is the d-pad walking, as the d-pad is
      // choosing slots.
      continue;
    }
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) move.y += 1;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) move.y -= 1;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) move.x += 1;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) move.x -= 1;
    // SDL's sticks count Y downwards; the game's forward and look-up are +Y.
    move += Stick(Axis(c, SDL_CONTROLLER_AXIS_LEFTX), -Axis(c, SDL_CONTROLLER_AXIS_LEFTY));
    // A full stick over a frame of 1/60 s adds 900 / 60 = 15 pixels, so the turning speed does not
    // hang on the frame rate.
    look += Stick(Axis(c, SDL_CONTROLLER_AXIS_RIGHTX), -Axis(c, SDL_CONTROLLER_AXIS_RIGHTY)) *
            (kStickLookPixelsPerSecond * dt);
  }
  // Sent only on a change, with the new state stored inside the call. It goes before the digits,
  // so that when both are pressed in one frame Shift is already down as the slot key arrives.
  if (shift != item_shift_) input_.HostKey(Key::LeftShift, item_shift_ = shift);
  // The order of the slots array sets the digit: i = 2, the d-pad's down, becomes Alpha3.
  for (int i = 0; i < 4; ++i)
    if (pad[i] != item_pad_[i]) input_.HostKey(static_cast<Key>(static_cast<int>(Key::Alpha1) + i), item_pad_[i] = pad[i]);
  // Keys, d-pads and sticks may add up: W and D make (1, 1), which becomes about (0.71, 0.71), so
  // diagonals are no faster. Shorter pushes keep their length, and with it the stick's finer
  // control.
  if (glm::length(move) > 1) move = glm::normalize(move);
  if (move != stick_sent_) {
    input_.HostStick(move);
    stick_sent_ = move;
  }
  // A look is an amount for this frame and not a state, so an unchanged value is sent again.
  if (look.x != 0 || look.y != 0) input_.HostLook(look);
}

// Controllers stay open. With stick_sent_ back at zero, a stick that is still pushed differs from
// it and is sent afresh by the next Poll.
void Controls::ReleaseAll() {
  input_.HostReleaseAll();
  held_.fill(false);
  fingers_.clear();
  for (bool& b : mouse_down_) b = false;
  // The button's release may never arrive once focus is gone, and the pointer would then stay
  // captured.
  if (relative_look_) SDL_SetRelativeMouseMode(SDL_FALSE);
  relative_look_ = false;
  look_pixels_ = Vec2(0, 0);
  stick_sent_ = Vec2(0, 0);
  item_shift_ = false;
  item_pad_.fill(false);
}

std::string BindingsHelp() {
  std::string out =
      "Controls (mouse and touch work the on-screen controls as on a phone; Settings, then Controls, binds the\n"
      "keys and gamepad buttons of play and the close-up view to others):\n";
  char line[160];
  std::snprintf(line, sizeof(line), "  %-36s %-30s %s\n", "action", "keyboard / mouse", "gamepad");
  out += line;
  for (const Binding& b : kBindings) {
    // Columns are padded to 36 and 30 characters; longer text pushes the rest to the right. A row
    // too long for the buffer is cut at 159 characters and loses its line break.
    std::snprintf(line, sizeof(line), "  %-36s %-30s %s\n", b.action, b.keyboard, b.gamepad);
    out += line;
  }
  return out;
}

}  // namespace sneakout::desktop
