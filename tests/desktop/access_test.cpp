// Played by everyone, in the window: a key bound again on the Settings popup's Controls page through
// the window's own mouse and key events, the pause that one key reaches from the close-up view, and
// the interface at its largest. The pictures stay in the build tree to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio/sound_manager.h"
#include "core/access_options.h"
#include "core/game_manager.h"
#include "core/key_bindings.h"
#include "desk_player.h"
#include "game/support/game_fixture.h"
#include "picture.h"
#include "platform/ui.h"

using namespace desk_testing;
using sneakout::GameManager;
namespace fs = std::filesystem;

namespace {

constexpr const char* kAccessDresser = "House/Props/Bedroom/Dresser";
constexpr const char* kAccessDrawer = "House/Props/Bedroom/Dresser/Drawer_1/Front_1";
constexpr const char* kAccessKey = "House/Props/Bedroom/Dresser/Drawer_1/Bedroom Key";
constexpr const char* kInteractBox = "Screens/Popups/Setting/Controls/Panel/Rows/Interact/KeyBox";

class AccessDesk : public testing::Test {
 protected:
  AccessDesk() : data_(game_testing::MakeTempFolder("access")), out_(fs::path(SNEAKOUT_DESKTOP_OUT)) {
    game_testing::ResetStorageStatics();
    fs::create_directories(out_);
  }
  ~AccessDesk() override {
    game_testing::ResetStorageStatics();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }
  static DeskPlayer::Step Capture(fs::path file) {
    return DeskPlayer::Do([file](platform::Engine& engine) { engine.RequestFrameCapture(file); });
  }
  // A left click in the middle of a UI object, as the mouse gives it (window coordinates, top-left).
  static DeskPlayer::Step ClickUi(std::string path) {
    auto frame = std::make_shared<int>(0);
    return [path, frame](platform::Engine& engine) {
      const platform::GameObject* object = engine.FindByPath(path);
      EXPECT_NE(object, nullptr) << path;
      if (!object) return true;
      platform::Rect r = object->GetComponent<platform::RectTransform>()->ScreenRect();
      const int x = static_cast<int>(r.x + r.width / 2);
      const int y = platform::ScreenOf(engine).height - static_cast<int>(r.y + r.height / 2);
      PushMotion(x, y, 0, 0);
      PushButton(SDL_BUTTON_LEFT, *frame == 0, x, y);
      return ++*frame == 2;
    };
  }
  static std::string KeyPlate(platform::Engine& engine, const std::string& button) {
    const platform::GameObject* key = engine.FindByPath(button + "/Key");
    return key ? key->GetComponent<platform::Text>()->text : "(none)";
  }
  // The drawer slides out with the key in it.
  bool DrawerOut() const { return FlatDistance(At(kAccessKey), key_closed_) > 2.0f; }

  fs::path data_;
  Vec3 key_closed_{0};
  fs::path out_;
};

}  // namespace

