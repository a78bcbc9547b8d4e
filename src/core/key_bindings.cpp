/*
 * Resolves an action id to its key and gamepad button and answers whether they were pressed. A
 * lookup takes the stored choice first and falls back to the table's default when there is none or
 * it is unusable. Nothing is cached, so a write by SetKey, SetPad or ResetAll counts from the next
 * read; those three also raise the version counter. A separate capture flag silences Down and
 * MenuKeyDown while a new key is awaited.
 */
#include "core/key_bindings.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace sneakout {
namespace {

using platform::Key;

// The one table. Keys as the game has always had them; the gamepad's as the window host had them
// before they could be changed, except that Start is the pause everywhere and B the way back.
// Make sure the HUD's buttons (assets/scenes/ingame.json, field "binding") name these ids.
constexpr KeyBindings::Action kKeyBindingsActions[] = {
    {"Interact", "Use what Tom looks at", "play", {Key::E}, Key::PadA, false},
    {"Crouch", "Crouch / stand", "play", {Key::C}, Key::PadB, false},
    {"Speed", "Speed boost", "play", {Key::Alpha1}, Key::PadLeftShoulder},
    {"Checking", "Parents through walls", "play", {Key::Alpha2}, Key::PadRightShoulder},
    {"Map", "Map", "play", {Key::M}, Key::PadBack},
    {"Hint", "Hint", "play", {Key::H}, Key::PadY},
    {"FindWay", "Find the way", "play", {Key::F}, Key::PadRightStick},
    {"JoinEvent", "Join the ball event", "play", {Key::J}, Key::None},
    {"Pause", "Pause (in play)", "play", {Key::Escape}, Key::None},
    {"Slot1", "Item slot 1", "play", {Key::Alpha1, true}, Key::None},
    {"Slot2", "Item slot 2", "play", {Key::Alpha2, true}, Key::None},
    {"Slot3", "Item slot 3", "play", {Key::Alpha3, true}, Key::None},
    {"Slot4", "Item slot 4", "play", {Key::Alpha4, true}, Key::None},
    {"Slot5", "Item slot 5", "play", {Key::Alpha5, true}, Key::None},
    {"Slot6", "Item slot 6", "play", {Key::Alpha6, true}, Key::None},
    {"Shoot", "Shoot (ball event)", "event", {Key::Space}, Key::PadX},
    {"LeaveEvent", "Leave the ball event", "event", {Key::Escape}, Key::PadB},
    {"Gas", "Gas spray, when caught", "caught", {Key::G}, Key::PadLeftStick},
    {"Back", "Close-up: back", "closeup", {Key::Escape}, Key::PadB},
    {"Reset", "Close-up: reset", "closeup", {Key::R}, Key::None},
    {"ClockBack", "Close-up: clock back", "closeup", {Key::Alpha1}, Key::PadLeftShoulder},
    {"ClockOn", "Close-up: clock on", "closeup", {Key::Alpha2}, Key::PadRightShoulder},
    {"Take", "Close-up: take", "closeup", {Key::T}, Key::PadA},
    {"PutDown", "Close-up: put down", "closeup", {Key::Q}, Key::PadX},
    {"Use", "Close-up: use", "closeup", {Key::U}, Key::PadY},
    {"Skip", "Close-up: skip (advert)", "closeup", {Key::K}, Key::None},
    {"PauseAnywhere", "Pause from anywhere", "any", {Key::P}, Key::PadStart},
};

// A key of value 20 is stored as 20, or as 1020 with Shift. The two ranges stay apart as long as
// Key::Count is no more than 1000.
constexpr int kKeyBindingsShift = 1000;  // a stored key with Shift held is its value plus this
std::atomic<int> key_bindings_version{0};
bool key_bindings_capturing = false;

std::string StoreKey(std::string_view id, bool pad) {
  // Gives "bind_Map" for the key and "bind_Map_pad" for the button, so renaming an id in the table
  // orphans the choices stored under the old one.
  return "bind_" + std::string(id) + (pad ? "_pad" : "");
}

bool SameGroup(const KeyBindings::Action& a, const KeyBindings::Action& b) {
  const std::string_view ga = a.group, gb = b.group;
  // An action of "any" clashes with every group, so the P of PauseAnywhere counts as taken in
  // play, in the event and in the close-up alike.
  return ga == gb || ga == "any" || gb == "any";
}

bool ShiftHeld() {
  return platform::input::GetKey(Key::LeftShift) || platform::input::GetKey(Key::RightShift);
}

platform::SettingsStore* Store() {
  // Null while there is no current platform; lookups then give the defaults and the setters do
  // nothing.
  return platform::HasCurrent() ? &platform::Current().settings() : nullptr;
}

// A stored value outside the keys there are (an old or edited store) is the default, with a warning.
std::optional<int> StoredValue(std::string_view id, bool pad) {
  platform::SettingsStore* store = Store();
  if (!store) return std::nullopt;
  const std::string key = StoreKey(id, pad);
  // Asked first because the int from GetInt alone could not tell a missing entry from a stored
  // number.
  if (!store->HasKey(key)) return std::nullopt;
  return store->GetInt(key);
}

bool ValidKey(int value, bool pad) {
  // The range is tested on the integer, before the cast, so a negative or too large number is
  // never used as a Key.
  if (value < 0 || value >= static_cast<int>(Key::Count)) return false;
  const Key key = static_cast<Key>(value);
  // None passes in both columns because a swap can store it: giving JoinEvent, which has no button
  // by default, Hint's PadY leaves Hint with None. If None were refused, PadOf would bring back
  // Hint's default PadY and both actions would hold it.
  return key == Key::None || KeyBindings::IsPad(key) == pad;
}

}  // namespace

