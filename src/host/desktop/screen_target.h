#pragma once
// Where the screen cameras draw when the game's graphics setting asks for fewer pixels than the
// window has (its render scale) or for smoothed edges (multisampling): a frame buffer of its own,
// copied onto the window's once the cameras are done, before the UI is drawn at full size. At full
// scale without multisampling the cameras draw straight into the window's.

#include "host/desktop/gl_util.h"

namespace sneakout::desktop {

class ScreenTarget {
 public:
  ScreenTarget() = default;
  ~ScreenTarget() { Release(); }
  ScreenTarget(const ScreenTarget&) = delete;
  ScreenTarget& operator=(const ScreenTarget&) = delete;

  // The frame buffer for this frame's screen cameras in a window of `width` x `height`; `draw_w` and
  // `draw_h` take its size. `scale` is kept within 0.25..1 and `samples` within 0..8.
  GLuint Begin(int width, int height, float scale, int samples, int* draw_w, int* draw_h);
  // Copies the picture onto the window's frame buffer (nothing when Begin gave the window's own).
  void Finish(int width, int height);

 private:
  bool Make(int w, int h, int samples);
  void Release();

  GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
  GLuint resolve_fbo_ = 0, resolve_colour_ = 0;  // a multisampled picture is resolved here first
  int w_ = 0, h_ = 0, samples_ = 0;
  bool in_use_ = false;
};

}  // namespace sneakout::desktop
