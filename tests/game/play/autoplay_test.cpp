// The bot of --autoplay in the real house, where a test can put it in harm's way: caught by the mother,
// it sprays the gas through the rescue's own key, and plays on once she has gone home.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/tom_spot.h"
#include "core/game_manager.h"
#include "core/manager.h"
#include "core/listen_message.h"
#include "game/support/bot_play.h"
#include "items/puzzles/chest_garret_object.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "world/mission_system.h"

using namespace sneakout;

namespace {

using AutoplayTest = game_testing::BotPlayTest;

TEST_F(AutoplayTest, CaughtItSpraysTheGasAndPlaysOn) {
  StartTheGame("Normal");
  GameManager* gm = GameManager::Instance();
  const int gas = GameRuntimeData::Instance()->NumberOfGas;
  // Right behind the mother at her stove: the first steps towards his room are heard.
  ASSERT_TRUE(PlaceTom({{5, 4.05f, -18}, 180}));
  Autoplay bot([this](const std::string& line) { said_.push_back(line); });
  Play(bot, 30, [&] { return !gm->DeadBy.empty(); });
  ASSERT_EQ(gm->DeadBy, "NPC_Mother") << "the mother never caught him";

  Play(bot, 8, [&] { return gm->DeadBy.empty(); });
  EXPECT_TRUE(gm->DeadBy.empty()) << "still held";
  EXPECT_TRUE(Said("spraying the gas"));
  EXPECT_EQ(GameRuntimeData::Instance()->NumberOfGas, gas - 1) << "one spray, through the rescue's button";
  Play(bot, 2, [] { return false; });
  EXPECT_TRUE(Said("the gas sent them off"));
  EXPECT_FALSE(bot.finished()) << bot.ending();
  EXPECT_EQ(gm->_GameState, GameManager::GameState::InGame);
}

// In the parents' bedroom it lifts the puzzle cabinet into its view, taps its tiles home by the
// fewest taps, and takes the silver key from behind the door that opens.
TEST_F(AutoplayTest, ItSolvesThePuzzleCabinetForTheSilverKey) {
  StartTheGame("Easy");
  FromGroup("Two keys", 1);
  ASSERT_TRUE(PlaceTom({{-55, 4.05f, 25}, 90}));
  Wait(0.5);  // the room shows around him
  Autoplay bot([this](const std::string& line) { said_.push_back(line); });
  Play(bot, 90, [&] { return bot.finished() || Carries(PoolName::KeySliver); });
  Play(bot, 0.5, [] { return false; });  // it says so on the next frame
  EXPECT_TRUE(Carries(PoolName::KeySliver)) << AllSaid();
  EXPECT_TRUE(Said("done: Solve the puzzle cabinet")) << AllSaid();
}

// With the piece and the lighter carried: the piece into the kitchen painting, the frame up, the
// switch for the attic stair; the battery from the kitchen drawer before the climb; up the ladder, the
// candles lit and swapped until every holder makes 5, the red gem taken, the toy cat given the battery
// for the blue gem, and the chest opened; down the ladder, backing out of its foot (a push forward
// there climbs again), and out of the garden gate.
TEST_F(AutoplayTest, ItLetsTheAtticStairDownAndSolvesTheCandlesForTheRedGem) {
  StartTheGame("Easy");
  FromGroup("Attic");
  Take("House/Props/Garage/Wooden Box/Painting Piece");
  Take("House/Props/MasterBedroom/Bedroom Safe/Lighter");
  ASSERT_TRUE(PlaceTom({{12, 4.05f, -5}, 180}));
  Wait(0.5);
  Autoplay bot([this](const std::string& line) { said_.push_back(line); });
  Play(bot, 240, [&] { return bot.finished(); });
  EXPECT_TRUE(Said("done: Finish the kitchen painting and let the attic stair down")) << AllSaid();
  EXPECT_TRUE(Said("done: Light the candles")) << AllSaid();
  EXPECT_TRUE(Said("done: Wake up the toy cat")) << AllSaid();
  // Both gems went into the chest, and the gate key came out.
  const auto* chest = engine().FindByPath("House/Props/Garret/Garret Chest")->GetComponent<ChestGarretObject>();
  EXPECT_TRUE(chest->_isRedGem && chest->_isBlueGem) << AllSaid();
  EXPECT_TRUE(Said("done: Open the chest")) << AllSaid();
  EXPECT_TRUE(Said("done: Unlock the garden gate and run")) << AllSaid();
  EXPECT_TRUE(Said("escaped")) << AllSaid();
  EXPECT_EQ(GameManager::Instance()->_GameState, GameManager::GameState::Complete) << AllSaid();
}

}  // namespace

// A later start waits on the home screen: the bot plays from there, through the menu's keys, in the
// mode it was asked for, and continues that mode's saved run.
TEST_F(AutoplayTest, ALaterStartIsPlayedFromTheHomeScreen) {
  for (const char* mode : {"Easy", "Normal", "Hard"}) {
    SCOPED_TRACE(mode);
    NewEngine();
    game_testing::ResetStorageStatics();
    journal_ = platform::ScriptedInput();
    StartTheGame(mode);  // the first start of this data folder plays at once; later ones ask
    engine().Quit();
    NewEngine();
    game_testing::ResetStorageStatics();
    ASSERT_TRUE(engine().LoadSceneNow(0));
    Manager::Existing()->Mode = mode;
    journal_.PressKey(Now(), platform::Key::Space);  // the opening story skipped
    Frame(std::nullopt, std::nullopt);
    Autoplay bot([this](const std::string& line) { said_.push_back(line); });
    GameManager* gm = nullptr;
    bool saw_home = false;
    Play(bot, 6, [&] {
      gm = GameManager::Instance();
      saw_home = saw_home || (gm && gm->_GameState == GameManager::GameState::Home);
      return saw_home && gm->_GameState == GameManager::GameState::InGame;
    });
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(saw_home);
    EXPECT_EQ(gm->_GameState, GameManager::GameState::InGame);
    EXPECT_EQ(Manager::Existing()->Mode, mode);
    engine().Quit();
    for (const auto& entry : std::filesystem::directory_iterator(data())) std::filesystem::remove_all(entry.path());
  }
}
