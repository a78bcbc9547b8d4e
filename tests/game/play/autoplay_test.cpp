// The bot of --autoplay in the real house, where a test can put it in harm's way: caught by the mother,
// it sprays the gas through the rescue's own key, and plays on once she has gone home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/tom_spot.h"
#include "core/game_manager.h"
#include "game/support/touch_player.h"
#include "persistence/game_runtime_data.h"

using namespace sneakout;

namespace {

class AutoplayTest : public game_testing::TouchPlayerTest {
 protected:
  // Frames with the bot at the controls until `done` or `seconds`.
  template <class Done>
  void Play(Autoplay& bot, double seconds, Done done) {
    const double end = engine().time().time + seconds;
    while (engine().time().time < end && !done()) {
      bot.BeforeFrame(engine());
      engine().Frame(game_testing::kFrame);
    }
  }
  bool Said(const std::string& text) const {
    for (const std::string& line : said_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> said_;
};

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

}  // namespace
