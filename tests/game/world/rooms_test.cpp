// The rooms: the room and view volumes, the visibility pass, room-change news and the level's event
// objects, first in a hall with three rooms (tests/data/rooms/rooms.json), then in the real house;
// and the parents' routes on the house's own route objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/manager.h"
#include "game/support/game_fixture.h"
#include "core/listen_message.h"
#include "items/core/restorable_door.h"
#include "items/furniture/door_object.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "world/enviroment_system.h"
#include "world/location_manager.h"

using namespace sneakout;
using game_testing::GameTest;
using platform::Vec3;

namespace {

// Every room-change announcement, in order.
struct RoomNews {
  std::vector<std::string> heard;
  RoomNews() { GameEvent::OnChangeRoom.Add(this, &RoomNews::Heard); }
  ~RoomNews() { GameEvent::OnChangeRoom.Remove(this, &RoomNews::Heard); }
  void Heard(const std::string& room) { heard.push_back(room); }
};

class RoomsTest : public GameTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFile(SNEAKOUT_TEST_DATA "/rooms/rooms.json", &error)) << error;
    rooms_ = EnviromentSystem::Existing();
    ASSERT_NE(rooms_, nullptr);
    RunSeconds(0.1);
  }

  platform::GameObject* Find(const std::string& path) { return engine().FindByPath(path); }
  bool Shown(const std::string& room) { return Find("Rooms/" + room)->activeSelf(); }

  // Puts a body at x along the hall and gives the volumes, the pass (every 0.1 s) and the deferred
  // show and hide time to follow.
  void MoveTo(const std::string& body, float x) {
    Find(body)->transform()->SetPosition({x, 4, 0});
    RunSeconds(0.3);
  }
  void SetDoors(const std::set<std::string>& open) {
    for (const char* door : {"cua10", "cua5", "cua4"})
      Find(std::string("Doors/") + door)->GetComponent<DoorObject>()->_State =
          open.count(door) ? ItemCore::State::Using : ItemCore::State::None;
  }

  EnviromentSystem* rooms_ = nullptr;
};

