/*
 * Carries out what the popups show and what their buttons do. A Show override passes the request
 * to PopupCanvas::Show first and does its own part only when the kind asked for is its own.
 * Buttons that leave a run send the leave-level report before they reset the game, because the
 * report reads the start time of the run being left. Work that must follow the advert break sits
 * in a callback, which captures nothing and looks the managers up when it runs. GameManager,
 * Manager and the sound, music and save objects may be absent, so each lookup is tested before
 * use.
 */
#include "ui/popups.h"

#include <cmath>

#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/manager.h"
#include "core/run_services.h"
#include "core/static_timer_helper.h"
#include "core/static_variable.h"
#include "persistence/firebase_runtime_data.h"
#include "persistence/game_runtime_data.h"
#include "persistence/settings_override.h"
#include "pools/pool_name.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/chosen_mark.h"
#include "ui/item_ui_canvas.h"
#include "ui/popup_ui_canvas.h"
#include "ui/screen_system.h"
#include "ui/settings_pages.h"
#include "ui/tutorial_system.h"
#include "world/minimap_manager.h"
#include "world/language_localization_data.h"

#ifndef SNEAKOUT_STORE_URL
// Used only when the build has not already defined its own page.
#define SNEAKOUT_STORE_URL "https://play.google.com/store/apps/details?id=com.sneakout.escape"
#endif

namespace sneakout {

namespace popup_steps {

// What must follow the break belongs inside `then`: the caller's own next lines, such as Hide, run
// before it.
void Continuation(std::function<void()> then) {
  RunServices::Get().ShowInterstitialAdWithSpaceTime(std::move(then));
}

// Call it before the reset, while GameManager still holds this run's start. With numberCreate at 4
// it raises the counter to 5 and sends "5". Without the counters the run goes out as number 1, and
// without a GameManager the start is taken as now, so the play time comes out at about zero.
void LeaveLevelReport() {
  FirebaseRuntimeData* counters = FirebaseRuntimeData::Instance();
  const int created = counters ? ++counters->numberCreate : 1;
  const GameManager* gm = GameManager::Instance();
  const int64_t start = gm ? gm->_startTime : StaticTimerHelper::CurrentTimeInSecond();
  const std::string play_time = StaticTimerHelper::ConvertSeconds(StaticTimerHelper::CurrentTimeInSecond() - start);
  RunServices::Get().EventLeaveLevel(std::to_string(created), play_time);
}

void OpenStorePage() {
  platform::Current().OpenURL(SNEAKOUT_STORE_URL);
}

}  // namespace popup_steps

namespace {

const platform::Color kPopupChosenTint{0, 1, 0, 1};
const platform::Color kPopupOtherTint{1, 1, 1, 1};
const platform::Color kPopupLanguageChosen{0.95f, 0.7f, 0.24f, 1};
const platform::Color kPopupLanguageOther{0.2f, 0.23f, 0.3f, 1};

void PopupResetGame() {
  if (GameManager* gm = GameManager::Instance()) gm->OnResetGame();
}

void PopupSetState(GameState state) {
  if (GameManager* gm = GameManager::Instance()) gm->_GameState = state;
}

// Goes through the canvas rather than to the popup itself, so that the canvas can hide whichever
// other one is open. Without a canvas nothing opens.
void PopupOpen(Popup popup) {
  if (PopupUICanvas* canvas = PopupUICanvas::Existing()) canvas->Popup(popup);
}

}  // namespace

// --- Defeat -----------------------------------------------------------------------------------------

void DefeatPopup::OnResetGame() {
  popup_steps::Continuation([] {
    popup_steps::LeaveLevelReport();
    PopupResetGame();
  });
  Hide();
}

// The first replay (NumberOfReplay at 0, or no Manager) passes the advert break, raises the count
// to 1 and replays. With the count at 1 or more the same button leads to OnMiniGame instead, and
// the count is not touched here.
void DefeatPopup::OnReplayGame() {
  Manager* manager = Manager::Existing();
  if (!manager || manager->NumberOfReplay <= 0) {
    popup_steps::Continuation([] {
      if (Manager* m = Manager::Existing()) ++m->NumberOfReplay;
      if (GameManager* gm = GameManager::Instance()) gm->OnReplayGame();
    });
    Hide();
    return;
  }
  // From the second replay on, a chore for whoever caught him first.
  GameManager* gm = GameManager::Instance();
  // Nothing can be replayed without a GameManager, so the popup stays open.
  if (!gm) return;
  const std::vector<std::string>* ids = gm->DeadBy == "NPC_Father"   ? &gm->GameFatherIDs
                                        : gm->DeadBy == "NPC_Mother" ? &gm->GameMotherIDs
                                                                     : nullptr;
  // Stays empty when the chore scene is missing, when DeadBy names neither parent, or when that
  // parent's list has no entries. OnMiniGame is called in each of these cases too.
  std::string pick;
  // Without the chore scene in this build the chore is skipped: the replay resumes the run.
  const bool chores = platform::Current().sceneCount() > static_cast<int>(Scene::MiniGame);
  if (chores && ids && !ids->empty())
    pick = (*ids)[platform::Current().random().Range(0, static_cast<int>(ids->size()))];
  gm->OnMiniGame(pick);
  Hide();
}

// --- Difficulty -------------------------------------------------------------------------------------

void DiffcultyPopup::Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg) {
  PopupCanvas::Show(p, std::move(actionFirst), std::move(actionSecond), msg);
  if (p != popup) return;
  // Starts from the mode the game is in, so pressing Play without choosing keeps it; "Hard" stands
  // when there is no Manager.
  const Manager* manager = Manager::Existing();
  Mode(manager ? manager->Mode : "Hard");
}

