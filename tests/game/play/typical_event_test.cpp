// The first minutes of a run, played on the touch screen of a 1280x720 phone and nothing else: one thumb
// on the stick, one on the look pad, taps on what Tom looks at (see touch_player.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "items/furniture/door_object.h"
#include "game/support/object_scene.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/log.h"
#include "pools/pool_manager.h"
#include "game/support/touch_player.h"

using namespace sneakout;
using game_testing::FlatDistance;
using game_testing::kFrame;
using object_testing::BusWatcher;
using platform::Vec3;
namespace fs = std::filesystem;

namespace {

class TypicalEventTest : public game_testing::TouchPlayerTest {
 protected:
  void StartTheGame() {
    TouchPlayerTest::StartTheGame();
    watch_ = engine().CreateObject("Watcher")->AddComponent<BusWatcher>();
  }
  TextList Record(const std::vector<ObjectSave>& list, const std::string& name) {
    for (const ObjectSave& entry : list)
      if (entry.ObjectId == name) return entry.ObjectData;
    return {};
  }
  float DoorYaw() {
    return game_testing::Wrap180(
        engine().FindByPath("House/Doors/cua10/Rotation")->transform()->localEulerAngles().y);
  }

  BusWatcher* watch_ = nullptr;
};

constexpr const char* kDresser = "House/Props/Bedroom/Dresser";
constexpr const char* kTopDrawer = "House/Props/Bedroom/Dresser/Drawer_1/Front_1";
constexpr const char* kKey = "House/Props/Bedroom/Dresser/Drawer_1/Bedroom Key";
constexpr const char* kDoor = "House/Doors/cua10";
constexpr const char* kDoorLeaf = "House/Doors/cua10/Rotation/Leaf";

}  // namespace

// Tom opens his dresser, takes the key from its top drawer and opens his door with it; a resumed run
// finds the door open and the key gone.
TEST_F(TypicalEventTest, TheTutorialKeyIsTakenAndOpensTheBedroomDoorAndTheRunResumesSo) {
  StartTheGame();
  GameRuntimeData* save = GameRuntimeData::Instance();
  platform::GameObject* key = engine().FindByPath(kKey);
  ASSERT_NE(key, nullptr);

  // In front of the dresser, far enough back for the drawer to slide out past him.
  const platform::Transform& dresser = *engine().FindByPath(kDresser)->transform();
  const Vec3 key_closed = key->transform()->position();
  WalkTo(key_closed + dresser.forward() * 5.9f);
  LookAt(At(kTopDrawer));
  TapOn(At(kTopDrawer));
  Wait(0.3);
  ASSERT_GT(FlatDistance(key->transform()->position(), key_closed), 2.0f) << "the top drawer is open";
  EXPECT_TRUE(watch_->taken.empty()) << "opening the drawer took nothing";

  LookAt(key->transform()->position());
  TapOn(key->transform()->position());
  EXPECT_EQ(watch_->taken, (std::vector<std::pair<std::string, bool>>{{"Bedroom Key", true}}));
  EXPECT_EQ(RuntimeData::Instance()->Implements, (std::vector<PoolName>{PoolName::Key}));
  EXPECT_EQ(Record(save->GameItemInfomation(), "Bedroom Key"), (TextList{"Bedroom Key", "Key", "Claim"}));
  EXPECT_EQ(watch_->missions, (std::vector<std::pair<PoolName, TextList>>{{PoolName::Key, {"claim"}}}));
  EXPECT_FALSE(key->activeSelf());
  const auto& pooled = PoolManager::Instance()->pools[PoolName::Key];
  ASSERT_EQ(pooled.size(), 1u);
  EXPECT_EQ(pooled.front().Get(), key);

  // Across the room to his door, standing back from where the leaf swings in.
  watch_->Clear();
  WalkTo(At(kDoor) + Vec3(0, 0, 7));
  const Vec3 leaf = At(kDoorLeaf);
  LookAt(leaf);
  TapOn(leaf);
  EXPECT_EQ(watch_->thrown, (std::vector<PoolName>{PoolName::Key}));
  EXPECT_EQ(watch_->missions,
            (std::vector<std::pair<PoolName, TextList>>{{PoolName::Door, {"cua10", "None", "Using"}}}));
  EXPECT_EQ(Record(save->GetDoorInfomation(), "cua10"), (TextList{"cua10", "None", "Using"}));
  EXPECT_EQ(Record(save->GameItemInfomation(), "Bedroom Key"), (TextList{"Bedroom Key", "Key", "Used"}));
  EXPECT_TRUE(RuntimeData::Instance()->Implements.empty());
  Wait(0.5);
  EXPECT_NEAR(DoorYaw(), -90, 1e-3f);
  const platform::ScriptedInput journal = journal_;
  const int64_t end = Now();

  // A replay: the scene again, with the run resumed from the save.
  save->IsGameEvent = true;
  engine().LoadScene(1);
  Wait(1.0);
  ASSERT_EQ(GameManager::Instance()->_GameState, GameManager::GameState::InGame);
  EXPECT_FALSE(save->IsGameEvent);
  auto* door = engine().FindByPath(kDoor)->GetComponent<DoorObject>();
  EXPECT_EQ(door->_require, PoolName::None);
  EXPECT_EQ(door->_State, ItemCore::State::Using);
  EXPECT_NEAR(DoorYaw(), -90, 1e-3f);
  EXPECT_FALSE(engine().FindByPath("House/Doors/cua10/Rotation/Lock")->activeSelf());
  EXPECT_FALSE(engine().FindByPath(kKey)->activeSelf());
  EXPECT_TRUE(RuntimeData::Instance()->Implements.empty());

  // Quit, and start the game again on the same data folder: a later start waits on the home screen;
  // Play, then Continue, plays on from the save with the door still open.
  engine().Quit();
  NewEngine();
  game_testing::ResetStorageStatics();
  journal_ = platform::ScriptedInput();  // its frames counted the old process's
  std::vector<GameManager::GameState> states;
  struct Heard {
    std::vector<GameManager::GameState>* into;
    void On(GameManager::GameState s) { into->push_back(s); }
  } heard{&states};
  InGameEvent::OnGameState.Add(&heard, &Heard::On);
  ASSERT_TRUE(engine().LoadSceneNow(0));
  SkipTheStory();
  EXPECT_EQ(states, (std::vector{GameManager::GameState::Home}));
  PlayOnFromHome();
  Wait(0.1);
  InGameEvent::OnGameState.Remove(&heard, &Heard::On);
  EXPECT_EQ(states, (std::vector{GameManager::GameState::Home, GameManager::GameState::InGame}));
  EXPECT_EQ(engine().FindByPath(kDoor)->GetComponent<DoorObject>()->_State, ItemCore::State::Using);
  EXPECT_NEAR(DoorYaw(), -90, 1e-3f);
  EXPECT_FALSE(engine().FindByPath(kKey)->activeSelf());
  player_ = engine().FindObjectOfType<PlayerHandle>();
  ASSERT_NE(player_, nullptr);
  const Vec3 spawn = Body().position();
  journal_.AddStick(Now(), {0, 1});
  journal_.AddStick(Now() + 30, {0, 0});
  Wait(1.0);
  EXPECT_GT(FlatDistance(Body().position(), spawn), 1.0f) << "he walks on the second start";

  // The journal alone plays the same run: a new process on a fresh data folder, fed the recorded touches
  // and nothing else, opens the door too.
  NewEngine();
  game_testing::ResetStorageStatics();
  for (const auto& entry : fs::directory_iterator(data())) fs::remove_all(entry.path());
  ASSERT_TRUE(engine().LoadSceneNow(0));
  while (Now() < end) {
    journal.ApplyFor(engine());
    engine().Frame(kFrame);
  }
  ASSERT_NE(GameRuntimeData::Instance(), nullptr);
  EXPECT_EQ(Record(GameRuntimeData::Instance()->GetDoorInfomation(), "cua10"),
            (TextList{"cua10", "None", "Using"}));
  EXPECT_EQ(Record(GameRuntimeData::Instance()->GameItemInfomation(), "Bedroom Key"),
            (TextList{"Bedroom Key", "Key", "Used"}));
  EXPECT_NEAR(DoorYaw(), -90, 1e-3f);
}