TEST_F(RoomsTest, ShowsHisOwnRoomAndTheRoomsHeSeesIntoThroughAnOpenDoor) {
  struct Case {
    const char* where;
    float x;
    std::set<std::string> open;
    Room room;
    bool bedroom, kitchen, study;
  };
  const Case cases[] = {
      {"in his bedroom with its door shut", 5, {}, Room::Bedroom, true, false, false},
      {"in the hall, every door open, no room in view", 25, {"cua10", "cua5", "cua4"}, Room::None, false, false,
       false},
      {"looking at the bedroom's shut door", 12, {}, Room::None, false, false, false},
      {"looking through the bedroom's open door", 12, {"cua10"}, Room::None, true, false, false},
      {"looking at the kitchen, one of its two doors open", 31.5f, {"cua4"}, Room::None, false, true, false},
      {"looking at the kitchen, both doors shut", 31.5f, {}, Room::None, false, false, false},
      {"at the study's window (it has no door)", 20, {}, Room::None, false, false, true},
      {"in the kitchen with its doors shut", 45, {}, Room::Kitchen, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SetDoors(c.open);
    MoveTo("Player", c.x);
    EXPECT_EQ(rooms_->_Room, c.room);
    EXPECT_EQ(Shown("Bedroom"), c.bedroom);
    EXPECT_EQ(Shown("Kitchen"), c.kitchen);
    EXPECT_EQ(Shown("LockedRoom"), c.study);
  }
}

// The kitchen has two overlapping view volumes: a room is listed once, and stepping out of either one
// takes it out of view, even while the other still holds him.
TEST_F(RoomsTest, LeavingOneOfTwoViewVolumesOfARoomTakesItOutOfView) {
  SetDoors({"cua5"});
  MoveTo("Player", 31.5f);  // the first kitchen view
  EXPECT_EQ(rooms_->_viewRooms, std::vector<Room>{Room::Kitchen});
  EXPECT_TRUE(Shown("Kitchen"));
  MoveTo("Player", 35);  // both views
  EXPECT_EQ(rooms_->_viewRooms, std::vector<Room>{Room::Kitchen}) << "a room is listed once";
  MoveTo("Player", 38.5f);  // out of the first, still in the second
  EXPECT_TRUE(rooms_->_viewRooms.empty());
  EXPECT_FALSE(Shown("Kitchen"));
  MoveTo("Player", 35);  // back into the first
  EXPECT_EQ(rooms_->_viewRooms, std::vector<Room>{Room::Kitchen});
  EXPECT_TRUE(Shown("Kitchen"));
}

TEST_F(RoomsTest, AnnouncesEachChangeOfRoomOnceWithTheRoomsName) {
  ASSERT_EQ(rooms_->_Room, Room::Bedroom);  // he starts there: that was news on the first step
  RoomNews news;
  MoveTo("Player", 10);  // in the doorway: in the bedroom's volume and the hall's
  EXPECT_TRUE(news.heard.empty());
  EXPECT_EQ(rooms_->_Room, Room::Bedroom);
  MoveTo("Player", 25);
  MoveTo("Player", 10);  // back in the doorway, from the hall
  EXPECT_EQ(rooms_->_Room, Room::None);
  MoveTo("Player", 45);
  MoveTo("Player", 45.5f);
  MoveTo("Player", 12);
  EXPECT_EQ(news.heard, (std::vector<std::string>{"None", "Kitchen", "None"}));
  EXPECT_EQ(rooms_->_Room, Room::None);
}

TEST_F(RoomsTest, NpcsWalkingThroughTheVolumesChangeNothing) {
  SetDoors({"cua10", "cua5", "cua4"});
  MoveTo("Player", 25);  // the hall, no room in view: everything hidden
  // Then out of every volume, so that nothing he reports could cover for what an NPC would.
  Find("Player")->transform()->SetPosition({25, 4, 30});
  RunSeconds(0.3);
  RoomNews news;
  for (float x : {5.0f, 12.0f, 20.0f, 31.5f, 35.0f, 38.5f, 45.0f, 25.0f}) MoveTo("NPC_Mother", x);
  EXPECT_TRUE(news.heard.empty());
  EXPECT_EQ(rooms_->_Room, Room::None);
  EXPECT_TRUE(rooms_->_viewRooms.empty());
  EXPECT_FALSE(Shown("Bedroom"));
  EXPECT_FALSE(Shown("Kitchen"));
  EXPECT_FALSE(Shown("LockedRoom"));

  // The same body under another name is somebody the volumes do report.
  Find("NPC_Mother")->SetName("Visitor");
  MoveTo("Visitor", 45);
  EXPECT_EQ(news.heard, std::vector<std::string>{"Kitchen"});
}

TEST_F(RoomsTest, OpensTheLevelEventsByName) {
  struct Case {
    const char* name;
    bool ball, fireworks;
  };
  const Case cases[] = {{"Ball Shoot", true, false}, {"Fireworks", false, true}, {"", false, false},
                        {"Ball Shoot", true, false}, {"Pillow Fight", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rooms_->OpenEventByName(c.name);
    RunFrames(1);
    EXPECT_EQ(Find("Events/Ball Shoot")->activeSelf(), c.ball);
    EXPECT_EQ(Find("Events/Fireworks")->activeSelf(), c.fireworks);
  }
  EXPECT_EQ(rooms_->GetEventObjectByName("Ball Shoot"), Find("Events/Ball Shoot")->transform());
  EXPECT_EQ(rooms_->GetEventObjectByName("Pillow Fight"), nullptr);
}

// --- The real house -------------------------------------------------------------------------------------

// What can be seen of an object from outside: its flags, its pose and its components' switches, and
// the item state of an interactive one.
struct ObjectLook {
  bool active;
  Vec3 position, scale;
  platform::Quat rotation;
  std::vector<bool> enabled;
  int state = -1;
  bool operator==(const ObjectLook&) const = default;
};

// Keyed by path; a sibling of the same name is told apart by its place ("Walls#2").
std::map<std::string, ObjectLook> LookOf(platform::Transform* t, const std::string& path = "") {
  std::map<std::string, ObjectLook> looks;
  platform::GameObject* o = t->gameObject();
  std::string here = path.empty() ? o->name() : path + "/" + o->name();
  if (const platform::Transform* parent = t->parent())
    for (int i = 0; i < parent->childCount(); ++i)
      if (parent->GetChild(i) != t && parent->GetChild(i)->gameObject()->name() == o->name()) {
        here += "#" + std::to_string(t->GetSiblingIndex());
        break;
      }
  ObjectLook look{o->activeSelf(), t->localPosition(), t->localScale(), t->localRotation(), {}};
  for (const auto& c : o->components()) look.enabled.push_back(c->enabled());
  if (const ItemCore* item = o->GetComponent<ItemCore>()) look.state = static_cast<int>(item->_State);
  looks[here] = look;
  for (platform::Transform* child : t->children()) looks.merge(LookOf(child, here));
  return looks;
}

class HouseRoomsTest : public GameTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFile(SNEAKOUT_TEST_DATA "/house_scene.json", &error)) << error;
    player_ = engine().FindByPath("House/Player");
    ASSERT_NE(player_, nullptr);
    // He is moved by hand here; the floor of a room he is put into comes back only at the next pass.
    player_->GetComponent<platform::Rigidbody>()->isKinematic = true;
  }
  bool Shown(const std::string& room) { return engine().FindByPath("House/Rooms/" + room)->activeSelf(); }

  platform::GameObject* player_ = nullptr;
};

