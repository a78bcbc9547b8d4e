// The game at a desk, in its window: keys and mouse through the window host's own event handling.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/support/game_fixture.h"
#include "app/tom_spot.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/listen_message.h"
#include "desk_player.h"
#include "host/headless/scripted_input.h"
#include "items/core/item_core.h"
#include "items/furniture/door_object.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "persistence/settings_override.h"
#include "player/player_handle.h"
#include "ui/game_ui_canvas.h"
#include "world/enviroment_system.h"

using namespace desk_testing;
using sneakout::GameManager;
using sneakout::PlayerHandle;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDresser = "House/Props/Bedroom/Dresser";
constexpr const char* kTopDrawer = "House/Props/Bedroom/Dresser/Drawer_1/Front_1";
constexpr const char* kKey = "House/Props/Bedroom/Dresser/Drawer_1/Bedroom Key";
constexpr const char* kDoor = "House/Doors/cua10";
constexpr const char* kDoorLeaf = "House/Doors/cua10/Rotation/Leaf";

class DeskPlay : public testing::Test {
 protected:
  DeskPlay() : data_(game_testing::MakeTempFolder("desk")) { game_testing::ResetStorageStatics(); }
  ~DeskPlay() override {
    game_testing::ResetStorageStatics();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }
  // A later launch is a new process as far as the game can tell: nothing in memory carries over.
  void NewProcess() { game_testing::ResetStorageStatics(); }

  fs::path data_;
};

PlayerHandle& Player() {
  return *platform::Current().FindObjectOfType<PlayerHandle>();
}
float DoorYaw() {
  return Wrap180(platform::Current().FindByPath("House/Doors/cua10/Rotation")->transform()->localEulerAngles().y);
}
sneakout::ItemCore::State DoorState() {
  return platform::Current().FindByPath(kDoor)->GetComponent<sneakout::DoorObject>()->_State;
}

}  // namespace