// Only marks the choice and keeps it in `mode`; the game hears of it in Play. Buttons are matched
// by object name, so "Normal" turns the button of that name green and the others white. A value
// outside the three known ones leaves no button marked unless one bears that name, and the
// description keeps its previous text.
void DiffcultyPopup::Mode(const std::string& value) {
  for (const auto& handle : modes) {
    platform::GameObject* button = handle.Get();
    if (!button) continue;
    if (auto* image = button->GetComponent<platform::Image>()) image->color = button->name() == value ? kPopupChosenTint : kPopupOtherTint;
    ShowChosen(*button, button->name() == value);
  }
  mode = value;
  platform::Text* info = _infoMode.Get();
  if (!info) return;
  if (value == "Easy")
    info->text = LanguageLocalizationData::Localize("Description: No parents at home.\nObjective :  Explore freely and escape without any risks.");
  else if (value == "Normal")
    info->text = LanguageLocalizationData::Localize(
        "Description: Mom moves around. Avoid her while dad stays still.\nObjective : Be strategic, time your "
        "movements wisely, make your way out.");
  else if (value == "Hard")
    info->text = LanguageLocalizationData::Localize("Description: Both parents patrol.\nObjective : Stay hidden and escape without getting caught.");
}

// The new mode is announced before the reset, so the run that follows starts with it already sent
// out. Unlike the other ways of leaving a run, this one has no advert break.
void DiffcultyPopup::Play() {
  if (Manager* manager = Manager::Existing()) manager->NumberOfOpen = 0;
  InGameEvent::OnChangeModeMethod(mode);
  popup_steps::LeaveLevelReport();
  PopupResetGame();
  Hide();
}

// The canvas only queues the request, so Defeat opens when the task queue next runs, after the
// Hide call below.
void DiffcultyPopup::NoChange() {
  PopupOpen(Popup::Defeat);
  Hide();
}

// --- Pause ------------------------------------------------------------------------------------------

void PausePopup::ResumeButton() {
  // The state is handed back before resumeTo returns to InGame; the other way round, a pause
  // pressed in the close-up view would resume into play.
  Hide();
  PopupSetState(resumeTo);
  resumeTo = GameState::InGame;
}

// Ends the pause exactly as ResumeButton does and only then asks for the settings, so the game's
// state no longer depends on this popup once they show.
void PausePopup::SettingButton() {
  Hide();
  PopupSetState(resumeTo);
  resumeTo = GameState::InGame;
  PopupOpen(Popup::Setting);
}

void PausePopup::HomeButton() {
  Hide();
  popup_steps::Continuation([] {
    popup_steps::LeaveLevelReport();
    PopupResetGame();
  });
}

