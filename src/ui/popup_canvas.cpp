#include "ui/popup_canvas.h"

#include "core/static_variable.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace sneakout {
namespace {

// The panel's own tweens and its rectangle's (a UI tween's target is the component it moves).
void PopupStopPanel(platform::Transform* box, platform::RectTransform* rect) {
  platform::tween::Kill(box);
  if (rect) platform::tween::Kill(rect);
}

}  // namespace

void PopupCanvas::Show(Popup p, PopupAction /*actionFirst*/, PopupAction /*actionSecond*/,
                       const TextList& /*msg*/) {
  if (p != popup) {
    Hide();
    return;
  }
  if (IsActive) return;
  IsActive = true;
  StaticVariable::Show(gameObject());
  PlayOpening();
}

void PopupCanvas::Hide() {
  if (!IsActive) return;
  IsActive = false;
  PlayClosing();
}

void PopupCanvas::PlayOpening() {
  platform::Transform* box = panel.Get();
  if (!box) return;
  auto* rect = box->gameObject()->GetComponent<platform::RectTransform>();
  switch (popupAnimation) {
    case PopupAnimation::None:
      // A closing that was under way (the animation changed since) never hides it now.
      PopupStopPanel(box, rect);
      break;
    case PopupAnimation::Punch:
      box->SetLocalScale(platform::Vec3(1));
      PopupStopPanel(box, rect);
      platform::tween::PunchScale(box, platform::Vec3(0.1f), kPunchSeconds, 2, 0.2f);
      break;
    case PopupAnimation::MoveToUp:
      PopupStopPanel(box, rect);
      if (!rect) break;
      rect->anchoredPosition.y = -kOffScreen;
      platform::ui::AnchorMove(rect, {rect->anchoredPosition.x, 0}, kMoveSeconds);
      break;
    case PopupAnimation::MoveToRight:
      PopupStopPanel(box, rect);
      if (!rect) break;
      rect->anchoredPosition.x = kOffScreen;
      platform::ui::AnchorMove(rect, {0, rect->anchoredPosition.y}, kMoveSeconds);
      break;
  }
}

void PopupCanvas::PlayClosing() {
  platform::Transform* box = panel.Get();
  auto* rect = box ? box->gameObject()->GetComponent<platform::RectTransform>() : nullptr;
  // The hide at the end of a closing is the popup's own: a Show in between kills the tween first.
  const auto hide_self = [this] { StaticVariable::Hide(gameObject()); };
  if (popupAnimation == PopupAnimation::Punch && box) {
    PopupStopPanel(box, rect);
    platform::tween::Scale(box, 0.0f, kPunchSeconds).OnComplete(hide_self);
  } else if (popupAnimation == PopupAnimation::MoveToUp && rect) {
    PopupStopPanel(box, rect);
    platform::ui::AnchorMove(rect, {rect->anchoredPosition.x, -kOffScreen}, kMoveSeconds).OnComplete(hide_self);
  } else {
    hide_self();
  }
}

}  // namespace sneakout
