#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/manager.h"
#include "game/support/touch_player.h"
#include "npc/npc_handle.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "world/language_localization_data.h"
#include "world/story_manager.h"

using namespace sneakout;
using game_testing::kFrame;
using FlowState = GameManager::GameState;

namespace {

// What the player sees and hears of the story, noted as it happens.
struct StoryEvent {
  double at;
  std::string what;  // "voice OPEN_TomTalk01", "line <text>", "line2 <text>"
  int shot;          // the story's shot index at that moment
};

class Story : public game_testing::TouchPlayerTest {
 protected:
  void LoadTheStory() {
    journal_.AddScreenSize(Now(), 1280, 720);
    ASSERT_TRUE(engine().LoadSceneNow(0));
    story_ = engine().FindObjectOfType<StoryManager>();
    ASSERT_NE(story_, nullptr);
    main_ = Widget("Story Canvas/Text");
    second_ = Widget("Story Canvas/Text2");
    overlay_ = engine().FindByPath("Story Canvas/Overlay")->GetComponent<platform::CanvasGroup>();
    ASSERT_TRUE(main_ && second_ && overlay_);
  }
  platform::Text* Widget(const std::string& path) {
    platform::GameObject* object = engine().FindByPath(path);
    return object ? object->GetComponent<platform::Text>() : nullptr;
  }

  // One frame, noting new voices and lines once their typing is complete.
  void Step() {
    Frame(std::nullopt, std::nullopt);
    engine_time_ = engine().time().time;
    // The house replaced the Loading scene: its widgets are gone with it.
    if (engine().activeSceneIndex() != 0) story_ = nullptr, main_ = second_ = nullptr;
    if (!story_) return;
    for (const auto& v : engine().System<platform::AudioSystem>().Voices()) {
      if (!v.one_shot || !heard_.insert(v.id).second) continue;
      events_.push_back({engine_time_, "voice " + v.clip->name(), story_->_numberCameraPosition});
    }
    Note(main_, "line ", last_main_);
    Note(second_, "line2 ", last_second_);
    if (second_ && !second_->text.empty()) second_shots_.insert(story_ ? story_->_numberCameraPosition : -1);
  }
  void Note(platform::Text* widget, const char* tag, std::string& last) {
    if (!widget || widget->text == last) return;
    last = widget->text;
    for (const char* line : kLines)
      if (last == line) events_.push_back({engine_time_, tag + last, story_->_numberCameraPosition});
  }
  void StepFor(double seconds) {
    const double end = engine().time().time + seconds - 1e-6;
    while (engine().time().time < end) Step();
  }
  template <class Done>
  bool StepUntil(Done done, double seconds) {
    const double end = engine().time().time + seconds;
    while (!done() && engine().time().time < end) Step();
    return done();
  }
  std::vector<std::string> Whats() const {
    std::vector<std::string> out;
    for (const StoryEvent& e : events_) out.push_back(e.what);
    return out;
  }
  std::optional<double> When(const std::string& what) const {
    for (const StoryEvent& e : events_)
      if (e.what == what) return e.at;
    return std::nullopt;
  }

  static constexpr const char* kLines[] = {StoryManager::kLineStart,     StoryManager::kLineFriend,
                                           StoryManager::kLineTomWait,   StoryManager::kLineTomAsk,
                                           StoryManager::kLineMomScores, StoryManager::kLineDad,
                                           StoryManager::kLineMomStudy,  StoryManager::kLineEnd};

  StoryManager* story_ = nullptr;
  platform::Text* main_ = nullptr;
  platform::Text* second_ = nullptr;
  platform::CanvasGroup* overlay_ = nullptr;
  std::vector<StoryEvent> events_;
  std::set<int> heard_;
  std::set<int> second_shots_;
  std::string last_main_, last_second_;
  double engine_time_ = 0;
};

}  // namespace