// --- Setting ----------------------------------------------------------------------------------------

void SettingPopup::Awake() {
  // The listeners ignore the value they are given and read the slider again through its handle, so
  // SoundChange and MusicChange have a single source for the volume.
  if (platform::Slider* sound = _soundSlider.Get())
    sound->onValueChanged.AddListener([this](float) { SoundChange(_soundSlider.Get()); });
  if (platform::Slider* music = _musicSlider.Get())
    music->onValueChanged.AddListener([this](float) { MusicChange(_musicSlider.Get()); });
}

void SettingPopup::Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg) {
  // Must be worked out before the base Show, which may change IsActive. A second request while the
  // settings are already open then leaves the open page and the sliders as they are.
  const bool opening = p == popup && !IsActive;
  PopupCanvas::Show(p, std::move(actionFirst), std::move(actionSecond), msg);
  if (!opening) return;
  Page("");  // the panel first, whichever page was open when it last closed
  // The sliders show what the sound record keeps, not where they were last dragged.
  if (platform::Slider* sound = _soundSlider.Get())
    if (const SoundManager* manager = SoundManager::Instance()) sound->SetValueWithoutNotify(manager->_audioVolume);
  // Set without notifying, as for the sound slider above: otherwise filling in the stored value
  // would come back through MusicChange as though the player had dragged it.
  if (platform::Slider* music = _musicSlider.Get())
    if (const MusicManager* manager = MusicManager::Instance()) music->SetValueWithoutNotify(manager->_musicVoluime);
  ShowMarks(StoredGraphic());
  ShowLanguages();
}

// Opens the child page of that name and closes the others, so at most one name is open at a time;
// a name that matches no page closes them all. Children without a SettingsPage belong to the panel
// and are left alone.
void SettingPopup::Page(const std::string& name) {
  for (platform::Transform* child : transform()->children()) {
    auto* page = child->gameObject()->GetComponent<SettingsPage>();
    if (!page) continue;
    if (child->gameObject()->name() == name)
      page->Open();
    else
      page->Close();
  }
}

bool SettingPopup::PageHoldsKeys() const {
  return SettingsPage::AnyHoldsKeys(*gameObject());
}

void SettingPopup::SoundChange(const platform::Slider* slider) {
  if (!slider) return;
  if (SoundManager* manager = SoundManager::Instance()) manager->VolumeChange(slider->value());
}

void SettingPopup::MusicChange(const platform::Slider* slider) {
  if (!slider) return;
  if (MusicManager* manager = MusicManager::Instance()) manager->VolumeChange(slider->value());
}

// An option's check mark is the first child of its first child. Options not built that deep are
// skipped, and the one whose object name equals typeGraphic gets its mark shown.
void SettingPopup::ShowMarks(const std::string& typeGraphic) {
  platform::Transform* content = _graphicContent.Get();
  if (!content) return;
  for (platform::Transform* option : content->children()) {
    if (option->childCount() == 0 || option->GetChild(0)->childCount() == 0) continue;
    StaticVariable::SetActiveWithMainThresh(option->GetChild(0)->GetChild(0), option->gameObject()->name() == typeGraphic);
  }
}

// Each option's object name is the language id, used both to find its record and to compare with
// the language in use. An option without a record keeps the picture it has and shows its id as its
// label.
void SettingPopup::ShowLanguages() {
  platform::Transform* content = _languageContent.Get();
  if (!content) return;
  LanguageLocalizationData* data = LanguageLocalizationData::Instance();
  const LanguageFlag* flags = data ? data->GetLanguageFlag() : nullptr;
  const std::string chosen = LanguageLocalizationData::GetLanguage();
  for (platform::Transform* option : content->children()) {
    const std::string& id = option->gameObject()->name();
    const sneakout::Language* record = flags ? flags->Find(id) : nullptr;
    if (auto* image = option->gameObject()->GetComponent<platform::Image>())
      image->color = id == chosen ? kPopupLanguageChosen : kPopupLanguageOther;
    if (platform::Transform* flag = StaticVariable::FindChildByParent(option, "Flag"))
      if (auto* image = flag->gameObject()->GetComponent<platform::Image>(); image && record) image->sprite = record->Flag;
    if (platform::Transform* name = StaticVariable::FindChildByParent(option, "Name"))
      if (auto* label = name->gameObject()->GetComponent<platform::Text>()) label->text = record ? record->Name : id;
  }
}

