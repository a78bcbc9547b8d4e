// What the HUD looks like in the window: the controls over Tom's bedroom as a run starts, and the
// rescue after a catch, its warning and countdown over the held view. The pictures stay in the build
// tree to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tom_spot.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "desk_player.h"
#include "game/support/game_fixture.h"
#include "npc/npc_dog.h"
#include "npc/npc_father.h"
#include "npc/npc_mother.h"
#include "persistence/settings_override.h"
#include "picture.h"
#include "platform/ui.h"
#include "core/run_services.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "ui/game_ui_canvas.h"
#include "ui/item_ui_canvas.h"
#include "ui/screen_system.h"
#include "world/direction_system.h"
#include "world/language_localization_data.h"

using namespace desk_testing;
namespace fs = std::filesystem;

namespace {

class HudLook : public testing::Test {
 protected:
  HudLook() : data_(game_testing::MakeTempFolder("hud")), out_(fs::path(SNEAKOUT_DESKTOP_OUT)) {
    game_testing::ResetStorageStatics();
    fs::create_directories(out_);
  }
  ~HudLook() override {
    game_testing::ResetStorageStatics();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }
  static DeskPlayer::Step Capture(fs::path file) {
    return DeskPlayer::Do([file](platform::Engine& engine) { engine.RequestFrameCapture(file); });
  }
  // The window rect of a UI object, top-left origin.
  static platform::Rect WindowRect(platform::Engine& engine, const std::string& path) {
    return WindowRect(engine, engine.FindByPath(path));
  }
  static platform::Rect WindowRect(platform::Engine& engine, const platform::GameObject* object) {
    platform::Rect r = object->GetComponent<platform::RectTransform>()->ScreenRect();
    r.y = platform::ScreenOf(engine).height - (r.y + r.height);
    return r;
  }
  // Pixels of the picture inside `r` that `wanted` accepts.
  template <class Wanted>
  static int CountIn(const Picture& p, const platform::Rect& r, Wanted wanted) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (x >= 0 && y >= 0 && x < p.width && y < p.height && wanted(p.At(x, y))) ++n;
    return n;
  }

  fs::path data_;
  fs::path out_;
};

}  // namespace

// The mother in the hall sees Tom in front of her and holds him: the rescue's warning, its countdown
// and the gas spray button are drawn over the view, and the play controls are gone.
TEST_F(HudLook, TheRescueAfterACatchIsDrawnOverTheHeldView) {
  const fs::path shot = out_ / "hud_rescue.png";
  fs::remove(shot);
  platform::Rect banner, use;
  DeskPlayer desk(data_);
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Do([](platform::Engine& engine) {
                  engine.FindObjectOfType<sneakout::NPCDog>()->_isSleep = true;
                  for (sneakout::NPCHandle* npc : {static_cast<sneakout::NPCHandle*>(engine.FindObjectOfType<sneakout::NPCFather>()),
                                                   static_cast<sneakout::NPCHandle*>(engine.FindObjectOfType<sneakout::NPCMother>())}) {
                    npc->_state = sneakout::NPCHandle::State::Wait;
                    npc->_lastState = sneakout::NPCHandle::State::Wait;
                    npc->_wayIndex.clear();
                    npc->positionsQueue.clear();
                  }
                  auto* mother = engine.FindObjectOfType<sneakout::NPCMother>();
                  mother->transform()->SetPosition({40, 0, 6});
                  mother->transform()->SetEulerAngles({0, -90, 0});
                  ASSERT_TRUE(sneakout::PlaceTom({{28, 4.05f, 6}, 90}));
                }),
                DeskPlayer::Until([](platform::Engine& engine) {
                  return engine.FindObjectOfType<sneakout::NPCMother>()->_state == sneakout::NPCHandle::State::Attack;
                }),
                DeskPlayer::Wait(1.5),
                DeskPlayer::Do([&](platform::Engine& engine) {
                  banner = WindowRect(engine, "HUD/GameUICanvas/Support/Banner");
                  use = WindowRect(engine, "HUD/GameUICanvas/Handle/BtnInteract");
                  EXPECT_FALSE(engine.FindByPath("HUD/GameUICanvas/Handle")->activeInHierarchy());
                }),
                Capture(shot),
                DeskPlayer::Wait(0.1),
            }),
            0);
  const Picture p = Read(shot);
  ASSERT_EQ(p.width, kWidth);
  // The warning's red letters on its dark plate.
  const int red = CountIn(p, banner, [](platform::Color k) { return k.r > 0.75f && k.g < 0.55f && k.b < 0.5f; });
  EXPECT_GT(red, 400) << "the warning is written";
  // Where the amber interaction button stood, nothing amber is left.
  const int amber = CountIn(p, use, [](platform::Color k) { return k.r > 0.8f && k.g > 0.55f && k.b < 0.35f; });
  EXPECT_LT(amber, 50) << "no play control shows";
}

