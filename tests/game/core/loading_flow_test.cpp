#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "audio/music_manager.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/loading_canvas.h"
#include "core/manager.h"
#include "game/support/game_fixture.h"
#include "persistence/game_runtime_data.h"
#include "persistence/record_json.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "world/story_manager.h"

using namespace sneakout;
using game_testing::GameTest;
using FlowState = GameManager::GameState;
namespace fs = std::filesystem;

namespace {

constexpr float kLoadingFrame = 1.0f / 60.0f;
constexpr double kStartOfTime = 1798761600;  // headless clocks start on 2027-01-01 00:00 UTC
constexpr double kSkipped = 0.5;  // from the opening story's skip to its request for the house

// The first simulated time at which `happened` held after a frame, or nothing.
struct Timeline {
  std::optional<double> faded_in, filling, loaded_ingame, bar_full, hidden;
};

// The game states announced on the bus, in order.
struct StatesHeard {
  std::vector<FlowState> heard;
  void On(FlowState s) { heard.push_back(s); }
};

// A later start waits on the home screen.
const std::vector<FlowState> kThroughHome = {FlowState::Home};

class LoadingFlow : public GameTest {
 protected:
  LoadingFlow() { InGameEvent::OnGameState.Add(&states_, &StatesHeard::On); }
  ~LoadingFlow() override { InGameEvent::OnGameState.Remove(&states_, &StatesHeard::On); }
  StatesHeard states_;

  // Runs the game from the Loading scene: the opening story begins behind the loading screen and is
  // skipped once it shows, and the house is asked for half a second later (request_at_). Each step of
  // the loading screen is noted from then until `seconds` after the first frame of the request.
  Timeline RunFromLoadingScene(double seconds) {
    Timeline t;
    EXPECT_TRUE(engine().LoadSceneNow(0));
    Manager* manager = Manager::Instance();
    EXPECT_NE(manager, nullptr);
    if (!manager) return t;
    platform::Handle<LoadingCanvas> canvas = manager->loadingCanvas;
    EXPECT_TRUE(canvas && canvas->canvasGroup && canvas->progress);
    if (!canvas || !canvas->canvasGroup || !canvas->progress) return t;
    auto* group = canvas->canvasGroup.Get();
    auto* bar = canvas->progress.Get();
    StoryManager* story = engine().FindObjectOfType<StoryManager>();
    EXPECT_NE(story, nullptr);
    while (story && group->gameObject()->activeSelf() && engine().time().time < 5) engine().Frame(kLoadingFrame);
    if (story) story->NextScreen();
    request_at_ = engine().time().time + kSkipped + kLoadingFrame;
    const auto note = [&](std::optional<double>& when, bool now) {
      if (!when && now) when = engine().time().time;
    };
    const double end = request_at_ - kLoadingFrame + seconds;
    while (engine().time().time < end) {
      engine().Frame(kLoadingFrame);
      note(t.faded_in, group->alpha >= 1.0f);
      note(t.filling, bar->fillAmount > 0 && bar->fillAmount < 1);
      note(t.loaded_ingame, engine().activeSceneIndex() == 1);
      note(t.bar_full, t.loaded_ingame.has_value() && !manager->IsLoading);
      note(t.hidden, t.bar_full.has_value() && !group->gameObject()->activeSelf());
    }
    return t;
  }
  double request_at_ = 0;

  static void ExpectNear(const std::optional<double>& when, double expected, const char* what) {
    ASSERT_TRUE(when.has_value()) << what << " never happened";
    // Frame granularity: a step lands within two frames of its time.
    EXPECT_NEAR(*when, expected, 2.5 * kLoadingFrame) << what;
  }
};

}  // namespace

