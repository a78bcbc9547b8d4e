// The interface in six languages: lookups in a small table of our own (by text and by ID, the first
// entry winning, a missing entry, a language the table does not know, a broken fragment), the
// localized widget's life (its first text kept across a disable), the language chooser in the real
// house's settings with every text changing at once and the choice kept across a restart, and every
// text of the three shipped scenes, and every text the code writes, found in all six languages.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/icon_scriptable_object.h"
#include "core/listen_event.h"
#include "items/core/tutorial_hint.h"
#include "items/puzzles/candle_sort_object.h"
#include "core/static_variable.h"
#include "game/ui/hud_fixture.h"
#include "minigames/mini_game_chore.h"
#include "minigames/mini_game_system.h"
#include "core/manager.h"
#include "platform/tween.h"
#include "persistence/runtime_storage_data.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/home_ui_canvas.h"
#include "ui/popup_ui_canvas.h"
#include "ui/popups.h"
#include "ui/tutorial_system.h"
#include "world/language_localization.h"
#include "world/language_localization_data.h"
#include "world/mission_system.h"
#include "world/story_manager.h"

using namespace sneakout;

namespace {

constexpr const char* kLangMissing = "Missing Text";

// A table of our own: a duplicate ID and text (the first entry must win), an entry with only its
// English, and fragments with faults that must be reported and skipped, not crash the load.
class LocalizationTable : public game_testing::GameTest {
 protected:
  LocalizationTable() {
    folder_ = data() / "lang";
    std::filesystem::create_directories(folder_);
    Write("a.json", R"([
      {"ID": 1, "defaultText": "USE", "English": "USE", "China": "使用", "France": "UTILISER", "Japan": "使う",
       "Portuguese": "USAR", "Spanish": "USAR"},
      {"ID": 2, "defaultText": "USE", "English": "second USE", "Japan": "second"},
      {"ID": 1, "defaultText": "RUN", "English": "RUN as 1"},
      {"ID": 3, "defaultText": "RUN", "English": "RUN", "France": "COURIR"}
    ])");
    Write("b.json", R"({"no": "list"})");
    Write("c.json", R"([{"ID": "seven", "defaultText": "HIDE"}, {"ID": 4, "defaultText": "HIDE", "Japan": 5},
                        {"ID": 5, "defaultText": "OPEN", "English": "OPEN", "Japan": "開く"}])");
    platform::GameObject* holder = engine().CreateObject("Languages");
    data_ = holder->AddComponent<LanguageLocalizationData>();
    data_->translateFolder = folder_.string();
    RuntimeStorageData::Player = std::make_shared<PlayerSerializable>();
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
  void SetLanguage(const std::string& language) { RuntimeStorageData::Player->Language = language; }
  platform::Text* NewWidget(const std::string& text, int id = -1, bool active = true) {
    platform::GameObject* o = engine().CreateObject("Widget " + text);
    o->SetActive(false);
    auto* t = o->AddComponent<platform::Text>();
    t->text = text;
    o->AddComponent<LanguageLocalization>()->IdInt = id;
    o->SetActive(active);
    return t;
  }

  std::filesystem::path folder_;
  LanguageLocalizationData* data_ = nullptr;
};

}  // namespace

TEST_F(LocalizationTable, LookupsByTextAndIdInEachLanguage) {
  platform::log::Capture log;
  struct Case {
    const char* language;
    std::string text;  // looked up by text when id is 0
    int id;
    std::string expected;
  };
  const Case cases[] = {
      {"Japan", "USE", 0, "使う"},
      {"France", "USE", 0, "UTILISER"},
      {"English", "OPEN", 0, "OPEN"},  // a fragment's good entries survive its broken ones
      {"Japan", "OPEN", 0, "開く"},
      {"France", "OPEN", 0, ""},       // no French yet: empty, as the record has it
      {"Klingon", "USE", 0, ""},       // a language outside the six is an empty text, not a missing one
      {"English", "NOPE", 0, kLangMissing},
      {"English", "use", 0, kLangMissing},  // whole texts, case and all
      {"English", "HIDE", 0, kLangMissing},  // both of its entries were refused
      {"France", "", 1, "UTILISER"},
      {"Japan", "", 2, "使う"},               // ID 2's key is "USE", and "USE" is the first entry's
      {"France", "", 3, "COURIR"},
      {"English", "", 99, kLangMissing},      // no such ID
  };
  for (const Case& c : cases) {
    SetLanguage(c.language);
    const std::string got = c.id ? data_->GetText(c.id) : data_->GetText(c.text);
    EXPECT_EQ(got, c.expected) << c.language << " " << c.text << " " << c.id;
  }
  EXPECT_TRUE(log.Contains("convert NOPE to language English"));
  EXPECT_TRUE(log.Contains("convert  to language English")) << "an ID that matches nothing has the empty key";
  // The faults, each with its file, entry and field.
  EXPECT_TRUE(log.Contains("b.json: not a list of entries"));
  EXPECT_TRUE(log.Contains("c.json: entry 0, field ID: missing or not a whole number"));
  EXPECT_TRUE(log.Contains("c.json: entry 1, field Japan: not a text"));
}