// Pause, Settings, Controls: a click on the interaction's key and K bind it to K (the picture of the
// page is kept); on the Access page a click makes the crouch key a hold. Back in play, E on the drawer does nothing and K opens it; the HUD's button shows K.
// On the next launch K is still the interaction's, and E still nothing.
TEST_F(AccessDesk, TheInteractionBoundToKOnTheControlsPageUsesKAndNotEAndStaysSo) {
  const fs::path shot = out_ / "access-rebinding.png";
  fs::remove(shot);
  std::string plate_before, plate_after;
  bool out_after_e = true, out_after_k = false, hold_crouch = false;
  DeskPlayer desk(data_, kSmallWidth, kSmallHeight);
  const auto to_the_drawer = [] {
    return DeskPlayer::WalkTo([] {
      return At(kAccessKey) + platform::Current().FindByPath(kAccessDresser)->transform()->forward() * 5.9f;
    });
  };
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Wait(1.5),
                DeskPlayer::Do([&](platform::Engine& engine) {
                  plate_before = KeyPlate(engine, "HUD/GameUICanvas/Handle/BtnInteract");
                  key_closed_ = At(kAccessKey);
                }),
                DeskPlayer::Press(SDL_SCANCODE_ESCAPE),
                DeskPlayer::Wait(0.5),
                DeskPlayer::Press(SDL_SCANCODE_S),  // the pause popup's Settings
                DeskPlayer::Wait(0.5),
                DeskPlayer::Press(SDL_SCANCODE_C),  // the settings' Controls page
                DeskPlayer::Wait(0.2),
                ClickUi(kInteractBox),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Press(SDL_SCANCODE_K),
                DeskPlayer::Wait(0.1),
                Capture(shot),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Press(SDL_SCANCODE_ESCAPE),  // the page
                DeskPlayer::Wait(0.2),
                // The Access page: a click on the crouch key's choice makes it a hold.
                DeskPlayer::Press(SDL_SCANCODE_A),
                DeskPlayer::Wait(0.2),
                ClickUi("Screens/Popups/Setting/Access/Panel/Crouch"),
                DeskPlayer::Wait(0.1),
                Capture(out_ / "access-options.png"),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do([&](platform::Engine&) { hold_crouch = sneakout::AccessOptions::HoldCrouch(); }),
                DeskPlayer::Press(SDL_SCANCODE_ESCAPE),  // the page
                DeskPlayer::Wait(0.2),
                DeskPlayer::Press(SDL_SCANCODE_ESCAPE),  // the popup
                DeskPlayer::Wait(0.5),
                DeskPlayer::Do([&](platform::Engine& engine) {
                  EXPECT_EQ(GameManager::Instance()->_GameState, GameManager::GameState::InGame);
                  plate_after = KeyPlate(engine, "HUD/GameUICanvas/Handle/BtnInteract");
                }),
                to_the_drawer(),
                DeskPlayer::LookAt([] { return At(kAccessDrawer); }),
                DeskPlayer::Press(SDL_SCANCODE_E),
                DeskPlayer::Wait(0.5),
                DeskPlayer::Do([&](platform::Engine&) { out_after_e = DrawerOut(); }),
                DeskPlayer::Press(SDL_SCANCODE_K),
                DeskPlayer::Wait(0.5),
                DeskPlayer::Do([&](platform::Engine&) { out_after_k = DrawerOut(); }),
            }),
            0);
  ASSERT_TRUE(desk.finished());
  EXPECT_EQ(plate_before, "E");
  EXPECT_EQ(plate_after, "K") << "the HUD's button shows the new key";
  EXPECT_FALSE(out_after_e) << "E does nothing once the interaction is K's";
  EXPECT_TRUE(out_after_k) << "K interacts";
  EXPECT_TRUE(hold_crouch) << "the Access page's crouch choice";
  const Picture p = Read(shot);
  EXPECT_EQ(p.width, kSmallWidth) << "the page was drawn";

  // The next launch, from the home screen's Continue: the drawers start shut; E leaves this one so, K
  // opens it.
  game_testing::ResetStorageStatics();
  bool out_after_e2 = true, out_after_k2 = false;
  std::string plate_next;
  DeskPlayer again(data_, kSmallWidth, kSmallHeight);
  ASSERT_EQ(again.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Wait(1.0),
                DeskPlayer::Do([&](platform::Engine& engine) {
                  plate_next = KeyPlate(engine, "HUD/GameUICanvas/Handle/BtnInteract");
                }),
                to_the_drawer(),
                DeskPlayer::LookAt([] { return At(kAccessDrawer); }),
                DeskPlayer::Press(SDL_SCANCODE_E),
                DeskPlayer::Wait(0.5),
                DeskPlayer::Do([&](platform::Engine&) { out_after_e2 = DrawerOut(); }),
                DeskPlayer::Press(SDL_SCANCODE_K),
                DeskPlayer::Wait(0.5),
                DeskPlayer::Do([&](platform::Engine&) { out_after_k2 = DrawerOut(); }),
            }),
            0);
  EXPECT_EQ(plate_next, "K");
  EXPECT_FALSE(out_after_e2) << "E is still nothing after a restart";
  EXPECT_TRUE(out_after_k2) << "K still interacts after a restart";
}

// In play with subtitles and captions on: Tom's line in his room is drawn low in the middle and the
// dog's bark behind him high, right of the middle (the picture is kept).
TEST_F(AccessDesk, TheSubtitleAndTheCaptionsAreDrawnInPlay) {
  const fs::path shot = out_ / "access-subtitles.png";
  fs::remove(shot);
  platform::Rect subtitle, captions;
  DeskPlayer desk(data_);
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Do([](platform::Engine&) {
                  sneakout::AccessOptions::Set(sneakout::AccessOptions::kSubtitles, 1);
                  sneakout::AccessOptions::Set(sneakout::AccessOptions::kCaptions, 1);
                }),
                DeskPlayer::Until([](platform::Engine& engine) {
                  const auto* box = engine.FindByPath("HUD/Captions/Subtitle");
                  return box && box->activeInHierarchy();
                }),
                DeskPlayer::Do([](platform::Engine&) {
                  sneakout::SoundManager::Instance()->PlaySoundAtLocation(
                      sneakout::Sound::DogBraking, Body().position() - Body().forward() * 15.0f, 1);
                }),
                DeskPlayer::Wait(0.2),
                DeskPlayer::Do([&](platform::Engine& engine) {
                  const auto window_rect = [&](const char* path) {
                    platform::Rect r = engine.FindByPath(path)->GetComponent<platform::RectTransform>()->ScreenRect();
                    r.y = platform::ScreenOf(engine).height - (r.y + r.height);
                    return r;
                  };
                  subtitle = window_rect("HUD/Captions/Subtitle");
                  captions = window_rect("HUD/Captions/Sounds");
                }),
                Capture(shot),
                DeskPlayer::Wait(0.1),
            }),
            0);
  const Picture p = Read(shot);
  ASSERT_EQ(p.width, kWidth);
  const auto white_in = [&](const platform::Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const platform::Color c = p.At(x, y);
        if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++n;
      }
    return n;
  };
  EXPECT_GT(white_in(subtitle), 200) << "the line's letters";
  EXPECT_GT(white_in(captions), 200) << "the bark's caption";
  EXPECT_GT(subtitle.y, kHeight / 2) << "below the middle";
  EXPECT_LT(captions.y + captions.height, kHeight / 2) << "above the middle";
}
