// Played by everyone, in the real house through the game's input: the pause one key reaches from
// every state, crouching while a key is held, the look's speed and direction, the key table's
// swaps and its store, and the interface's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/sound_manager.h"
#include "core/access_options.h"
#include "core/game_manager.h"
#include "core/key_bindings.h"
#include "core/static_variable.h"
#include "game/npc/npc_fixture.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "ui/caption_system.h"
#include "ui/game_ui_canvas.h"
#include "ui/item_ui_canvas.h"
#include "ui/pause_anywhere.h"
#include "ui/popup_ui_canvas.h"
#include "world/language_localization_data.h"

using namespace sneakout;
using platform::Key;
using platform::Vec2;
using platform::Vec3;

namespace {

class AccessTest : public npc_testing::NpcTest {
 protected:
  void PressKey(Key key) {
    journal_.PressKey(Now(), key);
    Frame(std::nullopt, std::nullopt);
    Frame(std::nullopt, std::nullopt);
  }
  // Frames rather than seconds: while the game is paused its time stands still.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame(std::nullopt, std::nullopt);
  }
  GameState StateNow() { return GameManager::Instance()->_GameState; }
  bool PauseOpen() { return PopupUICanvas::Existing()->IsPopup(Popup::Pause); }
  bool Shown(const std::string& path) {
    const platform::GameObject* object = engine().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object && object->activeInHierarchy();
  }
};

}  // namespace

// P pauses and P plays on, from play, from the close-up view of the apple (and back into it, not into
// play), from over another popup, and in the Loading scene, where it stops the game's time under its
// own overlay.
TEST_F(AccessTest, OneKeyPausesFromPlayTheCloseUpAPopupAndTheLoadingScene) {
  StartTheGame("Easy");
  const Vec3 apple = At("House/Props/Kitchen/Apple");
  PutTom(apple.x + 7.0f, apple.z, -90);
  LookAt(apple);
  TapOn(apple);
  Wait(0.3);
  ASSERT_EQ(StateNow(), GameState::JustLooks);
  PressKey(Key::P);
  EXPECT_TRUE(PauseOpen()) << "the close-up view's Esc is its way back; P pauses there";
  EXPECT_EQ(StateNow(), GameState::Pause);
  Wait(0.3);
  PressKey(Key::P);
  Wait(0.4);
  EXPECT_EQ(StateNow(), GameState::JustLooks) << "back into the close-up view";
  EXPECT_TRUE(Shown("HUD/JustLooksUICanvas"));
  ASSERT_TRUE(PressUi("HUD/JustLooksUICanvas/BtnExit"));
  Wait(0.5);
  ASSERT_EQ(StateNow(), GameState::InGame);

  PressKey(Key::P);
  EXPECT_TRUE(PauseOpen());
  EXPECT_EQ(StateNow(), GameState::Pause);
  Wait(0.3);
  PressKey(Key::P);
  Wait(0.4);
  EXPECT_FALSE(PauseOpen());
  EXPECT_EQ(StateNow(), GameState::InGame);

  // Over the settings (opened from the pause popup): the gamepad's Start does the same.
  PressKey(Key::Escape);
  Wait(0.3);
  ASSERT_TRUE(PressUi("Screens/Popups/Pause/Panel/BtnSetting"));
  Wait(0.4);
  ASSERT_TRUE(PopupUICanvas::Existing()->IsPopup(Popup::Setting));
  PressKey(Key::PadStart);
  EXPECT_TRUE(PauseOpen());
  EXPECT_FALSE(PopupUICanvas::Existing()->IsPopup(Popup::Setting));
  Wait(0.3);
  PressKey(Key::PadStart);
  Wait(0.4);
  EXPECT_EQ(StateNow(), GameState::InGame);

  // The Loading scene has no popups: P stops the game's time under the pause overlay, and P again
  // lets it run.
  ASSERT_TRUE(engine().LoadSceneNow(0));
  Frames(3);
  auto* pause = engine().FindObjectOfType<PauseAnywhere>();
  ASSERT_NE(pause, nullptr);
  PressKey(Key::P);
  EXPECT_TRUE(pause->IsPausedHere());
  EXPECT_EQ(engine().time().timeScale, 0.0f);
  EXPECT_TRUE(Shown("Manager/Pause Anywhere/Overlay"));
  const double stood = engine().time().time;
  Frames(30);
  EXPECT_EQ(engine().time().time, stood) << "the story's time stands still";
  PressKey(Key::P);
  EXPECT_EQ(engine().time().timeScale, 1.0f);
  EXPECT_FALSE(Shown("Manager/Pause Anywhere/Overlay"));
  Frames(3);
  EXPECT_GT(engine().time().time, stood);
}

