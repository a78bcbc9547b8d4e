// The tutorial of a first installation in the real house, played on a 1280x720 phone through its touch
// screen: the stick, the look pad, taps on what Tom looks at and on the HUD (see touch_player.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/tom_spot.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/manager.h"
#include "game/support/touch_player.h"
#include "items/core/tutorial_hint.h"
#include "items/puzzles/candle_sort_object.h"
#include "persistence/runtime_data.h"
#include "persistence/settings_override.h"
#include "platform/ui.h"
#include "ui/tutorial_system.h"
#include "world/language_localization_data.h"

using namespace sneakout;
using game_testing::kFrame;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr const char* kDoor = "House/Doors/cua10";
constexpr const char* kDoorLeaf = "House/Doors/cua10/Rotation/Leaf";
constexpr const char* kDoorMarker = "House/Props/Bedroom/Tutorial Door Marker";
constexpr const char* kCabinetMarker = "House/Props/Bedroom/Tutorial Cabinet Marker";
constexpr const char* kStickHint = "HUD/Joystick/StickHint";
constexpr const char* kHand = "Tutorial/Hand";
constexpr const char* kMapButton = "HUD/GameUICanvas/Handle/BtnMap";
constexpr const char* kMapClose = "Screens/Popups/Map/Panel/BtnClose";
constexpr const char* kHintButton = "HUD/GameUICanvas/Handle/BtnHint";

// What the tutorial put on the screen, frame by frame, while a run plays: every text its line held,
// and whether its stick hint, its markers and its hand ever showed. It outlives the scene loads, so it
// sees a run from its first frame.
class TutorialWatch : public platform::Component {
 public:
  std::vector<std::string> texts;  // the line's text each time it changed
  bool stickHint = false, doorMarker = false, cabinetMarker = false, hand = false;

  void LateUpdate() override {
    const GameManager* gm = GameManager::Instance();
    const TutorialSystem* tutorial = TutorialSystem::Existing();
    // Before play the house's objects are as the scene file has them; the tutorial hides its markers
    // on its first frame.
    if (!gm || !tutorial || gm->_GameState != GameManager::GameState::InGame) return;
    const platform::Text* line = tutorial->_textTutorial.Get();
    if (line && (texts.empty() || texts.back() != line->text)) texts.push_back(line->text);
    stickHint |= Active(kStickHint);
    doorMarker |= Active(kDoorMarker);
    cabinetMarker |= Active(kCabinetMarker);
    hand |= Active(kHand);
  }
  // The lines in the order they were typed: each text the line held before it was emptied or a text
  // that does not carry it on took its place.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < texts.size(); ++i)
      if (!texts[i].empty() && (i + 1 == texts.size() || !texts[i + 1].starts_with(texts[i])))
        lines.push_back(texts[i]);
    return lines;
  }
  int Count(const std::string& line) const {
    const std::vector<std::string> all = Lines();
    return static_cast<int>(std::count(all.begin(), all.end(), line));
  }
  void Clear() {
    texts.clear();
    stickHint = doorMarker = cabinetMarker = hand = false;
  }

 private:
  bool Active(const char* path) const {
    const platform::GameObject* object = platform::Current().FindByPath(path);
    return object && object->activeInHierarchy();
  }
};

// Records every stick direction the bus carries.
struct StickHeard {
  std::vector<Vec2> values;
  void On(Vec2 v) { values.push_back(v); }
};

class TutorialTest : public game_testing::TouchPlayerTest {
 protected:
  ~TutorialTest() override { InGameEvent::OnJoystick.Remove(&stick_heard_, &StickHeard::On); }

  // A watch made before the Loading scene, kept across its loads; then the game starts as a player
  // starts it.
  void Launch() {
    platform::GameObject* holder = engine().CreateObject("Tutorial watch");
    engine().DontDestroyOnLoad(holder);
    watch_ = holder->AddComponent<TutorialWatch>();
    StartTheGame("Easy");
  }
  // The same installation launched again: a new process on the same data folder, whose home screen's
  // Play starts a new game over the saved run.
  void LaunchANewGame() {
    engine().Quit();
    NewEngine();
    game_testing::ResetStorageStatics();
    journal_ = platform::ScriptedInput();  // its frames counted the old process's
    platform::GameObject* holder = engine().CreateObject("Tutorial watch");
    engine().DontDestroyOnLoad(holder);
    watch_ = holder->AddComponent<TutorialWatch>();
    journal_.AddScreenSize(Now(), 1280, 720);
    ASSERT_TRUE(engine().LoadSceneNow(0));
    Manager::Existing()->Mode = "Easy";
    SkipTheStory();
    ASSERT_EQ(GameManager::Instance()->_GameState, GameManager::GameState::Home);
    ASSERT_TRUE(PressUi("Screens/HomeUICanvas/BtnPlay"));
    Wait(0.1);
    ASSERT_TRUE(PressUi("Screens/Popups/Continue/Panel/BtnNew")) << "the saved run asks first";
    Wait(0.4);
    ASSERT_EQ(GameManager::Instance()->_GameState, GameManager::GameState::InGame);
    player_ = engine().FindObjectOfType<PlayerHandle>();
    look_ = engine().FindObjectOfType<CameraLook>();
  }

