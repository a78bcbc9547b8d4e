// The missions and the guidance in the real house: how acts count (against the house's own groups),
// what the hint and the way point at, the doors the auto-walk opens, and a run that takes the bedroom
// key, keeps the count over a restart and opens the door with it, on the way line's auto-walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "game/support/touch_player.h"
#include "items/core/item_core.h"
#include "items/core/none_object.h"
#include "items/furniture/door_object.h"
#include "npc/pathfinding/a_star_pathfinder.h"
#include "npc/pathfinding/graph_manager.h"
#include "npc/pathfinding/path_drawer.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/log.h"
#include "world/direction_system.h"
#include "world/mission_system.h"

using namespace sneakout;
using game_testing::FlatDistance;
using platform::Vec3;

namespace {

// Every OnGameMissionComplete, with its flag.
struct CompletionNews {
  std::vector<bool> heard;
  CompletionNews() { InGameEvent::OnGameMissionComplete.Add(this, &CompletionNews::On); }
  ~CompletionNews() { InGameEvent::OnGameMissionComplete.Remove(this, &CompletionNews::On); }
  void On(bool isAnimation) { heard.push_back(isAnimation); }
};

class MissionsTest : public game_testing::TouchPlayerTest {
 protected:
  MissionSystem& Missions() { return *MissionSystem::Instance(); }
  GameRuntimeData& Save() { return *GameRuntimeData::Instance(); }
  DirectionSystem& Guidance() { return *DirectionSystem::Instance(); }
  int Group(const std::string& name) {
    const auto& groups = Missions().missionDatas;
    for (size_t i = 0; i < groups.size(); ++i)
      if (groups[i].MissionID == name) return static_cast<int>(i);
    ADD_FAILURE() << "no group " << name;
    return 0;
  }
  std::vector<bool> Done(int group) {
    std::vector<bool> done;
    for (const Mission& m : Missions().missionDatas[static_cast<size_t>(group)].Missions)
      done.push_back(m._IsComplete);
    return done;
  }
  // The run resumed from the save, as a continue does: the flags rebuilt from the two numbers.
  void Continue(int number, int position) {
    Save().SetMissionNumber(number);
    Save().SetMissionPosition(position);
    Missions().LoadMission();
  }
  static void Act(PoolName target, const TextList& params) { InGameEvent::OnGameMissionMethod(target, params); }
  ItemCore::State DoorState(const std::string& door) {
    return engine().FindByPath("House/Doors/" + door)->GetComponent<DoorObject>()->_State;
  }
};

}  // namespace

TEST_F(MissionsTest, ActsCountWhereverTheyMatchAndOnlyTheCountIsSaved) {
  StartTheGame("Easy");
  const int study = Group("The locked room");  // the window, the screwdriver, the garage key
  ASSERT_EQ(Missions().missionDatas[static_cast<size_t>(study)].Missions.size(), 3u);
  Continue(study, 0);
  CompletionNews news;

  // The second mission first: it is marked, the group's count is 1.
  Act(PoolName::ScrewDriver, {"claim"});
  EXPECT_EQ(Done(study), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Save().MissionNumber(), study);
  EXPECT_EQ(Save().MissionPosition(), 1);
  EXPECT_EQ(news.heard, std::vector<bool>{false}) << "every counted act is announced";
  // A reload knows how many, not which: the first one shows as done.
  Missions().LoadMission();
  EXPECT_EQ(Done(study), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Save().MissionPosition(), 1);

  // The same act again counts again.
  Act(PoolName::ScrewDriver, {"claim"});
  EXPECT_EQ(Save().MissionPosition(), 2);
  // An act of a later group marks that mission and still adds to this group's count.
  const int garage = Group("Garage");  // the door, the charger, the painting piece
  Act(PoolName::Charger, {"claim"});
  EXPECT_EQ(Done(garage), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Save().MissionNumber(), study) << "the garage key is still to be taken";
  EXPECT_EQ(Save().MissionPosition(), 3);
  // Acts that match nothing (other texts, other kinds, a text more) count nothing.
  news.heard.clear();
  Act(PoolName::ScrewDriver, {"Claim"});
  Act(PoolName::KeyGold, {"open windows"});
  Act(PoolName::Window, {"open windows", ""});
  EXPECT_TRUE(news.heard.empty());
  EXPECT_EQ(Save().MissionPosition(), 3);

  // The last mission of the group: the group is done, the count starts again on the next one.
  Act(PoolName::KeyGarage, {"claim"});
  EXPECT_EQ(Save().MissionNumber(), study + 1);
  EXPECT_EQ(Save().MissionPosition(), 0);
  EXPECT_EQ(Missions().GetMissionData(), &Missions().missionDatas[static_cast<size_t>(garage)]);
}

