/*
 * Connects core's RunServices interface to the game's own managers: storage, music, screens,
 * popups, missions, analytics and ads. InstallRunServices hands one GameRunServices object to
 * core, and a call made there is passed on to the manager or record that does the work. Managers
 * are looked up at the moment of the call, so a scene that lacks one is met with a null check, and
 * then the call does nothing, returns a neutral answer or reports through NoOwnerYet. Enum values
 * for music and popups arrive as text and are converted here. The install step also supplies two
 * queries that are polled later: the way line's points and whether the effects are silent.
 */
#include "app/run_services.h"

#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "core/access_options.h"
#include "core/run_services.h"
#include "monetization/ad_manager.h"
#include "monetization/firebase_manager.h"
#include "persistence/firebase_runtime_data.h"
#include "persistence/game_runtime_data.h"
#include "npc/pathfinding/path_drawer.h"
#include "player/joystick_path_follower.h"
#include "world/direction_system.h"
#include "world/game_save_restore.h"
#include "world/mission_system.h"
#include "ui/game_ui_canvas.h"
#include "ui/item_ui_canvas.h"
#include "ui/just_looks_ui_canvas.h"
#include "ui/popup_ui_canvas.h"
#include "ui/screen_system.h"
#include "ui/tutorial_system.h"
#include "persistence/runtime_storage_data.h"
#include "persistence/settings_override.h"
#include "platform/registry.h"
#include "world/language_localization_data.h"

namespace sneakout {
namespace {

// Keeps no data of its own. Pointers to managers are fetched inside each call and dropped at its
// end, so nothing here goes stale when a scene changes.
class GameRunServices final : public RunServices {
 public:
  void LoadAllData() override { RuntimeStorageData::LoadAllData(); }
  void SaveAllData() override { RuntimeStorageData::SaveAllData(); }
  // Hands out the player record's fields by value, in the order PlayerFields lists them. An empty
  // result means that no record is there yet, which callers must tell apart from a record full of
  // zeros.
  std::optional<PlayerFields> Player() override {
    PlayerSerializable* p = RuntimeStorageData::Player.get();
    if (!p) return std::nullopt;
    return PlayerFields{p->LastDayLogin, p->NumberOfDay, p->Gold, p->IsFirstOpen};
  }

  // Answers false when the runtime data is absent, the same as for no event going on, and the
  // setters below drop their value in that case.
  bool IsGameEvent() override {
    GameRuntimeData* data = GameRuntimeData::Instance();
    return data && data->IsGameEvent;
  }
  void SetIsGameEvent(bool value) override {
    if (GameRuntimeData* data = GameRuntimeData::Instance()) data->IsGameEvent = value;
  }
  void SetNumberOfBallShoot(int value) override {
    if (GameRuntimeData* data = GameRuntimeData::Instance()) data->NumberOfBallShoot = value;
  }
  void SetSavedGameMode(const std::string& mode) override {
    if (GameRuntimeData* data = GameRuntimeData::Instance()) data->SetGameMode(mode);
  }
  void RestoreSavedObjects() override {
    // The guidance holds the house's lists; a scene without it restores whatever it has.
    if (DirectionSystem* guidance = DirectionSystem::Existing())
      guidance->CreateFromGameSave();
    else
      GameSaveRestore::CreateFromGameSave();
  }