// "RUN" is found by ID 1 only after the text lookup has met its first entry: the key stays with the
// record it was first given, as the table's first matching entry.
TEST_F(LocalizationTable, AKeyKeepsTheRecordItWasFirstFoundWith) {
  SetLanguage("English");
  EXPECT_EQ(data_->GetText(std::string("RUN")), "RUN as 1");
  EXPECT_EQ(data_->GetText(3), "RUN as 1") << "ID 3's key is RUN, already held";
}

TEST_F(LocalizationTable, AWidgetKeepsItsFirstTextAndFollowsEveryChangeWhileEnabled) {
  SetLanguage("Japan");
  platform::Text* use = NewWidget("USE");
  platform::Text* by_id = NewWidget("whatever", 5);
  platform::Text* unknown_id = NewWidget("USE", 42);
  platform::Text* unknown = NewWidget("Not in the table");
  EXPECT_EQ(use->text, "使う");
  EXPECT_EQ(by_id->text, "開く");
  EXPECT_EQ(unknown_id->text, kLangMissing);
  EXPECT_EQ(unknown->text, kLangMissing);

  // Disabled, its text rewritten, enabled again: it still translates what it first said.
  use->gameObject()->SetActive(false);
  use->text = "OPEN";
  LanguageLocalizationData::ChangeLanguage("France");
  EXPECT_EQ(use->text, "OPEN") << "a disabled widget does not listen";
  use->gameObject()->SetActive(true);
  EXPECT_EQ(use->text, "OPEN") << "enabling again reads nothing";
  LanguageLocalizationData::ChangeLanguage("English");
  EXPECT_EQ(use->text, "USE");
  LanguageLocalizationData::ChangeLanguage("Japan");
  EXPECT_EQ(use->text, "使う");
  EXPECT_EQ(by_id->text, "開く");

  // A name outside the six is refused: nothing changes, the record keeps its language.
  EXPECT_FALSE(LanguageLocalizationData::ChangeLanguage("Klingon"));
  EXPECT_EQ(RuntimeStorageData::Player->Language, "Japan");
  EXPECT_EQ(use->text, "使う");
}

// --- The shipped game ---------------------------------------------------------------------------------

namespace {

constexpr const char* kLangSetting = "Screens/Popups/Setting/Panel/";
constexpr const char* kLangUse = "HUD/GameUICanvas/Handle/BtnInteract/Label";
constexpr const char* kLangMission = "HUD/GameUICanvas/Handle/MissionPanel/MissionMain";

class LocalizationInTheHouse : public hud_testing::HudFixture {
 protected:
  void PressKey(platform::Key key) {
    journal_.PressKey(Now(), key);
    Frame(std::nullopt, std::nullopt);
    Frame(std::nullopt, std::nullopt);
  }
  void OpenTheSettings() {
    PressKey(platform::Key::Escape);
    Wait(0.3);
    Press("Screens/Popups/Pause/Panel/BtnSetting");
    Wait(0.4);
  }
};

}  // namespace

