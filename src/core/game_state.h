#pragma once
// The game state of a scene that plays the house or a mini game. The game manager owns it (and names
// it `GameManager::GameState`); it lives in a header of its own so that the bus and the objects that
// react to it need not include the game manager.

#include <span>

#include "platform/registry.h"

namespace sneakout {

enum class GameState { None = 0, InGame = 1, JustLooks = 2, Home = 3, Complete = 4, Pause = 5, Event = 6 };

inline std::span<const platform::EnumEntry<GameState>> EnumTable(GameState) {
  static constexpr platform::EnumEntry<GameState> kTable[] = {
      {GameState::None, "None"},  {GameState::InGame, "InGame"},     {GameState::JustLooks, "JustLooks"},
      {GameState::Home, "Home"},  {GameState::Complete, "Complete"}, {GameState::Pause, "Pause"},
      {GameState::Event, "Event"}};
  return kTable;
}

}  // namespace sneakout