  bool Shows(const char* path) {
    const platform::GameObject* object = engine().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object && object->activeInHierarchy();
  }
  std::string Line() { return TutorialSystem::Existing()->_textTutorial->text; }
  // Tom in the garret taps its candles, without the lighter; their hint has been typed.
  void TapTheGarretCandles() {
    ASSERT_TRUE(PlaceTom({{34, 18.05f, -20}, 180}));
    Wait(0.3);
    const Vec3 candles = At("House/Props/Garret/Candle Holders") + Vec3(0, 1, 0);
    LookAt(candles);
    TapOn(candles);
    Wait(0.6);
  }
  // Where a UI object's middle is on the screen; the hand's pivot is its fingertip.
  Vec2 Middle(const char* path) {
    const platform::GameObject* object = engine().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<platform::RectTransform>()->ScreenRect().center() : Vec2(-1);
  }
  Vec2 Fingertip() {
    const auto* hand = engine().FindByPath(kHand)->GetComponent<platform::RectTransform>();
    const platform::Rect r = hand->ScreenRect();
    return r.min() + r.size() * hand->pivot;
  }
  void ExpectHandOn(const char* path) {
    EXPECT_TRUE(Shows(kHand)) << "the hand points at " << path;
    EXPECT_LT(glm::distance(Fingertip(), Middle(path)), 1.0f) << "the hand points at " << path;
  }

  // The door pressed from where the spot in front of it is not yet reached.
  void PressTheDoorFromTheRoom() {
    SCOPED_TRACE("the door pressed");
    WalkTo(At(kDoor) + Vec3(0, 0, 7));
    LookAt(At(kDoorLeaf));
    TapOn(At(kDoorLeaf));
  }
  void IntoTheDoorSpot() {
    SCOPED_TRACE("into the door's spot");
    WalkTo(At(kDoor) + Vec3(0, 0, 3.5f));
  }
  // The bedroom as the tutorial teaches it: the locked door, the spot in front of it, the dresser's
  // spot, the key, and the door opened with it.
  void PlayTheBedroom() {
    PressTheDoorFromTheRoom();
    Wait(2.0);
    IntoTheDoorSpot();
    Wait(0.5);
    {
      SCOPED_TRACE("the key taken");
      TakeTheBedroomKey();
    }
    Wait(1.0);
    PressTheDoorFromTheRoom();
    Wait(1.0);
  }
  void ListenToTheStick() { InGameEvent::OnJoystick.Add(&stick_heard_, &StickHeard::On); }
  Vec2 StickCentre() { return Middle("HUD/Joystick/Background/Ring"); }

  TutorialWatch* watch_ = nullptr;
  StickHeard stick_heard_;
};

}  // namespace

