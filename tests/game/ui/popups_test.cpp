// The home screen and the popups in the real house, pressed as a player presses them: a finger on a
// button's place on the screen, or a key, through the game's input. The whole loop from a fresh data
// folder in each mode, a catch and its defeat, the fifth death's offer of another mode, the way out,
// the timed offer, the computer's and the laptop's password screens, the pause and the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/manager.h"
#include "game/npc/npc_fixture.h"
#include "host/services/local_services.h"
#include "items/computers/computer_object.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "persistence/settings_override.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/game_ui_canvas.h"
#include "ui/popup_ui_canvas.h"
#include "ui/ui_behaviours.h"
#include "world/minimap_manager.h"

using namespace sneakout;
using npc_testing::State;
using platform::Key;
using platform::Vec3;

namespace {

constexpr const char* kPopupsHome = "Screens/HomeUICanvas";
constexpr const char* kPopupsRoot = "Screens/Popups/";
constexpr const char* kPopupsBedroomKey = "House/Props/Bedroom/Dresser/Drawer_1/Bedroom Key";
constexpr const char* kPopupsMonitor = "House/Props/Bedroom/Computer/Monitor";
constexpr const char* kPopupsLaptop = "House/Props/LockedRoom/Laptop";

std::string PopupPart(const std::string& popup, const std::string& part) {
  return std::string(kPopupsRoot) + popup + "/Panel/" + part;
}

// Every mission report, as "Kind/first type".
struct PopupMissionsHeard {
  std::vector<std::string> heard;
  PopupMissionsHeard() { InGameEvent::OnGameMission.Add(this, &PopupMissionsHeard::On); }
  ~PopupMissionsHeard() { InGameEvent::OnGameMission.Remove(this, &PopupMissionsHeard::On); }
  void On(PoolName id, const TextList& types) {
    heard.push_back(std::string(platform::EnumToString(id)) + "/" + (types.empty() ? "" : types[0]));
  }
};

class PopupsTest : public npc_testing::NpcTest {
 protected:
  PopupUICanvas& Popups() { return *PopupUICanvas::Existing(); }
  GameManager::GameState GameStateNow() { return GameManager::Instance()->_GameState; }
  bool Shown(const std::string& path) {
    const platform::GameObject* object = engine().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object && object->activeInHierarchy();
  }
  void Press(const std::string& path) { ASSERT_TRUE(PressUi(path)) << path << " is not on the screen"; }
  void PressKey(Key key) {
    journal_.PressKey(Now(), key);
    Frame(std::nullopt, std::nullopt);
    Frame(std::nullopt, std::nullopt);
  }
  void Type(const std::string& text) {
    journal_.AddText(Now(), text);
    Frame(std::nullopt, std::nullopt);
  }
  // The kinds of popup open now; the canvas keeps it to one at most.
  std::vector<Popup> OpenKinds() {
    std::vector<Popup> open;
    for (const auto& handle : Popups()._popupCanvas)
      if (handle && handle->IsActive) open.push_back(handle->popup);
    return open;
  }
  platform::Color ColorOf(const std::string& path) {
    return engine().FindByPath(path)->GetComponent<platform::Image>()->color;
  }
  bool KeyInDrawer() { return engine().FindByPath(kPopupsBedroomKey)->activeSelf(); }
  // Tom before his computer's screen, and a tap on it.
  void TapTheComputer() {
    PutTom(10, 34.5f, 0);
    LookAt(At(kPopupsMonitor));
    TapOn(At(kPopupsMonitor));
    Wait(0.4);
  }
  void TapTheLaptop() {
    PutTom(29, 17, 0);
    LookAt(At(std::string(kPopupsLaptop) + "/Base"));
    TapOn(At(std::string(kPopupsLaptop) + "/Base"));
    Wait(0.4);
  }
  void ClearField() {
    for (int i = 0; i < 8; ++i) PressKey(Key::Backspace);
  }
};

const platform::Color kPopupsGreen{0, 1, 0, 1};
const platform::Color kPopupsWhite{1, 1, 1, 1};

class PopupsWholeLoop : public PopupsTest, public testing::WithParamInterface<const char*> {};

}  // namespace

