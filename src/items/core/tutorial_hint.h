#pragma once
// The tutorial's hint line, as the house's objects use it: a locked door or window, full hands, the
// candles without a lighter, the lock pick's bedroom step. The tutorial sits with the HUD, above the
// items; these go to it through RunServices, which app installs.

#include <string>
#include <string_view>

namespace sneakout {

class TutorialHint {
 public:
  // Texts the objects show on the hint line; the game's own, so they never change.
  static constexpr std::string_view DoorLocked = "The door is locked. A key is required to open it.";
  static constexpr std::string_view HandsFull = "Your hands are full.";

  // TutorialSystem.ShowMessage: the line typed in over 0.5 s, cleared a second later.
  static void ShowMessage(std::string_view msg);
  // TutorialSystem.SetTutorialBedroom: the hint and the hand on the last carried item's slot.
  static void SetTutorialBedroom();
};

}  // namespace sneakout
