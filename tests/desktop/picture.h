#pragma once
// A window capture read back for a test to look at: pixels by window position, top-left origin.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/math.h"

namespace desk_testing {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // (x, y) in window pixels, top-left origin.
  platform::Color At(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
  bool Differs(const Picture& other, int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(int(rgb[i + c]) - int(other.rgb[i + c]));
    return d > 24;
  }
};

inline Picture Read(const std::filesystem::path& file) {
  Picture p;
  int channels = 0;
  // The window host flips the images it loads (GL's rows run bottom-up), and stb keeps that setting.
  stbi_set_flip_vertically_on_load(0);
  unsigned char* pixels = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
  EXPECT_NE(pixels, nullptr) << file;
  if (pixels) {
    p.rgb.assign(pixels, pixels + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(pixels);
  }
  return p;
}

}  // namespace desk_testing
