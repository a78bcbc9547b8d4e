// Adverts, consent and analytics from the Loading scene on, with the local stand-ins of the outside
// services plugged in as the game binary plugs them: the consent flow before the ad network, the
// loading screen after it, rewarded adverts for skips, events buffered until analytics is ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/game_manager.h"
#include "core/run_services.h"
#include "game/support/game_fixture.h"
#include "host/services/local_services.h"
#include "monetization/ad_manager.h"
#include "monetization/firebase_manager.h"
#include "monetization/ump.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "ui/game_ui_canvas.h"
#include "world/story_manager.h"

using namespace sneakout;
using game_testing::GameTest;
namespace local = platform::local_services;
namespace fs = std::filesystem;

namespace {

using AdState = AdManager::AdState;

constexpr const char* kAdvertClose = "Advert (local stand-in)/Close";

// Something else that asks for consent.
struct ConsentAsker : platform::Component {};

class Monetization : public GameTest {
 protected:
  Monetization() : services_(&local::InstallLocalServices(engine(), Options())) {}

  static local::Options Options() {
    local::Options o;
    o.assetDir = SNEAKOUT_ASSET_DIR;
    return o;
  }
  local::LocalServices& services() { return *services_; }
  // After NewEngine: the new engine's stand-ins.
  void Reinstall() { services_ = &local::InstallLocalServices(engine(), Options()); }

  // The Loading scene with its opening story skipped at once, as its skip control does.
  void StartLoadingScene() {
    ASSERT_TRUE(engine().LoadSceneNow(0));
    StoryManager* story = engine().FindObjectOfType<StoryManager>();
    ASSERT_NE(story, nullptr);
    story->NextScreen();
  }
  void RunUntil(const std::function<bool()>& done, int max_frames = 600) {
    for (int i = 0; i < max_frames && !done(); ++i) RunFrames(1);
  }
  float TimeScale() { return engine().time().timeScale; }

  // The names of the events written to analytics.jsonl so far, in order.
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const std::string& line : services().analytics.file.Lines())
      names.push_back(nlohmann::json::parse(line).at("name").get<std::string>());
    return names;
  }
  std::vector<std::string> ConsentEvents() {
    std::vector<std::string> names;
    for (const std::string& name : EventNames())
      if (name.rfind("ump_", 0) == 0) names.push_back(name);
    return names;
  }

  // The index of the first captured line holding `fragment`, or -1.
  static int LineOf(const platform::log::Capture& log, const std::string& fragment) {
    const auto lines = log.Lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].second.find(fragment) != std::string::npos) return static_cast<int>(i);
    return -1;
  }

 private:
  local::LocalServices* services_;
};

}  // namespace

TEST_F(Monetization, ConsentNotRequiredStartsTheAdsThenTheLoadingEndsAndTheHouseLoads) {
  platform::log::Capture log;
  StartLoadingScene();
  RunUntil([&] {
    const GameManager* gm = engine().activeSceneIndex() == 1 ? GameManager::Instance() : nullptr;
    return gm && gm->_GameState == GameManager::GameState::InGame;
  }, 300);
  RunFrames(2);  // the state is announced on the next frame

  UMP* ump = UMP::Existing();
  ASSERT_NE(ump, nullptr);
  EXPECT_TRUE(ump->IsUMPReady);
  EXPECT_EQ(TimeScale(), 1.0f) << "the game resumed";
  EXPECT_EQ(ConsentEvents(), (std::vector<std::string>{"ump_reset", "ump_check", "ump_update_success_NotRequired",
                                                       "ump_status_NotRequired"}));
  // consent, then the ad network, then the loading's end, the story's place, the house
  const std::vector<std::string> order = {"UMP UNKNOWN --> UPDATE", "UMP Consent status: NotRequired",
                                          "[AdManager] Admob Initialized", "[StoryManager] Complete loading game",
                                          "[StoryManager] The story is over: on to the house", "[Manager] Loading scene Ingame",
                                          "[GameManager] GameState InGame"};
  int last = -1;
  for (const std::string& step : order) {
    const int at = LineOf(log, step);
    EXPECT_GT(at, last) << step;
    last = at;
  }
  EXPECT_TRUE(log.Contains("Adapter: GADMobileAds is initialized."));
  EXPECT_TRUE(log.Contains("Adapter: GADMediationAdapterLocalHouse not ready."));
  RunUntil([] { return AdManager::Existing()->RewardAdState == AdState::Ready; });
  EXPECT_EQ(AdManager::Existing()->RewardAdState, AdState::Ready);
}

