#pragma once
// The player's accessibility choices, kept in the settings store and changed on the Settings popup's
// Access page: the interface's size, crouching while a key is held, how fast and which way the view
// turns, and the subtitles and sound captions. Everything that honours one asks here each time, so a
// change takes effect at once.

#include <string_view>

namespace sneakout {

class AccessOptions {
 public:
  // The settings store's keys.
  static constexpr const char* kInterfaceScale = "access_interface_scale";  // percent, 75..150
  static constexpr const char* kHoldCrouch = "access_hold_crouch";          // 0 toggle, 1 hold
  static constexpr const char* kLookSpeed = "access_look_speed";            // percent, 25..300
  static constexpr const char* kInvertLook = "access_invert_look";          // 0/1: up and down swapped
  static constexpr const char* kSubtitles = "access_subtitles";             // 0 off, 1 on; unset: auto
  static constexpr const char* kCaptions = "access_captions";               // 0 off, 1 on; unset: auto

  static constexpr int kScaleMin = 75, kScaleMax = 150;
  static constexpr int kLookMin = 25, kLookMax = 300;

  static int InterfaceScalePercent();
  static float InterfaceScale() { return static_cast<float>(InterfaceScalePercent()) / 100.0f; }
  static bool HoldCrouch();
  static float LookSpeed();  // a factor, 1 = the game's own
  static bool InvertLook();
  // On when the player said so; without a choice, on while the game's sound is off (its effects
  // volume at 0), since then the lines and the sounds cannot be heard.
  static bool Subtitles();
  static bool Captions();

  // Stores a value, clamped to its range (booleans as 0/1). Unknown keys are refused.
  static void Set(std::string_view key, int value);
  static int Get(std::string_view key);
  // Every choice back to the game's own.
  static void ResetAll();

  // Whether the game's sound is off; the sound lives above core, so app installs the question.
  static void SetSoundOffQuery(bool (*query)());
};

}  // namespace sneakout