// The whole story, untouched: every voice with its line, in order, each in its shot; the mother's
// answer only in the third screen; then one request for the house, which a first launch plays at once.
TEST_F(Story, AFirstLaunchTellsTheWholeStoryInOrderThenPlaysTheHouse) {
  platform::log::Capture log;
  LoadTheStory();
  ASSERT_TRUE(StepUntil([&] { return engine().activeSceneIndex() == 1; }, 60)) << "the house never came";
  ASSERT_TRUE(StepUntil([&] {
    const GameManager* gm = GameManager::Instance();
    return gm && gm->_GameState == FlowState::InGame;
  }, 3));

  const std::vector<std::string> expected = {
      "voice OPEN_StartStories", std::string("line ") + StoryManager::kLineStart,
      "voice OPEN_FriendTalk01", std::string("line ") + StoryManager::kLineFriend,
      "voice OPEN_TomTalk01",    std::string("line ") + StoryManager::kLineTomWait,
      "voice OPEN_TomTalk02",    std::string("line ") + StoryManager::kLineTomAsk,
      "voice OPEN_MonTalk01",    std::string("line2 ") + StoryManager::kLineMomScores,
      "voice OPEN_DadTalk01",    std::string("line ") + StoryManager::kLineDad,
      "voice OPEN_MonTalk02",    std::string("line ") + StoryManager::kLineMomStudy,
      "voice OPEN_EndStories",   std::string("line ") + StoryManager::kLineEnd};
  EXPECT_EQ(Whats(), expected);
  // Each voice in its screen's shot; the closing line past the last one.
  const std::vector<int> shots = {0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5};
  ASSERT_EQ(events_.size(), shots.size());
  for (size_t i = 0; i < shots.size(); ++i) EXPECT_EQ(events_[i].shot, shots[i]) << events_[i].what;
  EXPECT_EQ(second_shots_, (std::set<int>{2})) << "the mother's answer shows in the third screen only";

  // The timeline from the first voice (the first screen starts 0.5 s before it).
  const double t0 = *When("voice OPEN_StartStories") - 0.5;
  const std::vector<std::pair<const char*, double>> times = {
      {"voice OPEN_FriendTalk01", 7.7}, {"voice OPEN_TomTalk01", 12.1}, {"voice OPEN_TomTalk02", 16.5},
      {"voice OPEN_MonTalk01", 19.5},   {"voice OPEN_DadTalk01", 25.4}, {"voice OPEN_MonTalk02", 31.3},
      {"voice OPEN_EndStories", 36.5}};
  for (const auto& [what, at] : times) {
    ASSERT_TRUE(When(what)) << what;
    EXPECT_NEAR(*When(what) - t0, at, 3 * kFrame) << what;
  }
  // Asked for once, half a second after the end began (5 s after the closing voice).
  EXPECT_EQ(log.Count("[Manager] ShowLoading Ingame"), 1u);
  EXPECT_EQ(log.Count("[StoryManager] Complete loading game"), 1u);
  EXPECT_TRUE(RuntimeStorageData::Player->IsFirstOpen);
}