TEST_F(HouseRoomsTest, TheBathroomIsSeenFromTheHallOnlyThroughItsOpenDoor) {
  auto* door = dynamic_cast<IRestorableDoor*>(engine().FindByPath("House/Doors/cua1")->GetComponent<ItemCore>());
  ASSERT_NE(door, nullptr);
  player_->transform()->SetPosition({-25, 4.05f, 6});  // the hall, in front of the bathroom door
  RunSeconds(0.3);
  ASSERT_EQ(EnviromentSystem::Existing()->_viewRooms, std::vector<Room>{Room::Bathroom});
  EXPECT_FALSE(Shown("Bathroom")) << "its door is shut";
  door->OpenDoor();
  RunSeconds(0.3);
  EXPECT_TRUE(Shown("Bathroom"));
  EXPECT_FALSE(Shown("MasterBedroom")) << "not in view from here";
  door->CloseDoor();
  RunSeconds(0.3);
  EXPECT_FALSE(Shown("Bathroom"));
}

// Tom leaves his bedroom with his dresser drawer and the bathroom door open, goes into the bathroom and
// comes back: his bedroom went and came back, and so did the bathroom.
TEST_F(HouseRoomsTest, HidingARoomAndShowingItAgainChangesNoObject) {
  platform::GameObject* drawer = engine().FindByPath("House/Props/Bedroom/Dresser/Drawer_1/Front_1");
  ASSERT_NE(drawer, nullptr);
  drawer->GetComponent<ListenMessage>()->SendMessage({"Click", drawer->name(), drawer->tag(), "Claim"});
  auto* door = dynamic_cast<IRestorableDoor*>(engine().FindByPath("House/Doors/cua1")->GetComponent<ItemCore>());
  ASSERT_NE(door, nullptr);
  door->OpenDoor();
  RunSeconds(1.0);
  const char* const kRooms[] = {"LivingRoom", "MasterBedroom", "Kitchen", "Bedroom",
                                "LockedRoom", "Garage",        "Bathroom", "DryingRoom"};
  for (const char* room : kRooms) EXPECT_EQ(Shown(room), std::string(room) == "Bedroom") << room;
  platform::GameObject* house = engine().FindByPath("House");
  const auto before = LookOf(house->transform());
  ASSERT_NEAR(before.at("House/Props/Bedroom/Dresser/Drawer_1").position.z, 2.5f, 1e-3f) << "the drawer is out";
  ASSERT_EQ(before.at("House/Doors/cua1").state, static_cast<int>(ItemCore::State::Using)) << "the door is open";

  const Vec3 bedroom = player_->transform()->position();
  player_->transform()->SetPosition({-25, 4.05f, 27});  // the middle of the bathroom
  RunSeconds(0.3);
  ASSERT_EQ(EnviromentSystem::Existing()->_Room, Room::Bathroom);
  ASSERT_TRUE(Shown("Bathroom"));
  ASSERT_FALSE(Shown("Bedroom"));
  player_->transform()->SetPosition(bedroom);
  RunSeconds(0.3);
  ASSERT_EQ(EnviromentSystem::Existing()->_Room, Room::Bedroom);
  ASSERT_TRUE(Shown("Bedroom"));
  ASSERT_FALSE(Shown("Bathroom"));

  // Apart from those who move by themselves (the boy, the anchor that follows his eyes, the parents
  // and the dog, and the decoration: the balloons, the fire's planes and sparks, the stove's flame),
  // every object is as it was: the open drawer and door too.
  const auto after = LookOf(house->transform());
  std::vector<std::string> changed;
  const char* const kMoving[] = {"House/Player", "House/Center Anchor", "House/NPCs",
                                 "House/Rooms/Bedroom/Birthday Balloons", "House/Rooms/LivingRoom/Fireplace/Fire",
                                 "House/Props/LivingRoom/Fireplace Sparks", "House/Props/Kitchen/Stove Burner"};
  for (const auto& [path, look] : before) {
    if (std::any_of(std::begin(kMoving), std::end(kMoving), [&](const char* p) { return path.starts_with(p); }))
      continue;
    if (!after.count(path) || !(after.at(path) == look)) changed.push_back(path);
  }
  EXPECT_GT(before.size(), 1000u) << "the whole house";
  EXPECT_TRUE(changed.empty()) << changed.size() << " objects changed, the first " << changed.front();
}

