#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_bus.h"
#include "core/listen_message.h"
#include "core/manager.h"
#include "game/support/game_fixture.h"
#include "items/core/furniture_moves.h"
#include "items/core/none_object.h"
#include "items/furniture/door_object.h"
#include "persistence/game_runtime_data.h"
#include "persistence/record_json.h"
#include "persistence/runtime_data.h"
#include "persistence/runtime_storage_data.h"
#include "platform/input.h"
#include "platform/log.h"
#include "world/game_save_restore.h"

using namespace sneakout;
using game_testing::GameTest;
using ItemState = ItemCore::State;

namespace {

// The example save text, as the game writes it.
constexpr const char* kExample =
    R"({"GameModes":[{"GameMode":"Hard","Doors":[{"ObjectId":"cua10","ObjectData":["cua10","None","Using"]}],)"
    R"("Items":[],"_requireComputerPassword":true,"_requireLaptopPassword":true,"_missionNumber":0,)"
    R"("_missionPosition":0}]})";

// What the bag raised, in order.
class BagWatcher : public platform::Component {
 public:
  std::vector<std::pair<std::string, bool>> taken;
  std::vector<PoolName> thrown;
  void OnEnable() override {
    InGameEvent::OnGameTakeObject.Add(this, &BagWatcher::OnTake);
    InGameEvent::OnGameThrowObject.Add(this, &BagWatcher::OnThrow);
  }
  void OnDisable() override {
    InGameEvent::OnGameTakeObject.Remove(this, &BagWatcher::OnTake);
    InGameEvent::OnGameThrowObject.Remove(this, &BagWatcher::OnThrow);
  }
  void OnTake(platform::GameObject* o, bool animated) { taken.emplace_back(o->name(), animated); }
  void OnThrow(PoolName id) { thrown.push_back(id); }
};

class ProgressSave : public GameTest {
 protected:
  // The process-wide objects of the loading scene: the manager reads the storage files, the progress
  // save parses its text on its first frame. `game_data` replaces the text read in between (an
  // edited or damaged file).
  void Boot(const std::string* game_data = nullptr) {
    manager_ = engine().CreateObject("Manager")->AddComponent<Manager>();
    if (game_data) RuntimeStorageData::Player->GameData = *game_data;
    save_ = engine().CreateObject("GameRuntimeData")->AddComponent<GameRuntimeData>();
  }
  // A later launch: the files are written at the pause, then everything in memory is gone.
  void Relaunch() {
    engine().SendApplicationPause(true);
    RuntimeStorageData::Player.reset();
    RuntimeStorageData::Sound.reset();
    NewEngine();
    Boot();
    RunFrames(1);
  }
  void LoadHouse() {
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFile(SNEAKOUT_TEST_DATA "/items/house.json", &error)) << error;
    RunFrames(1);
  }
  template <class T>
  T* Item(const std::string& path) {
    platform::GameObject* o = engine().FindByPath(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void Tap(const std::string& path) {
    ListenMessage* part = Item<ListenMessage>(path);
    ASSERT_NE(part, nullptr) << path;
    part->SendMessage({"Click", part->name(), part->gameObject()->tag(), "Claim"});
  }
  NoneObject* Thing(const std::string& name, PoolName kind) {
    auto* thing = engine().CreateObject(name)->AddComponent<NoneObject>();
    thing->_ObjectID = kind;
    return thing;
  }
  const std::string& Written() { return RuntimeStorageData::Player->GameData; }

  Manager* manager_ = nullptr;
  GameRuntimeData* save_ = nullptr;
};

}  // namespace

TEST_F(ProgressSave, TheSaveTextIsWrittenByteForByteAsTheGameWritesIt) {
  Boot();
  RunFrames(1);
  save_->RuntimeDoorSave({"cua10", "None", "Using"});
  EXPECT_EQ(Written(), kExample);

  // Read back by a later launch and written out again unchanged.
  Relaunch();
  EXPECT_EQ(save_->GameDataText(), kExample);
  ASSERT_EQ(save_->GetDoorInfomation().size(), 1u);
  EXPECT_EQ(save_->GetDoorInfomation()[0].ObjectData, (TextList{"cua10", "None", "Using"}));

  // Every kind of value: whole numbers without a fraction, flags, texts beyond ASCII as they are.
  save_->RuntimeItemSave({"Chìa khóa", "KeyGold", "Claim"});
  save_->SetRequireComputerPassword(false);
  save_->SetMissionNumber(12);
  save_->SetMissionPosition(3);
  EXPECT_EQ(Written(),
            R"({"GameModes":[{"GameMode":"Hard","Doors":[{"ObjectId":"cua10","ObjectData":["cua10","None","Using"]}],)"
            R"("Items":[{"ObjectId":"Chìa khóa","ObjectData":["Chìa khóa","KeyGold","Claim"]}],)"
            R"("_requireComputerPassword":false,"_requireLaptopPassword":true,"_missionNumber":12,)"
            R"("_missionPosition":3}]})");
}

TEST_F(ProgressSave, EachModeHasItsOwnSaveAndAWonRunBelongsToNone) {
  Boot();
  RunFrames(1);
  save_->SetMissionNumber(2);
  manager_->Mode = "Easy";
  EXPECT_EQ(save_->MissionNumber(), 0);  // a fresh save for Easy
  save_->SetMissionNumber(5);
  EXPECT_TRUE(save_->IsMode("Hard"));
  EXPECT_TRUE(save_->IsMode("Easy"));
  EXPECT_FALSE(save_->IsMode("Normal"));
  manager_->Mode = "Hard";
  EXPECT_EQ(save_->MissionNumber(), 2);

  // The victory popup: the save of the won run no longer belongs to its mode, and stays in the list.
  save_->SetGameMode("");
  EXPECT_FALSE(save_->IsMode("Hard"));
  EXPECT_EQ(save_->MissionNumber(), 0);
  EXPECT_EQ(save_->GameData.GameModes->size(), 3u);

  // A new game clears the save of its mode, but writes nothing until the next change.
  manager_->Mode = "Easy";
  save_->RuntimeItemSave({"Knife Kitchen", "Knife", "Claim"});
  const std::string before = Written();
  save_->RemoveAllData();
  EXPECT_EQ(save_->MissionNumber(), 0);
  EXPECT_TRUE(save_->GameItemInfomation().empty());
  EXPECT_EQ(Written(), before);
  save_->SetMissionPosition(1);
  EXPECT_EQ(Written().find("Knife Kitchen"), std::string::npos);
  EXPECT_NE(Written().find(R"("GameMode":"Easy","Doors":[],"Items":[])"), std::string::npos);
}

TEST_F(ProgressSave, ARecordReplacesEveryEntryOfItsNameOrIsAppended) {
  // Two entries of one name can only come from an edited file; the next save of that object
  // overwrites both.
  const std::string edited =
      R"({"GameModes":[{"GameMode":"Hard","Doors":[],"Items":[)"
      R"({"ObjectId":"Safe","ObjectData":["Safe","Safe","False"]},)"
      R"({"ObjectId":"Gate","ObjectData":["Gate","Gate","True"]},)"
      R"({"ObjectId":"Safe","ObjectData":["Safe","Safe","False"]}]}]})";
  Boot(&edited);
  RunFrames(1);
  save_->RuntimeItemSave({"Safe", "Safe", "True"});
  save_->RuntimeItemSave({"Window", "Window", "True"});
  const std::vector<ObjectSave> items = save_->GameItemInfomation();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].ObjectData, (TextList{"Safe", "Safe", "True"}));
  EXPECT_EQ(items[1].ObjectData, (TextList{"Gate", "Gate", "True"}));
  EXPECT_EQ(items[2].ObjectData, (TextList{"Safe", "Safe", "True"}));
  EXPECT_EQ(items[3].ObjectId, "Window");

  // A record without a name cannot be keyed: refused, nothing written.
  const std::string before = Written();
  platform::log::Capture log;
  save_->RuntimeItemSave({});
  save_->RuntimeDoorSave({});
  EXPECT_EQ(Written(), before);
  EXPECT_EQ(log.Count("without a name is not saved"), 2u);
}

