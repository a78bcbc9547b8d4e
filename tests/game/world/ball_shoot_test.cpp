// The ball-shooting event: the weapon shoots along the view at the event's targets, and knocking the
// last one down wins a gas spray and ends the event.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/event_bus.h"
#include "game/support/game_fixture.h"
#include "persistence/game_runtime_data.h"
#include "platform/camera.h"
#include "platform/engine.h"

using namespace sneakout;
using platform::Vec3;

namespace {

// Two targets 10 ahead on the shooting layer, the event object that holds them, the weapon, a second
// weapon not named for the event, and the eye they shoot from.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Eye", "tag": "MainCamera", "position": [0, 2, 0], "components": [ { "type": "Camera" } ] },
  { "name": "Rooms", "components": [ { "type": "EnviromentSystem", "_Events": ["Ball Shoot"] } ] },
  { "name": "Progress", "components": [ { "type": "GameRuntimeData" } ] },
  { "name": "Ball Shoot", "children": [
    { "name": "Target 1", "layer": 9, "position": [0, 2, 10], "components": [ { "type": "BoxCollider" } ] },
    { "name": "Target 2", "layer": 9, "position": [5, 2, 10], "components": [ { "type": "BoxCollider" } ] } ] },
  { "name": "WEAPON", "components": [ { "type": "GameEventSupport", "trail": "WEAPON/Trail" } ], "children": [
    { "name": "Trail", "active": false, "position": [0, 1.5, 1] } ] },
  { "name": "Spare Weapon", "components": [ { "type": "GameEventSupport" } ] }
] })";

class BallShootTest : public game_testing::GameTest {
 protected:
  BallShootTest() {
    GameEvent::OnReciveMessage.Add(this, &BallShootTest::Heard);
    const auto file = data() / "ball_shoot.json";
    std::ofstream(file) << kScene;
    std::string error;
    EXPECT_TRUE(engine().LoadSceneFile(file, &error)) << error;
    RunFrames(2);
  }
  ~BallShootTest() override { GameEvent::OnReciveMessage.Remove(this, &BallShootTest::Heard); }
  void Heard(const std::string& channel, const TextList& args) {
    if (channel == "Event") events_.push_back(args);
  }
  void AimAt(const Vec3& point) {
    platform::Transform* eye = engine().FindByPath("Eye")->transform();
    eye->LookAt(point);
  }
  void Shoot() {
    InGameEvent::OnSceneButtonMethod("Attack");
    RunFrames(1);
  }
  bool Standing(const std::string& target) {
    return engine().FindByPath("Ball Shoot/" + target)->activeSelf();
  }
  int Gas() { return GameRuntimeData::Instance()->NumberOfGas; }
  // Copies of the weapon's trail at the top of the scene: the live ones where the weapon's trail
  // waits, or every one, live or back in the pool.
  int Trails(bool live) {
    int n = 0;
    for (const platform::GameObject* o : engine().Roots())
      if (o->name() == "Trail" && (!live || (o->activeSelf() && glm::distance(o->transform()->position(),
                                                                                Vec3(0, 1.5f, 1)) < 1e-4f)))
        ++n;
    return n;
  }

  std::vector<TextList> events_;
};

}  // namespace

TEST_F(BallShootTest, KnockingDownTheLastTargetWinsAGasSprayAndEndsTheEvent) {
  AimAt({0, 8, 10});  // over the targets
  Shoot();
  EXPECT_TRUE(Standing("Target 1"));
  EXPECT_TRUE(Standing("Target 2"));

  AimAt({0, 2, 10});
  Shoot();
  EXPECT_FALSE(Standing("Target 1"));
  EXPECT_TRUE(Standing("Target 2"));
  EXPECT_EQ(Gas(), 0) << "one target still stands";
  EXPECT_TRUE(events_.empty());

  AimAt({5, 2, 10});
  Shoot();
  EXPECT_FALSE(Standing("Target 2"));
  EXPECT_EQ(Gas(), 1) << "one spray, though two weapons heard the button";
  EXPECT_EQ(events_, std::vector<TextList>{{"Default Game"}});

  // Every shot left a trail where the weapon's trail waits.
  EXPECT_EQ(Trails(true), 3);
}

TEST_F(BallShootTest, EachTrailGoesBackToThePoolAfterASecondAndTheNextShotTakesItAgain) {
  AimAt({0, 8, 10});  // over the targets: the event goes on
  Shoot();
  Shoot();
  EXPECT_EQ(Trails(true), 2);
  RunSeconds(1.1);
  EXPECT_EQ(Trails(true), 0) << "both back in the pool";
  EXPECT_EQ(Trails(false), 2);
  Shoot();
  EXPECT_EQ(Trails(true), 1);
  EXPECT_EQ(Trails(false), 2) << "a pooled copy is shot again, none is made";
}