std::span<const KeyBindings::Action> KeyBindings::Actions() {
  return kKeyBindingsActions;
}

const KeyBindings::Action* KeyBindings::Find(std::string_view id) {
  for (const Action& a : kKeyBindingsActions)
    if (id == a.id) return &a;
  return nullptr;
}

bool KeyBindings::IsPad(Key key) {
  // Relies on the Pad keys lying together in platform::Key, PadA first and PadRightShoulder last;
  // a button added outside that span would count as a keyboard key.
  return key >= Key::PadA && key <= Key::PadRightShoulder;
}

KeyBindings::Press KeyBindings::KeyOf(std::string_view id) {
  const Action* action = Find(id);
  if (!action) return {};
  const std::optional<int> stored = StoredValue(id, false);
  if (!stored) return action->key;
  // 1020 splits into Shift and 20. A negative number stays unshifted and is turned down by
  // ValidKey.
  const bool shift = *stored >= kKeyBindingsShift;
  const int value = shift ? *stored - kKeyBindingsShift : *stored;
  if (!ValidKey(value, false)) {
    platform::log::Warning("[KeyBindings] " + StoreKey(id, false) + " holds no key (" +
                           std::to_string(*stored) + "); the default is used");
    // Store() is not null here, since the bad number was just read from it. With the entry gone,
    // the next lookup finds nothing stored and does not warn again.
    Store()->DeleteKey(StoreKey(id, false));
    return action->key;
  }
  return {static_cast<Key>(value), shift};
}

Key KeyBindings::PadOf(std::string_view id) {
  const Action* action = Find(id);
  if (!action) return Key::None;
  const std::optional<int> stored = StoredValue(id, true);
  if (!stored) return action->pad;
  if (!ValidKey(*stored, true)) {
    platform::log::Warning("[KeyBindings] " + StoreKey(id, true) + " holds no gamepad button (" +
                           std::to_string(*stored) + "); the default is used");
    Store()->DeleteKey(StoreKey(id, true));
    return action->pad;
  }
  return static_cast<Key>(*stored);
}

bool KeyBindings::Down(std::string_view id) {
  if (key_bindings_capturing) return false;
  const Press press = KeyOf(id);
  // Shift must match exactly: with the defaults, Shift+1 fires Slot1 and not Speed, and 1 alone
  // fires Speed and not Slot1. The gamepad button below is tested without regard to Shift.
  if (press.key != Key::None && platform::input::GetKeyDown(press.key) && ShiftHeld() == press.shift)
    return true;
  const Key pad = PadOf(id);
  return pad != Key::None && platform::input::GetKeyDown(pad);
}

bool KeyBindings::Held(std::string_view id) {
  const Press press = KeyOf(id);
  if (press.key != Key::None && platform::input::GetKey(press.key)) return true;
  const Key pad = PadOf(id);
  return pad != Key::None && platform::input::GetKey(pad);
}

bool KeyBindings::Up(std::string_view id) {
  const Press press = KeyOf(id);
  // Shift is not compared, so a binding with Shift still reports its release when Shift is let go
  // before the key.
  if (press.key != Key::None && platform::input::GetKeyUp(press.key)) return true;
  const Key pad = PadOf(id);
  return pad != Key::None && platform::input::GetKeyUp(pad);
}