TEST_F(ProgressSave, UsingUpAnImplementMarksEveryRecordOfItsKindUsed) {
  Boot();
  auto* bag = engine().CreateObject("Bag")->AddComponent<RuntimeData>();
  auto* watcher = engine().CreateObject("Watcher")->AddComponent<BagWatcher>();
  RunFrames(1);
  save_->RuntimeItemSave({"Key Bedroom", "KeyGold", "Claim"});
  save_->RuntimeItemSave({"Key Spare", "KeyGold", "Claim"});
  save_->RuntimeItemSave({"Knife Kitchen", "Knife", "Claim"});
  save_->RuntimeItemSave({"Key Edited", "KeyGold"});  // no state: an edited file
  bag->OnTakeImplementMethod(Thing("Key Bedroom", PoolName::KeyGold)->gameObject(), true);
  bag->OnTakeImplementMethod(Thing("Key Spare", PoolName::KeyGold)->gameObject(), true);
  bag->OnTakeImplementMethod(Thing("Knife Kitchen", PoolName::Knife)->gameObject(), true);

  bag->OnThrowImplementMethod(PoolName::KeyGold);
  EXPECT_EQ(bag->Implements, (std::vector<PoolName>{PoolName::KeyGold, PoolName::Knife}));
  EXPECT_EQ(bag->ImplementUsingeds, (std::vector<PoolName>{PoolName::KeyGold}));
  EXPECT_EQ(watcher->thrown, (std::vector<PoolName>{PoolName::KeyGold}));
  const std::vector<ObjectSave> items = save_->GameItemInfomation();
  EXPECT_EQ(items[0].ObjectData, (TextList{"Key Bedroom", "KeyGold", "Used"}));
  EXPECT_EQ(items[1].ObjectData, (TextList{"Key Spare", "KeyGold", "Used"}));
  EXPECT_EQ(items[2].ObjectData, (TextList{"Knife Kitchen", "Knife", "Claim"}));
  EXPECT_EQ(items[3].ObjectData, (TextList{"Key Edited", "KeyGold", "Used"}));
  EXPECT_NE(Written().find(R"(["Key Spare","KeyGold","Used"])"), std::string::npos);
  EXPECT_TRUE(bag->IsImplements(PoolName::KeyGold));
  EXPECT_FALSE(bag->IsImplements(PoolName::Lighter));
}