TEST_F(LoadingFlow, FirstStartGoesFromLoadingToPlayBehindTheLoadingScreen) {
  platform::log::Capture log;
  const Timeline t = RunFromLoadingScene(3.4);
  // The request is made half a second after the story's skip; each step is timed from there.
  const double start = request_at_;
  ExpectNear(t.faded_in, start + 0.5, "fade in");
  ExpectNear(t.filling, start + 0.5, "fill start");
  ExpectNear(t.loaded_ingame, start + 1.0, "Ingame load");
  ExpectNear(t.bar_full, start + 1.5, "bar full");
  ExpectNear(t.hidden, start + 1.5 + 1.0 + 0.5, "hidden");

  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->_GameState, FlowState::InGame);  // the first start ever plays at once
  EXPECT_EQ(log.Count("[GameManager] GameState"), 1u);
  EXPECT_TRUE(log.Contains("[GameManager] GameState InGame"));
  EXPECT_TRUE(Manager::Instance()->IsIngame);
  EXPECT_EQ(Manager::Instance()->Scene, Scene::Ingame);
  EXPECT_TRUE(RuntimeStorageData::Player->IsFirstOpen);
  EXPECT_EQ(gm->_startTime, static_cast<int64_t>(kStartOfTime + std::floor(*t.loaded_ingame)));

  // Quitting writes both files; they read back as the records in memory.
  engine().Quit();
  for (const auto& [file, expected] :
       {std::pair{RuntimeStorageData::_dataPlayer, RecordToJson(*RuntimeStorageData::Player)},
        std::pair{RuntimeStorageData::_dataSound, RecordToJson(*RuntimeStorageData::Sound)}}) {
    const auto text = platform::ReadTextFile(file);
    ASSERT_TRUE(text) << file;
    std::string error;
    EXPECT_EQ(RuntimeStorageData::DecodeRecordText(*text, &error), expected) << error;
  }
}

TEST_F(LoadingFlow, AResetReloadsTheHouseBehindTheLoadingScreenWithNobodyCaught) {
  RunFromLoadingScene(3.2);
  GameManager* first = GameManager::Instance();
  ASSERT_NE(first, nullptr);
  platform::Handle<GameManager> old(first);
  first->DeadBy = "NPC_Mother";
  EXPECT_TRUE(first->IsNPCFollow());
  first->OnResetGame();
  Manager* manager = Manager::Instance();
  EXPECT_FALSE(manager->IsIngame);
  EXPECT_TRUE(manager->IsLoading);
  states_.heard.clear();
  RunSeconds(1.1);
  EXPECT_FALSE(old);  // the old scene is gone
  GameManager* fresh = GameManager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->IsNPCFollow());
  EXPECT_FALSE(manager->IsIngame);  // still waiting for the bar
  RunSeconds(0.5);
  EXPECT_TRUE(manager->IsIngame);
  EXPECT_EQ(states_.heard, kThroughHome);  // no longer the first start
  EXPECT_EQ(fresh->_GameState, FlowState::Home);
}

// The last load's screen waits a second before it hides; a new load asked for in that second must
// not have its showing cut short by that hide, or nothing would ever mark it done.
TEST_F(LoadingFlow, ALoadAskedForWhileTheLastScreenWaitsToHideStillCompletes) {
  RunFromLoadingScene(1.6);  // the bar was full at 1.5
  Manager* manager = Manager::Instance();
  ASSERT_TRUE(manager->IsIngame);
  ASSERT_FALSE(manager->IsLoading);
  GameManager::Instance()->OnResetGame();
  states_.heard.clear();
  RunSeconds(3.0);
  EXPECT_FALSE(manager->IsLoading);
  EXPECT_TRUE(manager->IsIngame);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(states_.heard, kThroughHome);
}

TEST_F(LoadingFlow, ALaterStartShowsTheHomeScreenAndCountsNewDaysByTheDayOfTheMonth) {
  struct Start {
    int64_t local_seconds;  // wall clock of the process
    std::vector<FlowState> states;
    int number_of_day;
  };
  const int64_t jan5 = 1798761600 + 4 * 86400;
  const int64_t feb5 = jan5 + 31 * 86400;
  const std::vector<Start> starts = {
      {jan5, {FlowState::InGame}, 1},   // first start ever: straight into play
      {feb5, kThroughHome, 1},      // the 5th again, another month: the same day
      {feb5 + 86400, kThroughHome, 2},
  };
  for (size_t i = 0; i < starts.size(); ++i) {
    SCOPED_TRACE(i);
    NewEngine();
    states_.heard.clear();
    const int64_t at = starts[i].local_seconds;
    engine().SetWallClock([at] { return platform::WallTime{at, 0}; });
    RunFromLoadingScene(2.0);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(states_.heard, starts[i].states);
    EXPECT_EQ(RuntimeStorageData::Player->NumberOfDay, starts[i].number_of_day);
    engine().Quit();
  }
}

