#pragma once
// What the run controllers of core (the application manager `Manager` and the game manager
// `GameManager`) need from the layers above them: the storage files and the player record, the
// progress save and its restore, music, a settings flag, and the parts of a run that have no owner in
// this build yet (HUD, popups, missions, analytics). core declares the calls; the game installs one
// implementation when it registers its types (app/run_services.cpp), so core never includes a folder
// above it. Until one is installed every call does nothing and says so at debug level.
//
// NoOwnerYet is the one place a call into a part of the game that does not exist yet goes: it says at
// debug level what was skipped, and does nothing else.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
struct Sprite;
}

namespace sneakout {

void NoOwnerYet(std::string_view caller, std::string_view what);

class RunServices {
 public:
  virtual ~RunServices() = default;

  // The installed services, or ones that do nothing.
  static RunServices& Get();
  // Process-wide; the game installs its own once, before any scene starts. Null goes back to nothing.
  static void Install(RunServices* services);

  // --- Storage files and the player record (Manager) ---------------------------------------------
  virtual void LoadAllData() { NoOwnerYet("[RunServices]", "RuntimeStorageData.LoadAllData"); }
  virtual void SaveAllData() { NoOwnerYet("[RunServices]", "RuntimeStorageData.SaveAllData"); }
  // The fields of the player record the managers keep, while there is a record.
  struct PlayerFields {
    int& LastDayLogin;
    int& NumberOfDay;
    int& Gold;
    bool& IsFirstOpen;
  };
  virtual std::optional<PlayerFields> Player() { return std::nullopt; }

  // --- The progress save (GameManager) ------------------------------------------------------------
  virtual bool IsGameEvent() { return false; }
  virtual void SetIsGameEvent(bool /*value*/) {}
  virtual void SetNumberOfBallShoot(int /*value*/) {}
  virtual void SetSavedGameMode(const std::string& /*mode*/) {}
  // The saved objects back into the scene (`CreateFromGameSave` of the guidance).
  virtual void RestoreSavedObjects() { NoOwnerYet("[RunServices]", "DirectionSystem.CreateFromGameSave"); }

  // --- Texts -------------------------------------------------------------------------------------
  // A text of the interface in the player's language (the translation table lives in world).
  virtual std::string Localize(const std::string& text) { return text; }

  // --- Sound, flags, counters ---------------------------------------------------------------------
  // A `Music` by its name ("Main", "Login"), at the music manager's base volume.
  virtual void PlayMusic(std::string_view /*music*/) {}
  virtual void SetFlag(std::string_view /*key*/, bool /*value*/) {}
  // The run's result counted for analytics, with its play time "{0}m {1}s".
  virtual void ReportLoss(const std::string& play_time) { NoOwnerYet("[GameManager]", "lose report " + play_time); }
  virtual void ReportWin(const std::string& play_time) { NoOwnerYet("[GameManager]", "win report " + play_time); }
  virtual void LogEvent(const std::string& name) { NoOwnerYet("[GameManager]", "FirebaseManager.LogEvent " + name); }
  // A counted click on a button or an object: the event "item_" + id with its count as text.
  virtual void EventClickItem(const std::string& id, const std::string& count) {
    NoOwnerYet("[RunServices]", "FirebaseManager.EventClickItem " + id + " " + count);
  }
  // Leaving a run for a new one or the menu, with the leave count after it grew and the play time.
  virtual void EventLeaveLevel(const std::string& count, const std::string& play_time) {
    NoOwnerYet("[RunServices]", "FirebaseManager.EventLeaveLevel " + count + " " + play_time);
  }

  // --- Adverts ------------------------------------------------------------------------------------
  // A rewarded advert for a skip or a rescue. `reward` runs later, on the main thread, and only when
  // the reward was earned: without an advert ready, or closed early, it never runs.
  virtual void ShowRewardedAd(std::function<void()> /*reward*/) {
    NoOwnerYet("[RunServices]", "AdManager.ShowRewardedAd, reward withheld");
  }
  // The continuation points: `next` runs at the task queue's next pass, after the caller's own
  // statements, advert or not.
  virtual void ShowInterstitialAdWithSpaceTime(std::function<void()> next) { RunNext(std::move(next)); }
  virtual void ShowInterstitialOutSpaceTime(std::function<void()> next) { RunNext(std::move(next)); }
  // A full-screen native advert is up: the people of the house stand still.
  virtual bool IsNativeAd() { return false; }
  virtual void SetIsNativeAd(bool /*shown*/) { NoOwnerYet("[NativeSupport]", "AdManager.IsNativeAd"); }

