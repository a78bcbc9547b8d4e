// The HUD in the real house, pressed as a player presses it: a finger on the button's place on the
// screen, through the game's input. Which canvas each game state shows, the five seconds after a catch
// with and without the gas spray, a power's ten seconds, and the mission panel with its way button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/static_variable.h"
#include "game/npc/npc_fixture.h"
#include "game/ui/hud_fixture.h"
#include "items/furniture/door_object.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/ui.h"
#include "ui/game_ui_canvas.h"
#include "world/mission_system.h"

using namespace sneakout;
using game_testing::FlatDistance;
using platform::Vec3;
using npc_testing::State;

namespace {

constexpr const char* kHud = "HUD/GameUICanvas";
constexpr const char* kHandle = "HUD/GameUICanvas/Handle";

// Every scene-button message, in order.
struct SceneButtons {
  std::vector<std::string> heard;
  SceneButtons() { InGameEvent::OnSceneButton.Add(this, &SceneButtons::On); }
  ~SceneButtons() { InGameEvent::OnSceneButton.Remove(this, &SceneButtons::On); }
  void On(const std::string& msg) { heard.push_back(msg); }
  int Count(const std::string& msg) const { return static_cast<int>(std::count(heard.begin(), heard.end(), msg)); }
};

class HudTest : public hud_testing::HudFixture {
 protected:
  GameUICanvas& Hud() { return *GameUICanvas::Existing(); }
  GameRuntimeData& Progress() { return *GameRuntimeData::Instance(); }
  // Mother in the hall and Tom in front of her: she sees him and catches him within a few seconds.
  void CaughtByMother() {
    CatchTomInTheHall();
    Wait(0.3);  // the rescue opens a moment after the catch
  }
};

}  // namespace

TEST_F(HudTest, EachGameStateShowsItsCanvasAndPauseCompleteAndEventKeepWhatShows) {
  StartTheGame("Easy");
  EXPECT_TRUE(Shown(kHud)) << "in play";
  struct Step {
    GameState state;
    bool hud_shown;
  };
  const Step steps[] = {
      {GameState::JustLooks, false},  // the close-up view has its own canvas
      {GameState::Pause, false},      // a popup lies over whatever showed
      {GameState::InGame, true},
      {GameState::Pause, true},
      {GameState::Complete, true},
      {GameState::Event, true},
      {GameState::None, true},
      {GameState::Home, false},
      {GameState::InGame, true},
  };
  for (const Step& step : steps) {
    GameManager::Instance()->_GameState = step.state;
    Frame(std::nullopt, std::nullopt);
    Frame(std::nullopt, std::nullopt);
    EXPECT_EQ(Shown(kHud), step.hud_shown) << "state " << static_cast<int>(step.state);
  }

  // The pause button pauses, and the HUD stays under the popup.
  Press(std::string(kHandle) + "/BtnPause");
  EXPECT_EQ(GameManager::Instance()->_GameState, GameState::Pause);
  EXPECT_TRUE(Shown(kHud));
}

TEST_F(HudTest, ACatchOpensFiveSecondsInWhichTheGasSprayFreesTomWhateverHisCharges) {
  struct Case {
    const char* name;
    int charges;
  };
  for (const Case& c : {Case{"one charge", 1}, Case{"none left", 0}}) {
    SCOPED_TRACE(c.name);
    NewEngine();
    game_testing::ResetStorageStatics();
    journal_ = platform::ScriptedInput();
    Start();
    Progress().NumberOfGas = c.charges;
    CaughtByMother();
    EXPECT_TRUE(Shown(std::string(kHud) + "/Support"));
    EXPECT_FALSE(Shown(kHandle)) << "no play controls while she holds him";
    EXPECT_FALSE(Shown(std::string(kHud) + "/Support/GasSpray/Ad"));
    Wait(1.0);
    EXPECT_EQ(TextOf(std::string(kHud) + "/Support/GasSpray/Timer"), "00:03");

    Press(std::string(kHud) + "/Support/GasSpray");
    EXPECT_EQ(Progress().NumberOfGas, c.charges - 1);
    EXPECT_EQ(GameManager::Instance()->DeadBy, "");
    EXPECT_EQ(player_->_state, PlayerHandle::State::Normal) << "he has control again";
    EXPECT_EQ(Mother()._animStr, "Hit");
    EXPECT_TRUE(Shown(kHandle));
    EXPECT_FALSE(Shown(std::string(kHud) + "/Support"));

    // Long past the five seconds: nobody strikes and the run goes on.
    Wait(6.0);
    EXPECT_EQ(GameManager::Instance()->_completeMessage, "");
    EXPECT_EQ(Mother()._state, State::Return) << "she goes home";
    engine().Quit();
  }
}

