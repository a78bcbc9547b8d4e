/*
 * Runs the loading screen as a chain of tweens: Show fades the group in, its completion starts the
 * bar, and the full bar clears the manager's IsLoading. Hide stops the fill, fades the group out
 * and deactivates it. The callbacks hold handles rather than bare pointers, because objects may be
 * destroyed while a tween is pending.
 */
#include "core/loading_canvas.h"

#include <cstdio>

#include "core/manager.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace sneakout {
namespace {

// Two decimals: 1.5 becomes "1.50 s".
std::string Seconds(double s) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f s", s);
  return buffer;
}

}  // namespace

double LoadingCanvas::SecondsSinceShow() const {
  return platform::Current().time().time - shown_at_;
}

// With time 10.00 and deltaTime 0.02, shown_at_ becomes 9.98.
void LoadingCanvas::Show() {
  // Tweens count the whole frame in which they start, so the timeline runs from that frame's start.
  shown_at_ = platform::Current().time().time - platform::Current().time().deltaTime;
  gameObject()->SetActive(true);
  if (platform::Image* image = progress.Get()) image->fillAmount = 0;
  platform::log::Info("[LoadingCanvas] Show: fading in");
  platform::Handle<LoadingCanvas> self(this);
  auto when_full = [self] {
    // Only the log line needs this canvas; the flag below is cleared even when the canvas is gone,
    // so that loading still ends.
    if (self)
      platform::log::Info("[LoadingCanvas] Bar full, " + Seconds(self->SecondsSinceShow()) + " after Show");
    if (Manager* manager = Manager::Existing()) manager->IsLoading = false;
  };
  platform::CanvasGroup* group = canvasGroup.Get();
  if (!group) {
    platform::log::Error("[LoadingCanvas] canvasGroup is not assigned");
    // Without a group there is no fade to wait for, so the bar starts at once and IsLoading still
    // gets cleared.
    StartFilling(when_full);
    return;
  }
  group->gameObject()->SetActive(true);
  // A fade-out still running from Hide would otherwise pull alpha down and deactivate the group in
  // the middle of this showing.
  platform::tween::Kill(group);
  platform::Handle<platform::CanvasGroup> fading(group);
  platform::tween::To(
      group, [fading] { return fading->alpha; }, [fading](float a) { fading->alpha = a; }, 1.0f, 0.5f)
      .OnComplete([self, when_full] {
        if (!self) return;
        platform::log::Info("[LoadingCanvas] Faded in, " + Seconds(self->SecondsSinceShow()) +
                            " after Show; filling the bar");
        self->StartFilling(when_full);
      });
}

void LoadingCanvas::StartFilling(std::function<void()> callback) {
  // One fill at a time: two tweens would both write fillAmount.
  _fillTween.Kill();
  _fillTween = AnimateFillImage(std::move(callback), 0.0f, 1.0f, 1.0f, platform::Ease::Linear);
}

// Moves the bar alone; unlike the Show without arguments it neither activates the object nor fades
// the group.
void LoadingCanvas::Show(std::function<void()> callback, float startValue, float endValue, float fillSpeed,
                         float /*fillTime*/) {
  _fillTween.Kill();
  _fillTween = AnimateFillImage(std::move(callback), startValue, endValue, fillSpeed, platform::Ease::Linear);
}

platform::Tween LoadingCanvas::AnimateFillImage(std::function<void()> callback, float startValue,
                                                float endValue, float duration, platform::Ease easeType) {
  platform::Image* image = progress.Get();
  if (!image) {
    platform::log::Error("progress Image component is not assigned!");
    // Whoever waits for the full bar must still be told, or IsLoading would stay true.
    if (callback) callback();
    return {};
  }
  // Set before the tween is made, which takes its starting point from the image's current fill.
  image->fillAmount = startValue;
  platform::Handle<platform::Image> bar(image);
  platform::Tween t = platform::tween::To(
      image, [bar] { return bar->fillAmount; }, [bar](float v) { bar->fillAmount = v; }, endValue, duration);
  t.SetEase(easeType);
  if (callback) t.OnComplete(std::move(callback));
  return t;
}

void LoadingCanvas::Hide() {
  // Also drops the callback that clears IsLoading, so a hide belongs after the bar is full.
  _fillTween.Kill();
  platform::CanvasGroup* group = canvasGroup.Get();
  platform::log::Info("[LoadingCanvas] Hide: fading out");
  if (!group) return;
  platform::tween::Kill(group);
  platform::Handle<platform::CanvasGroup> fading(group);
  platform::tween::To(
      group, [fading] { return fading->alpha; }, [fading](float a) { fading->alpha = a; }, 0.0f, 0.5f)
      .OnComplete([fading] {
        if (!fading) return;
        // Deactivated only once faded, so the fade-out stays visible.
        fading->gameObject()->SetActive(false);
        platform::log::Info("[LoadingCanvas] Hidden");
      });
}

}  // namespace sneakout