TEST_F(ProgressSave, ASeventhImplementIsDroppedWithoutAnEvent) {
  auto* bag = engine().CreateObject("Bag")->AddComponent<RuntimeData>();
  auto* watcher = engine().CreateObject("Watcher")->AddComponent<BagWatcher>();
  const PoolName kinds[] = {PoolName::Knife,     PoolName::CrowBar, PoolName::Lighter,  PoolName::Medicine,
                            PoolName::KeyGarage, PoolName::Charger, PoolName::ScrewDriver};
  for (PoolName kind : kinds) bag->OnTakeImplementMethod(Thing(std::string(platform::EnumToString(kind)), kind)->gameObject(), true);
  EXPECT_EQ(bag->Implements, std::vector<PoolName>(kinds, kinds + 6));
  ASSERT_EQ(watcher->taken.size(), 6u);
  EXPECT_EQ(watcher->taken[5], (std::pair<std::string, bool>{"Charger", true}));
  EXPECT_FALSE(bag->IsImplements(PoolName::ScrewDriver));

  // Holding F on a keyboard counts every kind as carried.
  auto& input = engine().System<platform::InputSystem>();
  input.HostKey(platform::Key::F, true);
  RunFrames(1);
  EXPECT_TRUE(bag->IsImplements(PoolName::ScrewDriver));
  input.HostKey(platform::Key::F, false);
  RunFrames(1);
  EXPECT_FALSE(bag->IsImplements(PoolName::ScrewDriver));

  // After one is used up there is room again; an object without a kind is never carried.
  bag->OnThrowImplementMethod(PoolName::Lighter);
  platform::log::Capture log;
  bag->OnTakeImplementMethod(engine().CreateObject("Rock"), true);
  EXPECT_TRUE(log.Contains("Rock has no object core"));
  bag->OnTakeImplementMethod(Thing("Screwdriver", PoolName::ScrewDriver)->gameObject(), false);
  EXPECT_EQ(bag->Implements.back(), PoolName::ScrewDriver);
  EXPECT_EQ(watcher->taken.size(), 7u);
}

