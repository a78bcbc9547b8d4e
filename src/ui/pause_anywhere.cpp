/*
 * Turns one key into a pause that fits the current screen. Update polls the binding and calls
 * Toggle, which resumes an open Pause popup, opens one during a run, or falls back to PauseHere
 * when there is no popup canvas or game manager. paused_here_ marks a time stop as this
 * component's own, so a scene change undoes only that one.
 */
#include "ui/pause_anywhere.h"

#include "core/game_manager.h"
#include "core/key_bindings.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/game_ui_canvas.h"
#include "ui/popup_ui_canvas.h"
#include "ui/popups.h"

namespace sneakout {

void PauseAnywhere::Start() {
  if (platform::GameObject* o = overlay.Get()) o->SetActive(false);
}

void PauseAnywhere::Update() {
  // A scene load while paused here (the story ends, a chore is left) must not keep the game stopped.
  const int scene = platform::Current().activeSceneIndex();
  if (scene != scene_) {
    scene_ = scene;
    if (paused_here_) PauseHere(false);
  }
  if (KeyBindings::Down("PauseAnywhere")) Toggle();
}

void PauseAnywhere::Toggle() {
  PopupUICanvas* popups = PopupUICanvas::Existing();
  GameManager* gm = GameManager::Instance();
  if (!popups || !gm) {
    PauseHere(!paused_here_);
    return;
  }
  if (popups->IsPopup(Popup::Pause)) {
    for (const auto& canvas : popups->_popupCanvas)
      if (auto* pause = dynamic_cast<PausePopup*>(canvas.Get())) pause->ResumeButton();
    return;
  }
  // The menu is not a run, and a run that is over has its own popup to leave by.
  const GameState state = gm->_GameState;
  if (state == GameState::Home || state == GameState::Complete || state == GameState::None) return;
  // Set before the popup opens, since Resume goes back to this state. Pause itself is replaced by
  // InGame, or resuming would lead straight back into the pause.
  for (const auto& canvas : popups->_popupCanvas)
    if (auto* pause = dynamic_cast<PausePopup*>(canvas.Get()))
      pause->resumeTo = state == GameState::Pause ? GameState::InGame : state;
  if (GameUICanvas* hud = GameUICanvas::Existing())
    hud->OnPauseButton();
  else {
    gm->_GameState = GameState::Pause;
    popups->Popup(Popup::Pause);
  }
}

void PauseAnywhere::PauseHere(bool pause) {
  platform::TimeState& time = platform::Current().time();
  // A second pause in a row would save the time scale of 0 as the one to restore, and time would
  // stay stopped.
  if (pause == paused_here_) return;
  paused_here_ = pause;
  if (pause) {
    time_scale_before_ = time.timeScale;
    time.timeScale = 0;
    if (platform::Text* text = overlayText.Get())
      text->text = "PAUSED\n" + KeyBindings::Label("PauseAnywhere") + " / " +
                   KeyBindings::PadLabel(KeyBindings::PadOf("PauseAnywhere")) + " to play on";
  } else {
    time.timeScale = time_scale_before_;
  }
  if (platform::GameObject* o = overlay.Get()) o->SetActive(pause);
  platform::log::Info(pause ? "[PauseAnywhere] paused" : "[PauseAnywhere] play on");
}

}  // namespace sneakout
