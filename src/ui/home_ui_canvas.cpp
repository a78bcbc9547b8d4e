/*
 * Runs the menu up to the moment a game starts. Choosing a mode sends it out as an event,
 * recolours and marks the buttons and changes the description. Play goes straight to restoring and
 * starting, or, when the save belongs to the chosen mode, first asks through a popup whether to
 * start over or continue. Both answers and the direct path lead to StartGame, which backs out once
 * the game state has left Home.
 */
#include "ui/home_ui_canvas.h"

#include <algorithm>
#include <cctype>

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/manager.h"
#include "core/run_services.h"
#include "persistence/game_runtime_data.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "ui/chosen_mark.h"
#include "ui/popup_ui_canvas.h"
#include "ui/popups.h"
#include "world/language_localization_data.h"

namespace sneakout {
namespace {

// Reads the mode afresh at each call; "Hard" is the fallback while no manager exists.
std::string HomeCurrentMode() {
  const Manager* manager = Manager::Existing();
  return manager ? manager->Mode : "Hard";
}

std::string HomeLower(std::string text) {
  // Goes through unsigned char because tolower is undefined for negative char values. "Hard"
  // becomes "hard", which gives the event name game_mode_hard.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The saved objects and missions of the mode back in the house, announced without animation so the
// HUD fills its mission panel.
void HomeRestoreRun() {
  RunServices::Get().RestoreSavedObjects();
  RunServices::Get().LoadMission();
  InGameEvent::OnGameMissionCompleteMethod(true);
}

}  // namespace

void HomeUICanvas::Start() {
  SelectModeButton(HomeCurrentMode());
}

void HomeUICanvas::OnEnable() {
  // Paired with the removal in OnDisable, so a disabled canvas does not react to a language
  // change.
  GameEvent::OnChangeLanguage.Add(this, &HomeUICanvas::OnChangeLanguage);
}

void HomeUICanvas::OnDisable() {
  GameEvent::OnChangeLanguage.Remove(this, &HomeUICanvas::OnChangeLanguage);
}

void HomeUICanvas::OnChangeLanguage() {
  ShowModeInfo(HomeCurrentMode());
  // The mode captions' own translations answer the same change and may come after this; the mark
  // goes back on once they have.
  const auto mark_again = [this] {
    const std::string mode = HomeCurrentMode();
    for (const auto& handle : modes)
      if (platform::GameObject* button = handle.Get()) ShowChosen(*button, button->name() == mode);
  };
  platform::tween::DelayedCall(0, mark_again, true).SetTarget(this);
}

void HomeUICanvas::SelectModeButton(const std::string& mode) {
  InGameEvent::OnChangeModeMethod(mode);
  for (const auto& handle : modes) {
    platform::GameObject* button = handle.Get();
    if (!button) continue;
    if (auto* image = button->GetComponent<platform::Image>())
      image->color = button->name() == mode ? platform::Color{0, 1, 0, 1} : platform::Color{1, 1, 1, 1};
    ShowChosen(*button, button->name() == mode);
  }
  ShowModeInfo(mode);
}

void HomeUICanvas::ShowModeInfo(const std::string& mode) {
  platform::Text* info = _modeInfo.Get();
  if (!info) return;
  // A mode other than these three leaves the line that was there before.
  if (mode == "Easy")
    info->text = LanguageLocalizationData::Localize("Empty house. Free to explore and escape.");
  else if (mode == "Normal")
    info->text = LanguageLocalizationData::Localize("Mom patrols, dad stays still. Move wisely!");
  else if (mode == "Hard")
    info->text = LanguageLocalizationData::Localize("Both parents patrol. Stay hidden & escape!");
}

void HomeUICanvas::PlayButton() {
  GameRuntimeData* save = GameRuntimeData::Instance();
  if (save && save->IsMode(HomeCurrentMode())) {
    // The popup's callbacks run later, when this canvas may be gone, so they hold a handle and
    // look it up again before using it.
    platform::Handle<HomeUICanvas> self(this);
    const auto new_game = [self] {
      if (GameRuntimeData* data = GameRuntimeData::Instance()) {
        data->NumberOfBallShoot = 1;
        data->RemoveAllData();
      }
      RunServices::Get().ResetMission();
      if (HomeUICanvas* home = self.Get()) home->StartGame();
    };
    const auto continue_game = [self] {
      HomeUICanvas* home = self.Get();
      if (!home) return;
      home->SelectModeButton(HomeCurrentMode());
      HomeRestoreRun();
      home->StartGame();
    };
    if (PopupUICanvas* popups = PopupUICanvas::Existing()) popups->Popup(Popup::ContinuteGame, new_game, continue_game);
    return;
  }
  // There is no question to ask here, but the missions still have to be loaded and announced
  // before play starts.
  HomeRestoreRun();
  StartGame();
}

void HomeUICanvas::StartGame() {
  GameManager* gm = GameManager::Instance();
  // Twice in a frame (a key and a finger) starts one run.
  if (gm && gm->_GameState != GameState::Home) return;
  Manager* manager = Manager::Existing();
  if (manager) manager->NumberOfReplay = 0;
  RunServices::Get().LogEvent("game_mode_" + HomeLower(HomeCurrentMode()));
  // With a game manager present, a second call now returns at the check above, so the music, the
  // tutorial event and the game canvas are started once.
  if (gm) gm->_GameState = GameState::InGame;
  RunServices::Get().PlayMusic("Main");
  InGameEvent::OnTutorialEventMethod("_tutorial_1st");
  RunServices::Get().CreateGameUICanvas();
}

void HomeUICanvas::SettingButton() {
  if (PopupUICanvas* popups = PopupUICanvas::Existing()) popups->Popup(Popup::Setting);
}

void HomeUICanvas::RateButton() {
  popup_steps::OpenStorePage();
}

}  // namespace sneakout