// From the bedroom with keyboard and mouse only: E opens the drawer, a click takes the key, a slow
// click opens the door, W walks into the hall; the window is closed, the game started again, and the
// door is still open.
TEST_F(DeskPlay, TheBedroomDoorIsOpenedWithKeysAndMouseAndStaysOpenOnTheNextLaunch) {
  DeskPlayer desk(data_, kSmallWidth, kSmallHeight);
  Vec3 key_closed{0};
  bool drawer_opened = false, key_taken = false, door_opened = false, in_hall = false;
  std::deque<DeskPlayer::Step> steps = {
      DeskPlayer::InGame(),
      DeskPlayer::Do([&](platform::Engine&) { key_closed = At(kKey); }),
      // In front of the dresser, far enough back for the drawer to slide out past him.
      DeskPlayer::WalkTo([&] {
        return key_closed + platform::Current().FindByPath(kDresser)->transform()->forward() * 5.9f;
      }),
      DeskPlayer::LookAt([] { return At(kTopDrawer); }),
      DeskPlayer::Press(SDL_SCANCODE_E),
      DeskPlayer::Wait(0.4),
      DeskPlayer::Do([&](platform::Engine&) { drawer_opened = FlatDistance(At(kKey), key_closed) > 2.0f; }),
      DeskPlayer::LookAt([] { return At(kKey); }),
      DeskPlayer::ClickOn([] { return At(kKey); }),
      DeskPlayer::Wait(0.1),
      DeskPlayer::Do([&](platform::Engine&) {
        key_taken = sneakout::RuntimeData::Instance()->Implements == std::vector{sneakout::PoolName::Key};
      }),
      DeskPlayer::WalkTo([] { return At(kDoor) + Vec3(0, 0, 7); }),
      DeskPlayer::LookAt([] { return At(kDoorLeaf); }),
      DeskPlayer::ClickOn([] { return At(kDoorLeaf); }, 45),  // a slow click is a tap too
      DeskPlayer::Wait(0.7),
      DeskPlayer::Do([&](platform::Engine&) { door_opened = DoorState() == sneakout::ItemCore::State::Using; }),
      // Through the door and into the hall.
      DeskPlayer::WalkTo([] { return At(kDoor) + Vec3(0, 0, 1); }),
      DeskPlayer::WalkTo([] { return At(kDoor) + Vec3(0, 0, -6); }),
      DeskPlayer::Do([&](platform::Engine& engine) {
        // The hall belongs to no room: the house's room pass shows none.
        const auto* rooms = engine.FindObjectOfType<sneakout::EnviromentSystem>();
        in_hall = rooms && rooms->_Room == sneakout::EnviromentSystem::Room::None &&
                  Body().position().z < At(kDoor).z;
      }),
  };
  ASSERT_EQ(desk.Launch(steps), 0);
  ASSERT_TRUE(desk.finished()) << "the session ran out of frames";
  EXPECT_TRUE(drawer_opened) << "E on the drawer";
  EXPECT_TRUE(key_taken) << "a click on the key";
  EXPECT_TRUE(door_opened) << "a slow click on the door";
  EXPECT_TRUE(in_hall);

  // The second launch, through the home screen's Play and Continue, goes on from the save: the door
  // open, the key gone, and Tom walks.
  NewProcess();
  std::vector<GameManager::GameState> states;
  bool walked = false;
  Vec3 spawn{0};
  struct Heard {
    std::vector<GameManager::GameState>* into;
    void On(GameManager::GameState s) { into->push_back(s); }
  } heard{&states};
  sneakout::InGameEvent::OnGameState.Add(&heard, &Heard::On);
  DeskPlayer again(data_, kSmallWidth, kSmallHeight);
  const int code = again.Launch({
      DeskPlayer::PastTheStory(),
      // The home screen: Enter plays, and Enter again continues the saved run.
      DeskPlayer::Until([](platform::Engine&) {
        const auto* gm = GameManager::Instance();
        return gm && gm->_GameState == GameManager::GameState::Home;
      }),
      DeskPlayer::Wait(0.2),
      DeskPlayer::Press(SDL_SCANCODE_RETURN),
      DeskPlayer::Wait(0.3),
      DeskPlayer::Press(SDL_SCANCODE_RETURN),
      DeskPlayer::InGame(),
      DeskPlayer::Wait(0.6),  // the restored door swings open
      DeskPlayer::Do([&](platform::Engine&) {
        EXPECT_EQ(DoorState(), sneakout::ItemCore::State::Using);
        EXPECT_NEAR(DoorYaw(), -90, 1e-3f);
        EXPECT_FALSE(platform::Current().FindByPath(kKey)->activeSelf());
        spawn = Body().position();
        PushKey(SDL_SCANCODE_W, true);
      }),
      DeskPlayer::Wait(0.5),
      DeskPlayer::Do([&](platform::Engine&) {
        PushKey(SDL_SCANCODE_W, false);
        walked = FlatDistance(Body().position(), spawn) > 1.0f;
      }),
  });
  sneakout::InGameEvent::OnGameState.Remove(&heard, &Heard::On);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(states, (std::vector{GameManager::GameState::Home, GameManager::GameState::InGame}));
  EXPECT_TRUE(walked) << "W walks on the second launch";
}