// A fresh data folder in each mode: the first start plays at once; a later start waits on the home
// screen, where a mode without a saved run plays at once, and one with a run asks first: Continue
// restores it, New game clears it.
TEST_P(PopupsWholeLoop, FromAFreshDataFolderThroughTheHomeScreen) {
  const std::string mode = GetParam();
  const std::string other = mode == std::string("Easy") ? "Normal" : "Easy";
  StartTheGame(mode);
  EXPECT_FALSE(Shown(kPopupsHome)) << "the first start goes straight into play";
  EXPECT_TRUE(Shown("HUD/GameUICanvas"));
  TakeTheBedroomKey();
  ASSERT_EQ(RuntimeData::Instance()->Implements, std::vector<PoolName>{PoolName::Key});

  // A later start: the menu, in the process's mode, over the house.
  Relaunch();
  ASSERT_EQ(GameStateNow(), GameState::Home);
  EXPECT_TRUE(Shown(kPopupsHome));
  EXPECT_FALSE(Shown("HUD/GameUICanvas"));
  EXPECT_EQ(ColorOf(std::string(kPopupsHome) + "/Modes/Hard"), kPopupsGreen);
  EXPECT_EQ(ColorOf(std::string(kPopupsHome) + "/Modes/Easy"), kPopupsWhite);
  EXPECT_EQ(engine().FindByPath(std::string(kPopupsHome) + "/ModeInfo")->GetComponent<platform::Text>()->text,
            "Both parents patrol. Stay hidden & escape!");
  // A mode that has no saved run plays at once, in a fresh house.
  Press(std::string(kPopupsHome) + "/Modes/" + other);
  EXPECT_EQ(Manager::Existing()->Mode, other);
  EXPECT_EQ(ColorOf(std::string(kPopupsHome) + "/Modes/" + other), kPopupsGreen);
  Press(std::string(kPopupsHome) + "/BtnPlay");
  Wait(0.3);
  EXPECT_EQ(GameStateNow(), GameState::InGame);
  EXPECT_TRUE(OpenKinds().empty()) << "no continue popup without a save";
  EXPECT_TRUE(Shown("HUD/GameUICanvas"));
  EXPECT_FALSE(Shown(kPopupsHome));
  EXPECT_TRUE(KeyInDrawer());

  // The mode of the first run has one: Continue restores it.
  Relaunch();
  Press(std::string(kPopupsHome) + "/Modes/" + mode);
  Press(std::string(kPopupsHome) + "/BtnPlay");
  Wait(0.3);
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::ContinuteGame});
  EXPECT_EQ(GameStateNow(), GameState::Home) << "nothing starts before the choice";
  Press(PopupPart("Continue", "BtnContinue"));
  Wait(0.4);
  EXPECT_EQ(GameStateNow(), GameState::InGame);
  EXPECT_TRUE(OpenKinds().empty());
  EXPECT_FALSE(KeyInDrawer()) << "the key he took stays taken";
  EXPECT_EQ(Manager::Existing()->Mode, mode);

  // New game clears the save: the key is back in the drawer, now and at the next start.
  Relaunch();
  Press(std::string(kPopupsHome) + "/Modes/" + mode);
  Press(std::string(kPopupsHome) + "/BtnPlay");
  Wait(0.3);
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::ContinuteGame});
  Press(PopupPart("Continue", "BtnNew"));
  Wait(0.4);
  EXPECT_EQ(GameStateNow(), GameState::InGame);
  EXPECT_TRUE(KeyInDrawer());
  EXPECT_TRUE(GameRuntimeData::Instance()->GameItemInfomation().empty());
  engine().Quit();
}

INSTANTIATE_TEST_SUITE_P(EachMode, PopupsWholeLoop, testing::Values("Easy", "Normal", "Hard"));