  // The name must match a Music enumerator, such as "Login". An unknown name leaves the present
  // track alone, since PlaySound is not reached. The volume passed is the base level, which the
  // manager multiplies by the player's own factor: 0.3 base at a factor of 0.5 gives 0.15.
  void PlayMusic(std::string_view music) override {
    MusicManager* manager = MusicManager::Instance();
    const auto id = platform::EnumFromString<Music>(music);
    if (manager && id) manager->PlaySound(*id, manager->_musicBaseVolume);
  }
  void SetFlag(std::string_view key, bool value) override { SettingsOverride::SetBool(key, value); }
  void CreateGameUICanvas() override {
    if (GameUICanvas* hud = GameUICanvas::Existing()) hud->CreateGameUICanvas();
  }
  void CheckingBathRoom() override {
    if (GameUICanvas* hud = GameUICanvas::Existing()) hud->CheckingBathRoom();
  }
  void OnPushUpComplele(const std::string& state) override {
    if (GameUICanvas* hud = GameUICanvas::Existing()) hud->OnPushUpComplele(state);
  }
  void SetImplementState(const std::string& word) override {
    // Reached through the screen system: the close-up controls are hidden until the view opens.
    ScreenSystem* screens = ScreenSystem::Instance();
    // Two things can be absent here, the screen system and its close-up view, and the conditional
    // folds both into one null pointer. The single word goes on as a list of one, so it takes the
    // same path as SetImplementStates.
    if (JustLooksUICanvas* looks = screens ? screens->_JustLooksUICanvas.Get() : nullptr)
      looks->SetImplementState({word});
  }
  void SetImplementStates(const std::vector<std::string>& words) override {
    ScreenSystem* screens = ScreenSystem::Instance();
    if (JustLooksUICanvas* looks = screens ? screens->_JustLooksUICanvas.Get() : nullptr)
      looks->SetImplementState(words);
  }
  void ButtonEventPlayHandle(const std::string& showOrHide) override {
    if (GameUICanvas* hud = GameUICanvas::Existing()) hud->ButtonEventPlayHandle({showOrHide});
  }
  void CreateItemTimer(const std::string& objectId, float timer) override {
    if (ItemUICanvas* bar = ScreenSystem::ItemBar()) bar->CreateItemTimer(objectId, timer);
  }
  void AddItemSupport(const std::shared_ptr<platform::Sprite>& icon, const std::string& label) override {
    if (ItemUICanvas* bar = ScreenSystem::ItemBar()) bar->AddItemSupport(icon, label);
  }
  std::string Localize(const std::string& text) override { return LanguageLocalizationData::Localize(text); }
  void OpenPopup(std::string_view popup) override { OpenPopupWith(popup, {}); }
  // OpenPopup comes through here too, with an empty message list. The text is converted to a Popup
  // value before the canvas is used, because the canvas takes the enum and not the name.
  void OpenPopupWith(std::string_view popup, const std::vector<std::string>& msg) override {
    const auto kind = platform::EnumFromString<Popup>(popup);
    PopupUICanvas* canvas = PopupUICanvas::Existing();
    // An unknown popup name and an absent canvas end the same way: a report is made, nothing
    // opens, and the caller gets no result to test.
    if (!kind || !canvas) {
      NoOwnerYet("[RunServices]", "PopupUICanvas.Popup " + std::string(popup) + " (no popup canvas here)");
      return;
    }
    canvas->Popup(*kind, {}, {}, msg);
  }
  // With no popup canvas the answer is false, so callers carry on as if no popup were open.
  // PopupHoldsKeys follows the same rule.
  bool IsPopup() override {
    const PopupUICanvas* canvas = PopupUICanvas::Existing();
    return canvas && canvas->IsPopup();
  }
  bool PopupHoldsKeys() override {
    const PopupUICanvas* canvas = PopupUICanvas::Existing();
    return canvas && canvas->HoldsKeys();
  }
  void ShowTutorialMessage(const std::string& msg) override {
    if (TutorialSystem* tutorial = TutorialSystem::Existing())
      tutorial->ShowMessage(msg);
    else
      NoOwnerYet("[RunServices]", "TutorialSystem.ShowMessage " + msg + " (no tutorial here)");
  }
  void SetTutorialBedroom() override {
    if (TutorialSystem* tutorial = TutorialSystem::Existing())
      tutorial->SetTutorialBedroom();
    else
      NoOwnerYet("[RunServices]", "TutorialSystem.SetTutorialBedroom (no tutorial here)");
  }
  void StopMissionAutoWalk() override {
    if (MissionSystem* missions = MissionSystem::Existing()) missions->AutomationDisable();
  }
  void LoadMission() override {
    if (MissionSystem* missions = MissionSystem::Existing()) missions->LoadMission();
  }
  void ResetMission() override {
    if (MissionSystem* missions = MissionSystem::Existing()) missions->ResetMission();
  }
  // The loss is counted before analytics is looked up, so the counter stays right in a run without
  // analytics, and later events carry the true number.
  void ReportLoss(const std::string& play_time) override {
    FirebaseRuntimeData* counters = FirebaseRuntimeData::Instance();
    if (!counters) return;
    ++counters->numberLose;
    FirebaseManager* analytics = FirebaseManager::Existing();
    if (!analytics) return;
    // The first loss sends two events, this one and the general one with "1". The third loss sends
    // only the general one, with "3". The test depends on the increment above having run already.
    if (counters->numberLose == 1) analytics->EventFirstLoseLevel(play_time);
    analytics->EventLoseLevel(std::to_string(counters->numberLose), play_time);
  }
  // Counts first and reports second, as ReportLoss does, but a first win has no event of its own.
  void ReportWin(const std::string& play_time) override {
    FirebaseRuntimeData* counters = FirebaseRuntimeData::Instance();
    if (!counters) return;
    ++counters->numberWin;
    if (FirebaseManager* analytics = FirebaseManager::Existing())
      analytics->EventWinLevel(std::to_string(counters->numberWin), play_time);
  }
  void LogEvent(const std::string& name) override {
    if (FirebaseManager* analytics = FirebaseManager::Existing())
      analytics->LogEvent(name);
    else
      NoOwnerYet("[RunServices]", "FirebaseManager.LogEvent " + name + " (no analytics in this run)");
  }
  void EventClickItem(const std::string& id, const std::string& count) override {
    if (FirebaseManager* analytics = FirebaseManager::Existing())
      analytics->EventClickItem(id, count);
    else
      NoOwnerYet("[RunServices]", "FirebaseManager.EventClickItem " + id + " (no analytics in this run)");
  }
  void EventLeaveLevel(const std::string& count, const std::string& play_time) override {
    if (FirebaseManager* analytics = FirebaseManager::Existing()) analytics->EventLeaveLevel(count, play_time);
  }
  // Without an ad manager the reward callback is dropped uncalled, so the player gains nothing.
  // Code that must go on in either case can't wait for this callback.
  void ShowRewardedAd(std::function<void()> reward) override {
    if (AdManager* ads = AdManager::Existing())
      ads->ShowRewardedAd(std::move(reward));
    else
      NoOwnerYet("[RunServices]", "AdManager.ShowRewardedAd (no ad manager in this run), reward withheld");
  }
  // Unlike a rewarded ad, an interstitial stands in the way of something the game does next. With
  // no ad manager the callback therefore goes to the base class's version instead of being dropped
  // here. Only one branch runs, so `next` is moved once.
  void ShowInterstitialAdWithSpaceTime(std::function<void()> next) override {
    if (AdManager* ads = AdManager::Existing())
      ads->ShowInterstitialAdWithSpaceTime(std::move(next));
    else
      RunServices::ShowInterstitialAdWithSpaceTime(std::move(next));
  }
  void ShowInterstitialOutSpaceTime(std::function<void()> next) override {
    if (AdManager* ads = AdManager::Existing())
      ads->ShowInterstitialOutSpaceTime(std::move(next));
    else
      RunServices::ShowInterstitialOutSpaceTime(std::move(next));
  }
  // Reads as false without an ad manager, and SetIsNativeAd then has nowhere to keep the value:
  // setting true and reading back still gives false.
  bool IsNativeAd() override {
    const AdManager* ads = AdManager::Existing();
    return ads && ads->IsNativeAd;
  }
  void SetIsNativeAd(bool shown) override {
    if (AdManager* ads = AdManager::Existing()) ads->IsNativeAd = shown;
  }
};

}  // namespace

// A second call makes no new object, since the static is initialised once; it would install the
// same pointer and the same two queries again. The queries capture nothing and look their managers
// up when run, so they may be set before any scene exists.
void InstallRunServices() {
  // Never destroyed: a process that ends from under the game still saves through them in an exit
  // hook, which can run after the destructors of statics made later than it.
  static GameRunServices* const services = new GameRunServices;
  RunServices::Install(services);
  // The auto-walk (player) follows the way line (npc, above it).
  JoystickPathFollower::PathPointsSource = [] {
    // Returns a copy of the points, so the follower's list doesn't change under it when the drawer
    // builds a new line. With no drawer the list is empty.
    const PathDrawer* drawer = PathDrawer::Existing();
    return drawer ? drawer->positions : std::vector<platform::Vec3>{};
  };
  // Subtitles and captions come on by themselves while the effects are silent (the sound slider at 0).
  AccessOptions::SetSoundOffQuery([] {
    const SoundManager* sounds = SoundManager::Existing();
    // The small threshold stands for zero, because a slider's float may stop just short of it:
    // 0.0005 counts as silent, 0.01 does not. Without a sound manager the answer is false.
    return sounds && sounds->_audioVolume <= 0.001f;
  });
}

}  // namespace sneakout
