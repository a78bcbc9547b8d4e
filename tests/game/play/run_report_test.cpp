// The run report says what a run ended in: what Tom carries, how the run ended, and a state hash that
// follows the world and the saved records but not the installation's own id.
#include <gtest/gtest.h>

#include <string>

#include "app/run_report.h"
#include "core/game_manager.h"
#include "game/support/touch_player.h"
#include "npc/npc_mother.h"
#include "persistence/runtime_storage_data.h"

using namespace sneakout;
using platform::Vec3;

namespace {

class RunReportTest : public game_testing::TouchPlayerTest {};

}  // namespace

TEST_F(RunReportTest, SaysWhatTomCarriesAndHowTheRunEnded) {
  // No difficulty is named here, unlike the climbing tests, which ask for "Easy" to have nobody at
  // home.
  StartTheGame();
  const auto before = RunReport(engine(), 0);
  EXPECT_EQ(before["game_state"], "InGame");
  EXPECT_EQ(before["outcome"], "running");
  EXPECT_EQ(before["player"]["room"], "Bedroom");
  EXPECT_TRUE(before["carried"].empty());

  TakeTheBedroomKey();
  Wait(0.5);
  const auto carrying = RunReport(engine(), 1);
  // An assert, because the next line indexes the first entry and an empty list has none.
  ASSERT_EQ(carrying["carried"].size(), 1u);
  EXPECT_EQ(carrying["carried"][0], "Key") << "his bedroom key";
  EXPECT_NE(carrying["state_hash"], before["state_hash"]);
  // Read with no frame run since the report, so both describe the same moment; the tolerance only
  // absorbs rounding.
  const Vec3 tom = engine().Find("Player")->transform()->position();
  EXPECT_NEAR(carrying["player"]["position"][0].get<double>(), tom.x, 1e-4);
  EXPECT_NEAR(carrying["player"]["position"][2].get<double>(), tom.z, 1e-4);

  // The run is ended by hand, with no chase. The name goes in first, so it is already set when the
  // completion call runs.
  GameManager::Instance()->DeadBy = "NPC_Mother";
  GameManager::Instance()->OnGameComplete("Dead");
  const auto caught = RunReport(engine(), 2);
  EXPECT_EQ(caught["outcome"], "dead");
  EXPECT_EQ(caught["game_state"], "Complete");
  EXPECT_EQ(caught["caught_by"], "NPC_Mother");
  EXPECT_EQ(caught["deaths"], 1);
}

TEST_F(RunReportTest, TheHashFollowsSavedRecordsButNotTheDeviceId) {
  StartTheGame();
  // No frame runs from here to the end of the test, so a changed hash can only come from the edits
  // below.
  const uint64_t start = StateHash(engine());
  EXPECT_EQ(StateHash(engine()), start) << "taking the hash changes nothing";
  ASSERT_TRUE(RuntimeStorageData::Player);
  RuntimeStorageData::Player->Id = "another-installation";
  EXPECT_EQ(StateHash(engine()), start);
  RuntimeStorageData::Player->Gold += 10;
  const uint64_t richer = StateHash(engine());
  EXPECT_NE(richer, start);
  engine().settings().SetInt("SomeFlag", 1);
  // Compared with `richer`, not `start`: the added gold alone already makes the hash differ from
  // `start`.
  EXPECT_NE(StateHash(engine()), richer);
}

TEST_F(RunReportTest, ThePeopleOfTheHouseAreReportedAndHashedByStateRouteAndPoint) {
  StartTheGame();
  const auto report = RunReport(engine(), 0);
  // The list's order matters as well as its size: the mother is read at index 0 and the dog at
  // index 2.
  ASSERT_EQ(report["npcs"].size(), 3u);
  EXPECT_EQ(report["npcs"][0]["name"], "NPC_Mother");
  EXPECT_EQ(report["npcs"][0]["state"], "Init");
  EXPECT_EQ(report["npcs"][0]["route"], "");
  EXPECT_EQ(report["npcs"][0]["point"], 0);
  const Vec3 dog = engine().FindByPath("House/NPCs/NPC_Dog")->transform()->position();
  EXPECT_NEAR(report["npcs"][2]["position"][0].get<double>(), dog.x, 1e-4);

  // What the pose does not show still tells two runs apart.
  auto* mother = engine().FindObjectOfType<NPCMother>();
  // The fields are written directly and no frame follows, so nobody moves. Each hash is compared
  // with the one just before it, which ties each difference to a single field: state, then route,
  // then point.
  const uint64_t start = StateHash(engine());
  mother->_state = NPCHandle::State::Wait;
  const uint64_t waiting = StateHash(engine());
  EXPECT_NE(waiting, start);
  mother->_wayIndex = "4";
  const uint64_t routed = StateHash(engine());
  EXPECT_NE(routed, waiting);
  mother->currentPointIndex = 3;
  EXPECT_NE(StateHash(engine()), routed);
  EXPECT_EQ(RunReport(engine(), 1)["npcs"][0]["point"], 3);
}