// Caught by his mother with no gas: Defeat. Play again reloads the house and resumes the run with
// what he had done; the next defeat's replay sends him to one of her chores.
TEST_F(PopupsTest, ACatchEndsInDefeatAndPlayAgainResumesTheRunWithItsObjects) {
  Start("Hard");
  TakeTheBedroomKey();
  CatchTomInTheHall();
  Wait(5.0 + 3.3);  // the rescue runs out, she strikes, and the run ends three seconds later
  ASSERT_EQ(GameManager::Instance()->_completeMessage, "Dead");
  EXPECT_EQ(OpenKinds(), std::vector<Popup>{Popup::Defeat});
  EXPECT_TRUE(Shown(std::string(kPopupsRoot) + "Defeat"));
  EXPECT_EQ(Manager::Existing()->NumberOfReplay, 0);

  // Enter is the popup's main button: play again.
  PressKey(Key::Return);
  Wait(3.0);
  ASSERT_EQ(GameStateNow(), GameState::InGame) << "the reloaded house resumes at once";
  EXPECT_EQ(Manager::Existing()->NumberOfReplay, 1);
  EXPECT_FALSE(KeyInDrawer()) << "the key he took stays taken";
  EXPECT_EQ(RuntimeData::Instance()->Implements, std::vector<PoolName>{PoolName::Key});
  EXPECT_FALSE(GameRuntimeData::Instance()->IsGameEvent);
  EXPECT_TRUE(OpenKinds().empty());

  GameManager::Instance()->DeadBy = "NPC_Mother";
  GameManager::Instance()->OnGameComplete("Dead");
  Wait(0.4);
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Defeat});
  const std::vector<std::string> hers = GameManager::Instance()->GameMotherIDs;
  ASSERT_FALSE(hers.empty());
  Press(PopupPart("Defeat", "BtnReplay"));
  Wait(1.5);
  EXPECT_EQ(engine().activeSceneIndex(), 2) << "the second replay goes through one of her chores";
  EXPECT_NE(std::find(hers.begin(), hers.end(), Manager::Existing()->GameId), hers.end()) << Manager::Existing()->GameId;
}

// The first five deaths of a process open Defeat, also with a victory between them; the sixth offers
// the modes, the one played in green. Another mode and Play start the house again in it.
TEST_F(PopupsTest, EveryDeathOpensDefeatUntilFiveAreCountedAndTheNextOffersAnotherMode) {
  StartTheGame("Normal");
  GameManager* gm = GameManager::Instance();
  struct Step {
    const char* result;
    Popup popup;
  };
  const Step steps[] = {{"Dead", Popup::Defeat},    {"Dead", Popup::Defeat}, {"Victory", Popup::Victory},
                        {"Dead", Popup::Defeat},    {"Dead", Popup::Defeat}, {"Dead", Popup::Defeat},
                        {"Dead", Popup::Difficulty}};
  for (const Step& step : steps) {
    gm->_GameState = GameState::InGame;
    gm->OnGameComplete(step.result);
    Wait(0.4);
    EXPECT_EQ(OpenKinds(), std::vector<Popup>{step.popup}) << "at most one popup, and the right one";
  }
  EXPECT_EQ(Manager::Existing()->NumberOfDead, 0);
  const std::string modes = PopupPart("Difficulty", "Modes/");
  EXPECT_EQ(ColorOf(modes + "Normal"), kPopupsGreen);
  EXPECT_EQ(ColorOf(modes + "Hard"), kPopupsWhite);
  const auto info = [&] { return engine().FindByPath(PopupPart("Difficulty", "Info"))->GetComponent<platform::Text>()->text; };
  EXPECT_EQ(info(), "Description: Mom moves around. Avoid her while dad stays still.\nObjective : Be strategic, "
                    "time your movements wisely, make your way out.");

  // Keep the mode: back to Defeat.
  PressKey(Key::Escape);
  Wait(0.4);
  EXPECT_EQ(OpenKinds(), std::vector<Popup>{Popup::Defeat});
  for (int death = 1; death <= 5; ++death) gm->OnGameComplete("Dead");
  Wait(0.4);
  EXPECT_EQ(OpenKinds(), std::vector<Popup>{Popup::Defeat}) << "five more are counted first";
  gm->OnGameComplete("Dead");
  Wait(0.4);
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Difficulty});
  Press(modes + "Easy");
  EXPECT_EQ(ColorOf(modes + "Easy"), kPopupsGreen);
  EXPECT_EQ(ColorOf(modes + "Normal"), kPopupsWhite);
  EXPECT_EQ(info(), "Description: No parents at home.\nObjective :  Explore freely and escape without any risks.");
  Press(PopupPart("Difficulty", "BtnPlay"));
  Wait(3.0);
  EXPECT_EQ(Manager::Existing()->Mode, "Easy");
  EXPECT_EQ(GameStateNow(), GameState::Home) << "the house loaded again, on its menu";
  EXPECT_TRUE(OpenKinds().empty());
}

