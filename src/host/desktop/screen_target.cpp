#include "host/desktop/screen_target.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace sneakout::desktop {

GLuint ScreenTarget::Begin(int width, int height, float scale, int samples, int* draw_w, int* draw_h) {
  scale = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f);
  samples = std::clamp(samples, 0, 8);
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  in_use_ = (w != width || h != height || samples > 0) && Make(w, h, samples);
  *draw_w = in_use_ ? w : width;
  *draw_h = in_use_ ? h : height;
  return in_use_ ? fbo_ : 0;
}

void ScreenTarget::Finish(int width, int height) {
  if (!in_use_) return;
  GLuint from = fbo_;
  if (samples_ > 0 && (w_ != width || h_ != height)) {
    // A multisampled picture can only be copied at its own size: resolve it, then scale the copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    from = resolve_fbo_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const bool same = w_ == width && h_ == height;
  glBlitFramebuffer(0, 0, w_, h_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  in_use_ = false;
}

bool ScreenTarget::Make(int w, int h, int samples) {
  if (fbo_ && w == w_ && h == h_ && samples == samples_) return true;
  Release();
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && samples > 0) {
    glGenFramebuffers(1, &resolve_fbo_);
    glGenRenderbuffers(1, &resolve_colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolve_colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve_colour_);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!complete) {
    // Drawn straight into the window then, at full size: the setting is a wish, not a need.
    platform::log::Warning("[Desktop] no " + std::to_string(w) + "x" + std::to_string(h) + " frame buffer with " +
                           std::to_string(samples) + " samples; drawing at the window's size");
    Release();
    return false;
  }
  w_ = w;
  h_ = h;
  samples_ = samples;
  return true;
}

void ScreenTarget::Release() {
  if (resolve_colour_) glDeleteRenderbuffers(1, &resolve_colour_);
  if (resolve_fbo_) glDeleteFramebuffers(1, &resolve_fbo_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  fbo_ = colour_ = depth_ = resolve_fbo_ = resolve_colour_ = 0;
  w_ = h_ = samples_ = 0;
}

}  // namespace sneakout::desktop