// A first run is taught each step once: the stick's hint and the marker over the door at the start, the
// dresser's marker once the door turns out locked, the spots' lines, the way back with the key, and the
// map once the door is open, with the hand on the map button and then on the map's close button. A new
// game on the same installation plays the same way and is shown none of it: only the locked door's own
// line, which is no step of the tutorial.
TEST_F(TutorialTest, EachStepShowsOnceAndANewGameOnTheSameInstallationShowsNone) {
  Launch();
  Wait(1.5);
  EXPECT_TRUE(Shows(kStickHint));
  EXPECT_TRUE(Shows(kDoorMarker));
  EXPECT_FALSE(Shows(kCabinetMarker));
  EXPECT_TRUE(SettingsOverride::GetBool("_tutorial_1st"));
  EXPECT_EQ(watch_->Lines(), std::vector<std::string>{TutorialSystem::kMoveToDoor});
  EXPECT_EQ(Line(), "") << "a line is emptied a second after it is typed";

  PressTheDoorFromTheRoom();
  EXPECT_NE(Line(), TutorialHint::DoorLocked) << "a line is typed in over half a second";
  Wait(0.6);
  EXPECT_EQ(Line(), TutorialHint::DoorLocked);
  EXPECT_TRUE(Shows(kDoorMarker)) << "the dresser's marker comes 1.6 s after the press";
  Wait(1.2);
  EXPECT_FALSE(Shows(kDoorMarker));
  EXPECT_TRUE(Shows(kCabinetMarker));
  EXPECT_FALSE(Shows(kStickHint)) << "he has walked";
  Wait(0.6);
  EXPECT_EQ(Line(), TutorialSystem::kMoveToCabinet);
  EXPECT_FALSE(SettingsOverride::GetBool("_tutorial_2nd")) << "the spot at the door is not reached yet";

  // The door's spot after the press still has its line, once.
  IntoTheDoorSpot();
  WalkTo(At(kDoor) + Vec3(0, 0, 7));
  IntoTheDoorSpot();
  EXPECT_EQ(watch_->Count(TutorialSystem::kPressDoor), 1);

  {
    SCOPED_TRACE("the key taken");
    TakeTheBedroomKey();
  }
  ASSERT_EQ(RuntimeData::Instance()->Implements, std::vector<PoolName>{PoolName::Key});
  Wait(0.3);
  EXPECT_FALSE(Shows(kDoorMarker));
  EXPECT_FALSE(Shows(kCabinetMarker));
  Wait(0.5);
  EXPECT_EQ(Line(), TutorialSystem::kComeBackWithKey);

  EXPECT_FALSE(Shows(kMapButton));
  EXPECT_FALSE(Shows(kHand));
  PressTheDoorFromTheRoom();
  ASSERT_TRUE(RuntimeData::Instance()->Implements.empty()) << "the key opened the door";
  Wait(0.1);
  EXPECT_TRUE(Shows(kMapButton));
  ExpectHandOn(kMapButton);
  Wait(0.5);
  EXPECT_EQ(Line(), TutorialSystem::kUseMap);

  ASSERT_TRUE(PressUi(kMapButton));
  Wait(0.6);  // the map slides in
  EXPECT_TRUE(Shows("Screens/Popups/Map"));
  ExpectHandOn(kMapClose);
  EXPECT_EQ(Line(), TutorialSystem::kCloseMap);
  ASSERT_TRUE(PressUi(kMapClose));
  Wait(0.6);
  EXPECT_FALSE(Shows("Screens/Popups/Map"));
  EXPECT_FALSE(Shows(kHand));

  EXPECT_EQ(watch_->Lines(),
            (std::vector<std::string>{TutorialSystem::kMoveToDoor, std::string(TutorialHint::DoorLocked),
                                      TutorialSystem::kMoveToCabinet, TutorialSystem::kPressDoor,
                                      TutorialSystem::kPressCabinet, TutorialSystem::kComeBackWithKey,
                                      TutorialSystem::kUseMap, TutorialSystem::kCloseMap}));
  for (const char* flag : {"_tutorial_1st", "_tutorial_2nd|key", "_tutorial_2nd", "_tutorial_2nd|getkey",
                           "_tutorial_2nd|getkeycomplete", "tutorial_3rd"})
    EXPECT_TRUE(SettingsOverride::GetBool(flag)) << flag;

  LaunchANewGame();
  ASSERT_TRUE(engine().FindByPath("House/Doors/cua10/Rotation/Lock")->activeSelf()) << "a fresh house";
  PlayTheBedroom();
  ASSERT_TRUE(RuntimeData::Instance()->Implements.empty()) << "the key opened the door again";
  EXPECT_TRUE(Shows(kMapButton)) << "the map stays his";
  EXPECT_EQ(watch_->Lines(), std::vector<std::string>{std::string(TutorialHint::DoorLocked)});
  EXPECT_FALSE(watch_->stickHint);
  EXPECT_FALSE(watch_->doorMarker);
  EXPECT_FALSE(watch_->cabinetMarker);
  EXPECT_FALSE(watch_->hand);
}

// The stick's hint stays while the stick says nothing, a thumb resting on its middle and lifted, and
// goes at the first push.
TEST_F(TutorialTest, TheStickHintStaysForAStillThumbAndGoesAtTheFirstPush) {
  Launch();
  ASSERT_TRUE(Shows(kStickHint));
  ListenToTheStick();
  const Vec2 centre = StickCentre();
  for (int i = 0; i < 30; ++i) Frame(centre, std::nullopt);
  Frame(std::nullopt, std::nullopt);
  Wait(0.2);
  // A thumb at rest says nothing, or next to nothing (the ring's middle is worked out in floats), and
  // its lift says exactly nothing.
  ASSERT_FALSE(stick_heard_.values.empty()) << "the stick spoke";
  for (Vec2 v : stick_heard_.values) ASSERT_LT(glm::length(v), 1e-6f);
  EXPECT_EQ(stick_heard_.values.back(), Vec2(0, 0));
  EXPECT_TRUE(Shows(kStickHint));
  EXPECT_TRUE(TutorialSystem::Existing()->_isJoystickTutorial);

  for (int i = 0; i < 3; ++i) Frame(centre + Vec2(0, 40), std::nullopt);
  Frame(std::nullopt, std::nullopt);
  Wait(0.1);
  EXPECT_FALSE(Shows(kStickHint));
  EXPECT_FALSE(TutorialSystem::Existing()->_isJoystickTutorial);
}