TEST_F(LocalizationInTheHouse, TheSettingsChooseALanguageEveryTextFollowsAndARestartKeepsIt) {
  StartTheGame("Easy");
  EXPECT_EQ(TextOf(kLangUse), "USE");
  EXPECT_EQ(TextOf(kLangMission), "- Find the key in the dresser");
  OpenTheSettings();
  // Each option shows its flag and its own name from the language table; English is chosen.
  const platform::GameObject* japan = engine().FindByPath(std::string(kLangSetting) + "Language/Japan");
  ASSERT_NE(japan, nullptr);
  EXPECT_EQ(TextOf(std::string(kLangSetting) + "Language/Japan/Name"), "日本語");
  const auto flag = engine().FindByPath(std::string(kLangSetting) + "Language/Japan/Flag")->GetComponent<platform::Image>()->sprite;
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->texture, "textures/flags.png");
  const platform::Color english_tint =
      engine().FindByPath(std::string(kLangSetting) + "Language/English")->GetComponent<platform::Image>()->color;
  EXPECT_NE(japan->GetComponent<platform::Image>()->color, english_tint);

  Press(std::string(kLangSetting) + "Language/Japan");
  // At once, everywhere: the popup under the finger, the HUD behind it, the mission line the code wrote.
  EXPECT_EQ(RuntimeStorageData::Player->Language, "Japan");
  EXPECT_EQ(TextOf(std::string(kLangSetting) + "Title"), "設定");
  EXPECT_EQ(TextOf(kLangUse), "使う");
  EXPECT_EQ(TextOf(kLangMission), "- タンスの中の鍵を見つける");
  EXPECT_EQ(japan->GetComponent<platform::Image>()->color, english_tint) << "Japan now wears the chosen tint";
  EXPECT_NE(engine().FindByPath(std::string(kLangSetting) + "Language/English")->GetComponent<platform::Image>()->color,
            japan->GetComponent<platform::Image>()->color) << "the chosen option stands out";

  // A later start opens on the home screen (in the process's mode, Hard), in Japanese, with the mode's
  // line the code writes.
  Relaunch();
  EXPECT_EQ(TextOf("Screens/HomeUICanvas/BtnPlay/Label"), "プレイ");
  EXPECT_EQ(TextOf("Screens/HomeUICanvas/ModeInfo"), "両親とも見回り中。隠れて脱出しよう！");
  PlayOnFromHome();
  EXPECT_EQ(TextOf(kLangUse), "使う");

  // French from the settings: the item bar's names, written by code, follow too.
  TakeTheBedroomKey();
  Wait(0.5);
  EXPECT_EQ(TextOf("HUD/ItemUICanvas/Bar/Key/Content/Name"), "鍵");
  OpenTheSettings();
  Press(std::string(kLangSetting) + "Language/France");
  EXPECT_EQ(TextOf("HUD/ItemUICanvas/Bar/Key/Content/Name"), "Clé");
  EXPECT_EQ(TextOf(kLangUse), "UTILISER");
  engine().Quit();
}