// The controls over Tom's bedroom, each with its key, none of them over the middle of the view where
// the crosshair is: as a run starts, and later with the map, the hint and the mission panel shown.
TEST_F(HudLook, TheControlsOverTheBedroomLeaveTheMiddleOfTheViewFree) {
  const fs::path first = out_ / "hud_bedroom.png", later = out_ / "hud_bedroom_all.png";
  for (const fs::path& f : {first, later}) fs::remove(f);
  DeskPlayer desk(data_);
  auto middle_free = [](platform::Engine& engine) {
    // A third of the window's width and height round its middle.
    const platform::Rect middle{kWidth / 3.0f, kHeight / 3.0f, kWidth / 3.0f, kHeight / 3.0f};
    for (const platform::UIDrawItem& item : platform::ui::BuildDrawList(engine)) {
      if (!item.graphic || item.alpha <= 0.01f || !item.graphic->raycastTarget) continue;
      if (!item.rootCanvas || item.rootCanvas->gameObject()->name() != "HUD") continue;
      const std::string name = item.graphic->gameObject()->name();
      if (name == "LookPad") continue;
      const platform::Rect& r = item.screenRect;
      if (r.x < middle.x + middle.width && r.x + r.width > middle.x && r.y < middle.y + middle.height &&
          r.y + r.height > middle.y)
        ADD_FAILURE() << name << " lies over the middle of the view";
    }
  };
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Wait(1.5),  // the loading screen has faded
                DeskPlayer::Do(middle_free),
                Capture(first),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do([](platform::Engine& engine) {
                  sneakout::SettingsOverride::SetBool("tutorial_3rd", true);
                  sneakout::SettingsOverride::SetBool("tutorial_bathroom", true);
                  sneakout::GameUICanvas* hud = sneakout::GameUICanvas::Existing();
                  hud->CheckingMinimap();
                  hud->CheckingBathRoom();
                  engine.FindByPath("HUD/GameUICanvas/Handle/MissionPanel")->SetActive(true);
                }),
                DeskPlayer::Wait(0.2),
                DeskPlayer::Do(middle_free),
                Capture(later),
                DeskPlayer::Wait(0.1),
            }),
            0);
  EXPECT_EQ(Read(first).width, kWidth);
  EXPECT_EQ(Read(later).width, kWidth);
}

// The kitchen apple clicked and held up: the close-up controls (back, reset) replace the HUD.
TEST_F(HudLook, TheCloseUpViewShowsItsOwnControls) {
  const fs::path shot = out_ / "hud_close_up.png";
  fs::remove(shot);
  DeskPlayer desk(data_);
  Vec3 apple{0};
  bool looks = false, hud = true;
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Wait(1.5),  // the loading screen has faded
                DeskPlayer::Do([&](platform::Engine& engine) {
                  sneakout::InGameEvent::OnChangeModeMethod("Easy");  // nobody at home to come by
                  apple = engine.FindByPath("House/Props/Kitchen/Apple")->transform()->position();
                  ASSERT_TRUE(sneakout::PlaceTom({{apple.x + 7.0f, 4.05f, apple.z}, -90}));
                }),
                DeskPlayer::Wait(0.3),
                DeskPlayer::ClickOn([&] { return apple; }),
                DeskPlayer::Wait(0.6),
                DeskPlayer::Do([&](platform::Engine& engine) {
                  looks = engine.FindByPath("HUD/JustLooksUICanvas")->activeInHierarchy();
                  hud = engine.FindByPath("HUD/GameUICanvas")->activeInHierarchy();
                }),
                Capture(shot),
                DeskPlayer::Wait(0.1),
            }),
            0);
  EXPECT_TRUE(looks);
  EXPECT_FALSE(hud);
  EXPECT_EQ(Read(shot).width, kWidth);
}