void KeyBindings::SetKey(std::string_view id, Press press) {
  const Action* action = Find(id);
  platform::SettingsStore* store = Store();
  // None is refused, so a key can be replaced but not cleared here; gamepad buttons go through
  // SetPad.
  if (!action || !store || press.key == Key::None || IsPad(press.key)) return;
  // Read before any write, because this is the key a displaced action receives. An unchanged
  // binding leaves the store and the version alone.
  const Press old = KeyOf(id);
  if (old == press) return;
  // Binding Hint to M gives Map the H that Hint had. The loop goes on after a match because an
  // "any" action can displace several: with the defaults, PauseAnywhere taking Escape hands P to
  // Pause, LeaveEvent and Back.
  for (const Action& other : kKeyBindingsActions)
    if (&other != action && SameGroup(*action, other) && KeyOf(other.id) == press)
      store->SetInt(StoreKey(other.id, false),
                    static_cast<int>(old.key) + (old.shift ? kKeyBindingsShift : 0));
  store->SetInt(StoreKey(id, false), static_cast<int>(press.key) + (press.shift ? kKeyBindingsShift : 0));
  ++key_bindings_version;
}

void KeyBindings::SetPad(std::string_view id, Key pad) {
  const Action* action = Find(id);
  platform::SettingsStore* store = Store();
  if (!action || !store || !IsPad(pad)) return;
  const Key old = PadOf(id);
  if (old == pad) return;
  // The same swap as in SetKey, without the Shift offset. If this action had no button, the
  // displaced one is stored as None.
  for (const Action& other : kKeyBindingsActions)
    if (&other != action && SameGroup(*action, other) && PadOf(other.id) == pad)
      store->SetInt(StoreKey(other.id, true), static_cast<int>(old));
  store->SetInt(StoreKey(id, true), static_cast<int>(pad));
  ++key_bindings_version;
}

void KeyBindings::ResetAll() {
  platform::SettingsStore* store = Store();
  if (!store) return;
  for (const Action& a : kKeyBindingsActions) {
    // Removing the entries, rather than writing the defaults into them, lets the actions follow
    // the table if its defaults change.
    store->DeleteKey(StoreKey(a.id, false));
    store->DeleteKey(StoreKey(a.id, true));
  }
  ++key_bindings_version;
}

int KeyBindings::Version() {
  return key_bindings_version.load();
}

std::string KeyBindings::KeyLabel(Press press) {
  std::string name;
  switch (press.key) {
    case Key::None:
      return "-";
    case Key::Escape:
      name = "Esc";
      break;
    case Key::Return:
      name = "Enter";
      break;
    case Key::Backspace:
      name = "Bksp";
      break;
    case Key::UpArrow:
      name = "Up";
      break;
    case Key::DownArrow:
      name = "Down";
      break;
    case Key::LeftArrow:
      name = "Left";
      break;
    case Key::RightArrow:
      name = "Right";
      break;
    case Key::LeftShift:
      name = "LShift";
      break;
    case Key::RightShift:
      name = "RShift";
      break;
    case Key::LeftControl:
      name = "LCtrl";
      break;
    case Key::RightControl:
      name = "RCtrl";
      break;
    case Key::LeftAlt:
      name = "LAlt";
      break;
    case Key::RightAlt:
      name = "RAlt";
      break;
    default:
      // Gamepad buttons leave here, so they never get the Shift mark added at the end.
      if (IsPad(press.key)) return PadLabel(press.key);
      name = std::string(platform::KeyName(press.key));
      // A name such as "Alpha1" loses its first five letters and shows as "1", or with the arrow
      // in front when Shift is part of the binding.
      if (name.rfind("Alpha", 0) == 0) name = name.substr(5);
      break;
  }
  return press.shift ? "\u21E7" + name : name;
}

std::string KeyBindings::PadLabel(Key pad) {
  switch (pad) {
    case Key::PadA:
      return "A";
    case Key::PadB:
      return "B";
    case Key::PadX:
      return "X";
    case Key::PadY:
      return "Y";
    case Key::PadBack:
      return "Back";
    case Key::PadStart:
      return "Start";
    case Key::PadLeftStick:
      return "LS";
    case Key::PadRightStick:
      return "RS";
    case Key::PadLeftShoulder:
      return "LB";
    case Key::PadRightShoulder:
      return "RB";
    default:
      return "-";
  }
}

bool KeyBindings::MenuKeyDown(Key key) {
  if (key_bindings_capturing) return false;
  if (platform::input::GetKeyDown(key)) return true;
  // These pairs are fixed and independent of the table, so rebinding an action does not change how
  // menus are worked. Keys other than these three have no button equivalent.
  if (key == Key::Return) return platform::input::GetKeyDown(Key::PadA);
  if (key == Key::Escape) return platform::input::GetKeyDown(Key::PadB);
  if (key == Key::Space) return platform::input::GetKeyDown(Key::PadX);
  return false;
}

bool KeyBindings::Capturing() {
  return key_bindings_capturing;
}

void KeyBindings::SetCapturing(bool capturing) {
  // Whoever sets this must clear it again, also when the wait is given up; until then Down and
  // MenuKeyDown stay false.
  key_bindings_capturing = capturing;
}

}  // namespace sneakout