void SettingPopup::Language(const std::string& language) {
  // The change comes first because ShowLanguages asks the language data which one is in use.
  LanguageLocalizationData::ChangeLanguage(language);
  ShowLanguages();
}

// The choice is stored as its place in kGraphicNames and then read back by ApplyStoredGraphic, so
// storing must come first: "High" is kept as 2 and applied as level 2. An unknown name stores
// nothing and leaves the display as it was.
void SettingPopup::Graphic(const std::string& typeGraphic) {
  ShowMarks(typeGraphic);
  for (int i = 0; i < 3; ++i) {
    if (typeGraphic != kGraphicNames[i]) continue;
    platform::Current().settings().SetInt(kGraphicKey, i);
    ApplyStoredGraphic();
  }
}

std::string SettingPopup::StoredGraphic() {
  // Medium, the window's own look, until the player chooses.
  const int stored = platform::Current().settings().GetInt(kGraphicKey, 1);
  // A stored number outside 0 to 2 counts as Medium: 0 gives "Low", while 5 or -1 gives "Medium".
  return kGraphicNames[stored >= 0 && stored < 3 ? stored : 1];
}

void SettingPopup::ApplyStoredGraphic() {
  // Low draws the house at half the window's width and height in plain colours (each of its pixels
  // covers two by two of the window's, which a software rasteriser stretches cheaply), Medium at full
  // size with the surfaces' textures, both without smoothing; High at full size with 4x multisampling.
  // The window host applies them on its next frame.
  struct Level {
    float renderScale;
    int antiAliasing;
    bool surfaceDetail;
  };
  // Runs parallel to kGraphicNames, so both lists must keep the same order and length. A stored
  // "Low" is found at 0 and sets scale 0.5, no multisampling and plain surfaces.
  static constexpr Level kLevels[] = {{0.5f, 0, false}, {1.0f, 0, true}, {1.0f, 4, true}};
  const std::string stored = StoredGraphic();
  for (int i = 0; i < 3; ++i) {
    if (stored != kGraphicNames[i]) continue;
    platform::DisplaySettings& display = platform::Current().display();
    display.renderScale = kLevels[i].renderScale;
    display.antiAliasing = kLevels[i].antiAliasing;
    display.surfaceDetail = kLevels[i].surfaceDetail;
  }
}

// --- Victory ----------------------------------------------------------------------------------------

void VictoryPopup::OnResetGame() {
  // The save is wiped only once the break is over. NumberOfReplay goes back to 0 so that the first
  // defeat of the next game offers the plain replay again, not the chore.
  popup_steps::Continuation([] {
    if (GameRuntimeData* save = GameRuntimeData::Instance()) {
      save->NumberOfBallShoot = 1;
      save->RemoveAllData();
    }
    if (Manager* manager = Manager::Existing()) manager->NumberOfReplay = 0;
    if (GameRuntimeData* save = GameRuntimeData::Instance()) save->SetGameMode("");
    popup_steps::LeaveLevelReport();
    PopupResetGame();
  });
  Hide();
}

// --- Map --------------------------------------------------------------------------------------------

void MapPopup::Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg) {
  PopupCanvas::Show(p, std::move(actionFirst), std::move(actionSecond), msg);
  if (p != popup) return;
  if (MinimapManager* minimap = MinimapManager::Existing()) minimap->_State = MinimapManager::MinimapState::Minimap;
}

void MapPopup::Hide() {
  // Read before the base Hide closes the popup. Hide can also reach a map that is not open, and
  // without this test it would then switch the minimap's state and put away a tutorial that has
  // nothing to do with the map.
  const bool was_open = IsActive;
  PopupCanvas::Hide();
  if (!was_open) return;
  if (MinimapManager* minimap = MinimapManager::Existing()) minimap->_State = MinimapManager::MinimapState::Ingame;
  const Manager* manager = Manager::Existing();
  // In another scene the tutorial is left alone; with no Manager the scene is taken to be the
  // house.
  if (manager && manager->Scene != Scene::Ingame) return;
  if (TutorialSystem* tutorial = TutorialSystem::Existing()) tutorial->HideTutorial();
}

