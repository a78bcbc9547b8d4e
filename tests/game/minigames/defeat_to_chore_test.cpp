// A defeat in the house on the second replay sends Tom to the catching parent's chore, and the chore
// done brings him back into the run he left.
//
// The test presses the Defeat popup's replay button as a player does.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/chore_autoplay.h"
#include "app/run_report.h"
#include "core/game_manager.h"
#include "core/manager.h"
#include "game/support/touch_player.h"
#include "minigames/mini_game_system.h"
#include "platform/engine.h"

namespace game_testing {
namespace {

using sneakout::GameManager;
using sneakout::Manager;

class DefeatToChoreTest : public TouchPlayerTest {
 protected:
  // Caught by `who`: the player controller ends the run 3 s after the catch.
  void DefeatBy(const std::string& who) {
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    gm->DeadBy = who;
    gm->OnGameComplete("Dead");
    ASSERT_EQ(gm->_GameState, GameManager::GameState::Complete);
  }

  // The Defeat popup's replay button, pressed: the first replay since the run began resumes it; later
  // ones pick one of the catcher's chores. Returns the chosen id ("" for a plain replay).
  std::string Replay() {
    Wait(0.4);  // the popup opens over the house
    Manager* manager = Manager::Existing();
    manager->GameId.clear();
    EXPECT_TRUE(PressUi("Screens/Popups/Defeat/Panel/BtnReplay")) << "no Defeat popup";
    return manager->GameId;
  }
  bool Carries(const std::string& kind) {
    const auto report = sneakout::RunReport(engine(), 0);
    const auto& carried = report["carried"];
    return std::find(carried.begin(), carried.end(), kind) != carried.end();
  }
};

TEST_F(DefeatToChoreTest, TheSecondReplaySendsHimToTheFathersChoreAndBackIntoHisRun) {
  StartTheGame("Easy");
  TakeTheBedroomKey();
  Wait(0.5);
  ASSERT_TRUE(Carries("Key"));

  // The first defeat: a plain replay, back into the run.
  DefeatBy("NPC_Father");
  EXPECT_EQ(Replay(), "");
  Wait(3.0);
  ASSERT_EQ(engine().activeSceneIndex(), 1);
  ASSERT_EQ(GameManager::Instance()->_GameState, GameManager::GameState::InGame);
  EXPECT_TRUE(Carries("Key")) << "the replay resumes the run";

  // The second: one of the father's chores.
  DefeatBy("NPC_Father");
  const std::string chore = Replay();
  const auto& fathers = GameManager::Instance()->GameFatherIDs;
  ASSERT_NE(std::find(fathers.begin(), fathers.end(), chore), fathers.end()) << "\"" << chore << "\"";
  Wait(1.2);
  ASSERT_EQ(engine().activeSceneIndex(), 2);
  ASSERT_EQ(Manager::Existing()->GameId, chore);

  // The bot plays it through; the house comes back with the run as it was left.
  std::string said;
  sneakout::ChoreAutoplay bot([&said](const std::string& line) { said += line + "\n"; });
  const double end = engine().time().time + 90;
  while (!bot.finished() && engine().time().time < end) {
    bot.BeforeFrame(engine());
    engine().Frame(kFrame);
  }
  EXPECT_NE(said.find(chore + " done, on the way back"), std::string::npos) << said;
  ASSERT_EQ(bot.ending(), "back in the house after " + chore) << said;
  EXPECT_EQ(engine().activeSceneIndex(), 1);
  EXPECT_EQ(GameManager::Instance()->_GameState, GameManager::GameState::InGame);
  EXPECT_TRUE(Carries("Key")) << "the run resumes from its save";
}

TEST_F(DefeatToChoreTest, TheMothersCatchChoosesOneOfHerChores) {
  StartTheGame("Easy");
  Manager::Existing()->NumberOfReplay = 1;
  DefeatBy("NPC_Mother");
  const std::string chore = Replay();
  EXPECT_TRUE(chore == "Game1" || chore == "Game2") << chore;
  Wait(1.2);
  EXPECT_EQ(engine().activeSceneIndex(), 2);
}

}  // namespace
}  // namespace game_testing