// With hold-to-crouch on, Tom crouches while C is held and stands when it is let go; off, C toggles.
// The look speed doubles the turn and inverted look turns the pitch the other way.
TEST_F(AccessTest, HoldToCrouchAndTheLooksSpeedAndDirection) {
  StartTheGame("Easy");
  using B = PlayerHandle::BodyState;
  AccessOptions::Set(AccessOptions::kHoldCrouch, 1);
  const int64_t from = Now();
  journal_.HoldKey(from, from + 30, Key::C);
  Frames(15);
  EXPECT_EQ(player_->bodyState, B::Stoop) << "held";
  Frames(25);
  EXPECT_EQ(player_->bodyState, B::Erect) << "let go";
  AccessOptions::Set(AccessOptions::kHoldCrouch, 0);
  PressKey(Key::C);
  Frames(10);
  EXPECT_EQ(player_->bodyState, B::Stoop) << "a press toggles";
  PressKey(Key::C);
  Frames(10);
  EXPECT_EQ(player_->bodyState, B::Erect);

  // One look of 60 pixels to the right and up, at each speed and direction.
  const auto turn = [&]() {
    const float yaw = Body().eulerAngles().y;
    const float pitch = look_->xRotation;
    journal_.AddLook(Now(), Vec2(60, 60));
    Frames(1);
    Frames(20);
    const float yawed = std::remainder(Body().eulerAngles().y - yaw, 360.0f);
    return Vec2(yawed, look_->xRotation - pitch);
  };
  const Vec2 plain = turn();
  AccessOptions::Set(AccessOptions::kLookSpeed, 200);
  const Vec2 fast = turn();
  AccessOptions::Set(AccessOptions::kInvertLook, 1);
  const Vec2 inverted = turn();
  ASSERT_GT(std::fabs(plain.x), 0.5f);
  EXPECT_NEAR(fast.x, 2 * plain.x, std::fabs(plain.x) * 0.1f);
  EXPECT_LT(plain.y * inverted.y, 0) << "inverted look pitches the other way";
  EXPECT_NEAR(inverted.x, fast.x, std::fabs(fast.x) * 0.1f) << "and turns the same way";
}

// The gamepad's B leaves a popup. Binding a key another action of the same screen holds swaps the two; the close-up view's actions
// may share play's keys. A broken stored value is the default again, with a warning. Defaults restore
// every action. The choices outlive the process.
TEST_F(AccessTest, TheKeyTableSwapsWithinAScreenAndKeepsItsChoices) {
  StartTheGame("Easy");
  // A popup's Esc and Enter are the gamepad's B and A as well.
  PressKey(Key::Escape);
  Wait(0.3);
  ASSERT_TRUE(PauseOpen());
  PressKey(Key::PadB);
  Wait(0.4);
  EXPECT_FALSE(PauseOpen());
  EXPECT_EQ(StateNow(), GameState::InGame);

  KeyBindings::SetKey("Interact", {Key::M});
  EXPECT_EQ(KeyBindings::KeyOf("Interact"), (KeyBindings::Press{Key::M}));
  EXPECT_EQ(KeyBindings::KeyOf("Map"), (KeyBindings::Press{Key::E})) << "the map takes the interaction's old key";
  KeyBindings::SetKey("Take", {Key::M});
  EXPECT_EQ(KeyBindings::KeyOf("Interact"), (KeyBindings::Press{Key::M})) << "the close-up view is another screen";
  KeyBindings::SetKey("Speed", {Key::Alpha1, true});
  EXPECT_EQ(KeyBindings::KeyOf("Slot1"), (KeyBindings::Press{Key::Alpha1})) << "Shift+1 and 1 swapped";
  EXPECT_EQ(KeyBindings::Label("Speed"), "\u21E71");
  KeyBindings::SetKey("Pause", {Key::P});
  EXPECT_EQ(KeyBindings::KeyOf("PauseAnywhere"), (KeyBindings::Press{Key::Escape})) << "the pause of every screen";
  KeyBindings::SetPad("Hint", Key::PadA);
  EXPECT_EQ(KeyBindings::PadOf("Interact"), Key::PadY);

  Relaunch();
  EXPECT_EQ(KeyBindings::KeyOf("Interact"), (KeyBindings::Press{Key::M}));
  EXPECT_EQ(KeyBindings::PadOf("Hint"), Key::PadA);
  {
    platform::log::Capture log;
    engine().settings().SetInt("bind_Map", 9999);
    engine().settings().SetInt("bind_Hint_pad", static_cast<int>(Key::E));
    EXPECT_EQ(KeyBindings::KeyOf("Map"), (KeyBindings::Press{Key::M}));
    EXPECT_EQ(KeyBindings::PadOf("Hint"), Key::PadY);
    EXPECT_EQ(log.Count("[KeyBindings] bind_Map holds no key"), 1u);
  }
  KeyBindings::ResetAll();
  for (const KeyBindings::Action& a : KeyBindings::Actions()) {
    EXPECT_EQ(KeyBindings::KeyOf(a.id), a.key) << a.id;
    EXPECT_EQ(KeyBindings::PadOf(a.id), a.pad) << a.id;
  }
}

