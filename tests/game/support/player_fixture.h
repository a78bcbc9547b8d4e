#pragma once
// The player's small house (tests/data/player/player_house.json) loaded into a fresh engine, and the
// ways a test plays it: scripted touches on the HUD's stick and look pad, frames of a 60 Hz phone.
//
// The house: a floor on layer 30; the start at the origin looking along +Z with a wall 20 ahead; the
// attic stair at x 60, a window sill 10 ahead of x -60; the bed, table and victory volumes 30 behind;
// the bedroom volume at x 30 and the bathroom 20 beyond it; a door 8 ahead of (100, 0), a drawer 8 to
// its right and a sign (a part with no object behind it) 8 to its left; a toy 16 ahead and 10 to the
// right of (150, 0). The player is on layer 2, which the screen rays pass through.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/listen_message.h"
#include "game/support/game_fixture.h"
#include "host/headless/scripted_input.h"
#include "items/core/static_item_core.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "player/camera_look.h"
#include "player/camera_shake_on_move.h"
#include "player/center_raycast.h"
#include "player/joystick.h"
#include "player/player_handle.h"
#include "player/player_sound_handle.h"

namespace player_testing {

using platform::Vec2;
using platform::Vec3;
using sneakout::TextList;

// An object of the house reduced to what the player does to it: it keeps every click it hears, with
// whether its part was outlined at that moment.
class PlayerTestItem : public sneakout::StaticItemCore {
 public:
  struct Heard {
    TextList message;
    bool outlined;
  };
  std::vector<Heard> heard;

  template <class F>
  static void Reflect(F& f) {
    ItemCore::Reflect(f);
    f.Field("_ObjectID", &PlayerTestItem::_ObjectID);
  }

  void OnListenMessage(const TextList& msg) override { heard.push_back({msg, Outlined()}); }
  bool Outlined() const {
    const sneakout::ListenMessage* part = _ListenMessages.empty() ? nullptr : _ListenMessages[0].Get();
    const auto* outline = part ? part->GetComponent<platform::Outline>() : nullptr;
    return outline && outline->enabled();
  }
};

class PlayerTest : public game_testing::GameTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // The stick's centre on screen and its full deflection, in pixels.
  static constexpr Vec2 kStick{200, 200};
  static constexpr float kStickReach = 125;

  PlayerTest() {
    engine().registry().Add<PlayerTestItem>("PlayerTestItem");
    std::string error;
    EXPECT_TRUE(engine().LoadSceneFile(SNEAKOUT_TEST_DATA "/player/player_house.json", &error)) << error;
    RunFrames(2);  // the game manager starts play; the body settles on the floor
  }

  platform::GameObject* Find(const std::string& path) { return engine().FindByPath(path); }
  sneakout::PlayerHandle& Player() { return *Find("Player")->GetComponent<sneakout::PlayerHandle>(); }
  platform::Transform& Body() { return *Find("Player")->transform(); }
  platform::Transform& Camera() { return *Find("Player/PlayerCamera")->transform(); }
  sneakout::CameraLook& Look() { return *Find("Player/PlayerCamera")->GetComponent<sneakout::CameraLook>(); }
  sneakout::GameManager& Manager() { return *sneakout::GameManager::Instance(); }
  sneakout::CenterRaycast& Focus() { return *Find("HUD/Focus")->GetComponent<sneakout::CenterRaycast>(); }
  PlayerTestItem& Item(const std::string& name) { return *Find(name)->GetComponent<PlayerTestItem>(); }
  platform::AudioSource& Footsteps() { return *Find("Player")->GetComponent<platform::AudioSource>(); }
  platform::AudioSource& Voice() { return *Find("Player/Voice")->GetComponent<platform::AudioSource>(); }
  const std::shared_ptr<platform::AudioClip>& Line(size_t index) {
    return Find("Player")->GetComponent<sneakout::PlayerSoundHandle>()->_clips[index];
  }
  // Whether `source` is sounding `clip` now.
  bool Sounding(const platform::AudioSource& source, const std::shared_ptr<platform::AudioClip>& clip) {
    for (const auto& voice : engine().System<platform::AudioSystem>().Voices())
      if (voice.source == &source && voice.clip == clip) return true;
    return false;
  }

  // Puts the body at rest on the floor at (x, z), turned `yaw` degrees from +Z, and lets physics see it.
  void PlaceAt(float x, float z, float yaw = 0) {
    Body().SetPosition({x, 4.05f, z});
    Body().SetEulerAngles({0, yaw, 0});
    Find("Player")->GetComponent<platform::Rigidbody>()->SetVelocity({0, 0, 0});
    RunFrames(3);
  }

  int64_t Now() { return engine().time().frameCount; }
  // Runs `frames` frames, each fed its events of `script` first.
  void Play(const platform::ScriptedInput& script, int frames) {
    for (int i = 0; i < frames; ++i) {
      script.ApplyFor(engine());
      engine().Frame(kFrame);
    }
  }
  // A finger on the stick from the next frame, pushed by `push` (1 is the ring's edge), held `frames`
  // frames and lifted.
  platform::ScriptedInput HoldStick(Vec2 push, int frames) {
    platform::ScriptedInput script;
    const int64_t at = Now();
    script.AddTouch(at, 0, platform::TouchPhase::Began, kStick + push * kStickReach);
    script.AddTouch(at + frames, 0, platform::TouchPhase::Ended, kStick + push * kStickReach);
    return script;
  }
  void Walk(Vec2 push, int frames) {
    Play(HoldStick(push, frames), frames + 1);
  }
  // A drag across the look pad (the right half of the screen) by `pixels`, over `frames` frames.
  void DragLook(Vec2 pixels, int frames) {
    platform::ScriptedInput script;
    const Vec2 from{800, 360};
    script.Drag(Now(), Now() + frames, from, from + pixels, 1);
    Play(script, frames + 2);
  }
  static void SendSceneButton(const std::string& button) { sneakout::InGameEvent::OnSceneButtonMethod(button); }
};

}  // namespace player_testing