TEST_F(HudTest, WithoutTheGasSprayTheRescueRunsOutAndTheParentStrikes) {
  Start();
  messages_.clear();
  CaughtByMother();
  Wait(4.5);
  EXPECT_EQ(Count(messages_, "NPC/Attack"), 0) << "still inside the five seconds";
  EXPECT_EQ(GameManager::Instance()->_completeMessage, "");
  Wait(0.5);
  ASSERT_EQ(Count(messages_, "NPC/Attack"), 1);
  // The HUD's groups were hidden first, so nothing of it is left over the defeat.
  const auto hidden = std::find(messages_.begin(), messages_.end(), "Event/-");
  const auto strike = std::find(messages_.begin(), messages_.end(), "NPC/Attack");
  EXPECT_LT(hidden, strike);
  EXPECT_FALSE(Shown(kHandle));
  EXPECT_FALSE(Shown(std::string(kHud) + "/Support"));
  EXPECT_EQ(Mother()._animStr, "Attack");
  Wait(3.2);
  EXPECT_EQ(GameManager::Instance()->_completeMessage, "Dead");
}

TEST_F(HudTest, APowerRunsTenSecondsSwitchesOffOnceAndCanBeUsedAgainAtOnce) {
  StartTheGame("Easy");
  SceneButtons buttons;
  const std::string speed = std::string(kHandle) + "/BtnSpeed";
  Press(speed);
  EXPECT_EQ(buttons.Count("Speed"), 1);
  EXPECT_TRUE(player_->_upSpeed);
  Wait(5.0);
  EXPECT_NEAR(Hud().imgSpeed->fillAmount, 0.5f, 0.02f) << "the fill shows the time left";
  Press(speed);  // while it runs: nothing
  EXPECT_EQ(buttons.Count("Speed"), 1);
  Wait(5.0);
  EXPECT_EQ(buttons.Count("Speed"), 2) << "switched off once at the end of the ten seconds";
  EXPECT_FALSE(player_->_upSpeed);
  Wait(1.0);
  EXPECT_EQ(buttons.Count("Speed"), 2);
  EXPECT_EQ(Hud().imgSpeed->fillAmount, 1.0f);
  Press(speed);  // no waiting: a new period at once
  EXPECT_EQ(buttons.Count("Speed"), 3);
  EXPECT_TRUE(player_->_upSpeed);

  // The reveal keeps its own timers, and crouching hides the speed button.
  Press(std::string(kHandle) + "/BtnView");
  EXPECT_EQ(buttons.Count("Checking"), 1);
  EXPECT_GT(Hud().timerView, 9.0f);
  Press(std::string(kHandle) + "/BtnCrouch");
  EXPECT_EQ(player_->bodyState, PlayerHandle::BodyState::Stoop);
  EXPECT_FALSE(Shown(speed));
  EXPECT_TRUE(Shown(std::string(kHandle) + "/BtnStand"));
  Press(std::string(kHandle) + "/BtnStand");
  EXPECT_EQ(player_->bodyState, PlayerHandle::BodyState::Erect);
  EXPECT_TRUE(Shown(speed));
}

// Tom taps the kitchen apple and holds it up to look at it: the close-up controls replace the HUD,
// and their exit gives him back the game.
TEST_F(HudTest, TheCloseUpViewOfTheAppleIsLeftByItsExitButton) {
  StartTheGame("Easy");
  const Vec3 apple = At("House/Props/Kitchen/Apple");
  PutTom(apple.x + 7.0f, apple.z, -90);  // near enough to reach, far enough to see over the island
  LookAt(apple);
  TapOn(apple);
  Wait(0.3);
  ASSERT_EQ(GameManager::Instance()->_GameState, GameState::JustLooks);
  EXPECT_TRUE(Shown("HUD/JustLooksUICanvas"));
  EXPECT_FALSE(Shown(kHud));
  EXPECT_FALSE(Shown("HUD/JustLooksUICanvas/Quest")) << "the apple asks for no panel";

  Press("HUD/JustLooksUICanvas/BtnExit");
  Wait(0.5);
  EXPECT_EQ(GameManager::Instance()->_GameState, GameState::InGame);
  EXPECT_TRUE(Shown(kHud));
  EXPECT_FALSE(Shown("HUD/JustLooksUICanvas"));
  EXPECT_LT(glm::distance(At("House/Props/Kitchen/Apple"), apple), 0.05f) << "it glided back to where it lay";
}

