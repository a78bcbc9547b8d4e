#pragma once
// The base of every popup: whether it is open, and its opening and closing animations. A popup counts
// as closed from the moment its closing starts; its object is hidden when the closing ends. A Show
// during a closing stops the panel's tweens first, so the interrupted closing never hides it.

#include <functional>
#include <string>

#include "core/bus_types.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "ui/popup_kind.h"

namespace sneakout {

using PopupAction = std::function<void()>;

class PopupCanvas : public platform::Component {
 public:
  static constexpr float kPunchSeconds = 0.25f;
  static constexpr float kMoveSeconds = 0.3f;
  static constexpr float kOffScreen = 1200;

  bool IsActive = false;
  Popup popup = Popup::None;
  PopupAnimation popupAnimation = PopupAnimation::None;
  platform::Handle<platform::Transform> panel;

  template <class F>
  static void Reflect(F& f) {
    f.Field("popup", &PopupCanvas::popup);
    f.Field("popupAnimation", &PopupCanvas::popupAnimation);
    f.Field("panel", &PopupCanvas::panel);
  }

  // Another kind is a Hide; the kind already open changes nothing.
  virtual void Show(Popup p, PopupAction actionFirst, PopupAction actionSecond, const TextList& msg);
  virtual void Hide();

  // What Enter presses on this popup (its main button); nothing by default.
  virtual void MainButton() {}

 private:
  void PlayOpening();
  void PlayClosing();
};

}  // namespace sneakout
