#pragma once
// Where the screen cameras draw when the game's graphics setting asks for fewer pixels than the
// window has (its render scale) or for smoothed edges (multisampling): a frame buffer of its own,
// copied onto the window's once the cameras are done, before the UI is drawn at full size. At full
// scale without multisampling the cameras draw straight into the window's.
//
// A smaller picture is stretched onto the window by a pass of its own that fetches the nearest texel
// without filtering: on a software rasteriser a scaled glBlitFramebuffer (a filtered read per window
// pixel) cost more than drawing the whole house at that size.

#include "host/desktop/gl_util.h"

namespace sneakout::desktop {

class ScreenTarget {
 public:
  ScreenTarget() = default;
  ~ScreenTarget();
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
  bool MakeStretch();
  void Stretch(GLuint texture, int width, int height);

  GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
  // A single-sampled picture's colour is this texture; a multisampled one is resolved into it.
  GLuint resolve_fbo_ = 0, resolve_colour_ = 0;
  GLuint stretch_program_ = 0, stretch_vao_ = 0;
  GLint stretch_scale_ = -1;
  bool stretch_failed_ = false;
  int w_ = 0, h_ = 0, samples_ = 0;
  bool in_use_ = false;
};

}  // namespace sneakout::desktop