TEST_F(Monetization, ARequiredFormKeepsTheGamePausedUntilItIsAnswered) {
  services().consent.settings.inEEA = true;
  services().consent.settings.autoAnswerFrames = -1;  // as in the window: only a press answers
  StartLoadingScene();
  RunFrames(120);
  // Nobody has answered: the game stands still and no advert is asked for.
  EXPECT_TRUE(services().consent.formShowing());
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_FALSE(UMP::Existing()->IsUMPReady);
  EXPECT_FALSE(AdManager::Existing()->IsInitalized);
  EXPECT_EQ(services().ads.loadsRequested, 0);
  EXPECT_EQ(engine().activeSceneIndex(), 0);

  platform::GameObject* agree = engine().FindByPath("Consent form (local stand-in)/Agree");
  ASSERT_NE(agree, nullptr);
  agree->GetComponent<platform::Button>()->Press();
  RunUntil([&] { return engine().activeSceneIndex() == 1; }, 300);

  EXPECT_FALSE(services().consent.formShowing());
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_TRUE(AdManager::Existing()->IsInitalized);
  EXPECT_EQ(engine().activeSceneIndex(), 1);
  EXPECT_EQ(ConsentEvents(), (std::vector<std::string>{"ump_reset", "ump_check", "ump_loadshow",
                                                       "ump_loadshow_success", "ump_status_Obtained"}));
  // What the player chose is kept in the settings store.
  EXPECT_EQ(engine().settings().GetInt("consent_status"),
            static_cast<int>(platform::services::ConsentStatus::Obtained));
  EXPECT_EQ(engine().settings().GetInt("consent_personalised_ads"), 1);
}

TEST_F(Monetization, AFailedConsentUpdateStillStartsTheAdsAndResumes) {
  services().consent.settings.updateError = true;
  platform::log::Capture log;
  StartLoadingScene();
  RunUntil([] {
    const AdManager* ads = AdManager::Existing();
    return ads && ads->RewardAdState == AdState::Ready;
  });
  EXPECT_TRUE(UMP::Existing()->IsUMPReady);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(AdManager::Existing()->RewardAdState, AdState::Ready);
  EXPECT_EQ(ConsentEvents(),
            (std::vector<std::string>{"ump_reset", "ump_check", "ump_update_error_Unknown", "ump_status_Unknown"}));
  EXPECT_TRUE(log.Contains("UMP UNKNOWN --> Network error"));
}

