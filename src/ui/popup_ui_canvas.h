#pragma once
// The one canvas of the house's popups. A caller asks for a popup by kind; the canvas shows that one
// and hides every other, so at most one is open. It also offers the Offer popup by itself after a
// stretch of play with nobody on Tom's heels and no popup open.
//
// Popup and Hide only queue their work on the main-thread task queue, so any thread may call them (an
// advert's reward arrives on another); it runs when the queue next runs, at the end of the frame.

#include <string>
#include <vector>

#include "core/bus_types.h"
#include "core/mono_singleton.h"
#include "platform/registry.h"
#include "ui/popup_canvas.h"

namespace sneakout {

class PopupUICanvas : public MonoSingleton<PopupUICanvas> {
 public:
  static constexpr float kPauseOfferDelay = 20;  // each Pause puts the next offer off by this

  std::vector<platform::Handle<PopupCanvas>> _popupCanvas;
  float timerOfOffer = 90;
  float _timerOfOffer = 0;  // may go below 0: each Pause takes off 20 s without a floor

  template <class F>
  static void Reflect(F& f) {
    f.Field("_popupCanvas", &PopupUICanvas::_popupCanvas);
    f.Field("timerOfOffer", &PopupUICanvas::timerOfOffer);
  }

  // The stored graphics choice is applied when the house loads.
  void Start() override;
  void Update() override;

  void Popup(::sneakout::Popup popup, PopupAction actionFirst = {}, PopupAction actionSecond = {},
             TextList msg = {});
  void Hide();
  bool IsPopup(::sneakout::Popup popup) const;
  bool IsPopup() const;
  // The open popup, if any.
  PopupCanvas* OpenPopup() const;
  // Puts the next automatic offer off to at most 20 s before its time.
  void OnAd();

  // Keys that belong to play (pause, the HUD's buttons, the interaction) are not play's while a popup
  // is open, nor in the frame one closed in: the Esc that closed it must not also pause the game.
  bool HoldsKeys() const;

 private:
  void ShowNow(::sneakout::Popup popup, const PopupAction& first, const PopupAction& second, const TextList& msg);
  void NoteOpen();
  int64_t last_open_frame_ = -1;
};

}  // namespace sneakout