// --- Rate -------------------------------------------------------------------------------------------

void RatePopup::Rate() {
  popup_steps::OpenStorePage();
}

// --- Continue ---------------------------------------------------------------------------------------

void ContinuteGamePopup::Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg) {
  // The actions are passed on as copies because they are still needed below, where they are moved
  // into this popup's own fields.
  PopupCanvas::Show(p, actionFirst, actionSecond, msg);
  if (p != popup) return;
  _btnCreate = std::move(actionFirst);
  _btnContinute = std::move(actionSecond);
}

// The popup may be opened without actions, so an unset one is skipped and the button then just
// closes it.
void ContinuteGamePopup::BtnCreateGame() {
  if (_btnCreate) _btnCreate();
  Hide();
}

void ContinuteGamePopup::BtnContinute() {
  if (_btnContinute) _btnContinute();
  Hide();
}

// --- Notification -----------------------------------------------------------------------------------

void NotificationPopup::Show(Popup p, PopupAction first, PopupAction second, const TextList& msg) {
  PopupCanvas::Show(p, first, second, msg);
  if (p != popup) return;
  actionFirst = std::move(first);
  actionSecond = std::move(second);
}

// The hide is queued before the action runs. If the action asks the canvas for another popup, that
// request lands behind the hide in the queue, so the hide cannot close what the action has just
// opened. The queued task holds a handle, not `this`, because the popup may be destroyed before
// the queue runs.
void NotificationPopup::BtnOne() {
  platform::Handle<NotificationPopup> self(this);
  platform::Current().tasks().Enqueue([self] {
    if (NotificationPopup* p = self.Get()) p->Hide();
  });
  if (actionFirst) actionFirst();
}

void NotificationPopup::BtnTwo() {
  platform::Handle<NotificationPopup> self(this);
  platform::Current().tasks().Enqueue([self] {
    if (NotificationPopup* p = self.Get()) p->Hide();
  });
  if (actionSecond) actionSecond();
}

// --- Offer ------------------------------------------------------------------------------------------

void OfferPopup::Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg) {
  // Worked out before the base Show, so that asking again for an offer already on screen does not
  // swap its target under the player.
  const bool opening = p == popup && !IsActive;
  PopupCanvas::Show(p, std::move(actionFirst), std::move(actionSecond), msg);
  if (opening && !datas.empty()) target = datas[platform::Current().random().Range(0, static_cast<int>(datas.size()))];
}

// "Father" rings the phone and starts the 25 s pizza timer in the item bar; "Mother" rings the
// door bell with a 2 s timer. Any other target only closes the popup.
void OfferPopup::Offer() {
  // Turns on one picture and turns off the rest. The pictures run in the opposite order to
  // `datas`: "Father" is entry 0 there but has picture 1, so an index into one list does not fit
  // the other.
  const auto show_picture = [this](size_t shown) {
    for (size_t i = 0; i < dataImages.size(); ++i)
      StaticVariable::SetActiveWithMainThresh(dataImages[i].Get(), i == shown);
  };
  if (target == "Father") {
    InGameEvent::OnGameMissionMethod(PoolName::Phone, {"call father to pizza"});
    if (SoundManager* sounds = SoundManager::Instance())
      sounds->PlaySoundAtLocation(Sound::CallSuccessed, transform()->position(), 1);
    if (ItemUICanvas* bar = ScreenSystem::ItemBar()) bar->CreateItemTimer("PizzaCalling", kPizzaSeconds);
    show_picture(1);
  } else if (target == "Mother") {
    InGameEvent::OnGameMissionMethod(PoolName::DoorRing, {"ringggg"});
    if (ItemUICanvas* bar = ScreenSystem::ItemBar()) bar->CreateItemTimer("DoorBell", kDoorBellSeconds);
    show_picture(0);
  }
  PopupCanvas::Hide();
}

}  // namespace sneakout