// However the consent routine ends, the game is not left paused: refused, finished, or stopped
// with its owner. Only a second request during a check leaves the pause to the running check.
TEST_F(Monetization, TheConsentRoutineNeverLeavesTheGameFrozen) {
  services().consent.settings.inEEA = true;
  platform::log::Capture log;
  StartLoadingScene();
  RunFrames(30);
  UMP* ump = UMP::Existing();
  ASSERT_TRUE(ump->isChecking);
  ASSERT_EQ(TimeScale(), 0.0f);

  // A second request while the form is up is refused, and the game stays paused for the first.
  platform::GameObject* other = engine().CreateObject("Second asker");
  auto* owner = other->AddComponent<ConsentAsker>();
  platform::StartRoutine(owner, ump->DOGatherConsent(platform::Routine()));
  RunFrames(5);
  EXPECT_TRUE(log.Contains("UMP REQUIRED CHECKING"));
  EXPECT_EQ(TimeScale(), 0.0f);

  // The check's owner goes away mid-check: its routine stops and gives the time back.
  engine().Destroy(AdManager::Existing()->gameObject());
  RunFrames(2);
  EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(Monetization, ARewardedAdvertPaysOnlyWhenWatchedToTheEndOnTheMainThread) {
  services().ads.settings.showSeconds = 2;  // a panel, as in the window
  StartLoadingScene();
  // Before the first advert has loaded a skip does nothing.
  int rewards = 0;
  std::thread::id rewardedOn;
  const auto reward = [&] {
    ++rewards;
    rewardedOn = std::this_thread::get_id();
  };
  RunFrames(2);
  RunServices::Get().ShowRewardedAd(reward);
  RunUntil([] { return AdManager::Existing()->RewardAdState == AdState::Ready; });
  ASSERT_EQ(AdManager::Existing()->RewardAdState, AdState::Ready);
  EXPECT_EQ(services().ads.showsStarted, 0);

  // Closed early: no reward; the advert is spent.
  RunServices::Get().ShowRewardedAd(reward);
  RunFrames(10);
  platform::GameObject* close = engine().FindByPath(kAdvertClose);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(TimeScale(), 1.0f) << "showing an advert leaves the time scale alone";
  EXPECT_EQ(AdManager::Existing()->SCALE_TIME, 1.0f);
  close->GetComponent<platform::Button>()->Press();
  RunFrames(10);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(AdManager::Existing()->RewardAdState, AdState::NotAvailable);

  // The reload check brings the next one; watched to the end, it pays once, on this thread.
  RunUntil([] { return AdManager::Existing()->RewardAdState == AdState::Ready; }, 900);
  ASSERT_EQ(AdManager::Existing()->RewardAdState, AdState::Ready);
  RunServices::Get().ShowRewardedAd(reward);
  RunSeconds(2.5);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(rewardedOn, std::this_thread::get_id());
  ASSERT_NE(engine().FindByPath(kAdvertClose), nullptr);
  engine().FindByPath(kAdvertClose)->GetComponent<platform::Button>()->Press();
  RunFrames(10);
  EXPECT_EQ(rewards, 1);

  // Both shows were paid for: the revenue went to attribution, in currency units.
  const std::vector<std::string> revenue = services().attribution.file.Lines();
  ASSERT_EQ(revenue.size(), 2u);
  const nlohmann::json first = nlohmann::json::parse(revenue[0]);
  EXPECT_EQ(first["monetization_network"], "admob");
  EXPECT_DOUBLE_EQ(first["revenue"].get<double>(), 0.0025);
  EXPECT_EQ(first["currency"], "USD");
}

TEST_F(Monetization, ALoadingAdvertIsNeverLoadedTwiceAndAFailedLoadWaitsForTheReloadCheck) {
  services().ads.settings.failNextLoads = 1;
  platform::log::Capture log;
  StartLoadingScene();
  RunUntil([] {
    const AdManager* ads = AdManager::Existing();
    return ads && ads->_rewardReloadCount == 1;
  });
  AdManager* ads = AdManager::Existing();
  ASSERT_EQ(ads->_rewardReloadCount, 1);
  EXPECT_EQ(ads->RewardAdState, AdState::NotAvailable);
  EXPECT_TRUE(log.Contains("[AdManager] Rewarded Ad load failed: No fill"));
  // Not retried before the ten-second check...
  RunSeconds(9.0);
  EXPECT_EQ(services().ads.loadsRequested, 1);
  // ...then once, and asking again while it loads asks the network nothing more.
  RunUntil([&] { return ads->RewardAdState == AdState::Loading; }, 120);
  ASSERT_EQ(ads->RewardAdState, AdState::Loading);
  ads->LoadRewardedAd();
  ads->LoadRewardedAd();
  EXPECT_EQ(services().ads.loadsRequested, 2);
  RunUntil([&] { return ads->RewardAdState == AdState::Ready; });
  EXPECT_EQ(ads->RewardAdState, AdState::Ready);
  EXPECT_EQ(ads->_rewardReloadCount, 0);
}

TEST_F(Monetization, WithAdvertsOffEverySkipIsGrantedWithoutAnAdvert) {
  services().ads.settings.off = true;
  services().consent.settings.off = true;
  services().consent.settings.inEEA = true;  // nothing to consent to when nothing is shown
  StartLoadingScene();
  RunUntil([] {
    const AdManager* ads = AdManager::Existing();
    return ads && ads->RewardAdState == AdState::Ready;
  });
  int rewards = 0;
  for (int i = 0; i < 3; ++i) {
    RunServices::Get().ShowRewardedAd([&] { ++rewards; });
    RunFrames(3);
  }
  EXPECT_EQ(rewards, 3);
  EXPECT_EQ(services().consent.formsShown, 0);
  EXPECT_EQ(engine().FindByPath(kAdvertClose), nullptr) << "no panel is drawn";
  EXPECT_TRUE(services().attribution.file.Lines().empty()) << "nothing was paid";
}

// A data folder that refuses the file keeps the lines in memory, says so once, and takes them all
// once it can.
TEST_F(Monetization, AnAnalyticsFileThatCannotBeWrittenIsSaidOnceAndWrittenLater) {
  StartLoadingScene();
  RunUntil([] { return FirebaseManager::Existing() && FirebaseManager::Existing()->IsInitialized(); });
  const std::filesystem::path file = engine().dataFolder() / "analytics.jsonl";
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);  // a folder where the file goes: every write fails
  platform::log::Capture log;
  for (int i = 0; i < 5; ++i) {
    FirebaseManager::Existing()->LogEvent("refused_" + std::to_string(i));
    RunFrames(2);
  }
  EXPECT_EQ(log.Count("kept in memory"), 1u) << "one warning for the whole failing stretch";
  std::filesystem::remove(file);
  FirebaseManager::Existing()->LogEvent("taken");
  RunFrames(2);
  const std::optional<std::string> text = platform::ReadTextFile(file);
  ASSERT_TRUE(text.has_value());
  for (const char* name : {"refused_0", "refused_4", "taken"}) EXPECT_NE(text->find(name), std::string::npos) << name;
}