// Every localized widget of the three scenes (shown or not yet), and every text the code writes (the
// mission lines, the item names, the chores' lines, the modes' lines), in each of the six languages:
// none is missing and none is empty.
TEST_F(LocalizationInTheHouse, EveryTextOfEverySceneIsThereInEveryLanguage) {
  platform::log::Capture log;
  std::vector<std::string> failures;
  auto check = [&](const std::string& where, const std::string& shown) {
    if (shown == kLangMissing || shown.empty()) failures.push_back(where + ": \"" + shown + "\"");
  };
  auto check_scene = [&](int scene, const std::vector<std::string>& code_texts) {
    LanguageLocalizationData* data = LanguageLocalizationData::Instance();
    ASSERT_NE(data, nullptr);
    std::vector<LanguageLocalization*> widgets;
    for (platform::GameObject* root : engine().Roots())
      for (LanguageLocalization* l : root->GetComponentsInChildren<LanguageLocalization>(true)) widgets.push_back(l);
    EXPECT_FALSE(widgets.empty()) << "scene " << scene << " has no localized text";
    for (const char* language : kLanguageNames) {
      LanguageLocalizationData::ChangeLanguage(language);
      for (LanguageLocalization* l : widgets) {
        const auto* text = l->gameObject()->GetComponent<platform::Text>();
        ASSERT_NE(text, nullptr) << l->gameObject()->name() << " localizes no text";
        const std::string key = l->IdText.empty() ? text->text : l->IdText;
        const std::string where = "scene " + std::to_string(scene) + " " + language + " " + l->gameObject()->name();
        check(where, l->IdInt == -1 ? data->GetText(key) : data->GetText(l->IdInt));
        if (l->gameObject()->activeInHierarchy()) check(where + " (shown)", text->text);
      }
      for (const std::string& t : code_texts) check(std::string(language) + " " + t, LanguageLocalizationData::Localize(t));
    }
  };

  ASSERT_TRUE(engine().LoadSceneNow(0));
  RunFrames(2);
  check_scene(0, {StoryManager::kLineStart, StoryManager::kLineFriend, StoryManager::kLineTomWait,
                  StoryManager::kLineTomAsk, StoryManager::kLineMomScores, StoryManager::kLineDad,
                  StoryManager::kLineMomStudy, StoryManager::kLineEnd});

  StartTheGame("Hard");
  std::vector<std::string> house_texts;
  for (const MissionData& group : MissionSystem::Existing()->missionDatas)
    for (const Mission& m : group.Missions) house_texts.push_back(m.MissionID);
  const auto* icons = engine().FindByPath("HUD/ItemUICanvas")->GetComponent<IconScriptableObject>();
  ASSERT_NE(icons, nullptr);
  for (const Ico& ico : icons->_icos)
    house_texts.push_back(StaticVariable::AddSpaceBeforeUppercase(platform::EnumToString(static_cast<PoolName>(ico._id))));
  house_texts.push_back("Gas x{0}");
  // The modes' lines as the home screen and the difficulty popup write them.
  HomeUICanvas* home = engine().FindObjectOfType<HomeUICanvas>(true);
  DiffcultyPopup* difficulty = engine().FindObjectOfType<DiffcultyPopup>(true);
  ASSERT_TRUE(home && difficulty);
  for (const char* mode : {"Easy", "Normal", "Hard"}) {
    LanguageLocalizationData::ChangeLanguage("English");
    home->ShowModeInfo(mode);
    difficulty->Mode(mode);
    house_texts.push_back(home->_modeInfo->text);
    house_texts.push_back(difficulty->_infoMode->text);
  }
  // The native advert's close lines, which core writes through the run services.
  house_texts.push_back("Skip ads after {0} seconds");
  house_texts.push_back("Skip ads");
  house_texts.push_back("Hint - Password (Tom birthday)");
  house_texts.push_back("Hint - Password (Wedding Year)");
  // The tutorial's line: its own steps, the house's hints and every level event's description.
  for (const char* line : {TutorialSystem::kMoveToDoor, TutorialSystem::kMoveToCabinet, TutorialSystem::kComeBackWithKey,
                           TutorialSystem::kPressDoor, TutorialSystem::kPressCabinet, TutorialSystem::kUseMap,
                           TutorialSystem::kCloseMap, TutorialSystem::kOpenParentsBedroom, CandleSortObject::kNeedLighter,
                           "Complete events and get rewards"})
    house_texts.push_back(line);
  house_texts.emplace_back(TutorialHint::DoorLocked);
  house_texts.emplace_back(TutorialHint::HandsFull);
  size_t events = 0;
  for (platform::GameObject* root : engine().Roots())
    for (ListenEvent* event : root->GetComponentsInChildren<ListenEvent>(true)) {
      house_texts.push_back(event->_Description);
      ++events;
    }
  EXPECT_GE(events, 1u) << "the house's level events";
  check_scene(1, house_texts);

  LanguageLocalizationData::ChangeLanguage("English");
  engine().Quit();
  NewEngine();
  game_testing::ResetStorageStatics();
  // Into a chore as a defeat sends him there.
  ASSERT_TRUE(engine().LoadSceneNow(0));
  RunFrames(1);
  platform::tween::Kill(Manager::Existing());
  Manager::Existing()->ShowLoading("Game1");
  RunSeconds(1.5);
  ASSERT_EQ(engine().activeSceneIndex(), 2);
  std::vector<std::string> chore_texts = {MiniGameSystem::kTimeOutLine};
  for (platform::GameObject* root : engine().Roots())
    for (MiniGameChore* chore : root->GetComponentsInChildren<MiniGameChore>(true)) {
      chore_texts.push_back(chore->Instruction());
      chore_texts.push_back(chore->DoneLine());
    }
  EXPECT_EQ(chore_texts.size(), 11u) << "the five chores' two lines and the clock's";
  check_scene(2, chore_texts);

  EXPECT_TRUE(failures.empty()) << failures.size() << " texts missing, the first: " << failures.front();
  EXPECT_EQ(log.Count("convert "), 0u) << "a lookup missed the table";
}
