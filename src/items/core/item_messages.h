#pragma once
// The texts of the object protocol. They are compared exactly (case-sensitive), and saves and the
// close-up interface carry some of them, so they never change.

#include <string_view>

namespace sneakout {

// Sent to a clickable part's ListenMessage: "Click", part name, part tag[, "Claim"] (a tap carries
// "Claim" as element 3; the interaction button does not), and "Outline", "Enable" | "Disable".
namespace ItemMessage {
inline constexpr std::string_view Click = "Click";
inline constexpr std::string_view Claim = "Claim";
inline constexpr std::string_view Outline = "Outline";
inline constexpr std::string_view Enable = "Enable";
inline constexpr std::string_view Disable = "Disable";
// Element 1 is the part's name; element 3, when present, what a tap asks for.
inline constexpr size_t PartName = 1;
inline constexpr size_t TapWord = 3;
}  // namespace ItemMessage

// Scene buttons a viewed object receives while its close-up view is open. Objects ignore the others
// ("Interactive", "Stoop", "Erect", "Speed", "Checking", "Attack"), which belong to the player and HUD.
namespace SceneButton {
inline constexpr std::string_view Exit = "Exit";
inline constexpr std::string_view Reset = "Reset";
inline constexpr std::string_view Skip = "Skip";
inline constexpr std::string_view BackButton = "BackButton";
inline constexpr std::string_view NextButton = "NextButton";
}  // namespace SceneButton

// The close-up state word (`_JustLooksState`) and what leaving the view then does.
namespace JustLooksWord {
inline constexpr std::string_view None = "None";       // viewing only: glide back
inline constexpr std::string_view Quest = "Quest";     // puzzles and code locks: glide back
inline constexpr std::string_view Claim = "Claim";     // opened by a tap on a carried object: glide back
inline constexpr std::string_view Use = "Use";         // opened over its target: the object's Part says
inline constexpr std::string_view Merge = "Merge";     // the flashlight: back to its pool
inline constexpr std::string_view UnMerge = "UnMerge";  // the flashlight: back to its pool
inline constexpr std::string_view Drop = "Drop";       // back to its pool
inline constexpr std::string_view Exit = "Exit";       // stays where it is, which becomes its home pose
// Shown by the interface: the clock's change buttons, and the quest panel with its skip button.
inline constexpr std::string_view PendulumClock = "Pendulum Clock";
}  // namespace JustLooksWord

}  // namespace sneakout
