#pragma once
// The loading screen: a fading group and a fill bar. Every scene change runs behind it:
//   0 s   the screen fades in (0.5 s)
//   0.5 s the bar starts to fill (1 s, linear)
//   1 s   the new scene is loaded (the manager's delayed call)
//   1.5 s the bar is full and the manager's IsLoading turns false
// and the new scene's GameManager then hides it (1 s later, fading out in 0.5 s).

#include <functional>

#include "platform/ease.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace sneakout {

class LoadingCanvas : public platform::Component {
 public:
  platform::Handle<platform::CanvasGroup> canvasGroup;
  platform::Handle<platform::Image> progress;  // fill 0 = empty, 1 = full
  platform::Tween _fillTween;

  template <class F>
  static void Reflect(F& f) {
    f.Field("canvasGroup", &LoadingCanvas::canvasGroup);
    f.Field("progress", &LoadingCanvas::progress);
  }

  // Fades in from the current alpha, then fills the bar from 0 and tells the manager when it is full.
  void Show();
  void StartFilling(std::function<void()> callback);
  // Fills from `startValue` to `endValue` in `fillSpeed` seconds; `fillTime` is not used.
  void Show(std::function<void()> callback, float startValue, float endValue, float fillSpeed,
            float fillTime);
  // Without a progress image the callback runs at once (with an error line) and no tween is made.
  platform::Tween AnimateFillImage(std::function<void()> callback, float startValue, float endValue,
                                   float duration, platform::Ease easeType);
  void Hide();

 private:
  double SecondsSinceShow() const;
  double shown_at_ = 0;
};

}  // namespace sneakout
