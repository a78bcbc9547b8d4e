/*
 * Gives the screen cameras an off-screen picture of reduced size or with multisampling, and copies
 * it onto the window afterwards. Begin comes first in a frame and picks the frame buffer, building
 * it through Make when the one held does not fit; Finish then resolves, stretches or blits the
 * result into frame buffer 0. The flag in_use_ carries Begin's choice over to Finish. GL objects
 * are kept from frame to frame and replaced only when size or sample count changes. All of it
 * needs the GL context to be current, the destructor included.
 */
#include "host/desktop/screen_target.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace sneakout::desktop {

namespace {

// One triangle over the whole window; each pixel takes the picture's texel under it.
constexpr const char* kStretchVertex = R"(
out vec2 v_uv;
void main() {
  // Two triangles of an axis-aligned rectangle: the rasteriser's fast path for stretched copies
  // takes them as one rectangle.
  const int corners[6] = int[6](0, 1, 2, 1, 3, 2);
  int corner = corners[gl_VertexID];
  vec2 p = vec2(float(corner & 1), float(corner >> 1));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kStretchFragment = R"(
in vec2 v_uv;
uniform sampler2D u_picture;
out vec4 o_colour;
void main() { o_colour = texture(u_picture, v_uv); }
)";

}  // namespace

ScreenTarget::~ScreenTarget() {
  Release();
  if (stretch_program_) glDeleteProgram(stretch_program_);
  if (stretch_vao_) glDeleteVertexArrays(1, &stretch_vao_);
}

GLuint ScreenTarget::Begin(int width, int height, float scale, int samples, int* draw_w, int* draw_h) {
  // A NaN would pass through clamp unchanged and reach lround, so anything not finite counts as
  // full scale first.
  scale = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f);
  samples = std::clamp(samples, 0, 8);
  // At least one pixel each way, since a tiny window can round to zero: 1 wide at 0.25 gives
  // lround(0.25) = 0, raised to 1. A 1280x720 window at 0.5 gives 640x360.
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  // Make runs only if the picture would differ from the window's own buffer; when it fails, the
  // cameras get buffer 0 at full size. Buffers from an earlier setting stay allocated meanwhile.
  in_use_ = (w != width || h != height || samples > 0) && Make(w, h, samples);
  *draw_w = in_use_ ? w : width;
  *draw_h = in_use_ ? h : height;
  return in_use_ ? fbo_ : 0;
}

void ScreenTarget::Finish(int width, int height) {
  if (!in_use_) return;
  in_use_ = false;
  const bool same = w_ == width && h_ == height;
  // Without multisampling this step is skipped, because resolve_colour_ is already the colour
  // attachment of fbo_.
  if (samples_ > 0 && !same) {
    // A multisampled picture can only be copied at its own size: resolve it, then stretch that.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (!same && MakeStretch()) {
    Stretch(resolve_colour_, width, height);
    return;
  }
  // Reached at equal size, where a multisampled picture resolves straight into the window, or when
  // the stretch program could not be built.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, samples_ > 0 && !same ? resolve_fbo_ : fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w_, h_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ScreenTarget::MakeStretch() {
  // Built on the first scaled frame; a failure is remembered so that it is not compiled again
  // every frame.
  if (stretch_program_) return true;
  if (stretch_failed_) return false;
  stretch_program_ = BuildProgram("stretch", "", kStretchVertex, kStretchFragment);
  if (!stretch_program_) {
    stretch_failed_ = true;  // the blit below still does it, only slower
    return false;
  }
  glGenVertexArrays(1, &stretch_vao_);
  glUseProgram(stretch_program_);
  glUniform1i(glGetUniformLocation(stretch_program_, "u_picture"), 0);
  stretch_scale_ = glGetUniformLocation(stretch_program_, "u_scale");
  return true;
}

void ScreenTarget::Stretch(GLuint texture, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(stretch_program_);
  glUniform2f(stretch_scale_, static_cast<float>(w_) / static_cast<float>(width),
              static_cast<float>(h_) / static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The array has no attributes: the vertex shader makes its corners from gl_VertexID, but a core
  // profile still needs one bound to draw.
  glBindVertexArray(stretch_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  // Only depth state is turned back on. Stencil test, culling and blending stay off, and the
  // program and viewport stay set, so later drawing must set what it needs.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

bool ScreenTarget::Make(int w, int h, int samples) {
  if (fbo_ && w == w_ && h == h_ && samples == samples_) return true;
  Release();
  // The colour the stretch reads: the picture itself, or a multisampled one's resolve.
  glGenTextures(1, &resolve_colour_);
  glBindTexture(GL_TEXTURE_2D, resolve_colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and with only level 0 the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // Zero samples gives ordinary single-sampled storage, so one call serves both cases; depth and
  // colour must agree in sample count.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (samples > 0) {
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve_colour_, 0);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && samples > 0) {
    glGenFramebuffers(1, &resolve_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve_colour_, 0);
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
  // Recorded only on success, for the reuse check above and for Finish's copy rectangles.
  w_ = w;
  h_ = h;
  samples_ = samples;
  return true;
}

void ScreenTarget::Release() {
  if (resolve_colour_) glDeleteTextures(1, &resolve_colour_);
  if (resolve_fbo_) glDeleteFramebuffers(1, &resolve_fbo_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  // Zeroed names make a second call harmless and force Make to build afresh. The stretch program
  // does not depend on size and is kept.
  fbo_ = colour_ = depth_ = resolve_fbo_ = resolve_colour_ = 0;
  w_ = h_ = samples_ = 0;
}

}  // namespace sneakout::desktop