TEST_F(MissionsTest, PastTheLastGroupThereIsNoMissionAndEveryCountedActMovesTheNumberOn) {
  StartTheGame("Easy");
  const int groups = static_cast<int>(Missions().missionDatas.size());
  Continue(groups - 1, 0);
  ASSERT_EQ(Missions().GetMissionData()->MissionID, "Escape");
  Act(PoolName::Gate, {"open gate"});
  EXPECT_EQ(Save().MissionNumber(), groups);
  EXPECT_EQ(Missions().GetMissionData(), nullptr);
  CompletionNews news;
  Act(PoolName::Key, {"claim"});
  Act(PoolName::Gate, {"open gate"});
  EXPECT_EQ(Save().MissionNumber(), groups + 2);
  EXPECT_EQ(Save().MissionPosition(), 0);
  EXPECT_EQ(news.heard, (std::vector<bool>{false, false}));
  // A new game starts from the first group with nothing done.
  Missions().ResetMission();
  EXPECT_EQ(Save().MissionNumber(), 0);
  EXPECT_EQ(Save().MissionPosition(), 0);
  EXPECT_EQ(Done(0), (std::vector<bool>{false, false}));
}

// The missions live for the process and come with the house: a reload of the house keeps the one
// system with its groups and flags, and the house itself is not kept beside the new one.
TEST_F(MissionsTest, AReloadOfTheHouseKeepsOneMissionSystemAndOneHouse) {
  StartTheGame("Easy");
  Act(PoolName::Key, {"claim"});
  MissionSystem* first = &Missions();
  const size_t groups = first->missionDatas.size();
  ASSERT_GT(groups, 10u);
  platform::log::Capture log;
  GameManager::Instance()->OnReplayGame();
  Wait(3.0);
  ASSERT_EQ(GameManager::Instance()->_GameState, GameManager::GameState::InGame);
  EXPECT_EQ(engine().FindObjectsOfType<MissionSystem>(true).size(), 1u);
  EXPECT_EQ(MissionSystem::Instance(), first);
  EXPECT_EQ(first->missionDatas.size(), groups);
  EXPECT_EQ(Done(0), (std::vector<bool>{true, false}));
  int houses = 0;
  for (const platform::GameObject* root : engine().Roots()) houses += root->name() == "House";
  EXPECT_EQ(houses, 1);
  for (const auto& [level, text] : log.Lines()) EXPECT_NE(level, platform::log::Level::Error) << text;
  // The missions still hear acts after the reload.
  Act(PoolName::Door, {"cua10", "None", "Using"});
  EXPECT_EQ(Save().MissionNumber(), 1);
}

