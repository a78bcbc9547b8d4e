#pragma once
// The kinds of popup and their opening animations. The numbers are the game's own (11 is unused), so a
// scene file may give either the name or the number.

#include <span>

#include "platform/registry.h"

namespace sneakout {

enum class Popup {
  None = 0,
  Computer = 1,
  Defeat = 2,
  Pause = 3,
  Setting = 4,
  Victory = 5,
  Map = 6,
  Difficulty = 7,
  Offer = 8,
  Rate = 9,
  ContinuteGame = 10,
  Notification = 12
};

inline std::span<const platform::EnumEntry<Popup>> EnumTable(Popup) {
  static constexpr platform::EnumEntry<Popup> kTable[] = {
      {Popup::None, "None"},         {Popup::Computer, "Computer"},     {Popup::Defeat, "Defeat"},
      {Popup::Pause, "Pause"},       {Popup::Setting, "Setting"},       {Popup::Victory, "Victory"},
      {Popup::Map, "Map"},           {Popup::Difficulty, "Difficulty"}, {Popup::Offer, "Offer"},
      {Popup::Rate, "Rate"},         {Popup::ContinuteGame, "ContinuteGame"},
      {Popup::Notification, "Notification"}};
  return kTable;
}

enum class PopupAnimation { None = 0, Punch = 1, MoveToUp = 2, MoveToRight = 3 };

inline std::span<const platform::EnumEntry<PopupAnimation>> EnumTable(PopupAnimation) {
  static constexpr platform::EnumEntry<PopupAnimation> kTable[] = {{PopupAnimation::None, "None"},
                                                                   {PopupAnimation::Punch, "Punch"},
                                                                   {PopupAnimation::MoveToUp, "MoveToUp"},
                                                                   {PopupAnimation::MoveToRight, "MoveToRight"}};
  return kTable;
}

}  // namespace sneakout