// The routes are the house's own: MotherWay "1".."7", "8-Pizza"; FatherWay "1", "2", "3", "5-Pizza".
class HouseRoutesTest : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine().LoadSceneNow(1));
    RunFrames(2);
    manager_ = engine().CreateObject("Manager")->AddComponent<Manager>();
    game_ = GameManager::Instance();
    routes_ = LocationManager::Existing();
    ASSERT_NE(game_, nullptr);
    ASSERT_NE(routes_, nullptr);
  }
  static std::string Name(const platform::Transform* route) { return route ? route->gameObject()->name() : "none"; }
  // Each phase is entered the way the game enters it (the room or the stair that sets it).
  void EnterPhase(int phase) {
    static const char* const kSetBy[] = {nullptr, "Bathroom", "LockedRoom", "Garage", "OpenStair"};
    if (kSetBy[phase]) game_->cacualateGamePhase(kSetBy[phase]);
    ASSERT_EQ(game_->_gamePhase, phase);
  }
  std::set<std::string> MotherDraws(int n) {
    std::set<std::string> names;
    for (int i = 0; i < n; ++i) names.insert(Name(routes_->getMotherWay()));
    return names;
  }

  Manager* manager_ = nullptr;
  GameManager* game_ = nullptr;
  LocationManager* routes_ = nullptr;
};

TEST_F(HouseRoutesTest, TheFatherWalksOnlyInHardFromTheGaragePhaseAndTheMotherFromTheLockedRoom) {
  struct Phase {
    int phase;
    const char* father;  // in Hard (and Easy, where nobody is home to walk it)
    const char* mother;  // in every mode
  };
  const Phase phases[] = {{0, "none", "none"}, {1, "none", "none"}, {2, "none", "4"}, {3, "2", nullptr},
                          {4, "3", nullptr}};
  for (const Phase& p : phases) {
    EnterPhase(p.phase);
    for (const char* mode : {"Hard", "Easy", "Normal"}) {
      SCOPED_TRACE(std::string(mode) + ", phase " + std::to_string(p.phase));
      manager_->Mode = mode;
      EXPECT_EQ(Name(routes_->getFatherWay()), std::string(mode) == "Normal" ? "none" : p.father);
      if (p.mother) {
        EXPECT_EQ(Name(routes_->getMotherWay()), p.mother);
      }
    }
  }
  manager_->Mode = "Hard";
  EXPECT_EQ(Name(routes_->getFatherWay()), Name(routes_->FatherWay->GetChild(2))) << "by index, not by name";
  EXPECT_EQ(Name(routes_->getFatherWayPizza()), "5-Pizza");
  EXPECT_EQ(Name(routes_->getMotherPizzaWay()), "8-Pizza");
  EXPECT_EQ(routes_->getMotherNumberWay(), 8);
}

TEST_F(HouseRoutesTest, TheMotherDrawsHerRoutesInTheGarageAndStairPhases) {
  for (const char* mode : {"Hard", "Normal"}) {
    SCOPED_TRACE(mode);
    manager_->Mode = mode;
    EnterPhase(3);
    EXPECT_EQ(MotherDraws(300), (std::set<std::string>{"1", "2", "3", "4", "5"}));
  }
  EnterPhase(4);
  EXPECT_FALSE(routes_->_isMotherMoveToDog);
  EXPECT_EQ(Name(routes_->getMotherWay()), "7") << "she takes the bowl to the dog first";
  EXPECT_TRUE(routes_->_isMotherMoveToDog);
  EXPECT_EQ(MotherDraws(300), (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7"}))
      << "any route but the last, the pizza";
}

}  // namespace
