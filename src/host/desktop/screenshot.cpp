/*
 * Copies the window's default framebuffer to memory, flips it, makes it opaque and hands it to
 * stb's PNG writer; needs a current GL context.
 */
#include "host/desktop/screenshot.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <system_error>
#include <vector>

#include "host/desktop/gl_util.h"

namespace sneakout::desktop {

bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "the window has no area";
    return false;
  }
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
  // This read binding and the pack alignment below stay set after return.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows must be packed tightly to fit `pixels`: at an alignment of 8, a 3-pixel row of 12 bytes
  // would take 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom-up; a PNG's top-down. Alpha is whatever blending left: a screenshot is opaque.
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::memcpy(&flipped[static_cast<size_t>(y) * row], &pixels[static_cast<size_t>(height - 1 - y) * row],
                row);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;

  std::error_code ec;
  // With `ec` a failure here does not throw; the write below then fails and sets `error`.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace sneakout::desktop