TEST_F(ProgressSave, ABrokenSaveTextStartsWithNoSavesAndSaysSo) {
  struct Case {
    const char* text;
    const char* logged;  // null: nothing to say
    size_t doors;        // in the Hard save afterwards
  };
  const Case cases[] = {
      {"", nullptr, 0},
      {"{\"GameModes\":[{\"GameMode\":", "cannot be read", 0},
      {"[1, 2]", "cannot be read", 0},
      {"{\"GameModes\":5}", "GameModes is not a list", 0},
      {"{\"Saves\":[]}", nullptr, 0},
      // One damaged value costs only itself: the bad entry is left out, the bad list of texts and the
      // bad number keep their defaults, the rest is kept.
      {R"({"GameModes":[{"GameMode":"Hard","Doors":[7,{"ObjectId":"cua1","ObjectData":["cua1","None",3]},)"
       R"({"ObjectId":"cua2","ObjectData":["cua2","None","Using"]}],"_missionNumber":"x","_missionPosition":4}]})",
       "GameModes[0].Doors[0] is not a record", 2},
      {R"({"GameModes":[{"GameMode":"Hard","_missionNumber":-3,"_missionPosition":2}]})",
       "GameModes[0]._missionNumber -3 is not from 0 to 2147483647", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NewEngine();
    platform::log::Capture log;
    const std::string text = c.text;
    Boot(&text);
    RunFrames(1);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    } else {
      EXPECT_EQ(log.Count("[GameRuntimeData]"), 0u);
    }
    const std::vector<ObjectSave> doors = save_->GetDoorInfomation();
    ASSERT_EQ(doors.size(), c.doors);
    if (c.doors == 2) {
      EXPECT_TRUE(doors[0].ObjectData.empty());
      EXPECT_EQ(doors[1].ObjectData, (TextList{"cua2", "None", "Using"}));
      EXPECT_EQ(save_->MissionNumber(), 0);
      EXPECT_EQ(save_->MissionPosition(), 4);
    }
    // The next write replaces the broken text with a whole save.
    save_->SetMissionNumber(1);
    const RecordJson written = RecordJson::parse(Written(), nullptr, false);
    ASSERT_TRUE(written.is_object());
    EXPECT_EQ(written["GameModes"].back()["_missionNumber"], 1);
  }
}

TEST_F(ProgressSave, AWriteBeforeTheFirstFrameKeepsTheOtherModesSaves) {
  const std::string stored =
      R"({"GameModes":[{"GameMode":"Normal","Doors":[],"Items":[],"_requireComputerPassword":false,)"
      R"("_requireLaptopPassword":true,"_missionNumber":7,"_missionPosition":1}]})";
  Boot(&stored);
  // Before the save's first frame: an object restored in the same frame writes its record.
  save_->RuntimeItemSave({"Knife Kitchen", "Knife", "Claim"});
  EXPECT_NE(Written().find(R"("GameMode":"Normal")"), std::string::npos);
  EXPECT_NE(Written().find(R"("_missionNumber":7)"), std::string::npos);
  RunFrames(1);  // the first frame does not parse again over what was written
  EXPECT_EQ(save_->GameItemInfomation().size(), 1u);
  EXPECT_TRUE(save_->IsMode("Normal"));
}