// The idle hand waits for the bathroom: before Tom has been in it, no stretch without a tap brings it.
// After, 15 s without one put it on the hint button; a tap anywhere takes it away and the wait starts
// again, and the hint button's own press starts it again too. The lock pick's first take puts it on its
// slot of the item bar with the parents' bedroom line.
TEST_F(TutorialTest, TheIdleHandComesOnlyAfterTheBathroomAndATapSendsItAway) {
  Launch();
  Wait(25);
  EXPECT_FALSE(watch_->hand) << "no hand before the bathroom";
  EXPECT_FALSE(SettingsOverride::GetBool(TutorialSystem::kBathroomFlag));

  ASSERT_TRUE(PlaceTom({{-25, 4.05f, 27}, 0}));
  Wait(0.2);
  ASSERT_TRUE(SettingsOverride::GetBool(TutorialSystem::kBathroomFlag)) << "he is in the bathroom";
  EXPECT_TRUE(Shows(kHintButton));
  Wait(14.5);
  EXPECT_FALSE(watch_->hand) << "15 s have not gone by";
  Wait(1.0);
  ExpectHandOn(kHintButton);

  journal_.Tap(Now(), {900, 300});  // on the look pad
  Frame(std::nullopt, std::nullopt);
  Frame(std::nullopt, std::nullopt);
  EXPECT_FALSE(Shows(kHand));
  watch_->Clear();
  Wait(10);
  ASSERT_TRUE(PressUi(kHintButton));
  Wait(10);
  EXPECT_FALSE(watch_->hand) << "the hint button's press started the wait again";
  Wait(5.5);
  ExpectHandOn(kHintButton);
  journal_.Tap(Now(), {900, 300});
  Frame(std::nullopt, std::nullopt);
  Frame(std::nullopt, std::nullopt);
  ASSERT_FALSE(Shows(kHand));

  platform::GameObject* pick = engine().FindByPath("House/Props/Bathroom/Medicine Cabinet/Lock Pick");
  ASSERT_NE(pick, nullptr);
  pick->GetComponent<ListenMessage>()->SendMessage({"Click", pick->name(), pick->tag(), "Claim"});
  Wait(0.1);
  ASSERT_EQ(RuntimeData::Instance()->Implements, std::vector<PoolName>{PoolName::KeyBedRoom});
  // The bar names a slot after what it holds.
  ExpectHandOn("HUD/ItemUICanvas/Bar/KeyBedRoom");
  Wait(0.5);
  EXPECT_EQ(Line(), TutorialSystem::kOpenParentsBedroom);
}

// A hint typed while another shows replaces it; the older line's clear, still due, gives way once the
// new text is in, and the new line stays its full second.
TEST_F(TutorialTest, ANewHintReplacesTheOldAndKeepsItsOwnSecond) {
  Launch();
  Wait(2.0);
  // Two of the house's own lines, so that they are in the table.
  const std::string first(TutorialHint::HandsFull), second(TutorialHint::DoorLocked);
  TutorialHint::ShowMessage(first);
  Wait(0.9);
  EXPECT_EQ(Line(), first);
  TutorialHint::ShowMessage(second);  // the first's clear is due in 0.6 s
  EXPECT_EQ(Line(), "");
  Wait(0.55);
  EXPECT_EQ(Line(), second);
  Wait(0.15);
  EXPECT_EQ(Line(), second) << "the first line's clear was cancelled";
  Wait(0.9);
  EXPECT_EQ(Line(), "");
  EXPECT_EQ(watch_->Lines(), (std::vector<std::string>{TutorialSystem::kMoveToDoor, first, second}));
}

