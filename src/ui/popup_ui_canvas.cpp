/*
 * Opens and closes the popups of a scene, one kind at a time, and brings up the offer after enough
 * play. Popup and Hide only queue their work; the task then shows the matching popup and hides the
 * others. Update and those tasks note the frame in last_open_frame_, from which HoldsKeys tells
 * whether a popup was open a moment ago.
 */
#include "ui/popup_ui_canvas.h"

#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/popups.h"

namespace sneakout {

void PopupUICanvas::Popup(::sneakout::Popup popup, PopupAction actionFirst, PopupAction actionSecond,
                          TextList msg) {
  // The canvas may be gone by the time the task runs, so the task holds a handle and checks it
  // instead of keeping this.
  platform::Handle<PopupUICanvas> self(this);
  platform::Current().tasks().Enqueue(
      [self, popup, first = std::move(actionFirst), second = std::move(actionSecond), msg = std::move(msg)] {
        if (PopupUICanvas* canvas = self.Get()) canvas->ShowNow(popup, first, second, msg);
      });
}

void PopupUICanvas::ShowNow(::sneakout::Popup popup, const PopupAction& first, const PopupAction& second,
                            const TextList& msg) {
  NoteOpen();
  platform::log::Info("[PopupUICanvas] " + std::string(platform::EnumToString(popup)));
  for (const auto& handle : _popupCanvas) {
    PopupCanvas* canvas = handle.Get();
    if (!canvas) continue;
    if (canvas->popup == popup)
      canvas->Show(popup, first, second, msg);
    else
      canvas->Hide();
  }
  if (popup == ::sneakout::Popup::Pause) _timerOfOffer -= kPauseOfferDelay;
}

void PopupUICanvas::Hide() {
  platform::Handle<PopupUICanvas> self(this);
  platform::Current().tasks().Enqueue([self] {
    PopupUICanvas* canvas = self.Get();
    if (!canvas) return;
    canvas->NoteOpen();
    for (const auto& handle : canvas->_popupCanvas)
      if (PopupCanvas* popup = handle.Get()) popup->Hide();
  });
}

bool PopupUICanvas::IsPopup(::sneakout::Popup popup) const {
  for (const auto& handle : _popupCanvas)
    if (const PopupCanvas* canvas = handle.Get(); canvas && canvas->popup == popup && canvas->IsActive) return true;
  return false;
}

bool PopupUICanvas::IsPopup() const {
  return OpenPopup() != nullptr;
}

PopupCanvas* PopupUICanvas::OpenPopup() const {
  for (const auto& handle : _popupCanvas)
    if (PopupCanvas* canvas = handle.Get(); canvas && canvas->IsActive) return canvas;
  return nullptr;
}

void PopupUICanvas::OnAd() {
  // Leaves at least kPauseOfferDelay of counted play before the next offer. If the limit were 300
  // and the delay 60, a timer at 280 would drop to 240, while one at 100 would stay.
  if (_timerOfOffer > timerOfOffer - kPauseOfferDelay) _timerOfOffer = timerOfOffer - kPauseOfferDelay;
}

void PopupUICanvas::NoteOpen() {
  last_open_frame_ = platform::Current().time().frameCount;
}

// A popup last noted in frame 100 still holds the keys in frame 101 and frees them in 102.
bool PopupUICanvas::HoldsKeys() const {
  if (IsPopup()) return true;
  // A popup that closed from a button in this frame's updates, or from the last frame's queue.
  return last_open_frame_ >= platform::Current().time().frameCount - 1;
}

void PopupUICanvas::Start() {
  SettingPopup::ApplyStoredGraphic();
}

void PopupUICanvas::Update() {
  if (IsPopup()) {
    NoteOpen();
    return;
  }
  const GameManager* gm = GameManager::Instance();
  if (!gm || gm->IsNPCFollow()) return;
  if (gm->_GameState != GameState::InGame && gm->_GameState != GameState::JustLooks) return;
  _timerOfOffer += platform::Current().time().deltaTime;
  if (_timerOfOffer > timerOfOffer) {
    // Reset at once, because the offer is only queued and IsPopup stays false until the task has
    // run.
    _timerOfOffer = 0;
    Popup(::sneakout::Popup::Offer);
  }
}

}  // namespace sneakout