// At the way out: Victory, whose home button ends the game of that mode for good.
TEST_F(PopupsTest, TheWayOutOpensVictoryAndItsHomeButtonClearsTheMode) {
  StartTheGame("Easy");
  TakeTheBedroomKey();
  PutTom(-30, 76, 0);
  Wait(0.5);
  ASSERT_EQ(GameManager::Instance()->_completeMessage, "Victory");
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Victory});
  Manager::Existing()->NumberOfReplay = 3;
  Press(PopupPart("Victory", "BtnHome"));
  Wait(3.0);
  EXPECT_EQ(GameStateNow(), GameState::Home);
  EXPECT_EQ(Manager::Existing()->NumberOfReplay, 0);
  EXPECT_TRUE(GameRuntimeData::Instance()->GameItemInfomation().empty()) << "the won run is gone";
  EXPECT_TRUE(KeyInDrawer());
  // The house reads its save as it loads, which makes a fresh one for the mode: Play may ask, and
  // either answer starts from the beginning.
  PlayOnFromHome();
  EXPECT_TRUE(KeyInDrawer());
  EXPECT_EQ(GameRuntimeData::Instance()->MissionNumber(), 0);
}

// The offer comes after 90 s of play counted while nobody is on Tom's heels and no popup is open; each
// pause takes 20 s off.
TEST_F(PopupsTest, TheOfferComesAfterNinetySecondsOfUninterruptedPlay) {
  StartTheGame("Easy");
  const float played = Popups()._timerOfOffer;
  Wait(5.0);
  EXPECT_NEAR(Popups()._timerOfOffer, played + 5.0f, 0.1f) << "play counts";
  Popups()._timerOfOffer = 80;  // as after 80 s of play

  GameManager::Instance()->DeadBy = "NPC_Mother";  // a parent follows him
  Wait(15.0);
  EXPECT_NEAR(Popups()._timerOfOffer, 80.0f, 0.1f);
  GameManager::Instance()->DeadBy.clear();

  PressKey(Key::Escape);  // the pause button's key
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Pause});
  EXPECT_EQ(GameStateNow(), GameState::Pause);
  EXPECT_NEAR(Popups()._timerOfOffer, 60.0f, 0.1f);
  Wait(15.0);
  EXPECT_NEAR(Popups()._timerOfOffer, 60.0f, 0.1f) << "not while a popup is open";
  PressKey(Key::Escape);  // closes the pause, and only that
  Wait(0.1);
  EXPECT_TRUE(OpenKinds().empty());
  EXPECT_EQ(GameStateNow(), GameState::InGame);

  Wait(29.5);
  EXPECT_TRUE(OpenKinds().empty());
  Wait(1.0);
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Offer});
  EXPECT_NEAR(Popups()._timerOfOffer, 0.0f, 0.1f);
  PopupMissionsHeard missions;
  Press(PopupPart("Offer", "BtnAccept"));
  Wait(0.4);
  EXPECT_TRUE(OpenKinds().empty());
  ASSERT_EQ(missions.heard.size(), 1u);
  EXPECT_TRUE(missions.heard[0] == "Phone/call father to pizza" || missions.heard[0] == "DoorRing/ringggg")
      << missions.heard[0];
}