// Each key does what its on-screen control does: C crouches and stands; Esc, M and H press the pause,
// map and hint buttons (each press is counted as a click), the map and hint ones only once the
// tutorial and the bathroom have put them on the screen. Under the pause popup they press nothing, and
// Esc closes it again.
TEST_F(DeskPlay, TheKeysDoWhatTheirButtonsDo) {
  platform::log::Capture log;
  DeskPlayer desk(data_, kSmallWidth, kSmallHeight);
  std::vector<PlayerHandle::BodyState> postures;
  auto posture = [&](platform::Engine&) { postures.push_back(Player().bodyState); };
  std::vector<bool> pauses;
  auto paused = [&](platform::Engine&) {
    pauses.push_back(GameManager::Instance()->_GameState == GameManager::GameState::Pause);
  };
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Do(posture),
                DeskPlayer::Press(SDL_SCANCODE_C),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do(posture),
                DeskPlayer::Press(SDL_SCANCODE_C),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do(posture),
                DeskPlayer::Press(SDL_SCANCODE_M),
                DeskPlayer::Press(SDL_SCANCODE_H),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do([](platform::Engine&) {
                  sneakout::SettingsOverride::SetBool("tutorial_3rd", true);
                  sneakout::SettingsOverride::SetBool("tutorial_bathroom", true);
                  sneakout::GameUICanvas::Existing()->CheckingMinimap();
                  sneakout::GameUICanvas::Existing()->CheckingBathRoom();
                }),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Press(SDL_SCANCODE_ESCAPE),
                DeskPlayer::Wait(0.2),
                DeskPlayer::Do(paused),
                DeskPlayer::Press(SDL_SCANCODE_M),  // under the pause popup: nothing
                DeskPlayer::Press(SDL_SCANCODE_ESCAPE),
                DeskPlayer::Wait(0.2),
                DeskPlayer::Do(paused),
                DeskPlayer::Press(SDL_SCANCODE_H),
                DeskPlayer::Press(SDL_SCANCODE_M),
                DeskPlayer::Wait(0.1),
            }),
            0);
  EXPECT_EQ(pauses, (std::vector{true, false})) << "Esc pauses, and Esc again resumes";
  using B = PlayerHandle::BodyState;
  EXPECT_EQ(postures, (std::vector{B::Erect, B::Stoop, B::Erect}));
  for (const char* click : {"LogEvent item_pause click_number=1", "LogEvent item_map click_number=1", "LogEvent item_hint click_number=1"})
    EXPECT_EQ(log.Count(click), 1u) << click;
  EXPECT_EQ(log.Count("LogEvent item_map click_number=2"), 0u) << "M did nothing while the map button was hidden";
  EXPECT_EQ(log.Count("LogEvent item_hint click_number=2"), 0u);
}

// The item bar's keys through the window's own key events: Shift+1 points the target marker at the
// carried key's door; a plain 1 is the speed power's and leaves the marker alone.
TEST_F(DeskPlay, ShiftAndTheSlotsNumberPointAtWhatTheCarriedItemOpens) {
  DeskPlayer desk(data_, kSmallWidth, kSmallHeight);
  std::vector<bool> marked;
  auto marker = [&](platform::Engine& engine) {
    const platform::GameObject* m = engine.FindByPath("HUD/GameUICanvas/Markers/Target/Marker");
    marked.push_back(m && m->activeInHierarchy());
  };
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Do([](platform::Engine& engine) {
                  platform::GameObject* key = engine.FindByPath("House/Props/Bedroom/Dresser/Drawer_1/Bedroom Key");
                  ASSERT_NE(key, nullptr);
                  key->GetComponent<sneakout::ListenMessage>()->SendMessage({"Click", key->name(), key->tag(), "Claim"});
                }),
                DeskPlayer::Wait(1.2),
                DeskPlayer::Press(SDL_SCANCODE_1),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do(marker),
                DeskPlayer::Do([](platform::Engine&) { PushKey(SDL_SCANCODE_LSHIFT, true); }),
                DeskPlayer::Press(SDL_SCANCODE_1),
                DeskPlayer::Do([](platform::Engine&) { PushKey(SDL_SCANCODE_LSHIFT, false); }),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do(marker),
            }),
            0);
  EXPECT_EQ(marked, (std::vector{false, true}));
}