// Six things carried, two gas charges, a bell ringing and the target marker on the door that the key
// opens, at a 16:9 screen, a phone's 19.5:9 and a 4:3 tablet: every slot draws its icon and name, and the bar
// keeps clear of the stick and of the buttons on the right.
TEST_F(HudLook, TheItemBarFilledKeepsClearOfTheControls) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1280, 720}, Size{2340, 1080}, Size{1024, 768}}) {
    SCOPED_TRACE(size.width);
    game_testing::ResetStorageStatics();
    const fs::path shot = out_ / ("hud_item_bar_" + std::to_string(size.width) + ".png");
    fs::remove(shot);
    std::vector<platform::Rect> slots;
    platform::Rect stick, crouch, marker;
    platform::Vec3 door_on_screen{0};
    DeskPlayer desk(data_, size.width, size.height);
    ASSERT_EQ(desk.Launch({
                  DeskPlayer::InGame(),
                  DeskPlayer::Wait(1.5),
                  DeskPlayer::Do([](platform::Engine& engine) {
                    sneakout::InGameEvent::OnChangeModeMethod("Easy");
                    for (const char* item : {"Bedroom/Dresser/Drawer_1/Bedroom Key", "Kitchen/Kitchen Knife",
                                             "LivingRoom/Wall Safe/Gold Key", "Garage/Wooden Box/Painting Piece",
                                             "Garret/Red Gem", "DryingRoom/Paper Box/Crowbar"})
                      sneakout::RuntimeData::Instance()->OnTakeImplementMethod(
                          engine.FindByPath(std::string("House/Props/") + item), false);
                    sneakout::GameRuntimeData::Instance()->NumberOfGas = 2;
                    sneakout::ScreenSystem::ItemBar()->LoadItemSupport();
                    sneakout::RunServices::Get().CreateItemTimer("DoorBell", 20);
                    sneakout::ScreenSystem::ItemBar()->OnSlotClick(0);
                  }),
                  DeskPlayer::Wait(0.5),
                  DeskPlayer::Do([&](platform::Engine& engine) {
                    for (int i = 0; i < 6; ++i)
                      slots.push_back(WindowRect(engine, sneakout::ScreenSystem::ItemBar()->ItemContents[i]->gameObject()));
                    stick = WindowRect(engine, "HUD/Joystick/Background/Ring");
                    crouch = WindowRect(engine, "HUD/GameUICanvas/Handle/BtnCrouch");
                    marker = WindowRect(engine, "HUD/GameUICanvas/Markers/Target/Marker");
                    door_on_screen = platform::Camera::main()->WorldToScreenPoint(
                        engine.FindByPath("House/Doors/cua10")->transform()->position());
                  }),
                  Capture(shot),
                  DeskPlayer::Wait(0.1),
              }),
              0);
    const Picture p = Read(shot);
    ASSERT_EQ(p.width, size.width);
    ASSERT_EQ(slots.size(), 6u);
    for (const platform::Rect& slot : slots) {
      // The white icon and name on the slot's dark plate.
      const int white = CountIn(p, slot, [](platform::Color k) { return k.r > 0.9f && k.g > 0.9f && k.b > 0.9f; });
      EXPECT_GT(white, 60) << "slot at " << slot.x;
      for (const platform::Rect& control : {stick, crouch})
        EXPECT_FALSE(slot.x < control.x + control.width && slot.x + slot.width > control.x &&
                     slot.y < control.y + control.height && slot.y + slot.height > control.y)
            << "slot at " << slot.x << " over a control at " << control.x;
    }
    // The marker over the door, whose screen point counts Y up.
    EXPECT_LT(std::fabs(marker.x + marker.width / 2 - door_on_screen.x), 4.0f);
  }
}

// The hint pointer on his door while Tom has his back to it: the arrow and the distance at the
// screen's edge, on the side the door lies.
TEST_F(HudLook, ThePointerBehindTomKeepsToTheEdge) {
  const fs::path shot = out_ / "hud_pointer_edge.png";
  fs::remove(shot);
  platform::Rect marker;
  DeskPlayer desk(data_);
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Wait(1.5),
                DeskPlayer::Do([](platform::Engine& engine) {
                  sneakout::InGameEvent::OnChangeModeMethod("Easy");
                  const platform::Vec3 door = engine.FindByPath("House/Doors/cua10")->transform()->position();
                  const platform::Vec3 tom = engine.FindByPath("House/Player")->transform()->position();
                  const float yaw = glm::degrees(std::atan2(door.x - tom.x, door.z - tom.z));
                  ASSERT_TRUE(sneakout::PlaceTom({{tom.x, 4.05f, tom.z}, yaw + 150}));
                  sneakout::DirectionSystem::Existing()->FindObject("cua10");
                }),
                DeskPlayer::Wait(0.5),
                DeskPlayer::Do([&](platform::Engine& engine) {
                  marker = WindowRect(engine, "HUD/GameUICanvas/Markers/Pointer/Marker");
                }),
                Capture(shot),
                DeskPlayer::Wait(0.1),
            }),
            0);
  const Picture p = Read(shot);
  ASSERT_EQ(p.width, kWidth);
  EXPECT_TRUE(marker.x < 60 || marker.x + marker.width > kWidth - 60 || marker.y < 60 ||
              marker.y + marker.height > kHeight - 60)
      << "at " << marker.x << ", " << marker.y;
  // The orange arrow (a colour that reads over the lightest and the darkest wall) is drawn there.
  const int orange =
      CountIn(p, marker, [](platform::Color k) { return k.r > 0.8f && k.g > 0.35f && k.g < 0.55f && k.b < 0.2f; });
  EXPECT_GT(orange, 100);
}