TEST_F(Monetization, EventsLoggedBeforeAnalyticsIsReadyArriveInOrderOnceItIs) {
  services().analytics.answerFrames = 90;
  StartLoadingScene();
  RunFrames(3);
  FirebaseManager* firebase = FirebaseManager::Existing();
  ASSERT_NE(firebase, nullptr);
  ASSERT_FALSE(firebase->IsInitialized());
  firebase->LogEvent("first");
  // From another thread too, as the consent SDK's answers do.
  std::thread([firebase] { firebase->EventClickItem("hint", "3"); }).join();
  firebase->LogEvent("third");
  RunFrames(20);
  EXPECT_TRUE(EventNames().empty()) << "nothing is sent before the service is ready";
  EXPECT_GE(firebase->PendingCount(), 3u);

  RunUntil([&] { return firebase->IsInitialized(); });
  RunFrames(2);
  std::vector<std::string> names = EventNames();
  std::vector<std::string> mine;
  for (const std::string& n : names)
    if (n == "first" || n == "item_hint" || n == "third") mine.push_back(n);
  EXPECT_EQ(mine, (std::vector<std::string>{"first", "item_hint", "third"}));
  EXPECT_EQ(firebase->PendingCount(), 0u);
  // The device event comes after the buffered ones, once.
  EXPECT_EQ(std::count(names.begin(), names.end(), "[Device] Desktop - Linux"), 1);
  EXPECT_GT(std::find(names.begin(), names.end(), "[Device] Desktop - Linux") - names.begin(),
            std::find(names.begin(), names.end(), "third") - names.begin());
  const auto lines = services().analytics.file.Lines();
  for (const std::string& line : lines) {
    const nlohmann::json event = nlohmann::json::parse(line);
    if (event["name"] != "item_hint") continue;
    EXPECT_EQ(event["params"], (nlohmann::json{{"click_number", "3"}}));
    const std::string time = event["time"];
    EXPECT_TRUE(time.size() == 20 && time.rfind("2027-01-01T", 0) == 0 && time.back() == 'Z') << time;
  }
}

TEST_F(Monetization, WithoutAnalyticsDependenciesNothingIsEverSent) {
  services().analytics.dependencies = platform::services::DependencyStatus::UnavailableMissing;
  platform::log::Capture log;
  StartLoadingScene();
  RunSeconds(3);
  FirebaseManager* firebase = FirebaseManager::Existing();
  EXPECT_FALSE(firebase->IsInitialized());
  EXPECT_TRUE(log.Contains("[FirebaseManager] Could not resolve Firebase dependencies: UnavailableMissing"));
  EXPECT_TRUE(EventNames().empty());
  EXPECT_GE(firebase->PendingCount(), 4u) << "the consent events wait for good";
  EXPECT_FALSE(fs::exists(data() / "analytics.jsonl"));
}