// Tom tries his locked door before he has found its key: the save keeps the door, locked, and no record
// of the key, which he never touched. The next start finds the door still locked, and a key that was
// never picked up is no error of the game.
TEST_F(TypicalEventTest, ALockedDoorTriedBeforeTheKeyWasFoundStaysLockedOnTheNextStartWithoutAnError) {
  StartTheGame();
  WalkTo(At(kDoor) + Vec3(0, 0, 7));
  LookAt(At(kDoorLeaf));
  TapOn(At(kDoorLeaf));
  GameRuntimeData* save = GameRuntimeData::Instance();
  ASSERT_EQ(Record(save->GetDoorInfomation(), "cua10"), (TextList{"cua10", "Key", "None"}));
  ASSERT_EQ(Record(save->GameItemInfomation(), "Bedroom Key"), TextList{});

  engine().Quit();
  NewEngine();
  game_testing::ResetStorageStatics();
  journal_ = platform::ScriptedInput();  // its frames counted the old process's
  platform::log::Capture log;
  ASSERT_TRUE(engine().LoadSceneNow(0));
  SkipTheStory();
  PlayOnFromHome();
  ASSERT_EQ(GameManager::Instance()->_GameState, GameManager::GameState::InGame);
  auto* door = engine().FindByPath(kDoor)->GetComponent<DoorObject>();
  EXPECT_EQ(door->_require, PoolName::Key);
  EXPECT_EQ(door->_State, ItemCore::State::None);
  EXPECT_TRUE(engine().FindByPath("House/Doors/cua10/Rotation/Lock")->activeSelf());
  EXPECT_TRUE(log.Contains("Không tìm thấy Key")) << "the restore says which key it found no record of";
  for (const auto& [level, text] : log.Lines()) EXPECT_NE(level, platform::log::Level::Error) << text;
}