// A short nudge of the stick is the stick's alone: lifting the thumb near where it landed taps nothing
// behind it. The same short touch on the look pad is a tap on the world.
TEST_F(HudTest, TheStickTakesItsTouch) {
  StartTheGame("Easy");
  int taps = 0;
  struct Ends {
    int* taps;
    void On(platform::Vec2) { ++*taps; }
  } ends{&taps};
  GameEvent::OnTouchEnded.Add(&ends, &Ends::On);
  const platform::Rect stick =
      Object("HUD/Joystick/Background/Ring")->GetComponent<platform::RectTransform>()->ScreenRect();
  journal_.AddTouch(Now(), 0, platform::TouchPhase::Began, stick.center());
  Frame(std::nullopt, std::nullopt);
  journal_.AddTouch(Now(), 0, platform::TouchPhase::Moved, stick.center() + platform::Vec2(12, 0));
  Frame(std::nullopt, std::nullopt);
  journal_.AddTouch(Now(), 0, platform::TouchPhase::Ended, stick.center() + platform::Vec2(12, 0));
  Frame(std::nullopt, std::nullopt);
  Frame(std::nullopt, std::nullopt);
  EXPECT_EQ(taps, 0) << "the nudge reached the world";
  journal_.Tap(Now(), platform::Vec2(900, 300));
  Frame(std::nullopt, std::nullopt);
  Frame(std::nullopt, std::nullopt);
  EXPECT_EQ(taps, 1) << "a tap on the look pad does";
  GameEvent::OnTouchEnded.Remove(&ends, &Ends::On);
}

// The first minutes: the panel fills from the missions, marks the key once it is taken, and its way
// button walks Tom to his door, which his key opens; the panel then shows the next group.
TEST_F(HudTest, TheMissionPanelFollowsTheMissionsAndItsWayButtonWalksTomToTheDoor) {
  StartTheGame("Easy");
  const std::string panel = std::string(kHandle) + "/MissionPanel";
  EXPECT_FALSE(Shown(panel)) << "only once his door has been opened";
  EXPECT_EQ(TextOf(panel + "/MissionMain"), "- Find the key in the dresser");
  EXPECT_FALSE(Shown(panel + "/Side0"));

  TakeTheBedroomKey();
  Wait(1.4);  // the completion bar grows and shrinks, then the panel is filled again
  EXPECT_EQ(TextOf(panel + "/MissionMain"), "- Open your bedroom door");
  EXPECT_EQ(TextOf(panel + "/Side0/Text"), "- Find the key in the dresser");
  // The panel's own state as a resumed run past his door would show it.
  StaticVariable::Show(Object(panel));
  Frame(std::nullopt, std::nullopt);
  EXPECT_TRUE(Shown(panel + "/Side0")) << "the done mission is listed";
  EXPECT_FALSE(Shown(panel + "/Side1"));
  EXPECT_FALSE(Shown(panel + "/Side2")) << "the group has two missions";

  const Vec3 from = Body().position();
  Press(panel + "/BtnFindWay");
  ASSERT_TRUE(MissionSystem::Instance()->AutomationState()) << "the way is walked";
  for (int frame = 0; frame < 60 * 15 && MissionSystem::Instance()->AutomationState(); ++frame)
    Frame(std::nullopt, std::nullopt);
  const Vec3 door = At("House/Doors/cua10");
  EXPECT_LT(FlatDistance(Body().position(), door), 3.0f) << "he walked to his door";
  EXPECT_GT(FlatDistance(from, Body().position()), 3.0f);
  Wait(2.0);
  EXPECT_EQ(engine().FindByPath("House/Doors/cua10")->GetComponent<DoorObject>()->_State, ItemCore::State::Using);
  EXPECT_EQ(MissionSystem::Instance()->GetMissionData()->MissionID, "Bathroom");
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(TextOf(panel + "/MissionMain"), "- Open the medicine cabinet and take the lock pick");
  EXPECT_FALSE(Shown(panel + "/Side0")) << "nothing of the new group is done";
}