// Every line the tutorial and the house type into the hint line has its entry in the tutorial's part of
// the translation table, under its exact English text, in all six languages, with an id of its own in
// the tutorial's range.
TEST(TutorialLines, EveryHintLineHasItsSixLanguages) {
  std::ifstream in(SNEAKOUT_ASSET_DIR "/lang/tutorial.json");
  ASSERT_TRUE(in) << "assets/lang/tutorial.json";
  const nlohmann::json table = nlohmann::json::parse(in);
  ASSERT_TRUE(table.is_array());
  const std::vector<std::string> lines = {
      TutorialSystem::kMoveToDoor,     TutorialSystem::kMoveToCabinet,      TutorialSystem::kComeBackWithKey,
      TutorialSystem::kPressDoor,      TutorialSystem::kPressCabinet,       TutorialSystem::kUseMap,
      TutorialSystem::kCloseMap,       TutorialSystem::kOpenParentsBedroom, std::string(TutorialHint::DoorLocked),
      std::string(TutorialHint::HandsFull), CandleSortObject::kNeedLighter, "Complete events and get rewards"};
  std::set<int> ids;
  for (const auto& entry : table) {
    const int id = entry.at("ID").get<int>();
    EXPECT_TRUE(id >= 8000 && id < 9000) << id;
    EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
    EXPECT_EQ(entry.at("English"), entry.at("defaultText"));
    for (const char* language : {"English", "China", "France", "Japan", "Portuguese", "Spanish"})
      EXPECT_FALSE(entry.at(language).get<std::string>().empty()) << id << " " << language;
  }
  for (const std::string& line : lines) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const nlohmann::json& e) { return e.at("defaultText") == line; });
    EXPECT_NE(found, table.end()) << "no entry for \"" << line << "\"";
  }
}

// The house's own hints go on the tutorial's line too: the garret's candles tapped without the lighter,
// and the level event's stand with the centre of the view resting on it.
TEST_F(TutorialTest, TheHousesOwnHintsAreTypedOnTheSameLine) {
  Launch();
  Wait(2.0);
  watch_->Clear();
  ASSERT_NO_FATAL_FAILURE(TapTheGarretCandles());
  EXPECT_EQ(Line(), CandleSortObject::kNeedLighter);

  ASSERT_TRUE(PlaceTom({{0, 4.05f, 2}, -90}));
  Wait(0.3);
  LookAt(At("House/Props/Hall/Ball Stand"));
  Wait(1.2);
  EXPECT_GE(watch_->Count("Knock down every target to win a gas spray"), 1);
  // A line may be typed again before it is done (the view that comes to rest on the stand again):
  // nothing else is typed.
  const std::string lighter = CandleSortObject::kNeedLighter, event = "Knock down every target to win a gas spray";
  for (const std::string& line : watch_->Lines())
    EXPECT_TRUE(lighter.starts_with(line) || event.starts_with(line)) << line;
}

// The line is typed in the player's language, whether the tutorial or the house sends it: chosen in
// French, the candles' hint and the map's step are French; the callers hand in the English.
TEST_F(TutorialTest, TheLineIsTypedInThePlayersLanguage) {
  Launch();
  Wait(2.0);
  ASSERT_TRUE(LanguageLocalizationData::ChangeLanguage("France"));
  ASSERT_NO_FATAL_FAILURE(TapTheGarretCandles());
  EXPECT_EQ(Line(), "Il faut un briquet pour allumer une bougie");
  InGameEvent::OnTutorialEventMethod("tutorial_3rd");
  Wait(0.7);
  EXPECT_EQ(Line(), "Regarde la carte pour savoir où sont tes parents...");
  LanguageLocalizationData::ChangeLanguage("English");
}

// With the key already taken, a locked door met later (the parents') is only locked: its step is used
// up, but the way to the dresser is no help any more and is not shown.
TEST_F(TutorialTest, ALockedDoorMetAfterTheKeyDoesNotSendHimBackToTheDresser) {
  Launch();
  {
    SCOPED_TRACE("the key taken");
    TakeTheBedroomKey();
  }
  ASSERT_EQ(RuntimeData::Instance()->Implements, std::vector<PoolName>{PoolName::Key});
  Wait(1.0);
  ASSERT_TRUE(PlaceTom({{-55, 4.05f, 5}, 0}));  // in the hall before the parents' door
  Wait(0.3);
  const Vec3 leaf = At("House/Doors/cua2/Rotation/Leaf");
  LookAt(leaf);
  TapOn(leaf);
  Wait(2.5);
  EXPECT_EQ(watch_->Count(std::string(TutorialHint::DoorLocked)), 1) << "the parents' door is locked";
  EXPECT_TRUE(SettingsOverride::GetBool("_tutorial_2nd|key"));
  EXPECT_EQ(watch_->Count(TutorialSystem::kMoveToCabinet), 0);
  EXPECT_FALSE(watch_->cabinetMarker);
}