// Esc in play: the pause popup punches in over the HUD, its amber resume button drawn in the window,
// and closes again by scaling its panel down before it hides.
TEST_F(HudLook, ThePausePopupOpensAndClosesWithItsAnimationInTheWindow) {
  const fs::path shot = out_ / "popup_pause.png";
  fs::remove(shot);
  platform::Rect resume;
  std::vector<float> scales;
  const auto panel_scale = [&](platform::Engine& engine) {
    scales.push_back(engine.FindByPath("Screens/Popups/Pause/Panel")->transform()->localScale().x);
  };
  DeskPlayer desk(data_);
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Wait(1.5),  // the loading screen has faded
                DeskPlayer::Press(SDL_SCANCODE_ESCAPE),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do(panel_scale),  // punched out past its size
                DeskPlayer::Wait(0.4),
                DeskPlayer::Do(panel_scale),  // back at its size
                DeskPlayer::Do([&](platform::Engine& engine) {
                  resume = WindowRect(engine, "Screens/Popups/Pause/Panel/BtnResume");
                }),
                Capture(shot),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Press(SDL_SCANCODE_ESCAPE),
                DeskPlayer::Wait(0.12),
                DeskPlayer::Do(panel_scale),  // shrinking
                DeskPlayer::Wait(0.4),
                DeskPlayer::Do([](platform::Engine& engine) {
                  EXPECT_FALSE(engine.FindByPath("Screens/Popups/Pause")->activeSelf()) << "hidden once shrunk";
                  EXPECT_EQ(sneakout::GameManager::Instance()->_GameState, sneakout::GameManager::GameState::InGame);
                }),
            }),
            0);
  ASSERT_EQ(scales.size(), 3u);
  EXPECT_GT(std::fabs(scales[0] - 1.0f), 0.005f) << "the punch is under way";
  EXPECT_NEAR(scales[1], 1.0f, 1e-3f);
  EXPECT_LT(scales[2], 0.9f);
  const Picture p = Read(shot);
  ASSERT_EQ(p.width, kWidth);
  const int amber = CountIn(p, resume, [](platform::Color k) { return k.r > 0.8f && k.g > 0.55f && k.b < 0.35f; });
  EXPECT_GT(amber, resume.width * resume.height / 2) << "the resume button is drawn";
}

// In Japanese the HUD's labels are drawn from the prepared glyphs: the interaction button's 使う is
// ink, not the missing-glyph marks a face without them draws.
TEST_F(HudLook, TheHudInJapaneseDrawsItsLabelsGlyphs) {
  const fs::path shot = out_ / "hud_japanese.png";
  fs::remove(shot);
  platform::Rect label;
  DeskPlayer desk(data_);
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Do([](platform::Engine&) { sneakout::LanguageLocalizationData::ChangeLanguage("Japan"); }),
                DeskPlayer::Wait(1.5),
                DeskPlayer::Do([&](platform::Engine& engine) {
                  EXPECT_EQ(engine.FindByPath("HUD/GameUICanvas/Handle/BtnInteract/Label")->GetComponent<platform::Text>()->text,
                            "使う");
                  // The label's box is wider than its round button: only its middle is all amber.
                  label = WindowRect(engine, "HUD/GameUICanvas/Handle/BtnInteract/Label");
                  const platform::Rect button = WindowRect(engine, "HUD/GameUICanvas/Handle/BtnInteract");
                  label.x = button.x + button.width * 0.2f;
                  label.width = button.width * 0.6f;
                }),
                Capture(shot),
                DeskPlayer::Wait(0.1),
            }),
            0);
  const Picture p = Read(shot);
  ASSERT_EQ(p.width, kWidth);
  // The dark letters on the amber button: its red is high, theirs low, their soft edges between.
  const int ink = CountIn(p, label, [](platform::Color k) { return k.r < 0.5f; });
  // 使う takes about 175 such pixels; the two bold question marks a face without it draws, about 115.
  EXPECT_GT(ink, 145) << "the label's glyphs are drawn";
}

