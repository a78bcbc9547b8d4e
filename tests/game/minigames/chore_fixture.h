#pragma once
// The chore scene as a defeat sends a player there: the Loading scene's manager asked for the chore, the
// loading screen, the set-up, then 2 s to the instruction. A press is the interaction key's (a press at
// the crosshair, as in the house); aiming turns the body and the view as the look pad would leave them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/chore_autoplay.h"
#include "core/game_manager.h"
#include "core/manager.h"
#include "game/support/game_fixture.h"
#include "minigames/mini_game_chore.h"
#include "minigames/mini_game_system.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/tween.h"
#include "player/camera_look.h"

namespace game_testing {

class ChoreTest : public GameTest {
 protected:
  // Into the chore scene with `id`, on a 1280x720 screen, until the chore's instruction shows.
  void StartChore(const std::string& id) {
    ASSERT_TRUE(engine().LoadSceneNow(0));
    RunFrames(1);
    sneakout::Manager* manager = sneakout::Manager::Existing();
    ASSERT_NE(manager, nullptr);
    platform::tween::Kill(manager);  // the loading scene's own request for the house
    manager->ShowLoading(id);
    RunSeconds(1.2);
    ASSERT_EQ(engine().activeSceneIndex(), 2);
    system_ = sneakout::MiniGameSystem::Existing();
    ASSERT_NE(system_, nullptr);
    // Loading screen, set-up, then the instruction 2 s after the chore shows.
    RunSeconds(3.0);
    ASSERT_EQ(system_->gameId(), id);
  }

  template <class T>
  T& Chore() {
    T* chore = system_->chore() ? system_->chore()->gameObject()->GetComponent<T>() : nullptr;
    EXPECT_NE(chore, nullptr);
    return *chore;
  }

  platform::Transform& Body() { return *system_->_PlayerObject.Get(); }
  platform::GameObject* Find(const std::string& path) { return engine().FindByPath(path); }

  // Stands him at `at` (feet on the floor) and turns him and his view onto `target`.
  void AimFrom(platform::Vec3 at, platform::Vec3 target) {
    platform::Transform& body = Body();
    body.SetPosition({at.x, body.position().y, at.z});
    const platform::Vec3 eye = body.position();
    const platform::Vec3 to = target - eye;
    body.SetEulerAngles({0, glm::degrees(std::atan2(to.x, to.z)), 0});
    auto* look = engine().FindObjectOfType<sneakout::CameraLook>();
    const float pitch = glm::degrees(std::atan2(-to.y, glm::length(platform::Vec2(to.x, to.z))));
    look->xRotation = pitch;
    platform::Camera::main()->transform()->SetLocalEulerAngles({pitch, 0, 0});
    RunFrames(2);
  }

  // The interaction key: one press at the crosshair.
  void Press() {
    auto& input = engine().System<platform::InputSystem>();
    input.HostKey(platform::Key::E, true);
    RunFrames(1);
    input.HostKey(platform::Key::E, false);
    RunFrames(1);
  }

  // The boy walked up to the chore's parent, a step short of the figure.
  void GoToParent(platform::Vec3 parent) {
    Body().SetPosition({parent.x - 3, Body().position().y, parent.z - 3});
  }

  platform::Vec3 ParentAt(sneakout::MiniGameChore::Parent p) {
    return (p == sneakout::MiniGameChore::Parent::Mother ? system_->_MotherObject : system_->_FatherObject)
        ->position();
  }

  // The chore bot plays on until it is done or `seconds` have passed; what it said, line by line.
  std::string PlayWithBot(double seconds) {
    std::string said;
    sneakout::ChoreAutoplay bot([&said](const std::string& line) { said += line + "\n"; });
    const double end = engine().time().time + seconds;
    while (!bot.finished() && engine().time().time < end) {
      bot.BeforeFrame(engine());
      engine().Frame(1.0f / 60.0f);
    }
    return said;
  }

  sneakout::MiniGameSystem* system_ = nullptr;
};

}  // namespace game_testing
