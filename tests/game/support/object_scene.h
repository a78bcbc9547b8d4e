#pragma once
// A scene of the house's real objects, driven the way the player drives them: text lists sent to the
// ListenMessage of a clickable part, then frames. What the objects raised on the bus is recorded, and
// the progress save and the bag are there to be read.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound_manager.h"
#include "core/event_bus.h"
#include "core/listen_message.h"
#include "game/support/game_fixture.h"
#include "persistence/firebase_runtime_data.h"
#include "persistence/game_runtime_data.h"
#include "persistence/player_serializable.h"
#include "persistence/runtime_data.h"
#include "persistence/runtime_storage_data.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace object_testing {

using sneakout::PoolName;
using sneakout::TextList;

// What the objects announced, in order.
class BusWatcher : public platform::Component {
 public:
  std::vector<std::pair<PoolName, TextList>> missions;
  std::vector<std::string> tutorials;
  std::vector<std::pair<std::string, bool>> taken;
  std::vector<PoolName> thrown;

  void OnEnable() override {
    using sneakout::InGameEvent;
    InGameEvent::OnGameMission.Add(this, &BusWatcher::OnMission);
    InGameEvent::OnTutorialEvent.Add(this, &BusWatcher::OnTutorial);
    InGameEvent::OnGameTakeObject.Add(this, &BusWatcher::OnTake);
    InGameEvent::OnGameThrowObject.Add(this, &BusWatcher::OnThrow);
  }
  void OnDisable() override {
    using sneakout::InGameEvent;
    InGameEvent::OnGameMission.Remove(this, &BusWatcher::OnMission);
    InGameEvent::OnTutorialEvent.Remove(this, &BusWatcher::OnTutorial);
    InGameEvent::OnGameTakeObject.Remove(this, &BusWatcher::OnTake);
    InGameEvent::OnGameThrowObject.Remove(this, &BusWatcher::OnThrow);
  }
  void OnMission(PoolName target, const TextList& params) { missions.emplace_back(target, params); }
  void OnTutorial(const std::string& step) { tutorials.push_back(step); }
  void OnTake(platform::GameObject* o, bool animated) { taken.emplace_back(o->name(), animated); }
  void OnThrow(PoolName id) { thrown.push_back(id); }
  void Clear() {
    missions.clear();
    tutorials.clear();
    taken.clear();
    thrown.clear();
  }
};

class ObjectSceneTest : public game_testing::GameTest {
 protected:
  // The process-wide records and managers a real run has, made once as the loading scene makes them:
  // the player record the progress save writes into, the progress save, the click counters, the sounds.
  ObjectSceneTest() {
    sneakout::RuntimeStorageData::Player = std::make_shared<sneakout::PlayerSerializable>();
    const auto process = data() / "process.json";
    std::ofstream(process) << R"({"objects": [{"template": "sounds/SoundManager"}]})";
    std::string error;
    EXPECT_TRUE(engine().LoadSceneFile(process, &error)) << error;
    engine().CreateObject("GameRuntimeData")->AddComponent<sneakout::GameRuntimeData>();
    engine().CreateObject("FirebaseRuntimeData")->AddComponent<sneakout::FirebaseRuntimeData>();
  }

  // Loads the scene (again), lets the game manager start play, and watches the bus.
  void Load(const std::string& file) {
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFile(file, &error)) << error;
    RunFrames(1);
    watch_ = engine().CreateObject("Watcher")->AddComponent<BusWatcher>();
  }

  template <class T>
  T* Item(const std::string& path) {
    platform::GameObject* o = engine().FindByPath(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  platform::Transform* At(const std::string& path) {
    platform::GameObject* o = engine().FindByPath(path);
    return o ? o->transform() : nullptr;
  }
  // A tap on the part, as the player sends it; Press is the interaction button (no "Claim").
  void Tap(const std::string& path) { Send(path, true); }
  void Press(const std::string& path) { Send(path, false); }

  BusWatcher& Bus() { return *watch_; }
  std::vector<PoolName> Bag() { return sneakout::RuntimeData::Instance()->Implements; }
  sneakout::GameRuntimeData& Save() { return *sneakout::GameRuntimeData::Instance(); }
  // The saved record of that name, or an empty list.
  TextList ItemRecord(const std::string& name) { return Find(Save().GameItemInfomation(), name); }
  TextList DoorRecord(const std::string& name) { return Find(Save().GetDoorInfomation(), name); }
  // How often `id` has been counted for analytics so far. Reading counts one more, so read an id once.
  int Clicks(const std::string& id) {
    return sneakout::FirebaseRuntimeData::Instance()->AddItemClick(id) - 1;
  }

  // Voices now playing the clip of `id`: a one-shot plays for its clip's length.
  int Playing(sneakout::Sound id) {
    const auto clip = sneakout::SoundManager::Existing()->ConvertToClip(id);
    int n = 0;
    for (const auto& voice : engine().System<platform::AudioSystem>().Voices())
      n += clip && voice.clip == clip;
    return n;
  }

  // Local Euler angles read in -180..180.
  static platform::Vec3 LocalAngles(const platform::Transform* t) {
    platform::Vec3 e = t->localEulerAngles();
    for (int i = 0; i < 3; ++i)
      if (e[i] > 180) e[i] -= 360;
    return e;
  }
  static float Yaw(const platform::Transform* t) { return LocalAngles(t).y; }

 private:
  void Send(const std::string& path, bool tap) {
    auto* part = Item<sneakout::ListenMessage>(path);
    ASSERT_NE(part, nullptr) << path;
    TextList msg{"Click", part->name(), part->gameObject()->tag()};
    if (tap) msg.push_back("Claim");
    part->SendMessage(msg);
  }
  static TextList Find(const std::vector<sneakout::ObjectSave>& list, const std::string& name) {
    for (const auto& entry : list)
      if (entry.ObjectId == name) return entry.ObjectData;
    return {};
  }

  BusWatcher* watch_ = nullptr;
};

inline void ExpectNear(const platform::Vec3& actual, const platform::Vec3& expected,
                       float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace object_testing