TEST_F(LoadingFlow, ASecondManagerFromASceneLoadIsDestroyedAndReadsNothing) {
  RunFromLoadingScene(2.0);
  Manager* first = Manager::Instance();
  ASSERT_NE(first, nullptr);
  RuntimeStorageData::Player->Gold = 55;  // not saved yet: a second read would lose it
  platform::log::Capture log;
  ASSERT_TRUE(engine().LoadSceneNow(0));
  EXPECT_TRUE(log.Contains("Another instance of Manager is already exist! Destroying self..."));
  EXPECT_FALSE(log.Contains("Load all data in game"));
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(engine().FindObjectsOfType<Manager>().size(), 1u);
  EXPECT_EQ(engine().FindObjectsOfType<LoadingCanvas>().size(), 1u);  // the duplicate's screen went with it
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 55);
}

TEST_F(LoadingFlow, PauseAndResumeNoticesSaveBothFiles) {
  RunFromLoadingScene(0.1);
  RuntimeStorageData::Player->Gold = 12;
  platform::log::Capture log;
  engine().SendApplicationPause(true);
  engine().SendApplicationPause(false);
  EXPECT_TRUE(log.Contains("Application Pause True"));
  EXPECT_TRUE(log.Contains("Application Pause False"));
  EXPECT_EQ(log.Count("Save all data in game"), 2u);
  EXPECT_EQ(Manager::Instance()->NumberOfPause, 2);

  // What the pause saved is what the next process reads, even if this one never quits.
  NewEngine();
  RunFromLoadingScene(0.1);
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 12);
}

TEST_F(LoadingFlow, WithoutAProgressImageTheFillCompletesAtOnce) {
  engine().CreateObject("Manager")->AddComponent<Manager>();
  platform::GameObject* screen = engine().CreateObject("Loading Screen");
  auto* canvas = screen->AddComponent<LoadingCanvas>();
  Manager::Instance()->loadingCanvas = canvas;
  platform::log::Capture log;
  Manager::Instance()->ShowLoading();
  EXPECT_FALSE(Manager::Instance()->IsLoading);
  EXPECT_TRUE(log.Contains("progress Image component is not assigned!"));
}

// A replay or a return from a mini game sets IsGameEvent; the next Ingame load resumes the run at once
// (no home screen), with the main music, and clears the flag so a later load shows the home screen.
TEST_F(LoadingFlow, AResumedRunEntersInGameWithMusicAndClearsTheFlag) {
  RunFromLoadingScene(3.0);
  ASSERT_NE(GameManager::Instance(), nullptr);
  ASSERT_EQ(GameManager::Instance()->_GameState, FlowState::InGame);  // first start ever
  GameRuntimeData* data = GameRuntimeData::Instance();
  ASSERT_NE(data, nullptr);
  MusicManager* music = MusicManager::Instance();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->audioSource);

  data->IsGameEvent = true;
  music->audioSource->Stop();
  engine().LoadScene(1);
  RunSeconds(0.5);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(GameManager::Instance()->_GameState, FlowState::InGame);
  EXPECT_FALSE(data->IsGameEvent);
  EXPECT_TRUE(music->audioSource->isPlaying());
}

// A build without the chore scene: the loading screen comes down again, the house plays on and the
// manager still names it, with a line that says why.
TEST_F(LoadingFlow, ASceneThatCannotLoadLeavesTheCurrentOneAndTakesTheLoadingScreenDown) {
  RunFromLoadingScene(3.2);
  ASSERT_EQ(engine().activeSceneIndex(), 1);
  platform::SceneCatalog catalog = engine().sceneCatalog();
  catalog.scene_files.resize(2);  // Loading and Ingame only
  engine().SetSceneCatalog(catalog);
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  platform::Handle<GameManager> house(gm);
  platform::log::Capture log;
  gm->OnMiniGame("wash_dishes");
  RunSeconds(3.0);
  EXPECT_TRUE(house) << "the house was not unloaded";
  EXPECT_EQ(engine().activeSceneIndex(), 1);
  Manager* manager = Manager::Instance();
  EXPECT_EQ(manager->Scene, Scene::Ingame);
  EXPECT_FALSE(manager->IsLoading);
  EXPECT_TRUE(manager->IsIngame);
  EXPECT_FALSE(manager->loadingCanvas->gameObject()->activeSelf()) << "the loading screen is down";
  EXPECT_TRUE(log.Contains("[Manager] cannot load the scene MiniGame"));
}