TEST_F(ProgressSave, ASavedRunComesBackAfterTheSceneIsLoadedAgainAndAfterALaterLaunch) {
  Boot();
  LoadHouse();
  GameSaveRestore::CreateFromGameSave();  // a new run: the empty save changes nothing
  auto* door = Item<DoorObject>("cua1");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->_require, PoolName::KeyGold);

  // The door is tried without its key, then the key and the knife are picked up.
  Tap("cua1/Rotation/Wing");
  Tap("Key Bedroom/Mesh");
  Tap("Knife Kitchen/Mesh");
  RunFrames(1);
  EXPECT_EQ(door->_State, ItemState::None);
  EXPECT_EQ(save_->GetDoorInfomation()[0].ObjectData, (TextList{"cua1", "KeyGold", "None"}));

  // The scene again, as after a defeat: everything is back in place until the save is applied.
  LoadHouse();
  auto* watcher = engine().CreateObject("Watcher")->AddComponent<BagWatcher>();
  door = Item<DoorObject>("cua1");
  EXPECT_TRUE(engine().Find("Key Bedroom")->activeSelf());
  EXPECT_TRUE(RuntimeData::Instance()->Implements.empty());
  GameSaveRestore::CreateFromGameSave();
  RunFrames(1);
  EXPECT_EQ(door->_require, PoolName::KeyGold);  // the key is carried, not used: still locked
  EXPECT_EQ(door->_State, ItemState::None);
  EXPECT_EQ(RuntimeData::Instance()->Implements, (std::vector<PoolName>{PoolName::KeyGold, PoolName::Knife}));
  EXPECT_EQ(watcher->taken, (std::vector<std::pair<std::string, bool>>{{"Key Bedroom", false}, {"Knife Kitchen", false}}));
  EXPECT_FALSE(engine().Find("Key Bedroom", true)->activeSelf());
  EXPECT_FALSE(engine().Find("Knife Kitchen", true)->activeSelf());

  // Now the carried key opens the door.
  Tap("cua1/Rotation/Wing");
  EXPECT_EQ(door->_require, PoolName::None);
  EXPECT_EQ(door->_State, ItemState::Using);
  EXPECT_EQ(RuntimeData::Instance()->Implements, (std::vector<PoolName>{PoolName::Knife}));

  // A later launch: from the files, through the home screen's continue.
  Relaunch();
  LoadHouse();
  door = Item<DoorObject>("cua1");
  EXPECT_EQ(door->_State, ItemState::None);
  GameSaveRestore::CreateFromGameSave();
  RunSeconds(0.6);
  EXPECT_EQ(door->_require, PoolName::None);
  EXPECT_EQ(door->_State, ItemState::Using);
  EXPECT_NEAR(furniture::SignedYaw(door->_doorRotation.Get()), -90, 0.01f);
  EXPECT_EQ(RuntimeData::Instance()->Implements, (std::vector<PoolName>{PoolName::Knife}));
  EXPECT_FALSE(engine().Find("Key Bedroom", true)->activeSelf());  // used up: gone, not carried
  EXPECT_FALSE(engine().Find("Knife Kitchen", true)->activeSelf());
}

TEST_F(ProgressSave, ADoorIsUnlockedOnlyWhenItsSavedKeyWasUsedUp) {
  struct Case {
    const char* what;
    TextList door;
    std::vector<TextList> items;
    bool unlocked;
    ItemState state;
    const char* logged;
  };
  const Case cases[] = {
      {"it required nothing", {"cua1", "None", "Using"}, {}, true, ItemState::Using, nullptr},
      {"its key was used up", {"cua1", "KeyGold", "Using"}, {{"Key", "KeyGold", "Used"}}, true, ItemState::Using, nullptr},
      {"its key is only carried", {"cua1", "KeyGold", "None"}, {{"Key", "KeyGold", "Claim"}}, false, ItemState::None,
       nullptr},
      {"the first record of the kind decides",
       {"cua1", "KeyGold", "Using"},
       {{"Key A", "KeyGold", "Claim"}, {"Key B", "KeyGold", "Used"}},
       false,
       ItemState::Using,
       nullptr},
      {"no record of its key", {"cua1", "KeyGold", "Using"}, {{"Knife", "Knife", "Used"}}, false, ItemState::Using,
       "Không tìm thấy KeyGold"},
      {"a moving door is left as it is", {"cua1", "None", "Changing"}, {}, true, ItemState::None, nullptr},
      {"a record without a state", {"cua1", "None"}, {}, false, ItemState::None, "has no state"},
      {"another door's record", {"cua9", "None", "Using"}, {}, false, ItemState::None, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewEngine();
    Boot();
    RunFrames(1);
    platform::GameObject* object = engine().CreateObject("cua1");
    engine().CreateObject("Rotation", object->transform());
    auto* door = object->AddComponent<DoorObject>();
    door->_require = PoolName::KeyGold;
    save_->RuntimeDoorSave(c.door);
    for (const TextList& item : c.items) save_->RuntimeItemSave(item);

    platform::log::Capture log;
    GameSaveRestore::CreateFromGameSave({nullptr, door}, {nullptr});
    EXPECT_EQ(door->_require == PoolName::None, c.unlocked);
    EXPECT_EQ(door->_State, c.state);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
}