// A journal recorded in the window (a walk on W, a look with the mouse) replays headless to the same
// place and the same view.
TEST_F(DeskPlay, AKeyboardWalkAndAMouseLookRecordedInTheWindowReplayTheSameHeadless) {
  DeskPlayer desk(data_);
  Vec3 end_position{0};
  platform::Quat end_body{}, end_camera{};
  int64_t end_frame = 0;
  desk.OnClose([&](platform::Engine& engine) {
    end_position = Body().position();
    end_body = Body().rotation();
    end_camera = Eye().transform()->rotation();
    end_frame = engine.time().frameCount;
  });
  Vec3 start{0};
  ASSERT_EQ(desk.Launch(
                {
                    DeskPlayer::InGame(),
                    DeskPlayer::Do([&](platform::Engine&) {
                      start = Body().position();
                      PushKey(SDL_SCANCODE_W, true);
                    }),
                    DeskPlayer::Wait(0.5),
                    DeskPlayer::Do([](platform::Engine&) {
                      PushKey(SDL_SCANCODE_W, false);
                      PushButton(SDL_BUTTON_RIGHT, true, 600, 300);
                    }),
                    DeskPlayer::Do([](platform::Engine&) { PushMotion(640, 300, 40, -12); }),
                    DeskPlayer::Do([](platform::Engine&) { PushMotion(680, 290, 40, -10); }),
                    DeskPlayer::Do([](platform::Engine&) { PushButton(SDL_BUTTON_RIGHT, false, 680, 290); }),
                    DeskPlayer::Do([](platform::Engine&) { PushKey(SDL_SCANCODE_D, true); }),
                    DeskPlayer::Wait(0.4),
                    DeskPlayer::Do([](platform::Engine&) { PushKey(SDL_SCANCODE_D, false); }),
                    DeskPlayer::Wait(0.5),
                },
                /*record=*/true),
            0);
  ASSERT_GT(FlatDistance(end_position, start), 2.0f) << "W and D walked him";
  const platform::ScriptedInput journal = desk.journal();

  // Headless, on a fresh data folder, fed the journal and nothing else.
  NewProcess();
  const fs::path fresh = game_testing::MakeTempFolder("desk-replay");
  {
    platform::Engine engine(7);
    sneakout::RegisterAllTypes(engine.registry());
    engine.SetSceneCatalog(platform::SceneCatalog::FromAssetDir(SNEAKOUT_ASSET_DIR));
    engine.SetDataFolder(fresh);
    ASSERT_TRUE(engine.LoadSceneNow(0));
    while (engine.time().frameCount < end_frame) {
      journal.ApplyFor(engine);
      engine.Frame(1.0f / 60.0f);
    }
    EXPECT_LT(glm::distance(Body().position(), end_position), 1e-3f);
    EXPECT_GT(std::fabs(glm::dot(Body().rotation(), end_body)), 0.99999f);
    EXPECT_GT(std::fabs(glm::dot(Eye().transform()->rotation(), end_camera)), 0.99999f);
  }
  std::error_code ec;
  fs::remove_all(fresh, ec);
}

// At Tom's computer with the keyboard alone: E opens its password screen, typed digits reach the
// field through the window's text input, Backspace takes one back, and Enter opens the desktop.
TEST_F(DeskPlay, TheComputersPasswordIsTypedOnTheKeyboard) {
  const auto type = [](const char* text) {
    return DeskPlayer::Do([text](platform::Engine&) {
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
      SDL_PushEvent(&e);
    });
  };
  std::string typed;
  bool unlocked = false;
  DeskPlayer desk(data_, kSmallWidth, kSmallHeight);
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Do([](platform::Engine&) { ASSERT_TRUE(sneakout::PlaceTom({{10, 4.05f, 34.5f}, 0})); }),
                DeskPlayer::Wait(0.3),
                DeskPlayer::Press(SDL_SCANCODE_E),
                DeskPlayer::Wait(0.4),
                type("60"),
                DeskPlayer::Wait(0.05),
                DeskPlayer::Press(SDL_SCANCODE_BACKSPACE),
                type("071"),
                DeskPlayer::Wait(0.05),
                DeskPlayer::Do([&](platform::Engine& engine) {
                  const auto* field = engine.FindByPath("Screens/Popups/Computer/Panel/Login/Password");
                  typed = field ? field->GetComponent<platform::InputField>()->text() : "";
                }),
                DeskPlayer::Press(SDL_SCANCODE_RETURN),
                DeskPlayer::Wait(0.2),
                DeskPlayer::Do([&](platform::Engine& engine) {
                  unlocked = engine.FindByPath("Screens/Popups/Computer/Panel/DesktopMarlow")->activeInHierarchy();
                }),
            }),
            0);
  EXPECT_EQ(typed, "6071");
  EXPECT_TRUE(unlocked) << "Enter opened his desktop";
}