TEST_F(MissionsTest, TheWayToANamedObjectFindsDoorsOnlyUntilTheHintHasBuiltTheList) {
  StartTheGame("Easy");
  // The way first: the list holds the doors too.
  Guidance().FindObject("cua10");
  ASSERT_NE(Guidance().GetTargetObject(), nullptr);
  EXPECT_EQ(Guidance().GetTargetObject()->gameObject()->name(), "cua10");
  Guidance().FindObject("no such object");
  EXPECT_EQ(Guidance().GetTargetObject()->gameObject()->name(), "cua10") << "an unknown name changes nothing";
  Guidance().FindObject("cua10");
  EXPECT_EQ(Guidance().GetTargetObject()->gameObject()->name(), "cua10") << "found once, it stays pointed at";
  // What is pointed at is outlined, and only that.
  auto outlined = [&](const std::string& part) {
    return engine().FindByPath("House/" + part)->GetComponent<platform::Outline>()->enabled();
  };
  EXPECT_TRUE(outlined("Doors/cua10/Rotation/Leaf"));
  Guidance().FindObject("Bedroom Key");
  EXPECT_EQ(Guidance().GetTargetObject()->gameObject()->name(), "Bedroom Key");
  EXPECT_TRUE(outlined("Props/Bedroom/Dresser/Drawer_1/Bedroom Key"));
  EXPECT_FALSE(outlined("Doors/cua10/Rotation/Leaf"));

  // A new process whose first guidance is the hint: the list is built without doors.
  engine().Quit();
  NewEngine();
  game_testing::ResetStorageStatics();
  ASSERT_TRUE(engine().LoadSceneNow(0));
  SkipTheStory();
  Guidance().FindObject();
  platform::Transform* hinted = Guidance().GetTargetObject();
  ASSERT_NE(hinted, nullptr);
  bool listed = false;
  for (const auto& object : Guidance()._allOfObjects) listed = listed || object.Get() == hinted->gameObject();
  EXPECT_TRUE(listed) << "the hint points at one of the objects";
  Guidance().FindObject("cua10");
  EXPECT_EQ(Guidance().GetTargetObject(), hinted) << "no door in the list the hint built";
  // The hint's own pick is found for good: the way cannot point at it again.
  Guidance().FindObject(hinted->gameObject()->name());
  EXPECT_EQ(Guidance().GetTargetObject(), hinted);
  Guidance().FindObject();
  EXPECT_NE(Guidance().GetTargetObject(), hinted) << "the next hint is another object";
}

// Two objects exactly as far from Tom: the hint picks the one listed first, then the other.
TEST_F(MissionsTest, TheHintOnEqualDistancesPointsAtTheObjectListedFirst) {
  for (const bool leftFirst : {true, false}) {
    SCOPED_TRACE(leftFirst ? "left listed first" : "right listed first");
    NewEngine();
    auto& e = engine();
    platform::GameObject* player = e.CreateObject("Player");
    player->transform()->SetPosition({1, 4, 2});
    GameManager* gm = e.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->_PlayerTransform = player->transform();
    platform::GameObject* left = e.CreateObject("Left");
    left->AddComponent<NoneObject>();
    left->transform()->SetPosition({-2, 0, 6});
    platform::GameObject* right = e.CreateObject("Right");
    right->AddComponent<NoneObject>();
    right->transform()->SetPosition({4, 8, -2});  // (3, 4, 4) from him, as the left one is mirrored
    platform::GameObject* far = e.CreateObject("Far");
    far->AddComponent<NoneObject>();
    far->transform()->SetPosition({20, 0, 0});
    auto* guidance = e.CreateObject("Guidance")->AddComponent<DirectionSystem>();
    guidance->_allOfObjects = leftFirst ? std::vector<platform::Handle<platform::GameObject>>{far, left, right}
                                        : std::vector<platform::Handle<platform::GameObject>>{far, right, left};
    guidance->_allOfObjects.insert(guidance->_allOfObjects.begin() + 1, nullptr);  // a gone entry
    ASSERT_EQ(glm::distance(player->transform()->position(), left->transform()->position()),
              glm::distance(player->transform()->position(), right->transform()->position()));
    guidance->FindObject();
    EXPECT_EQ(guidance->GetTargetObject(), (leftFirst ? left : right)->transform());
    guidance->FindObject();
    EXPECT_EQ(guidance->GetTargetObject(), (leftFirst ? right : left)->transform());
    guidance->FindObject();
    EXPECT_EQ(guidance->GetTargetObject(), far->transform());
    guidance->FindObject();
    EXPECT_EQ(guidance->GetTargetObject(), nullptr) << "every object found";
  }
}

// An object Tom taps is found: neither the hint nor the way points at it any more.
TEST_F(MissionsTest, ATappedObjectLeavesTheGuidance) {
  StartTheGame("Easy");
  Guidance().FindObject("cua5");  // the list, with its doors, is built
  TakeTheBedroomKey();
  ASSERT_EQ(RuntimeData::Instance()->Implements, std::vector<PoolName>{PoolName::Key});
  Guidance().FindObject("Bedroom Key");
  EXPECT_EQ(Guidance().GetTargetObject()->gameObject()->name(), "cua5");
  Guidance().FindObject("Dresser");
  EXPECT_EQ(Guidance().GetTargetObject()->gameObject()->name(), "cua5") << "its drawer was tapped";
}