// At 150 % the HUD's buttons are half as large again on the screen and keep their corner; the home
// screen's and the popups' canvas keeps its size.
TEST_F(AccessTest, TheInterfaceAtItsLargestKeepsItsCorners) {
  StartTheGame("Easy");
  const auto rect_of = [&](const std::string& path) {
    return engine().FindByPath(path)->GetComponent<platform::RectTransform>()->ScreenRect();
  };
  const platform::Rect pause = rect_of("HUD/GameUICanvas/Handle/BtnPause");
  const platform::Rect popup = rect_of("Screens/Popups/Pause/Panel");
  AccessOptions::Set(AccessOptions::kInterfaceScale, 150);
  Frames(2);
  const platform::Rect large = rect_of("HUD/GameUICanvas/Handle/BtnPause");
  EXPECT_NEAR(large.width, pause.width * 1.5f, 1.0f);
  // Anchored top-right: its right edge keeps its distance to the screen's, scaled.
  EXPECT_NEAR(1280 - (large.x + large.width), (1280 - (pause.x + pause.width)) * 1.5f, 1.5f);
  EXPECT_NEAR(rect_of("Screens/Popups/Pause/Panel").width, popup.width, 0.5f);
  AccessOptions::Set(AccessOptions::kInterfaceScale, 500);
  EXPECT_EQ(AccessOptions::InterfaceScalePercent(), 150) << "kept to its range";
}

