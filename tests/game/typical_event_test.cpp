// The first minutes of a run, played on the touch screen of a 1280x720 phone and nothing else: one thumb
// on the stick, one on the look pad, taps on what Tom looks at. The test steers like a player does, by
// watching the view: each frame it reads where Tom stands and looks and moves its fingers accordingly.
// Every touch goes into one input journal, the same one `--record` writes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "host/headless/scripted_input.h"
#include "items/furniture/door_object.h"
#include "object_scene.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "player/camera_look.h"
#include "player/player_handle.h"
#include "pools/pool_manager.h"

using namespace sneakout;
using object_testing::BusWatcher;
using platform::TouchPhase;
using platform::Vec2;
using platform::Vec3;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStickFinger = 0;
constexpr int kLookFinger = 1;
// The look pad turns the view a sixth of a degree per pixel at 60 frames a second.
constexpr float kPixelsPerDegree = 6;
constexpr float kMaxLookStep = 40;  // pixels a thumb moves in one frame

float Wrap180(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  return degrees < 0 ? degrees + 180.0f : degrees - 180.0f;
}

float FlatDistance(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class TypicalEventTest : public game_testing::GameTest {
 protected:
  void StartTheGame() {
    journal_.AddScreenSize(Now(), 1280, 720);
    ASSERT_TRUE(engine().LoadSceneNow(0));
    Wait(3.0);
    ASSERT_EQ(engine().activeSceneIndex(), 1);
    ASSERT_NE(GameManager::Instance(), nullptr);
    ASSERT_EQ(GameManager::Instance()->_GameState, GameManager::GameState::InGame);
    player_ = engine().FindObjectOfType<PlayerHandle>();
    look_ = engine().FindObjectOfType<CameraLook>();
    ASSERT_NE(player_, nullptr);
    ASSERT_NE(look_, nullptr);
    const platform::GameObject* ring = engine().FindByPath("HUD/Joystick/Background/Ring");
    ASSERT_NE(ring, nullptr);
    const platform::Rect stick = ring->GetComponent<platform::RectTransform>()->ScreenRect();
    stick_centre_ = stick.center();
    stick_reach_ = stick.width * 0.45f;
    watch_ = engine().CreateObject("Watcher")->AddComponent<BusWatcher>();
  }

  int64_t Now() { return engine().time().frameCount; }
  platform::Transform& Body() { return *player_->transform(); }
  platform::Camera& Eye() { return *platform::Camera::main(); }
  Vec3 At(const std::string& path) {
    const platform::GameObject* object = engine().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->transform()->position() : Vec3(0);
  }

  // One frame with each thumb where it is asked to be (none: lifted).
  void Frame(std::optional<Vec2> stick, std::optional<Vec2> look) {
    Thumb(kStickFinger, stick, stick_);
    Thumb(kLookFinger, look, look_finger_);
    journal_.ApplyFor(engine());
    engine().Frame(kFrame);
  }
  void Wait(double seconds) {
    const double end = engine().time().time + seconds - 1e-6;
    while (engine().time().time < end) Frame(std::nullopt, std::nullopt);
  }

  // Walks on the stick to within `within` of `goal` on the floor. A thumb lands in the middle of the
  // stick and pushes from there, so lifting it is never taken for a tap on the world.
  void WalkTo(Vec3 goal, float within = 0.4f) {
    Frame(stick_centre_, std::nullopt);
    for (int frame = 0; frame < 60 * 10; ++frame) {
      if (FlatDistance(Body().position(), goal) < within) break;
      Vec3 local = Body().InverseTransformDirection(goal - Body().position());
      Vec2 push(local.x, local.z);
      push = glm::length(push) < 1e-3f ? Vec2(0) : glm::normalize(push);
      Frame(stick_centre_ + push * stick_reach_, std::nullopt);
    }
    Frame(std::nullopt, std::nullopt);
    Wait(0.2);  // he comes to rest
    EXPECT_LT(FlatDistance(Body().position(), goal), within + 0.3f)
        << "stuck at " << Body().position().x << ", " << Body().position().z;
  }

  // Drags the look pad until `target` sits in the middle of the view, lifting and landing again when
  // the thumb reaches the pad's edge.
  void LookAt(Vec3 target) {
    const Vec2 grip{960, 360};
    Vec2 thumb = grip;
    Frame(std::nullopt, thumb);
    for (int frame = 0; frame < 60 * 6; ++frame) {
      const Vec3 eye = Eye().transform()->position();
      const Vec3 to = target - eye;
      const float yaw_error = Wrap180(glm::degrees(std::atan2(to.x, to.z)) - Body().eulerAngles().y);
      const float pitch_wanted = glm::degrees(std::atan2(-to.y, glm::length(Vec2(to.x, to.z))));
      const float pitch_error = pitch_wanted - look_->xRotation;
      if (std::fabs(yaw_error) < 0.6f && std::fabs(pitch_error) < 0.3f) break;
      // Half the way each frame: the view answers a thumb's move a frame late, so the whole way would
      // overshoot.
      Vec2 step(yaw_error * kPixelsPerDegree / 2, -pitch_error * kPixelsPerDegree / 2);
      // Turns smaller than about half a degree a frame are taken for a resting thumb's jitter.
      if (std::fabs(step.x) < 4) step.x = 0;
      if (glm::length(step) > kMaxLookStep) step = glm::normalize(step) * kMaxLookStep;
      thumb += step;
      if (thumb.x < 500 || thumb.x > 1270 || thumb.y < 10 || thumb.y > 710) {
        Frame(std::nullopt, std::nullopt);
        thumb = grip;
      }
      Frame(std::nullopt, thumb);
    }
    Frame(std::nullopt, std::nullopt);
    Wait(0.6);  // the view settles
    const Vec3 on_screen = Eye().WorldToScreenPoint(target);
    EXPECT_LT(glm::distance(Vec2(on_screen), Vec2(640, 360)), 40.0f) << "the view misses the target";
  }

  // A tap where `target` shows on screen, as a finger lands and lifts.
  void TapOn(Vec3 target) {
    const Vec3 on_screen = Eye().WorldToScreenPoint(target);
    ASSERT_GT(on_screen.z, 0) << "behind him";
    journal_.Tap(Now(), Vec2(on_screen));
    Frame(std::nullopt, std::nullopt);
    Frame(std::nullopt, std::nullopt);
  }

  TextList Record(const std::vector<ObjectSave>& list, const std::string& name) {
    for (const ObjectSave& entry : list)
      if (entry.ObjectId == name) return entry.ObjectData;
    return {};
  }
  float DoorYaw() {
    return Wrap180(engine().FindByPath("House/Doors/cua10/Rotation")->transform()->localEulerAngles().y);
  }

  platform::ScriptedInput journal_;
  PlayerHandle* player_ = nullptr;
  CameraLook* look_ = nullptr;
  BusWatcher* watch_ = nullptr;

 private:
  struct Finger {
    bool down = false;
    Vec2 at{0, 0};
  };
  void Thumb(int id, std::optional<Vec2> wanted, Finger& finger) {
    if (wanted && !finger.down)
      journal_.AddTouch(Now(), id, TouchPhase::Began, *wanted);
    else if (wanted)
      journal_.AddTouch(Now(), id, *wanted == finger.at ? TouchPhase::Stationary : TouchPhase::Moved, *wanted);
    else if (finger.down)
      journal_.AddTouch(Now(), id, TouchPhase::Ended, finger.at);
    finger.down = wanted.has_value();
    if (wanted) finger.at = *wanted;
  }

  Vec2 stick_centre_{0, 0};
  float stick_reach_ = 0;
  Finger stick_;
  Finger look_finger_;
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
  EXPECT_EQ(Record(GameRuntimeData::Instance()->GetDoorInfomation(), "cua10"), (TextList{"cua10", "None", "Using"}));
  EXPECT_EQ(Record(GameRuntimeData::Instance()->GameItemInfomation(), "Bedroom Key"),
            (TextList{"Bedroom Key", "Key", "Used"}));
  EXPECT_NEAR(DoorYaw(), -90, 1e-3f);
}
