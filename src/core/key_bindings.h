#pragma once
// Which key and which gamepad button does each action of play and the close-up view: the one table
// of those actions (key_bindings.cpp), with the defaults the game ships and the player's own choices
// from the Settings popup's Controls page, kept in the settings store ("bind_<id>" and
// "bind_<id>_pad"). The HUD's buttons show the key on their key plate, and what reads a press asks
// here by the action's id, so a rebinding reaches every reader at once.
//
// A gamepad button arrives as a Pad key (platform/input.h). Popups, menus and the story keep their
// own fixed keys (Enter, Esc, Space); MenuKeyDown gives them the gamepad's A, B and X as those.
//
// Two actions of one group never share a key or a button: binding a key that another action of the
// group holds gives that action the key this one had (a swap). Groups are the screens that are
// never active together: play, the ball-shooting event, the capture rescue, the close-up view; an
// action of "any" (the pause that works everywhere) is in every group.

#include <span>
#include <string>
#include <string_view>

#include "platform/input.h"

namespace sneakout {

class KeyBindings {
 public:
  struct Press {
    platform::Key key = platform::Key::None;
    bool shift = false;  // only while a Shift key is held; without it, only while none is
    friend bool operator==(const Press&, const Press&) = default;
  };
  struct Action {
    const char* id;       // "Interact": what the scene's buttons name and the store's key
    const char* caption;  // as the Controls page lists it
    const char* group;    // "play", "event", "caught", "closeup" or "any"
    Press key;            // the default key
    platform::Key pad;    // the default gamepad button (None: no button)
    // False for the actions KeyControls does itself (they work while the HUD is hidden); their HUD
    // button only shows the key.
    bool buttonPresses = true;
  };

  static std::span<const Action> Actions();
  static const Action* Find(std::string_view id);

  // The current binding; an unknown id gives none.
  static Press KeyOf(std::string_view id);
  static platform::Key PadOf(std::string_view id);
  // The action's key (with its Shift state) or its button went down this frame, is held, went up.
  static bool Down(std::string_view id);
  static bool Held(std::string_view id);
  static bool Up(std::string_view id);

  // Binds and stores at once; swaps with the action of the group that held it.
  static void SetKey(std::string_view id, Press press);
  static void SetPad(std::string_view id, platform::Key pad);
  // Every action back to its defaults (the stored choices are removed).
  static void ResetAll();
  // Counts every change, so labels shown from the table know when to look again.
  static int Version();

  // As the key plates show them: "E", "1", "⇧1", "Esc", "Space"; "A", "LB", "Start"; "-" for none.
  static std::string KeyLabel(Press press);
  static std::string PadLabel(platform::Key pad);
  static std::string Label(std::string_view id) { return KeyLabel(KeyOf(id)); }

  // Enter, Esc and Space of popups, menus and the opening story, with the gamepad's A (Enter), B (Esc)
  // and X (Space, the story's skip) as the same.
  static bool MenuKeyDown(platform::Key key);

  // While the Controls page waits for the key to bind, no other reader takes it.
  static bool Capturing();
  static void SetCapturing(bool capturing);

  // Whether the key may be bound at all (a Pad key for the pad column, any other for the keys).
  static bool IsPad(platform::Key key);
};

}  // namespace sneakout