// Tom's door has just been opened with its key: the map button comes, the tutorial's line asks for the
// map, and its hand taps the button; M opens the map, and the hand moves over the map to its close
// button with the next line. The hand and the line are drawn over the HUD and over the popup.
TEST_F(HudLook, TheTutorialsHandTapsTheMapButtonAndThenTheMapsCloseButton) {
  const fs::path before = out_ / "tutorial_before.png", map = out_ / "tutorial_map.png",
                 close = out_ / "tutorial_close_map.png";
  for (const fs::path& f : {before, map, close}) fs::remove(f);
  platform::Rect hand_at_map, hand_at_close, line, button, close_button;
  std::string text_at_map, text_at_close;
  auto hand = [](platform::Engine& engine) {
    EXPECT_TRUE(engine.FindByPath("Tutorial/Hand")->activeInHierarchy());
    return WindowRect(engine, "Tutorial/Hand");
  };
  auto text = [](platform::Engine& engine) {
    return engine.FindByPath("Tutorial/HintPlate/Hint")->GetComponent<platform::Text>()->text;
  };
  DeskPlayer desk(data_);
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Wait(3.0),  // the loading screen and the first line are gone
                Capture(before),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do([](platform::Engine&) { sneakout::InGameEvent::OnTutorialEventMethod("tutorial_3rd"); }),
                DeskPlayer::Wait(0.7),  // typed in
                DeskPlayer::Do([&](platform::Engine& engine) {
                  hand_at_map = hand(engine);
                  line = WindowRect(engine, "Tutorial/HintPlate");
                  button = WindowRect(engine, "HUD/GameUICanvas/Handle/BtnMap");
                  text_at_map = text(engine);
                }),
                Capture(map),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Press(SDL_SCANCODE_M),
                DeskPlayer::Wait(0.7),  // the map has slid in, the line is typed
                DeskPlayer::Do([&](platform::Engine& engine) {
                  EXPECT_TRUE(engine.FindByPath("Screens/Popups/Map")->activeInHierarchy());
                  hand_at_close = hand(engine);
                  close_button = WindowRect(engine, "Screens/Popups/Map/Panel/BtnClose");
                  text_at_close = text(engine);
                }),
                Capture(close),
                DeskPlayer::Wait(0.1),
            }),
            0);
  EXPECT_EQ(text_at_map, "Use the map to find out where your parents are...");
  EXPECT_EQ(text_at_close, "Close map to continue game.");
  // The fingertip (the hand's pivot, 0.4 across and 0.07 down its picture) on each button's middle.
  const auto tip = [](const platform::Rect& r) {
    return platform::Vec2(r.x + r.width * 0.4f, r.y + r.height * 0.07f);
  };
  EXPECT_LT(glm::distance(tip(hand_at_map), button.center()), 2.0f);
  EXPECT_LT(glm::distance(tip(hand_at_close), close_button.center()), 2.0f);
  const Picture p0 = Read(before), p1 = Read(map), p2 = Read(close);
  ASSERT_EQ(p1.width, kWidth);
  // The hand is drawn where it stands: most of its picture's box changed from the frame before it came
  // (the view itself stands still), and its white is there.
  const auto changed = [&](const Picture& a, const Picture& b, const platform::Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (x >= 0 && y >= 0 && x < a.width && y < a.height && a.Differs(b, x, y)) ++n;
    return n;
  };
  EXPECT_GT(changed(p0, p1, hand_at_map), hand_at_map.width * hand_at_map.height / 5);
  const auto white = [](platform::Color k) { return k.r > 0.9f && k.g > 0.9f && k.b > 0.9f; };
  EXPECT_GT(CountIn(p2, hand_at_close, white), hand_at_close.width * hand_at_close.height / 8)
      << "the hand over the map";
  // The line's letters on its plate, which darkens the view behind them; over the map's shade too.
  int darker = 0;
  for (int y = static_cast<int>(line.y); y < static_cast<int>(line.y + line.height); ++y)
    for (int x = static_cast<int>(line.x); x < static_cast<int>(line.x + line.width); ++x)
      if (p0.At(x, y).r - p1.At(x, y).r > 0.15f) ++darker;
  EXPECT_GT(CountIn(p1, line, white), 300);
  EXPECT_GT(darker, line.width * line.height / 3);
  EXPECT_GT(CountIn(p2, line, white), 300);
  EXPECT_LT(CountIn(p0, line, white), CountIn(p1, line, white) / 4) << "no line before";
}