namespace {

class CaptionsTest : public AccessTest {
 protected:
  CaptionSystem& Captions() { return *engine().FindObjectOfType<CaptionSystem>(); }
  bool CaptionHas(const std::string& part) {
    for (const std::string& line : Captions().Captions())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  platform::Rect RectOf(const std::string& path) {
    return engine().FindByPath(path)->GetComponent<platform::RectTransform>()->ScreenRect();
  }
  static bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
  // The mother on her way out of the kitchen, walking; Tom ahead of her on it, turned so that she is
  // on his left.
  void MotherWalksTowardsTom() {
    Quiet();
    platform::LineRenderer& line =
        *engine().FindByPath("House/MotherWay/4")->GetComponent<platform::LineRenderer>();
    const Vec3 from = line.WorldPosition(0);
    const Vec3 ahead = line.WorldPosition(std::min(2, line.positionCount() - 1));
    const Vec3 along = glm::normalize(Vec3(ahead.x - from.x, 0, ahead.z - from.z));
    const Vec3 tom = from + along * 30.0f;
    const float towards_her = glm::degrees(std::atan2(from.x - tom.x, from.z - tom.z));
    PutTom(tom.x, tom.z, towards_her + 90, true);  // crouched, so she neither sees nor hears him soon
    Mother()._lineObject = line.transform();
    Mother()._lineRenderer = &line;
    Mother()._wayIndex = "4";
    Mother().currentPointIndex = 0;
    Mother().transform()->SetPosition(from);
    Mother()._state = npc_testing::State::Move;
    Mother().onAniamtion("Walk");
  }
};

}  // namespace

// A parent walking towards Tom raises a footstep caption that says who and from which side; none
// without captions, which come on by themselves once the sound is turned off.
TEST_F(CaptionsTest, AParentWalkingTowardsTomRaisesAFootstepCaptionWithItsSide) {
  Start("Hard");
  MotherWalksTowardsTom();
  Wait(0.5);
  EXPECT_TRUE(Captions().Captions().empty()) << "off while the sound plays and nobody chose";
  AccessOptions::Set(AccessOptions::kCaptions, 1);
  Wait(0.2);
  EXPECT_TRUE(CaptionHas("Mother: footsteps, walking (left)"))
      << (Captions().Captions().empty() ? "none" : Captions().Captions()[0]);
  EXPECT_TRUE(Shown("HUD/Captions/Sounds"));
  // Turned about, she is on his right.
  Body().SetEulerAngles({0, Body().eulerAngles().y + 180, 0});
  Wait(0.2);
  EXPECT_TRUE(CaptionHas("Mother: footsteps, walking (right)"));

  // Without a choice they follow the sound: off with it on, on with it off.
  engine().settings().DeleteKey(AccessOptions::kCaptions);
  Wait(1.0);
  EXPECT_FALSE(Shown("HUD/Captions/Sounds"));
  SoundManager::Instance()->VolumeChange(0);
  Wait(0.2);
  EXPECT_TRUE(CaptionHas("Mother: footsteps"));
}

// The dog's bark, a door opening near Tom and the door bell are captioned; a door far away is not.
// Tom's crouch line is a subtitle, low in the middle: neither box covers the crosshair or the mission
// panel, at 100 % and at 150 %.
TEST_F(CaptionsTest, SoundsAndLinesAreCaptionedClearOfTheCrosshairAndTheMissionPanel) {
  Start("Easy");
  AccessOptions::Set(AccessOptions::kCaptions, 1);
  AccessOptions::Set(AccessOptions::kSubtitles, 1);
  const Vec3 near = Body().position() + Body().forward() * 10.0f;
  SoundManager::Instance()->PlaySoundAtLocation(Sound::OpenDoor, Body().position() + Vec3(200, 0, 0), 1);
  Wait(0.1);
  EXPECT_FALSE(CaptionHas("Door opening")) << "too far to hear";
  SoundManager::Instance()->PlaySoundAtLocation(Sound::OpenDoor, near, 1);
  SoundManager::Instance()->PlaySoundAtLocation(Sound::DogBraking, Body().position() - Body().forward() * 20.0f, 1);
  if (auto* bar = engine().FindObjectOfType<ItemUICanvas>()) bar->CreateItemTimer("DoorBell", 0.2f);
  Wait(0.5);
  EXPECT_TRUE(CaptionHas("Door opening (ahead)"));
  EXPECT_TRUE(CaptionHas("Dog barking (behind)"));
  EXPECT_TRUE(CaptionHas("Door bell ringing"));

  // Five seconds in his room, Tom says what he must do.
  Wait(5.3);
  EXPECT_EQ(Captions().Subtitle(), "Tom: I have to get out of here.");
  ASSERT_TRUE(Shown("HUD/Captions/Subtitle"));
  engine().FindByPath("HUD/GameUICanvas/Handle/MissionPanel")->SetActive(true);
  for (const int percent : {100, 150}) {
    AccessOptions::Set(AccessOptions::kInterfaceScale, percent);
    SoundManager::Instance()->PlaySoundAtLocation(Sound::DogBraking, near, 1);
    Frames(3);
    const platform::Rect panel = RectOf("HUD/GameUICanvas/Handle/MissionPanel");
    const platform::Rect crosshair{640 - 24, 360 - 24, 48, 48};
    for (const char* box : {"HUD/Captions/Sounds", "HUD/Captions/Subtitle"}) {
      ASSERT_TRUE(Shown(box)) << box;
      const platform::Rect r = RectOf(box);
      EXPECT_FALSE(Overlap(r, panel)) << box << " over the mission panel at " << percent << " %";
      EXPECT_FALSE(Overlap(r, crosshair)) << box << " over the crosshair at " << percent << " %";
      EXPECT_GE(r.x, 0) << box;
      EXPECT_LE(r.x + r.width, 1280) << box;
    }
  }

  // In the player's language, the side too.
  ASSERT_TRUE(LanguageLocalizationData::ChangeLanguage("France"));
  SoundManager::Instance()->PlaySoundAtLocation(Sound::DogBraking, near, 1);
  Frames(3);
  EXPECT_TRUE(CaptionHas("Le chien aboie (devant)"))
      << (Captions().Captions().empty() ? "none" : Captions().Captions().back());
  LanguageLocalizationData::ChangeLanguage("English");
}

// The captions' fragment of the translation table holds every text the captions show, the same
// English, and all six languages of each; its ids keep to the captions' range.
TEST(CaptionTexts, TheCaptionsFragmentHoldsEveryTextInSixLanguages) {
  std::ifstream file(std::string(SNEAKOUT_ASSET_DIR) + "/lang/captions.json");
  ASSERT_TRUE(file) << "assets/lang/captions.json";
  const nlohmann::json table = nlohmann::json::parse(file);
  ASSERT_EQ(table.size(), CaptionSystem::Texts().size());
  for (const CaptionSystem::CaptionText& t : CaptionSystem::Texts()) {
    const auto entry = std::find_if(table.begin(), table.end(), [&](const nlohmann::json& e) { return e["ID"] == t.id; });
    ASSERT_NE(entry, table.end()) << t.id;
    EXPECT_GE(t.id, 9000);
    EXPECT_LT(t.id, 10000);
    EXPECT_EQ((*entry)["defaultText"], t.key);
    EXPECT_EQ((*entry)["English"], t.english);
    for (const char* language : {"China", "France", "Japan", "Portuguese", "Spanish"})
      EXPECT_FALSE((*entry).value(language, std::string()).empty()) << t.key << " in " << language;
  }
}

// The Controls and Access pages speak the player's language: their headings, the actions' captions,
// the line under the rows and the choices; every text the code writes on them is in the table in all
// six languages.
TEST_F(AccessTest, TheSettingsPagesSpeakThePlayersLanguage) {
  platform::log::Capture log;
  StartTheGame("Easy");
  ASSERT_TRUE(LanguageLocalizationData::ChangeLanguage("Japan"));
  PressKey(Key::Escape);
  Wait(0.3);
  ASSERT_TRUE(PressUi("Screens/Popups/Pause/Panel/BtnSetting"));
  Wait(0.4);
  const auto text = [&](const std::string& path) {
    const platform::GameObject* object = engine().FindByPath("Screens/Popups/Setting/" + path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<platform::Text>()->text : std::string();
  };
  EXPECT_EQ(text("Panel/BtnControls/Label"), "操作");
  ASSERT_TRUE(PressUi("Screens/Popups/Setting/Panel/BtnControls"));
  EXPECT_EQ(text("Controls/Panel/Title"), "操作");
  EXPECT_EQ(text("Controls/Panel/Key0"), "キー");
  EXPECT_EQ(text("Controls/Panel/Rows/Interact/Caption"), "トムが見ている物を使う");
  EXPECT_EQ(text("Controls/Panel/Status"), "変えたいキーかボタンをクリック。");
  ASSERT_TRUE(PressUi("Screens/Popups/Setting/Controls/Panel/Rows/Interact/PadBox"));
  EXPECT_EQ(text("Controls/Panel/Status"), "パッドのボタンを押してください（もう一度クリックで変更しない）。");
  ASSERT_TRUE(PressUi("Screens/Popups/Setting/Controls/Panel/Rows/Interact/PadBox"));  // keeps it
  ASSERT_TRUE(PressUi("Screens/Popups/Setting/Controls/Panel/BtnBack"));
  ASSERT_TRUE(PressUi("Screens/Popups/Setting/Panel/BtnAccess"));
  EXPECT_EQ(text("Access/Panel/CrouchCaption"), "しゃがみキー");
  EXPECT_EQ(text("Access/Panel/Crouch/Text"), "切り替え");
  EXPECT_EQ(text("Access/Panel/Subtitles/Text"), "自動（オフ）");
  EXPECT_EQ(text("Access/Panel/BtnBack/Text"), LanguageLocalizationData::Localize("BACK"));

  std::vector<std::string> written = {"Click a key or a button to change it.",
                                      "Press a gamepad button (click again to keep it).",
                                      "Press a key; hold Shift for a Shift key (click again to keep it).",
                                      "ON", "OFF", "AUTO (ON)", "AUTO (OFF)", "HOLD", "TOGGLE", "INVERTED", "NORMAL"};
  for (const KeyBindings::Action& action : KeyBindings::Actions()) written.push_back(action.caption);
  for (const char* language : {"English", "China", "France", "Japan", "Portuguese", "Spanish"}) {
    ASSERT_TRUE(LanguageLocalizationData::ChangeLanguage(language));
    for (const std::string& t : written) {
      const std::string shown = LanguageLocalizationData::Localize(t);
      EXPECT_FALSE(shown.empty() || shown == LanguageLocalizationData::kMissingText) << t << " in " << language;
    }
  }
  EXPECT_EQ(log.Count("convert "), 0u) << "a lookup missed the table";
  LanguageLocalizationData::ChangeLanguage("English");
}

// What is chosen and what is aimed at are told in words too: the chosen mode's caption is marked on
// the home screen, and the name of the object in reach shows under the crosshair.
TEST_F(AccessTest, TheChosenModeAndTheFocusAreToldInWords) {
  StartTheGame("Easy");
  // Before the bedroom's dresser, looking at its top drawer.
  const Vec3 drawer = At("House/Props/Bedroom/Dresser/Drawer_1/Front_1");
  const Vec3 stand = drawer + engine().FindByPath("House/Props/Bedroom/Dresser")->transform()->forward() * 5.9f;
  PutTom(stand.x, stand.z, glm::degrees(std::atan2(drawer.x - stand.x, drawer.z - stand.z)));
  LookAt(drawer);
  Wait(1.2);  // the focus is looked for once a second
  ASSERT_NE(GameManager::Instance()->_ObjectId, PoolName::None);
  EXPECT_TRUE(Shown("HUD/Captions/FocusPlate"));
  EXPECT_EQ(engine().FindByPath("HUD/Captions/FocusName")->GetComponent<platform::Text>()->text,
            StaticVariable::AddSpaceBeforeUppercase(platform::EnumToString(GameManager::Instance()->_ObjectId)));
  PutTom(stand.x, stand.z, glm::degrees(std::atan2(stand.x - drawer.x, stand.z - drawer.z)));  // turned away
  Wait(1.2);
  EXPECT_FALSE(Shown("HUD/Captions/FocusName"));

  Relaunch();
  ASSERT_EQ(StateNow(), GameState::Home);
  ASSERT_TRUE(PressUi("Screens/HomeUICanvas/Modes/Normal"));
  const auto caption = [&](const char* mode) {
    return engine()
        .FindByPath(std::string("Screens/HomeUICanvas/Modes/") + mode + "/Label")
        ->GetComponent<platform::Text>()
        ->text;
  };
  EXPECT_EQ(caption("Normal"), "\u00BB NORMAL \u00AB");
  EXPECT_EQ(caption("Easy"), "EASY");
  ASSERT_TRUE(PressUi("Screens/HomeUICanvas/Modes/Easy"));
  EXPECT_EQ(caption("Normal"), "NORMAL");
  EXPECT_EQ(caption("Easy"), "\u00BB EASY \u00AB");
  // Another language: the captions' own words change, and the mark stays on the chosen one.
  ASSERT_TRUE(LanguageLocalizationData::ChangeLanguage("France"));
  Frames(2);
  EXPECT_EQ(caption("Easy"), "\u00BB FACILE \u00AB");
  EXPECT_EQ(caption("Normal"), "NORMAL");
  LanguageLocalizationData::ChangeLanguage("English");
}

// A support power counts its seconds down in its caption while it works, and the caption is its own
// again when it ends, in the player's language.
TEST_F(AccessTest, ASupportPowerCountsItsSecondsInItsCaption) {
  StartTheGame("Easy");
  const auto caption = [&] {
    return engine().FindByPath("HUD/GameUICanvas/Handle/BtnSpeed/Label")->GetComponent<platform::Text>()->text;
  };
  const std::string idle = caption();
  PressKey(Key::Alpha1);
  EXPECT_EQ(caption(), idle + " 10");
  Wait(3.0);
  EXPECT_EQ(caption(), idle + " 7");
  // In another language, counting and done.
  ASSERT_TRUE(LanguageLocalizationData::ChangeLanguage("France"));
  Frames(1);
  EXPECT_EQ(caption(), "COURIR 7");
  Wait(7.5);
  EXPECT_EQ(caption(), "COURIR");
  LanguageLocalizationData::ChangeLanguage("English");
}