// Tom's computer: the keyboard types into its password, a wrong one is marked for a second and a
// second wrong entry within it starts the second again; his birthday opens the desktop, which stays
// open for the game. Closing it never asks for a rating.
TEST_F(PopupsTest, TheComputersPasswordTakesTheKeyboardAndMarksAWrongEntryForASecond) {
  StartTheGame("Easy");
  TapTheComputer();
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Computer});
  EXPECT_EQ(engine().FindByPath(PopupPart("Computer", "Login/UserName"))->GetComponent<platform::Text>()->text, "Tom");
  EXPECT_EQ(engine().FindByPath(PopupPart("Computer", "Login/Hint"))->GetComponent<platform::Text>()->text,
            "Hint - Password (Tom birthday)");
  const std::string wrong = PopupPart("Computer", "Login/Wrong");
  const auto* field = engine().FindByPath(PopupPart("Computer", "Login/Password"))->GetComponent<platform::InputField>();

  const Vec3 at_the_desk = Body().position();
  journal_.AddStick(Now(), {0, 1});  // W held under the popup
  Wait(0.5);
  journal_.AddStick(Now(), {0, 0});
  Frame(std::nullopt, std::nullopt);
  EXPECT_LT(glm::distance(Body().position(), at_the_desk), 0.05f) << "the keys' stick is out of reach too";

  Type("1234");
  EXPECT_EQ(field->text(), "1234");
  EXPECT_EQ(GameUICanvas::Existing()->timerSpeed, 0.0f) << "the 1 typed is no power's key";
  PressKey(Key::Return);
  EXPECT_TRUE(Shown(wrong));
  Wait(0.6);
  PressKey(Key::Return);  // wrong again within the second
  Wait(0.6);
  EXPECT_TRUE(Shown(wrong)) << "the second entry started the second again";
  Wait(0.5);
  EXPECT_FALSE(Shown(wrong));

  ClearField();
  EXPECT_EQ(field->text(), "");
  Type("6071");
  PressKey(Key::Return);
  Wait(0.1);
  EXPECT_TRUE(Shown(PopupPart("Computer", "DesktopMarlow")));
  EXPECT_FALSE(GameRuntimeData::Instance()->RequireComputerPassword());
  PressKey(Key::Escape);
  Wait(0.5);
  EXPECT_TRUE(OpenKinds().empty()) << "no rating for Tom's own computer";
  EXPECT_EQ(GameStateNow(), GameState::InGame) << "the Esc that closed it paused nothing";

  // Unlocked once: the desktop at once.
  TapTheComputer();
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Computer});
  EXPECT_TRUE(Shown(PopupPart("Computer", "DesktopMarlow")));
}

// The skip is paid for with a rewarded advert (the local stand-in shows it and rewards at once headless).
TEST_F(PopupsTest, TheComputersSkipLogsInOnceItsAdvertHasBeenWatched) {
  platform::local_services::Options ads;
  ads.assetDir = SNEAKOUT_ASSET_DIR;
  platform::local_services::InstallLocalServices(engine(), ads);
  StartTheGame("Easy");
  TapTheComputer();
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Computer});
  Press(PopupPart("Computer", "Login/BtnSkip"));
  Wait(1.0);
  EXPECT_TRUE(Shown(PopupPart("Computer", "DesktopMarlow")));
  EXPECT_FALSE(GameRuntimeData::Instance()->RequireComputerPassword());
}

// The father's laptop wants its charger, then its password; closing it unlocked asks for a rating
// once per installation.
TEST_F(PopupsTest, TheUnlockedLaptopAsksForARatingOnceWhenItsPopupCloses) {
  StartTheGame("Easy");
  TapTheLaptop();
  EXPECT_TRUE(OpenKinds().empty()) << "a flat laptop opens nothing";
  EXPECT_TRUE(Shown(std::string(kPopupsLaptop) + "/Screen Off/nobaterry"));
  Wait(1.1);
  EXPECT_FALSE(Shown(std::string(kPopupsLaptop) + "/Screen Off/nobaterry"));

  RuntimeData::Instance()->Implements.push_back(PoolName::Charger);  // the garage's charger
  TapTheLaptop();
  EXPECT_TRUE(engine().FindByPath(kPopupsLaptop)->GetComponent<LaptopObject>()->IsCharge);
  EXPECT_TRUE(RuntimeData::Instance()->Implements.empty()) << "the charger is used up";
  EXPECT_TRUE(OpenKinds().empty());

  PopupMissionsHeard missions;
  TapTheLaptop();
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Computer});
  EXPECT_EQ(engine().FindByPath(PopupPart("Computer", "Login/UserName"))->GetComponent<platform::Text>()->text,
            "Dorian Vell");
  Type("1998");
  PressKey(Key::Return);
  Wait(0.1);
  EXPECT_TRUE(Shown(PopupPart("Computer", "DesktopFather")));
  EXPECT_EQ(missions.heard, std::vector<std::string>{"Laptop/open laptop"});
  EXPECT_FALSE(SettingsOverride::GetBool("IsRate_Computer"));
  PressKey(Key::Escape);
  Wait(0.5);
  EXPECT_EQ(OpenKinds(), std::vector<Popup>{Popup::Rate});
  EXPECT_TRUE(SettingsOverride::GetBool("IsRate_Computer"));
  {
    platform::log::Capture log;
    Press(PopupPart("Rate", "BtnRate"));
    EXPECT_TRUE(log.Contains("would open https://")) << "no browser headless: the store page is logged";
  }
  PressKey(Key::Escape);
  Wait(0.5);
  EXPECT_TRUE(OpenKinds().empty());

  TapTheLaptop();
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Computer});
  EXPECT_TRUE(Shown(PopupPart("Computer", "DesktopFather"))) << "unlocked for the game";
  PressKey(Key::Escape);
  Wait(0.5);
  EXPECT_TRUE(OpenKinds().empty()) << "the rating was asked for once";
}

