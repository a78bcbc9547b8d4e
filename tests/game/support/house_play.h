#pragma once
// The real house played through the player's input, with what the house tests of its objects share:
// a start in Easy (nobody at home), a restart on the same data folder, a watch on the bus, and looks
// at objects, the bag and the saved records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/listen_message.h"
#include "core/manager.h"
#include "game/support/object_scene.h"
#include "game/support/touch_player.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"

namespace game_testing {

class HousePlayTest : public TouchPlayerTest {
 protected:
  void Start() {
    StartTheGame("Easy");
    Watch();
  }
  // Quit and launch again on the same data folder, in the mode he played.
  void Restart() {
    engine().Quit();
    NewEngine();
    ResetStorageStatics();
    journal_ = platform::ScriptedInput();
    ASSERT_TRUE(engine().LoadSceneNow(0));
    sneakout::Manager::Existing()->Mode = "Easy";
    SkipTheStory();
    PlayOnFromHome();
    ASSERT_EQ(sneakout::GameManager::Instance()->_GameState, sneakout::GameManager::GameState::InGame);
    player_ = engine().FindObjectOfType<sneakout::PlayerHandle>();
    look_ = engine().FindObjectOfType<sneakout::CameraLook>();
    Watch();
  }
  void Watch() { watch_ = engine().CreateObject("Watcher")->AddComponent<object_testing::BusWatcher>(); }

  template <class T>
  T& Object(const std::string& path) {
    platform::GameObject* object = engine().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    T* component = object ? object->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }
  bool Shows(const std::string& path) {
    const platform::GameObject* object = engine().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object && object->activeInHierarchy();
  }
  std::vector<sneakout::PoolName>& Carried() { return sneakout::RuntimeData::Instance()->Implements; }
  sneakout::TextList Record(const std::string& name) {
    for (const sneakout::ObjectSave& entry : sneakout::GameRuntimeData::Instance()->GameItemInfomation())
      if (entry.ObjectId == name) return entry.ObjectData;
    return {};
  }
  // A carried item taken as a tap on it takes it, wherever it lies.
  void Take(const std::string& path) {
    platform::GameObject* item = engine().FindByPath(path);
    ASSERT_NE(item, nullptr) << path;
    item->GetComponent<sneakout::ListenMessage>()->SendMessage({"Click", item->name(), item->tag(), "Claim"});
    Wait(0.1);
  }

  object_testing::BusWatcher* watch_ = nullptr;
};

}  // namespace game_testing
