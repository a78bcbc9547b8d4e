#pragma once
// Tweens and delayed calls. (Being written: the engine relies on Update and Clear only.)

namespace platform {

class TweenManager {
 public:
  // Advances every running tween: scaled ones by `scaled_dt`, real-time ones by `unscaled_dt`.
  void Update(float scaled_dt, float unscaled_dt);
  void Clear();
};

}  // namespace platform