// Pause by its key, the settings from it: the sliders show the stored volumes, a graphics option moves
// its mark and changes how the window draws, and is remembered. The map opens over play and closes
// on Esc without pausing.
TEST_F(PopupsTest, PauseSettingsAndMapOpenOneAtATimeAndTheSettingsAct) {
  StartTheGame("Easy");
  SoundManager::Instance()->VolumeChange(0.4f);
  MusicManager::Instance()->VolumeChange(0.7f);
  PressKey(Key::Escape);
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Pause});
  EXPECT_EQ(GameStateNow(), GameState::Pause);
  Wait(0.3);
  Press(PopupPart("Pause", "BtnSetting"));
  Wait(0.4);
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Setting});
  EXPECT_EQ(GameStateNow(), GameState::InGame);
  EXPECT_FLOAT_EQ(engine().FindByPath(PopupPart("Setting", "Sound"))->GetComponent<platform::Slider>()->value(), 0.4f);
  EXPECT_FLOAT_EQ(engine().FindByPath(PopupPart("Setting", "Music"))->GetComponent<platform::Slider>()->value(), 0.7f);
  EXPECT_TRUE(Shown(PopupPart("Setting", "Graphic/Medium/Box/Check"))) << "Medium until chosen otherwise";

  Press(PopupPart("Setting", "Graphic/Low"));
  EXPECT_TRUE(Shown(PopupPart("Setting", "Graphic/Low/Box/Check")));
  EXPECT_FALSE(Shown(PopupPart("Setting", "Graphic/High/Box/Check")));
  EXPECT_FALSE(Shown(PopupPart("Setting", "Graphic/Medium/Box/Check")));
  EXPECT_LT(engine().display().renderScale, 1.0f);
  EXPECT_EQ(engine().display().antiAliasing, 0);
  EXPECT_FALSE(engine().display().surfaceDetail) << "Low draws the surfaces in plain colours";
  PressKey(Key::Escape);
  Wait(0.5);
  EXPECT_TRUE(OpenKinds().empty());
  EXPECT_EQ(GameStateNow(), GameState::InGame) << "the Esc that closed the settings paused nothing";

  SettingsOverride::SetBool("tutorial_3rd", true);  // the map button shows once the tutorial has shown it
  GameUICanvas::Existing()->CheckingMinimap();
  Wait(0.1);
  Press("HUD/GameUICanvas/Handle/BtnMap");
  Wait(0.1);
  ASSERT_EQ(OpenKinds(), std::vector<Popup>{Popup::Map});
  EXPECT_EQ(MinimapManager::Instance()->_State, MinimapManager::MinimapState::Minimap);
  PressKey(Key::Escape);
  Wait(0.5);
  EXPECT_TRUE(OpenKinds().empty());
  EXPECT_EQ(MinimapManager::Instance()->_State, MinimapManager::MinimapState::Ingame);

  // The graphics choice outlives the process.
  Relaunch();
  EXPECT_LT(engine().display().renderScale, 1.0f);
  EXPECT_FALSE(engine().display().surfaceDetail);
  PlayOnFromHome();
  PressKey(Key::Escape);
  Wait(0.3);
  Press(PopupPart("Pause", "BtnSetting"));
  Wait(0.4);
  EXPECT_TRUE(Shown(PopupPart("Setting", "Graphic/Low/Box/Check")));
}

namespace {

class PopupBehaviours : public game_testing::GameTest {};

}  // namespace