  // --- HUD, popups, missions ----------------------------------------------------------------------
  virtual void CreateGameUICanvas() { NoOwnerYet("[GameManager]", "GameUICanvas.CreateGameUICanvas"); }
  virtual void CheckingBathRoom() { NoOwnerYet("[GameManager]", "GameUICanvas.CheckingBathRoom"); }
  // The player's new body state ("Erect", "Stoop"): the HUD swaps its crouch and stand buttons.
  virtual void OnPushUpComplele(const std::string& state) {
    NoOwnerYet("[PlayerHandle]", "GameUICanvas.OnPushUpComplele " + state);
  }
  // The panels the object just taken into the close-up view asks for ("Quest", "Pendulum Clock", ...).
  virtual void SetImplementState(const std::string& word) {
    NoOwnerYet("[DynamicItemCore]", "JustLooksUICanvas.SetImplementState " + word);
  }
  // Several panels at once: the pendulum clock wants its change buttons and the quest panel.
  virtual void SetImplementStates(const std::vector<std::string>& words) {
    for (const std::string& word : words) SetImplementState(word);
  }
  // A level event's trigger in view or not: the HUD's join-event button, "Show" or "Hide".
  virtual void ButtonEventPlayHandle(const std::string& showOrHide) {
    NoOwnerYet("[ListenEvent]", "GameUICanvas.ButtonEventPlayHandle " + showOrHide);
  }
  // The item bar's countdown badges: "PizzaCalling" (the father goes to the door at zero), "DoorBell"
  // and "ComputerBell" (the mother does). A request while a countdown of its badge runs is ignored;
  // any other id does nothing. The phone, the door bell and the popups start them.
  virtual void CreateItemTimer(const std::string& objectId, float timer) {
    NoOwnerYet("[RunServices]", "ItemUICanvas.CreateItemTimer " + objectId + " " + std::to_string(timer));
  }
  // The ball-shooting event won: the item bar's gas badge flies in with `icon` and `label` ("Gas x1").
  virtual void AddItemSupport(const std::shared_ptr<platform::Sprite>& /*icon*/, const std::string& label) {
    NoOwnerYet("[RunServices]", "ItemUICanvas.AddItemSupport " + label);
  }
  // A popup by its kind's name ("Defeat", "Computer", ...), with the texts it is given.
  virtual void OpenPopup(std::string_view popup) {
    NoOwnerYet("[GameManager]", "PopupUICanvas.Popup " + std::string(popup));
  }
  virtual void OpenPopupWith(std::string_view popup, const std::vector<std::string>& /*msg*/) {
    NoOwnerYet("[RunServices]", "PopupUICanvas.Popup " + std::string(popup));
  }
  // A popup is open: touches on the world and the keys of play are the popup's.
  virtual bool IsPopup() { return false; }
  // A popup is open or closed in this frame (the Esc that closed it is not play's too).
  virtual bool PopupHoldsKeys() { return false; }
  // The tutorial's hint line (typed in over 0.5 s, emptied a second later) and its bedroom step (the
  // hint, and the hand on the last carried item's slot), for the parts of the house below the HUD.
  virtual void ShowTutorialMessage(const std::string& msg) {
    NoOwnerYet("[RunServices]", "TutorialSystem.ShowMessage " + msg);
  }
  virtual void SetTutorialBedroom() { NoOwnerYet("[RunServices]", "TutorialSystem.SetTutorialBedroom"); }
  virtual void StopMissionAutoWalk() { NoOwnerYet("[GameManager]", "MissionSystem.MissionAuto = false"); }
  virtual void LoadMission() { NoOwnerYet("[GameManager]", "MissionSystem.LoadMission"); }
  virtual void ResetMission() { NoOwnerYet("[GameManager]", "MissionSystem.ResetMission"); }

 protected:
  // Queues `next` to the main-thread task queue.
  static void RunNext(std::function<void()> next);
};

}  // namespace sneakout