// The auto-walk's door: Tom steps into a door's volume; a shut door opens for him only while the
// auto-walk is on, and an open one is left open.
TEST_F(MissionsTest, TheAutoWalkOpensAShutDoorItPassesAndLeavesAnOpenOneAlone) {
  struct Case {
    const char* what;
    bool autoWalk;
    bool openBefore;
    ItemCore::State after;
  };
  const Case cases[] = {
      {"auto-walk, shut door", true, false, ItemCore::State::Using},
      {"auto-walk, open door", true, true, ItemCore::State::Using},
      {"walking by hand, shut door", false, false, ItemCore::State::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewEngine();
    game_testing::ResetStorageStatics();
    ASSERT_TRUE(engine().LoadSceneNow(0));
    SkipTheStory();
    player_ = engine().FindObjectOfType<PlayerHandle>();
    ASSERT_NE(player_, nullptr);
    auto* door = engine().FindByPath("House/Doors/cua5")->GetComponent<DoorObject>();
    if (c.openBefore) {
      door->OpenDoor();
      Wait(0.6);
    }
    std::vector<TextList> records;
    struct Heard {
      std::vector<TextList>* into;
      void On(PoolName id, const TextList& types) {
        if (id == PoolName::Door) into->push_back(types);
      }
    } heard{&records};
    InGameEvent::OnGameMission.Add(&heard, &Heard::On);
    // In the hall, in front of the kitchen door.
    const Vec3 doorway = At("House/Doors/cua5") * Vec3(1, 0, 1);
    Body().SetPosition(doorway + Vec3(0, Body().position().y, 6));
    Wait(0.2);
    if (c.autoWalk) {
      // A way through the door into the kitchen, walked by the auto-walk.
      PathDrawer::Instance()->positions = {doorway + Vec3(0, 0, 6), doorway + Vec3(0, 0, -8)};
      Missions().AutomationActive();
      Wait(2.5);
      EXPECT_LT(Body().position().z, doorway.z - 4.5f) << "through the door and out of its volume";
      EXPECT_FALSE(Missions().AutomationState()) << "at the way's end";
    } else {
      Body().SetPosition(doorway + Vec3(0, Body().position().y, 0));
      Wait(0.8);
    }
    InGameEvent::OnGameMission.Remove(&heard, &Heard::On);
    EXPECT_EQ(door->_State, c.after);
    if (c.autoWalk && !c.openBefore)
      EXPECT_EQ(records, (std::vector<TextList>{{"cua5", "None", "Using"}})) << "as if he had tapped it";
    else
      EXPECT_TRUE(records.empty()) << "the door heard nothing";
  }
}

// The first minutes of the missions: the bedroom key by a tap, a restart that keeps the count, and the
// way line to the bedroom door, which walks Tom there and through the door's volume, where the shut
// door is clicked for him and opens with his key.
TEST_F(MissionsTest, TheKeyCountsKeepsOverARestartAndTheWayLeadsToTheDoorItOpens) {
  StartTheGame("Easy");
  ASSERT_EQ(Missions().GetMissionData()->MissionID, "Tutorial");
  TakeTheBedroomKey();
  EXPECT_EQ(Save().MissionNumber(), 0);
  EXPECT_EQ(Save().MissionPosition(), 1);
  EXPECT_EQ(Done(0), (std::vector<bool>{true, false}));

  // A restart on the same data: the count comes back from the file, and the first mission with it.
  engine().Quit();
  NewEngine();
  game_testing::ResetStorageStatics();
  journal_ = platform::ScriptedInput();
  ASSERT_TRUE(engine().LoadSceneNow(0));
  sneakout::Manager::Existing()->Mode = "Easy";  // the mode whose save he played
  SkipTheStory();
  PlayOnFromHome();
  ASSERT_EQ(GameManager::Instance()->_GameState, GameManager::GameState::InGame);
  player_ = engine().FindObjectOfType<PlayerHandle>();
  look_ = engine().FindObjectOfType<CameraLook>();
  EXPECT_EQ(Save().MissionPosition(), 1);
  EXPECT_EQ(Done(0), (std::vector<bool>{true, false}));
  EXPECT_EQ(RuntimeData::Instance()->Implements, std::vector<PoolName>{PoolName::Key});

  // The way to the mission's door, as the HUD's find-the-way button draws it.
  const Mission& next = Missions().GetMissionData()->Missions[1];
  ASSERT_EQ(next.MissionTarget, PoolName::Door);
  const std::string name = next.MissionParams[0];
  PointNode* end = GraphManager::Instance()->FindEndPoint(name);
  PointNode* start = GraphManager::Instance()->FindStartPoint();
  ASSERT_NE(end, nullptr);
  ASSERT_NE(start, nullptr);
  Guidance().FindObject(name);
  const auto* route = AStarPathfinder::Instance()->FindPath(start, end);
  ASSERT_NE(route, nullptr);
  ASSERT_GT(route->size(), 1u);
  const Vec3 from = Body().position();
  PathDrawer::Instance()->DrawPath(route);
  EXPECT_TRUE(Missions().AutomationState());
  for (int frame = 0; frame < 60 * 15 && Missions().AutomationState(); ++frame) Frame(std::nullopt, std::nullopt);
  EXPECT_FALSE(Missions().AutomationState()) << "the walk ends";
  const Vec3 door = At("House/Doors/" + name);
  EXPECT_LT(FlatDistance(Body().position(), door), 3.0f) << "he walked the way to the door";
  EXPECT_GT(FlatDistance(from, Body().position()), 3.0f);

  // On the way he stepped into the door's volume: the shut door was clicked for him, and his key
  // opened it. The tutorial group is done.
  Wait(0.6);
  EXPECT_EQ(DoorState(name), ItemCore::State::Using);
  EXPECT_TRUE(RuntimeData::Instance()->Implements.empty()) << "the key is used up";
  EXPECT_EQ(Save().MissionNumber(), 1);
  EXPECT_EQ(Save().MissionPosition(), 0);
  EXPECT_EQ(Missions().GetMissionData()->MissionID, "Bathroom");
}

// A second way asked for while the first is being walked (the button pressed again, or the next
// mission's way) is walked from its own first point.
TEST_F(MissionsTest, AWayDrawnAnewDuringTheWalkIsWalkedFromItsStart) {
  StartTheGame("Easy");
  auto walk_the_way_to = [&](const std::string& name) {
    PointNode* end = GraphManager::Instance()->FindEndPoint(name);
    ASSERT_NE(end, nullptr) << name;
    Guidance().FindObject(name);
    const auto* route = AStarPathfinder::Instance()->FindPath(GraphManager::Instance()->FindStartPoint(), end);
    ASSERT_NE(route, nullptr) << name;
    PathDrawer::Instance()->DrawPath(route);
    ASSERT_TRUE(Missions().AutomationState());
  };
  TakeTheBedroomKey();  // the way out of his room opens his door for him
  walk_the_way_to("cua1");
  Wait(4.0);  // out into the hall, more waypoints along it than the next way has
  // The kitchen's hall door instead, a few waypoints away.
  const Vec3 kitchen_door = At("House/Doors/cua5");
  ASSERT_GT(FlatDistance(Body().position(), kitchen_door), 8.0f);
  walk_the_way_to("cua5");
  for (int frame = 0; frame < 60 * 15 && Missions().AutomationState(); ++frame) Frame(std::nullopt, std::nullopt);
  EXPECT_FALSE(Missions().AutomationState()) << "the walk ends";
  const Vec3 at = Body().position();
  EXPECT_LT(FlatDistance(at, kitchen_door), 3.0f) << "he stopped at " << at.x << ", " << at.z;
}

// The restore of a save goes through the guidance's lists only: an interactive object of the house
// missing from them would come back from a saved run as new.
TEST_F(MissionsTest, EveryInteractiveObjectOfTheHouseIsOnTheGuidancesLists) {
  std::string error;
  ASSERT_TRUE(engine().LoadSceneFile(SNEAKOUT_TEST_DATA "/house_scene.json", &error)) << error;
  DirectionSystem* guidance = DirectionSystem::Existing();
  ASSERT_NE(guidance, nullptr);
  std::vector<std::string> missing;
  for (ItemCore* item : engine().FindObjectsOfType<ItemCore>(true)) {
    bool listed = false;
    for (const auto& door : guidance->_allOfDoors) listed = listed || door.Get() == item;
    for (const auto& object : guidance->_allOfObjects) listed = listed || object.Get() == item->gameObject();
    if (!listed) missing.push_back(item->name());
  }
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
  EXPECT_EQ(guidance->_allOfDoors.size(), 11u) << "cua1..cua8, cua10, the front door and the study door";
}
