/*
 * Drives the game manager through its flow and checks what it gives out: states announced on the
 * bus, the popup after a finished run, the phase taken from rooms, the parents hidden or shown by
 * the mode, and gold spent. Cases build bare objects; only the one on deaths loads the screens
 * template. State announcements, popups and NPC switching wait for a frame, so those cases change
 * something, run frames and then look, while counters and stored texts are read at once.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/manager.h"
#include "game/support/game_fixture.h"
#include "persistence/settings_override.h"
#include "ui/popup_ui_canvas.h"

using namespace sneakout;
using game_testing::GameTest;
using FlowState = GameManager::GameState;

namespace {

// Subscribed only while enabled, so `seen` holds, in order, the states announced during that time.
class StateRecorder : public platform::Component {
 public:
  std::vector<FlowState> seen;
  void OnEnable() override { InGameEvent::OnGameState.Add(this, &StateRecorder::OnGameState); }
  void OnDisable() override { InGameEvent::OnGameState.Remove(this, &StateRecorder::OnGameState); }
  void OnGameState(FlowState s) { seen.push_back(s); }
};

class GameFlow : public GameTest {
 protected:
  // A scene started on its own (no Manager): play begins at once.
  GameManager* MakeGameManager() { return engine().CreateObject("GameManager")->AddComponent<GameManager>(); }
};

}  // namespace

TEST_F(GameFlow, EveryStateChangeIsAnnouncedOnceWithItsLastValueOfTheFrame) {
  // Made before the game manager, so that it is already subscribed when the first state, InGame,
  // is announced.
  auto* recorder = engine().CreateObject("Recorder")->AddComponent<StateRecorder>();
  GameManager* gm = MakeGameManager();
  RunFrames(1);
  EXPECT_EQ(recorder->seen, (std::vector<FlowState>{FlowState::InGame}));

  gm->_GameState = FlowState::Pause;  // and undone in the same frame: nothing to announce
  gm->_GameState = FlowState::InGame;
  RunFrames(1);
  // JustLooks is overwritten before the frame ends and is never heard. The second frame shows that
  // Pause is not announced again.
  gm->_GameState = FlowState::JustLooks;
  gm->_GameState = FlowState::Pause;
  RunFrames(2);
  EXPECT_EQ(recorder->seen, (std::vector<FlowState>{FlowState::InGame, FlowState::Pause}));
  EXPECT_EQ(gm->_gameState, FlowState::Pause);
}

TEST_F(GameFlow, EverySixthDeathOffersTheDifficultyAndVictoriesDoNotCount) {
  Manager* manager = engine().CreateObject("Manager")->AddComponent<Manager>();
  GameManager* gm = MakeGameManager();
  // The house's popups, as the scene places them.
  const auto screens = engine().LoadTemplate("templates/screens");
  ASSERT_NE(screens, nullptr);
  ASSERT_NE(engine().Instantiate(*screens), nullptr);
  RunFrames(2);
  PopupUICanvas* popups = PopupUICanvas::Existing();
  ASSERT_NE(popups, nullptr);
  struct Step {
    const char* result;
    int dead_after;
    Popup popup;
  };
  // The steps share one manager, so each count builds on the one before: five deaths reach 5, the
  // sixth wraps to 0 and brings Difficulty, the seventh gives 1. "Victory" leaves 2 as it was;
  // "Given up" is neither result, so nothing is counted or opened.
  const std::vector<Step> steps = {
      {"Dead", 1, Popup::Defeat},  {"Dead", 2, Popup::Defeat}, {"Victory", 2, Popup::Victory},
      {"Dead", 3, Popup::Defeat},  {"Dead", 4, Popup::Defeat}, {"Dead", 5, Popup::Defeat},
      {"Dead", 0, Popup::Difficulty},  // the sixth death
      {"Dead", 1, Popup::Defeat},      // the seventh
      {"Given up", 1, Popup::None},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    // Closes the popup of the previous step, which would otherwise be read as this step's result.
    popups->Hide();
    RunFrames(1);
    gm->_GameState = FlowState::InGame;
    gm->OnGameComplete(steps[i].result);
    EXPECT_EQ(gm->_GameState, FlowState::Complete);
    EXPECT_EQ(manager->NumberOfDead, steps[i].dead_after);
    RunFrames(1);  // the popup opens from the task queue
    const PopupCanvas* open = popups->OpenPopup();
    EXPECT_EQ(open ? open->popup : Popup::None, steps[i].popup);
  }
}

TEST_F(GameFlow, ThePhaseIsThatOfTheLastRoomEntered) {
  GameManager* gm = MakeGameManager();
  struct Step {
    const char* room;
    int phase;
  };
  // One game manager walks all the rooms. Kitchen and the empty name keep the phase already
  // reached (3, then 2), and a phase may fall again, as from 3 to 1 in the Bathroom.
  for (const Step& s : std::vector<Step>{{"Garage", 3},
                                         {"Kitchen", 3},
                                         {"Bathroom", 1},
                                         {"OpenStair", 4},
                                         {"LockedRoom", 2},
                                         {"", 2},
                                         {"Bathroom", 1}}) {
    gm->cacualateGamePhase(s.room);
    EXPECT_EQ(gm->_gamePhase, s.phase) << s.room;
  }
  EXPECT_TRUE(SettingsOverride::GetBool("tutorial_bathroom"));
}

TEST_F(GameFlow, TheEventChannelStoresAnyFirstTextAndTheModeShowsOrHidesTheParents) {
  Manager* manager = engine().CreateObject("Manager")->AddComponent<Manager>();
  GameManager* gm = MakeGameManager();
  platform::GameObject* mother = engine().CreateObject("NPC_Mother");
  platform::GameObject* father = engine().CreateObject("NPC_Father");
  // The null entry stands for an NPC slot with no object; a mode change has to step over it.
  gm->_npcs = {mother, father, nullptr};
  RunFrames(1);

  GameEvent::OnSendMessageMethod("Event", {"Ball Shoot"});
  EXPECT_EQ(gm->_GameEvent, "Ball Shoot");
  // "-" is stored like any other text. The NPC channel and the empty list after it must both leave
  // it in place.
  GameEvent::OnSendMessageMethod("Event", {"-"});
  GameEvent::OnSendMessageMethod("NPC", {"Attack"});
  GameEvent::OnSendMessageMethod("Event", {});
  EXPECT_EQ(gm->_GameEvent, "-");

  InGameEvent::OnChangeModeMethod("Easy");
  EXPECT_TRUE(mother->activeSelf());  // hidden through the task queue, at the frame's end
  RunFrames(1);
  EXPECT_FALSE(mother->activeSelf());
  EXPECT_FALSE(father->activeSelf());
  InGameEvent::OnChangeModeMethod("Normal");
  RunFrames(1);
  EXPECT_TRUE(mother->activeSelf());
  InGameEvent::OnChangeModeMethod("Easy");
  // The mode reads Nightmare at once, yet the hiding that Easy queued in the same frame is still
  // carried out.
  InGameEvent::OnChangeModeMethod("Nightmare");  // stored, changes no NPC
  RunFrames(1);
  EXPECT_EQ(manager->Mode, "Nightmare");
  EXPECT_FALSE(mother->activeSelf());
}

TEST_F(GameFlow, ANewerGameManagerReplacesTheOlder) {
  GameManager* first = MakeGameManager();
  // The handle turns false once the older manager is destroyed; no frame runs in between, so the
  // replacement happens as the second one is added.
  platform::Handle<GameManager> old(first);
  GameManager* second = MakeGameManager();
  EXPECT_FALSE(old);
  EXPECT_EQ(GameManager::Instance(), second);
  // The older one no longer hears the bus.
  GameEvent::OnSendMessageMethod("Event", {"Dead Support"});
  EXPECT_EQ(second->_GameEvent, "Dead Support");
}

TEST_F(GameFlow, GoldIsSpentOnlyWhenItCovers) {
  engine().CreateObject("Manager")->AddComponent<Manager>();
  Manager* manager = Manager::Instance();
  struct Case {
    int gold, value;
    bool confirmed;
    int gold_after;
  };
  // A negative value spends, a positive one earns. 5 - 10 falls below zero and is rejected, 10 -
  // 10 leaves exactly 0 and passes, and INT_MAX + 1 would overflow, so it is rejected with the
  // gold kept.
  for (const Case& c : std::vector<Case>{
           {5, -10, false, 5}, {10, -10, true, 0}, {0, 7, true, 7}, {INT_MAX, 1, false, INT_MAX}}) {
    RuntimeStorageData::Player->Gold = c.gold;
    // No accepted case ends at -1, so this value still standing means that the confirming callback
    // was not called.
    int confirmed_with = -1;
    bool rejected = false;
    manager->CaculateRCoin(
        c.value, [&](int gold) { confirmed_with = gold; }, [&] { rejected = true; });
    EXPECT_EQ(rejected, !c.confirmed) << c.gold << " " << c.value;
    EXPECT_EQ(confirmed_with, c.confirmed ? c.gold_after : -1);
    EXPECT_EQ(RuntimeStorageData::Player->Gold, c.gold_after);
  }
  // Missing callbacks are skipped; the gold is spent or kept all the same.
  manager->CaculateRCoin(-1, nullptr, nullptr);
  EXPECT_EQ(RuntimeStorageData::Player->Gold, INT_MAX - 1);
  // INT_MAX - 1 + INT_MIN is -2, so the spending is refused. Negating INT_MIN to get a price would
  // overflow.
  manager->CaculateRCoin(INT_MIN, nullptr, nullptr);
  EXPECT_EQ(RuntimeStorageData::Player->Gold, INT_MAX - 1);
  EXPECT_TRUE(manager->IsEnoughRCoin(INT_MAX - 1));
  EXPECT_FALSE(manager->IsEnoughRCoin(INT_MAX));
}
