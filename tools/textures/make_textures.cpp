// Draws the game's few generated textures and writes them under assets/textures. Nothing is taken from
// elsewhere: each image is a formula here, and this program is how the checked-in files were made.
//
//   make-textures ROOT          writes ROOT/assets/textures/*.png
//   make-textures --check ROOT  fails when a checked-in file differs from what it would write
//
// Images are RGBA, white where the shape is, the shape told by alpha: the material's colour tints them.

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Image {
  int width, height;
  std::vector<unsigned char> rgba;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  void Set(int x, int y, float alpha) {
    unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = p[1] = p[2] = 255;
    p[3] = static_cast<unsigned char>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
  }
};

// 0 outside, 1 inside, a pixel's width of ramp at the edge of a shape whose signed distance is `d`
// (negative inside, in pixels).
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
float ToSegment(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The way line's tile: x runs along the line (the way goes towards +x), y across it. A translucent
// band with firmer edges, and a chevron pointing along the way. The line repeats it along its length
// and scrolls it towards the target, so the chevrons flow the way Tom must go.
Image WayLine() {
  constexpr int kW = 64, kH = 32;
  constexpr float kTailX = 18, kTipX = 44, kMid = kH / 2.0f, kHalf = 10, kStroke = 3.5f;
  Image img(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      float a = std::fabs(py - kMid) > kMid - 3 ? 0.8f : 0.35f;  // the band, firmer at its edges
      const float arm = std::min(ToSegment(px, py, kTailX, kMid - kHalf, kTipX, kMid),
                                 ToSegment(px, py, kTailX, kMid + kHalf, kTipX, kMid));
      a = std::max(a, Coverage(arm - kStroke));
      img.Set(x, y, a);
    }
  return img;
}

struct Output {
  const char* name;
  Image (*draw)();
};
const Output kTextures[] = {{"way_line.png", WayLine}};

std::vector<unsigned char> Encode(const Image& img) {
  std::vector<unsigned char> bytes;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* p = static_cast<const unsigned char*>(data);
        out->insert(out->end(), p, p + size);
      },
      &bytes, img.width, img.height, 4, img.rgba.data(), img.width * 4);
  return bytes;
}

std::vector<unsigned char> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: %s [--check] ROOT\n", argv[0]);
    return 2;
  }
  const fs::path dir = fs::path(argv[argc - 1]) / "assets" / "textures";
  int failures = 0;
  for (const Output& t : kTextures) {
    const std::vector<unsigned char> bytes = Encode(t.draw());
    const fs::path file = dir / t.name;
    if (check) {
      if (ReadFile(file) != bytes) {
        std::fprintf(stderr, "%s differs from what make-textures writes; run the regenerate-textures target\n",
                     file.string().c_str());
        ++failures;
      }
      continue;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      ++failures;
      continue;
    }
    std::printf("wrote %s\n", file.string().c_str());
  }
  return failures == 0 ? 0 : 1;
}