// The scripted animations play their list in order and a loop is the last thing they play; a
// debounced button takes one press in half a second.
TEST_F(PopupBehaviours, AnimationListsPlayInOrderUntilALoopAndADebouncedButtonWaitsHalfASecond) {
  const auto animated = [this](std::vector<DWAnimtionType> types) {
    auto* a = engine().CreateObject("Animated")->AddComponent<DWAnimation>();
    a->dWAnimtionTypes = std::move(types);
    return a->transform();
  };
  platform::Transform* pop_then_pulse = animated({DWAnimtionType::Scale, DWAnimtionType::LoopScale});
  platform::Transform* pulse_first = animated({DWAnimtionType::LoopScale, DWAnimtionType::Scale});
  float pulse_first_lowest = 10;
  const auto sample = [&](double seconds) {
    RunSeconds(seconds);
    pulse_first_lowest = std::min(pulse_first_lowest, pulse_first->localScale().x);
    return pop_then_pulse->localScale().x;
  };
  EXPECT_LT(sample(0.25), 1.0f) << "popping in from nothing";
  EXPECT_NEAR(sample(0.27), 1.2f, 0.03f);
  EXPECT_NEAR(sample(0.3), 1.0f, 0.02f) << "bounced back to its size";
  EXPECT_NEAR(sample(0.1 + 0.45), 1.1f, 0.02f) << "pulsing 0.1 s later";
  EXPECT_NEAR(sample(0.5), 0.9f, 0.02f);
  EXPECT_NEAR(sample(0.55), 1.1f, 0.02f) << "and on";
  EXPECT_GT(pulse_first_lowest, 0.85f) << "a loop first: the pop-in never plays";

  auto* object = engine().CreateObject("Button");
  auto* button = object->AddComponent<platform::Button>();
  object->AddComponent<AntiSpamClick>();
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  RunFrames(1);
  button->Press();
  RunSeconds(0.3);
  button->Press();
  EXPECT_EQ(clicks, 1) << "within half a second";
  RunSeconds(0.3);
  button->Press();
  EXPECT_EQ(clicks, 2);
}

// The popup canvas on its own: a kind already open opens no second time, a kind nobody serves closes
// everything, and each Pause puts the offer off by 20 s without a floor.
TEST_F(PopupBehaviours, ThePopupCanvasKeepsOneOpenAndPausesPutTheOfferOff) {
  const auto screens = engine().LoadTemplate("templates/screens");
  ASSERT_NE(screens, nullptr);
  const platform::GameObject* root = engine().Instantiate(*screens);
  ASSERT_NE(root, nullptr);
  const std::string popups_at = root->name() + "/Popups/";  // a copy's name says it is one
  RunFrames(1);
  PopupUICanvas* popups = PopupUICanvas::Existing();
  ASSERT_NE(popups, nullptr);
  popups->_timerOfOffer = 10;
  popups->Popup(Popup::Pause);
  EXPECT_FALSE(popups->IsPopup()) << "the request waits for the task queue";
  RunSeconds(0.5);
  ASSERT_TRUE(popups->IsPopup(Popup::Pause));
  EXPECT_FLOAT_EQ(popups->_timerOfOffer, -10);
  platform::Transform* panel = engine().FindByPath(popups_at + "Pause/Panel")->transform();
  panel->SetLocalScale(platform::Vec3(0.5f));  // a mark a second opening would undo
  popups->Popup(Popup::Pause);
  RunFrames(3);
  EXPECT_FLOAT_EQ(panel->localScale().x, 0.5f) << "no second opening";
  EXPECT_FLOAT_EQ(popups->_timerOfOffer, -30);
  panel->SetLocalScale(platform::Vec3(1));

  popups->Popup(Popup::Map);
  RunFrames(1);
  EXPECT_TRUE(popups->IsPopup(Popup::Map));
  EXPECT_FALSE(popups->IsPopup(Popup::Pause)) << "the other one closes";
  popups->Popup(Popup::None);
  RunFrames(1);
  EXPECT_FALSE(popups->IsPopup());
  RunSeconds(0.5);
  EXPECT_FALSE(engine().FindByPath(popups_at + "Pause")->activeSelf()) << "hidden after its closing";
  EXPECT_FALSE(engine().FindByPath(popups_at + "Map")->activeSelf());
}
