#pragma once
// The real house with its people, started as on a phone, and the ways the NPC tests set a scene up
// quickly: Tom and the parents put in place, the parents held still where they stand, the dog asleep.
// What happens next comes from the game's own frames: the sight rays, the trail, the routes.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "game/support/touch_player.h"
#include "npc/npc_dog.h"
#include "npc/npc_father.h"
#include "npc/npc_mother.h"
#include "platform/physics.h"
#include "player/player_handle.h"

namespace npc_testing {

using platform::Vec2;
using platform::Vec3;
using sneakout::NPCHandle;
using State = sneakout::NPCHandle::State;

class NpcTest : public game_testing::TouchPlayerTest {
 protected:
  NpcTest() {
    sneakout::InGameEvent::OnGameNPC.Add(this, &NpcTest::HeardNpcEvent);
    sneakout::GameEvent::OnReciveMessage.Add(this, &NpcTest::HeardMessage);
  }
  ~NpcTest() override {
    sneakout::InGameEvent::OnGameNPC.Remove(this, &NpcTest::HeardNpcEvent);
    sneakout::GameEvent::OnReciveMessage.Remove(this, &NpcTest::HeardMessage);
  }
  void HeardNpcEvent(const std::string& event) { npc_events_.push_back(event); }
  void HeardMessage(const std::string& channel, const sneakout::TextList& args) {
    messages_.push_back(channel + "/" + (args.empty() ? "" : args[0]));
  }

  void Start(const std::string& mode = "Hard") {
    StartTheGame(mode);
    // Hidden people are not found: only the modes with someone at home have them.
    if (mode != "Easy") {
      ASSERT_NE(engine().FindObjectOfType<sneakout::NPCMother>(), nullptr);
    }
  }
  sneakout::NPCMother& Mother() { return *engine().FindObjectOfType<sneakout::NPCMother>(); }
  sneakout::NPCFather& Father() { return *engine().FindObjectOfType<sneakout::NPCFather>(); }
  sneakout::NPCDog& Dog() { return *engine().FindObjectOfType<sneakout::NPCDog>(); }
  sneakout::GameManager& Game() { return *sneakout::GameManager::Instance(); }

  // The dog asleep and both parents standing still where they are (waiting with no route to go back
  // along, they never move on their own), so only what a test sets up can notice Tom.
  void Quiet() {
    Dog()._isSleep = true;
    for (NPCHandle* npc : {static_cast<NPCHandle*>(&Mother()), static_cast<NPCHandle*>(&Father())})
      Hold(*npc);
  }
  static void Hold(NPCHandle& npc) {
    npc._state = State::Wait;
    npc._lastState = State::Wait;
    npc._wayIndex.clear();
    npc._time = 0;
    npc._raycastTimer = 0;
    npc.positionsQueue.clear();
  }
  // The NPC standing at (x, z) on the floor, facing `yaw` degrees from +Z.
  void PutNpc(NPCHandle& npc, float x, float z, float yaw) {
    npc.transform()->SetPosition({x, 0, z});
    npc.transform()->SetEulerAngles({0, yaw, 0});
  }
  // Tom at rest on the floor at (x, z), facing `yaw`, free of any parent's hold; a few frames let the
  // room volumes see him.
  void PutTom(float x, float z, float yaw, bool crouch = false) {
    player_->OnInitialized();
    player_->OnMissionView(nullptr);
    Game().DeadBy.clear();
    player_->setBodyState(
        crouch ? sneakout::PlayerHandle::BodyState::Stoop : sneakout::PlayerHandle::BodyState::Erect, false);
    Body().SetPosition({x, 4.05f, z});
    Body().SetEulerAngles({0, yaw, 0});
    player_->GetComponent<platform::Rigidbody>()->SetVelocity({0, 0, 0});
    Frame(std::nullopt, std::nullopt);
    Frame(std::nullopt, std::nullopt);
  }
  // Mother in the hall and Tom in front of her: she sees him and holds him within a few seconds.
  void CatchTomInTheHall() {
    Quiet();
    PutNpc(Mother(), 40, 6, -90);
    PutTom(28, 6, 90);
    for (int frame = 0; frame < 60 * 4 && Mother()._state != State::Attack; ++frame)
      Frame(std::nullopt, std::nullopt);
    ASSERT_EQ(Mother()._state, State::Attack);
  }
  int Count(const std::vector<std::string>& list, const std::string& what) {
    return static_cast<int>(std::count(list.begin(), list.end(), what));
  }

  std::vector<std::string> npc_events_;
  std::vector<std::string> messages_;
};

}  // namespace npc_testing