// The skip, by its control, by Space or by the gamepad's X, at the moments a player would press it: nothing is typed,
// shown or heard after it, and the house is asked for once, about half a second later.
TEST_F(Story, ASkipStopsEverythingAndAsksForTheHouseOnceHalfASecondLater) {
  enum class How { Space, PadX, Control };
  struct Case {
    const char* name;
    How how;
    // Steps the story to the moment of the press.
    std::function<bool()> until;
  };
  const std::vector<Case> cases = {
      {"during the black fade before Tom's desk", How::Space,
       [this] { return story_->_numberCameraPosition == 0 && overlay_->alpha > 0.3f && overlay_->alpha < 0.9f &&
                             main_->text.empty() && heard_.size() == 2; }},
      {"during the fade that shows the kitchen", How::Control,
       [this] { return story_->_numberCameraPosition == 2 && overlay_->alpha > 0.2f && overlay_->alpha < 0.8f &&
                             heard_.size() == 3; }},
      {"in the black while the father's shot settles", How::Space,
       [this] { return story_->_numberCameraPosition == 3 && overlay_->alpha >= 1.0f && heard_.size() == 5; }},
      {"while the mother answers", How::Control,
       [this] { return !second_->text.empty() && second_->text.size() < 20; }},
      {"on the loading screen, before the story began", How::Space,
       [this] { return engine().time().frameCount >= 3; }},
      {"with the gamepad's X, once Tom's first voice is heard", How::PadX,
       [this] { return heard_.size() == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    game_testing::ResetStorageStatics();
    journal_ = platform::ScriptedInput();
    events_.clear();
    heard_.clear();
    second_shots_.clear();
    last_main_.clear();
    last_second_.clear();
    platform::log::Capture log;
    LoadTheStory();
    ASSERT_TRUE(StepUntil([&] { return c.until(); }, 45)) << "the moment never came";
    const std::string second = second_->text;
    const size_t seen = events_.size();
    const platform::Vec3 camera = engine().FindByPath("Story Camera")->transform()->position();
    if (c.how != How::Control) {
      journal_.PressKey(Now(), c.how == How::Space ? platform::Key::Space : platform::Key::PadX);
      Step();
    } else {
      ASSERT_TRUE(PressUi("Story Canvas/Skip"));  // two frames
    }
    const double skipped_at = engine().time().time;
    const float alpha = overlay_->alpha;
    EXPECT_TRUE(main_->text.empty());
    // Up to the load: the fade froze where it was, no shot, voice or line came after the skip.
    ASSERT_TRUE(StepUntil([&] { return log.Contains("[Manager] ShowLoading Ingame"); }, 2));
    EXPECT_NEAR(engine().time().time - skipped_at, 0.5, 2.5 * kFrame);
    EXPECT_EQ(overlay_->alpha, alpha);
    EXPECT_EQ(engine().FindByPath("Story Camera")->transform()->position(), camera);
    EXPECT_GE(story_->_numberCameraPosition, 6);
    EXPECT_EQ(events_.size(), seen) << events_.back().what;
    EXPECT_TRUE(main_->text.empty());
    EXPECT_EQ(second_->text, second);
    // Pressing on while the loading screen comes up asks for nothing more.
    for (int i = 0; i < 3; ++i) {
      journal_.PressKey(Now(), platform::Key::Space);
      Step();
      StepFor(0.2);
    }
    ASSERT_TRUE(StepUntil([&] { return engine().activeSceneIndex() == 1; }, 2));
    StepFor(1.0);
    EXPECT_EQ(log.Count("[Manager] ShowLoading Ingame"), 1u);
    EXPECT_EQ(log.Count("[Scenes] loaded ingame.json"), 1u);
    EXPECT_FALSE(Manager::Existing()->IsLoading) << "the bar filled";
  }
}

// A skip in the second after the end must not ask again: the end's count starts afresh.
TEST_F(Story, ASkipJustAfterTheEndStillAsksForTheHouseOnce) {
  platform::log::Capture log;
  LoadTheStory();
  ASSERT_TRUE(StepUntil([&] { return story_->_IsClosing; }, 50));
  StepFor(0.25);
  journal_.PressKey(Now(), platform::Key::Space);
  Step();
  ASSERT_TRUE(StepUntil([&] { return story_->LoadAsked(); }, 1));
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(engine().activeSceneIndex(), 0);
    journal_.PressKey(Now(), platform::Key::Space);
    story_->OnCompleteOpening();  // the end's own control, pressed again
    StepFor(0.2);
  }
  ASSERT_TRUE(StepUntil([&] { return engine().activeSceneIndex() == 1; }, 1));
  StepFor(1);
  EXPECT_EQ(log.Count("[Manager] ShowLoading Ingame"), 1u);
  EXPECT_EQ(log.Count("[Scenes] loaded ingame.json"), 1u);
}

// With a shot missing, the screen that needs it never goes on; only the skip leaves the story.
TEST_F(Story, AStoryShortOfShotsWaitsForTheSkip) {
  platform::log::Capture log;
  LoadTheStory();
  story_->cameraStoryInfos.resize(2);
  StepFor(40);
  EXPECT_EQ(story_->_numberCameraPosition, 2);
  EXPECT_FALSE(When("voice OPEN_TomTalk02")) << "the kitchen screen went on without its shot";
  EXPECT_FALSE(log.Contains("[Manager] ShowLoading Ingame"));
  journal_.PressKey(Now(), platform::Key::Space);
  Step();
  ASSERT_TRUE(StepUntil([&] { return engine().activeSceneIndex() == 1; }, 2));
}

// Every launch tells the story (there is no flag to skip it); the first plays the house at once, later
// ones wait on the home screen, as before there was a story.
TEST_F(Story, EveryLaunchTellsTheStoryAndOnlyTheFirstPlaysAtOnce) {
  const std::vector<FlowState> states = {FlowState::InGame, FlowState::Home, FlowState::Home};
  for (size_t launch = 0; launch < states.size(); ++launch) {
    SCOPED_TRACE(launch);
    NewEngine();
    game_testing::ResetStorageStatics();
    journal_ = platform::ScriptedInput();
    events_.clear();
    heard_.clear();
    LoadTheStory();
    // Into the second screen, then the skip.
    ASSERT_TRUE(StepUntil([&] { return When("voice OPEN_TomTalk01").has_value(); }, 20));
    journal_.PressKey(Now(), platform::Key::Space);
    Step();
    ASSERT_TRUE(StepUntil([&] {
      const GameManager* gm = engine().activeSceneIndex() == 1 ? GameManager::Instance() : nullptr;
      return gm && gm->_GameState != FlowState::None;
    }, 4));
    StepFor(0.1);
    EXPECT_EQ(GameManager::Instance()->_GameState, states[launch]);
    EXPECT_EQ(engine().FindObjectOfType<StoryManager>(), nullptr) << "the story went with its scene";
    engine().Quit();
  }
}

// The story's house draws and does nothing, and every shot still sees the people it is about.
TEST_F(Story, TheStoryHouseOnlyDrawsAndEachShotSeesItsPeople) {
  LoadTheStory();
  EXPECT_TRUE(engine().FindObjectsOfType<platform::BoxCollider>().empty());
  EXPECT_TRUE(engine().FindObjectsOfType<NPCHandle>().empty());
  EXPECT_EQ(engine().FindObjectsOfType<platform::Camera>().size(), 1u);
  const std::vector<std::vector<const char*>> subjects = {
      {"Story House/Story Cast/FIG_Friend/Figure/Hips/Torso/Neck", "Story House/Props/Yard/Garden Gate"},
      {"Story House/Story Cast/FIG_Tom/Figure/Hips/Torso/Neck", "Story House/Props/Bedroom/Computer"},
      {"Story House/NPCs/NPC_Mother/Figure/Hips/Torso/Neck"},
      {"Story House/NPCs/NPC_Father/Figure/Hips/Torso/Neck",
       "Story House/NPCs/NPC_Father/Figure/Hips/Torso/Shoulder R/Elbow R/Report Card"},
      {"Story House/NPCs/NPC_Mother/Figure/Hips/Torso/Neck"},
  };
  ASSERT_EQ(story_->cameraStoryInfos.size(), subjects.size());
  platform::Camera* camera = story_->_cameraTransform->gameObject()->GetComponent<platform::Camera>();
  for (size_t i = 0; i < subjects.size(); ++i) {
    const CameraStoryInfo& shot = story_->cameraStoryInfos[i];
    story_->_cameraTransform->SetPosition(shot.position);
    story_->_cameraTransform->SetEulerAngles(shot.rotation);
    camera->fieldOfView = shot.fieldOfView;
    for (const char* path : subjects[i]) {
      SCOPED_TRACE(std::to_string(i) + " " + path);
      platform::GameObject* subject = engine().FindByPath(path);
      ASSERT_NE(subject, nullptr);
      const platform::Vec3 v = camera->WorldToViewportPoint(subject->transform()->position());
      EXPECT_GT(v.z, 1.0f);
      // Inside the picture, clear of the bands of text at the top and the bottom.
      EXPECT_GT(v.x, 0.1f);
      EXPECT_LT(v.x, 0.9f);
      EXPECT_GT(v.y, 0.22f);
      EXPECT_LT(v.y, 0.78f);
    }
  }
}

namespace {

// Whether `text` is whole UTF-8: every lead byte followed by all of its continuation bytes.
bool WholeUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

// In Japanese, chosen before the first frame as --language does: each line is typed in Japanese, in
// the story's order and on its English timeline, every step a whole prefix of the line (never half a
// character), ending on the full line; the skip control reads in Japanese too.
TEST_F(Story, InJapaneseEachLineIsTypedWholeCharacterByCharacterOnTheSameTimeline) {
  platform::log::Capture log;
  const auto file = platform::ReadTextFile(std::filesystem::path(SNEAKOUT_ASSET_DIR) / "lang/story.json");
  ASSERT_TRUE(file);
  const nlohmann::json table = nlohmann::json::parse(*file);
  auto japanese = [&](const std::string& english) {
    for (const nlohmann::json& e : table)
      if (e.at("defaultText") == english) return e.at("Japan").get<std::string>();
    ADD_FAILURE() << "no entry for " << english;
    return std::string();
  };
  LoadTheStory();
  ASSERT_TRUE(LanguageLocalizationData::ChangeLanguage("Japan"));
  EXPECT_EQ(Widget("Story Canvas/Skip/Label")->text, "スキップ");

  // Each line with the widget it is typed in and its typing time.
  struct Line {
    platform::Text* widget;
    std::string text;
    double seconds;
  };
  const std::vector<Line> lines = {
      {main_, japanese(StoryManager::kLineStart), 2},    {main_, japanese(StoryManager::kLineFriend), 3},
      {main_, japanese(StoryManager::kLineTomWait), 3},  {main_, japanese(StoryManager::kLineTomAsk), 2},
      {second_, japanese(StoryManager::kLineMomScores), 2}, {main_, japanese(StoryManager::kLineDad), 2},
      {main_, japanese(StoryManager::kLineMomStudy), 2}, {main_, japanese(StoryManager::kLineEnd), 2}};
  size_t next = 0;  // the line being typed, or the next one
  int steps = 0;    // how many different prefixes of it showed
  std::map<const platform::Text*, std::string> last;  // what each widget showed a frame ago
  std::vector<std::string> failures;
  std::vector<double> full_at;
  ASSERT_TRUE(StepUntil([&] {
    if (engine().activeSceneIndex() == 1) return true;  // the story's widgets are gone
    if (next < lines.size()) {
      const Line& line = lines[next];
      const std::string& shown = line.widget->text;
      if (!WholeUtf8(shown)) failures.push_back("broken character: \"" + shown + "\"");
      if (shown != last[line.widget] && !shown.empty()) {
        if (line.text.compare(0, shown.size(), shown) != 0)
          failures.push_back("not a prefix of line " + std::to_string(next) + ": \"" + shown + "\"");
        ++steps;
        if (shown == line.text) {
          full_at.push_back(engine_time_);
          EXPECT_GT(steps, 3) << "line " << next << " appeared at once";
          ++next;
          steps = 0;
        }
      }
      last[line.widget] = shown;
    }
    return false;
  }, 60)) << "the house never came";

  EXPECT_TRUE(failures.empty()) << failures.size() << " bad steps, the first: " << failures.front();
  ASSERT_EQ(next, lines.size()) << "stopped before: " << (next < lines.size() ? lines[next].text : "");
  // Each line starts with its voice and takes as long as in English.
  std::vector<double> voice_at;
  for (const StoryEvent& e : events_)
    if (e.what.rfind("voice ", 0) == 0) voice_at.push_back(e.at);
  ASSERT_EQ(voice_at.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_NEAR(full_at[i] - voice_at[i], lines[i].seconds, 3 * kFrame) << lines[i].text;
  EXPECT_EQ(log.Count("convert "), 0u);
  EXPECT_EQ(log.Count("[Manager] ShowLoading Ingame"), 1u);
}

// Every line the story types, and its skip control's label, has its six languages in the story's
// part of the translation table, under an ID of the story's range.
TEST_F(Story, EveryStoryLineHasItsSixLanguages) {
  const auto text = platform::ReadTextFile(std::filesystem::path(SNEAKOUT_ASSET_DIR) / "lang/story.json");
  ASSERT_TRUE(text);
  const nlohmann::json table = nlohmann::json::parse(*text);
  std::vector<std::string> wanted(std::begin(kLines), std::end(kLines));
  LoadTheStory();
  wanted.push_back(Widget("Story Canvas/Skip/Label")->text);
  std::set<int> ids;
  for (const std::string& line : wanted) {
    SCOPED_TRACE(line);
    const nlohmann::json* entry = nullptr;
    for (const nlohmann::json& e : table)
      if (e.at("defaultText") == line) entry = &e;
    ASSERT_NE(entry, nullptr);
    const int id = entry->at("ID").get<int>();
    EXPECT_TRUE(id >= 7000 && id < 8000) << id;
    EXPECT_TRUE(ids.insert(id).second) << "ID " << id << " twice";
    EXPECT_EQ(entry->at("English"), line);
    for (const char* language : {"China", "France", "Japan", "Portuguese", "Spanish"})
      EXPECT_FALSE(entry->at(language).get<std::string>().empty()) << language;
  }
}