TEST_F(Monetization, RemoteConfigurationFlagsComeFromTheShippedFileAndTheDataFolder) {
  struct Case {
    const char* name;
    const char* local;  // remote_config.json in the data folder; null: none
    bool failFetch;
    bool item, banner, full;
  };
  const Case cases[] = {
      {"shipped defaults", nullptr, false, false, false, false},
      {"overridden", R"({"banner_ad": true, "native_ad_full": "true"})", false, false, true, true},
      {"broken override keeps the defaults", "{not json", false, false, false, false},
      {"failed fetch", R"({"banner_ad": true})", true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    Reinstall();
    std::error_code ec;
    fs::remove(data() / "remote_config.json", ec);
    if (c.local) {
      ASSERT_TRUE(platform::WriteTextFile(data() / "remote_config.json", c.local));
    }
    services().remoteConfig.failFetch = c.failFetch;
    StartLoadingScene();
    RunFrames(30);
    FirebaseManager* firebase = FirebaseManager::Existing();
    ASSERT_TRUE(firebase && firebase->IsInitialized());
    EXPECT_EQ(firebase->IsNativeAdItem(), c.item);
    EXPECT_EQ(firebase->IsBannerAd(), c.banner);
    EXPECT_EQ(firebase->IsNativeAdFull(), c.full);
  }
}

// A run played from a fresh data folder: every event in analytics.jsonl is one of the game's, with
// its parameters, and the third hint sends its count.
TEST_F(Monetization, APlayedRunLeavesTheCatalogueOfEventsInTheAnalyticsFile) {
  StartLoadingScene();
  RunUntil([] {
    const GameManager* gm = GameManager::Instance();
    return gm && gm->_GameState == GameManager::GameState::InGame;
  });
  GameUICanvas* hud = GameUICanvas::Existing();
  ASSERT_NE(hud, nullptr);
  for (int i = 0; i < 3; ++i) hud->OnHintButton();
  hud->OnPauseButton();
  RunFrames(5);
  engine().Quit();
  RunFrames(1);

  const auto text = platform::ReadTextFile(data() / "analytics.jsonl");
  ASSERT_TRUE(text);
  std::vector<nlohmann::json> events;
  size_t start = 0;
  while (start < text->size()) {
    const size_t end = text->find('\n', start);
    ASSERT_NE(end, std::string::npos) << "every line is whole";
    events.push_back(nlohmann::json::parse(text->substr(start, end - start)));
    start = end + 1;
  }
  const std::vector<std::string> known = {"ump_reset", "ump_check", "ump_update_success_NotRequired",
                                          "ump_status_NotRequired", "[Device] Desktop - Linux", "game_mode_hard",
                                          "item_hint", "item_pause"};
  std::vector<std::string> names;
  for (const nlohmann::json& e : events) {
    EXPECT_TRUE(e.contains("time") && e.contains("params")) << e.dump();
    names.push_back(e["name"]);
    EXPECT_NE(std::find(known.begin(), known.end(), names.back()), known.end()) << names.back();
  }
  EXPECT_EQ(std::count(names.begin(), names.end(), "item_hint"), 3);
  EXPECT_EQ(events.back()["name"], "item_pause");
  EXPECT_EQ(events[events.size() - 2]["params"], (nlohmann::json{{"click_number", "3"}}));
  EXPECT_EQ(text->find(fs::path(getenv("HOME") ? getenv("HOME") : "/nonexistent").string()), std::string::npos);
}

// The end of each run is counted for this application run: the first loss once, then every loss
// and win with its count and the play time.
TEST_F(Monetization, RunEndsSendTheirCountsAndPlayTimes) {
  StartLoadingScene();
  RunUntil([] {
    const GameManager* gm = GameManager::Instance();
    return gm && gm->_GameState == GameManager::GameState::InGame;
  });
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  RunSeconds(2.0);
  gm->OnGameComplete("Dead");
  gm->OnGameComplete("Dead");
  gm->OnGameComplete("Victory");
  RunFrames(2);
  std::vector<nlohmann::json> ends;
  for (const std::string& line : services().analytics.file.Lines()) {
    nlohmann::json event = nlohmann::json::parse(line);
    const std::string name = event["name"];
    if (name == "first_lose" || name == "lose_level" || name == "win_level") ends.push_back(event);
  }
  ASSERT_EQ(ends.size(), 4u);
  const std::string played = ends[0]["params"]["play_time"];
  EXPECT_TRUE(played == "0m 2s" || played == "0m 3s") << played;
  EXPECT_EQ(ends[0]["name"], "first_lose");
  EXPECT_EQ(ends[1], (nlohmann::json{{"time", ends[1]["time"]}, {"name", "lose_level"},
                                     {"params", {{"lose_level_count", "1"}, {"play_time", played}}}}));
  EXPECT_EQ(ends[2]["params"]["lose_level_count"], "2");
  EXPECT_EQ(ends[3]["name"], "win_level");
  EXPECT_EQ(ends[3]["params"]["win_level_count"], "1");
}
