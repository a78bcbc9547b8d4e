// Draws the game's generated textures (the way line's tile, the HUD's buttons and icons, the language
// flags, the surfaces of the house under materials/) and writes them under assets/textures. Nothing is
// taken from elsewhere: each image is a formula here, and this program is how the checked-in files
// were made.
//
//   make-textures ROOT          writes ROOT/assets/textures/*.png
//   make-textures --check ROOT  fails when a checked-in file differs from what it would write
//
// Shapes are RGBA, white where the shape is, the shape told by alpha: the material's colour tints them.
// Surfaces are opaque grey detail around white (wood grain, grout, weave), so the material's colour
// stays the surface's colour; they tile seamlessly, and the house's generator names them per material.

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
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
  void SetColour(int x, int y, float r, float g, float b) {
    unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    const float c[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<unsigned char>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
    p[3] = 255;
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

// --- The HUD's shapes and icons ---------------------------------------------------------------------
// Each is a signed distance in pixels (negative inside) of a few plain shapes, drawn white with a
// pixel's ramp of alpha at the edge; the HUD tints them. Icons are drawn on a 128-pixel square in a
// unit frame: (0, 0) the top-left corner, (1, 1) the bottom-right one.

constexpr int kIcon = 128;

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// A box centred on (cx, cy) with half sizes (hx, hy) and corners rounded by r.
float Box(float x, float y, float cx, float cy, float hx, float hy, float r = 0) {
  const float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A stroke of half width w along the segment.
float Stroke(float x, float y, float ax, float ay, float bx, float by, float w) {
  return ToSegment(x, y, ax, ay, bx, by) - w;
}

float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

// `shape(x, y)` in unit coordinates answers a distance in unit lengths.
template <class Shape>
Image Icon(Shape shape, int size = kIcon) {
  Image img(size, size);
  const float s = static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) img.Set(x, y, Coverage(shape((x + 0.5f) / s, (y + 0.5f) / s) * s));
  return img;
}

constexpr float kLine = 0.045f;  // an icon's stroke half width

// Buttons: a disc, and a rounded square whose corners stay round when the HUD stretches it (sliced).
Image Disc() {
  return Icon([](float x, float y) { return Circle(x, y, 0.5f, 0.5f, 0.49f); });
}
Image Panel() {
  return Icon([](float x, float y) { return Box(x, y, 0.5f, 0.5f, 0.49f, 0.49f, 0.25f); });
}

// A hand's tap on a point: a dot inside a ring.
Image IconUse() {
  return Icon([](float x, float y) {
    return Union(Circle(x, y, 0.5f, 0.5f, 0.12f), std::fabs(Circle(x, y, 0.5f, 0.5f, 0.3f)) - kLine);
  });
}
// A chevron pointing down (crouch) or up (stand) over a floor line.
Image Chevron(bool down) {
  return Icon([down](float x, float y) {
    const float tip = down ? 0.62f : 0.22f, arms = down ? 0.32f : 0.52f;
    return Union(Union(Stroke(x, y, 0.22f, arms, 0.5f, tip, kLine), Stroke(x, y, 0.78f, arms, 0.5f, tip, kLine)),
                 Stroke(x, y, 0.18f, 0.82f, 0.82f, 0.82f, kLine));
  });
}
Image IconCrouch() { return Chevron(true); }
Image IconStand() { return Chevron(false); }
// Running: two chevrons forward.
Image IconRun() {
  return Icon([](float x, float y) {
    float d = 1;
    for (float ox : {0.0f, 0.26f})
      d = Union(d, Union(Stroke(x, y, 0.2f + ox, 0.24f, 0.46f + ox, 0.5f, kLine),
                         Stroke(x, y, 0.2f + ox, 0.76f, 0.46f + ox, 0.5f, kLine)));
    return d;
  });
}
// An eye: the lids are two circle arcs, the pupil a dot.
Image IconEye() {
  return Icon([](float x, float y) {
    const float almond = std::max(Circle(x, y, 0.5f, 0.95f, 0.62f), Circle(x, y, 0.5f, 0.05f, 0.62f));
    return Union(std::fabs(almond) - kLine, Circle(x, y, 0.5f, 0.5f, 0.12f));
  });
}
Image IconPause() {
  return Icon([](float x, float y) {
    return Union(Box(x, y, 0.36f, 0.5f, 0.08f, 0.26f, 0.03f), Box(x, y, 0.64f, 0.5f, 0.08f, 0.26f, 0.03f));
  });
}
// A folded map: three panels in a zigzag, outlined.
Image IconMap() {
  return Icon([](float x, float y) {
    const float px[4] = {0.16f, 0.39f, 0.61f, 0.84f};
    const float top[4] = {0.26f, 0.18f, 0.26f, 0.18f}, bottom[4] = {0.82f, 0.74f, 0.82f, 0.74f};
    float d = 1;
    for (int i = 0; i < 4; ++i) d = Union(d, Stroke(x, y, px[i], top[i], px[i], bottom[i], kLine));
    for (int i = 0; i < 3; ++i)
      d = Union(d, Union(Stroke(x, y, px[i], top[i], px[i + 1], top[i + 1], kLine),
                         Stroke(x, y, px[i], bottom[i], px[i + 1], bottom[i + 1], kLine)));
    return d;
  });
}
// A light bulb: the glass, its neck and the screw below.
Image IconBulb() {
  return Icon([](float x, float y) {
    const float glass = std::fabs(Circle(x, y, 0.5f, 0.4f, 0.22f)) - kLine;
    const float neck = Union(Stroke(x, y, 0.42f, 0.6f, 0.42f, 0.72f, kLine), Stroke(x, y, 0.58f, 0.6f, 0.58f, 0.72f, kLine));
    return Union(Cut(glass, Box(x, y, 0.5f, 0.66f, 0.07f, 0.08f)),
                 Union(neck, Union(Stroke(x, y, 0.4f, 0.76f, 0.6f, 0.76f, kLine), Stroke(x, y, 0.44f, 0.85f, 0.56f, 0.85f, kLine))));
  });
}
// The way: an arrow that turns right.
Image IconWay() {
  return Icon([](float x, float y) {
    const float shaft = Union(Stroke(x, y, 0.3f, 0.85f, 0.3f, 0.45f, kLine * 1.2f),
                              Stroke(x, y, 0.3f, 0.45f, 0.66f, 0.45f, kLine * 1.2f));
    const float head = Union(Stroke(x, y, 0.54f, 0.28f, 0.74f, 0.45f, kLine * 1.2f),
                             Stroke(x, y, 0.54f, 0.62f, 0.74f, 0.45f, kLine * 1.2f));
    return Union(shaft, head);
  });
}
// A spray can with its cap and a puff of three dots.
Image IconGas() {
  return Icon([](float x, float y) {
    float d = Box(x, y, 0.4f, 0.62f, 0.15f, 0.24f, 0.05f);
    d = Union(d, Box(x, y, 0.4f, 0.31f, 0.07f, 0.05f, 0.01f));
    for (auto [cx, cy] : {std::pair{0.68f, 0.24f}, std::pair{0.8f, 0.17f}, std::pair{0.8f, 0.33f}})
      d = Union(d, Circle(x, y, cx, cy, 0.045f));
    return d;
  });
}
// Cross hairs: a ring and four ticks.
Image IconAim() {
  return Icon([](float x, float y) {
    float d = std::fabs(Circle(x, y, 0.5f, 0.5f, 0.26f)) - kLine;
    d = Union(d, Stroke(x, y, 0.5f, 0.1f, 0.5f, 0.34f, kLine));
    d = Union(d, Stroke(x, y, 0.5f, 0.66f, 0.5f, 0.9f, kLine));
    d = Union(d, Stroke(x, y, 0.1f, 0.5f, 0.34f, 0.5f, kLine));
    return Union(d, Stroke(x, y, 0.66f, 0.5f, 0.9f, 0.5f, kLine));
  });
}
Image IconClose() {
  return Icon([](float x, float y) {
    return Union(Stroke(x, y, 0.28f, 0.28f, 0.72f, 0.72f, kLine * 1.3f), Stroke(x, y, 0.72f, 0.28f, 0.28f, 0.72f, kLine * 1.3f));
  });
}

// --- Carried items, markers and badges -------------------------------------------------------------

// A key: a bow (shaped by `bow`), a shaft to the right and two teeth below its end.
template <class Bow>
Image KeyIcon(Bow bow, float teeth = 0.06f) {
  return Icon([bow, teeth](float x, float y) {
    float d = Union(bow(x, y), Stroke(x, y, 0.42f, 0.5f, 0.86f, 0.5f, kLine));
    d = Union(d, Stroke(x, y, 0.78f, 0.5f, 0.78f, 0.56f + teeth, kLine * 0.9f));
    return Union(d, Stroke(x, y, 0.68f, 0.5f, 0.68f, 0.56f + teeth * 0.6f, kLine * 0.9f));
  });
}
float RingBow(float x, float y) { return std::fabs(Circle(x, y, 0.28f, 0.5f, 0.13f)) - kLine; }
Image IconKey() { return KeyIcon(RingBow); }
// The garage key hangs on a tag.
Image IconKeyGarage() {
  return Icon([](float x, float y) {
    float d = Union(RingBow(x, y), Stroke(x, y, 0.42f, 0.5f, 0.86f, 0.5f, kLine));
    d = Union(d, Stroke(x, y, 0.78f, 0.5f, 0.78f, 0.62f, kLine * 0.9f));
    d = Union(d, Stroke(x, y, 0.2f, 0.4f, 0.2f, 0.26f, kLine * 0.6f));
    return Union(d, std::fabs(Box(x, y, 0.2f, 0.18f, 0.1f, 0.07f, 0.02f)) - kLine * 0.7f);
  });
}
// Gold: a bow of three lobes; silver: a square bow; the gate's: a big old key with a long bit.
Image IconKeyGold() {
  return KeyIcon([](float x, float y) {
    float d = 1;
    for (auto [cx, cy] : {std::pair{0.2f, 0.5f}, std::pair{0.3f, 0.38f}, std::pair{0.3f, 0.62f}})
      d = Union(d, Circle(x, y, cx, cy, 0.085f));
    return Cut(d, Circle(x, y, 0.27f, 0.5f, 0.05f));
  });
}
Image IconKeySilver() {
  return KeyIcon([](float x, float y) { return std::fabs(Box(x, y, 0.28f, 0.5f, 0.12f, 0.12f, 0.02f)) - kLine; });
}
Image IconKeyGate() {
  return KeyIcon([](float x, float y) {
    return Union(std::fabs(Circle(x, y, 0.24f, 0.5f, 0.14f)) - kLine * 1.2f, Circle(x, y, 0.24f, 0.5f, 0.04f));
  }, 0.16f);
}
// A lock pick: a handle and a thin bent wire.
Image IconLockPick() {
  return Icon([](float x, float y) {
    float d = Box(x, y, 0.27f, 0.5f, 0.13f, 0.07f, 0.05f);
    d = Union(d, Stroke(x, y, 0.4f, 0.5f, 0.8f, 0.5f, kLine * 0.5f));
    return Union(d, Stroke(x, y, 0.8f, 0.5f, 0.86f, 0.42f, kLine * 0.5f));
  });
}
Image IconKnife() {
  return Icon([](float x, float y) {
    const float blade = std::max(Box(x, y, 0.6f, 0.46f, 0.26f, 0.08f, 0.01f), Circle(x, y, 0.5f, 1.02f, 0.62f));
    return Union(blade, Box(x, y, 0.2f, 0.5f, 0.12f, 0.05f, 0.04f));
  });
}
Image IconCrowBar() {
  return Icon([](float x, float y) {
    float d = Stroke(x, y, 0.22f, 0.84f, 0.66f, 0.26f, kLine);
    d = Union(d, std::max(std::fabs(Circle(x, y, 0.74f, 0.3f, 0.09f)) - kLine, -(y - 0.3f)));
    return Union(d, Stroke(x, y, 0.22f, 0.84f, 0.14f, 0.78f, kLine));
  });
}
Image IconScrewDriver() {
  return Icon([](float x, float y) {
    return Union(Box(x, y, 0.26f, 0.5f, 0.14f, 0.08f, 0.06f), Stroke(x, y, 0.4f, 0.5f, 0.84f, 0.5f, kLine * 0.8f));
  });
}
// A lighter's body with a flame above it.
Image IconLighter() {
  return Icon([](float x, float y) {
    const float body = Box(x, y, 0.45f, 0.66f, 0.14f, 0.2f, 0.04f);
    const float flame = std::max(Circle(x, y, 0.52f, 0.34f, 0.1f), Circle(x, y, 0.6f, 0.28f, 0.14f));
    return Union(body, Union(flame, Circle(x, y, 0.52f, 0.34f, 0.08f)));
  });
}
// A shaker with holes in its cap; a medicine bottle with a cross; pills.
Image IconChili() {
  return Icon([](float x, float y) {
    float d = Box(x, y, 0.5f, 0.6f, 0.16f, 0.24f, 0.06f);
    d = Union(d, Box(x, y, 0.5f, 0.3f, 0.12f, 0.06f, 0.03f));
    for (float cx : {0.44f, 0.5f, 0.56f}) d = Cut(d, Circle(x, y, cx, 0.3f, 0.018f));
    return Cut(d, Box(x, y, 0.5f, 0.62f, 0.09f, 0.1f, 0.03f));
  });
}
Image IconMedicine() {
  return Icon([](float x, float y) {
    float d = Union(Box(x, y, 0.5f, 0.6f, 0.2f, 0.24f, 0.06f), Box(x, y, 0.5f, 0.28f, 0.14f, 0.06f, 0.02f));
    return Cut(d, Union(Box(x, y, 0.5f, 0.6f, 0.1f, 0.03f), Box(x, y, 0.5f, 0.6f, 0.03f, 0.1f)));
  });
}
Image IconPills() {
  return Icon([](float x, float y) {
    return Union(std::fabs(Box(x, y, 0.36f, 0.5f, 0.2f, 0.09f, 0.09f)) - kLine * 0.8f, Circle(x, y, 0.7f, 0.56f, 0.12f));
  });
}
// A charger: a plug with two pins and its cable.
Image IconCharger() {
  return Icon([](float x, float y) {
    float d = Box(x, y, 0.5f, 0.42f, 0.14f, 0.12f, 0.03f);
    d = Union(d, Union(Stroke(x, y, 0.44f, 0.3f, 0.44f, 0.18f, kLine * 0.6f), Stroke(x, y, 0.56f, 0.3f, 0.56f, 0.18f, kLine * 0.6f)));
    return Union(d, Stroke(x, y, 0.5f, 0.54f, 0.5f, 0.84f, kLine * 0.7f));
  });
}
// A piece of a picture: a frame's corner with a hill in it.
Image IconPaintingPiece() {
  return Icon([](float x, float y) {
    const float frame = std::fabs(Box(x, y, 0.5f, 0.5f, 0.3f, 0.24f, 0.01f)) - kLine;
    const float cut = Stroke(x, y, 0.84f, 0.2f, 0.5f, 0.8f, 0.05f);
    return Cut(Union(frame, std::max(Circle(x, y, 0.4f, 0.9f, 0.3f), Box(x, y, 0.5f, 0.5f, 0.3f, 0.24f))), cut);
  });
}
// A cut gem: a crown over a point; the blue one round.
Image IconGem() {
  return Icon([](float x, float y) {
    const float crown = Box(x, y, 0.5f, 0.34f, 0.26f, 0.08f, 0.02f);
    const float point = std::max(std::max(-(y - 0.42f), (x - 0.5f) * 0.9f + (y - 0.8f) * 0.6f),
                                 -(x - 0.5f) * 0.9f + (y - 0.8f) * 0.6f);
    return Union(crown, point);
  });
}
Image IconGemRound() {
  return Icon([](float x, float y) {
    return Cut(Circle(x, y, 0.5f, 0.5f, 0.28f), std::fabs(Circle(x, y, 0.5f, 0.5f, 0.16f)) - kLine * 0.4f);
  });
}
// A bowl of dog food; an apple; a battery; a torch; a bottle; a remote.
Image IconDogFood() {
  return Icon([](float x, float y) {
    const float bowl = std::max(Circle(x, y, 0.5f, 0.46f, 0.32f), -(y - 0.56f));
    float d = Union(bowl, Box(x, y, 0.5f, 0.8f, 0.24f, 0.03f));
    for (float cx : {0.36f, 0.5f, 0.64f}) d = Union(d, Circle(x, y, cx, 0.52f, 0.07f));
    return d;
  });
}
Image IconApple() {
  return Icon([](float x, float y) {
    const float body = Union(Circle(x, y, 0.4f, 0.6f, 0.2f), Circle(x, y, 0.6f, 0.6f, 0.2f));
    return Union(Cut(body, Circle(x, y, 0.5f, 0.38f, 0.06f)), Stroke(x, y, 0.5f, 0.4f, 0.58f, 0.2f, kLine * 0.6f));
  });
}
Image IconBattery() {
  return Icon([](float x, float y) {
    const float shell = std::fabs(Box(x, y, 0.46f, 0.5f, 0.28f, 0.16f, 0.03f)) - kLine;
    return Union(Union(shell, Box(x, y, 0.78f, 0.5f, 0.03f, 0.07f)), Box(x, y, 0.32f, 0.5f, 0.08f, 0.09f));
  });
}
Image IconFlash() {
  return Icon([](float x, float y) {
    const float body = Box(x, y, 0.36f, 0.5f, 0.2f, 0.08f, 0.03f);
    const float head = std::max(Box(x, y, 0.66f, 0.5f, 0.1f, 0.16f), std::fabs(y - 0.5f) - (x - 0.46f) * 0.8f);
    return Union(body, head);
  });
}
Image IconWine() {
  return Icon([](float x, float y) {
    return Union(Box(x, y, 0.5f, 0.64f, 0.13f, 0.22f, 0.06f), Box(x, y, 0.5f, 0.3f, 0.045f, 0.14f, 0.02f));
  });
}
Image IconRemote() {
  return Icon([](float x, float y) {
    float d = Box(x, y, 0.5f, 0.5f, 0.13f, 0.32f, 0.05f);
    d = Cut(d, Circle(x, y, 0.5f, 0.3f, 0.045f));
    for (float cy : {0.46f, 0.58f, 0.7f}) d = Cut(d, Box(x, y, 0.5f, cy, 0.07f, 0.02f));
    return d;
  });
}
// The markers: an arrow pointing right (turned towards what it shows) and a pin pointing down.
Image IconArrow() {
  return Icon([](float x, float y) {
    const float head = std::max(-(x - 0.5f), (x - 0.9f) + std::fabs(y - 0.5f) * 1.5f);
    return Union(head, Stroke(x, y, 0.12f, 0.5f, 0.56f, 0.5f, 0.08f));
  });
}
Image IconPin() {
  return Icon([](float x, float y) {
    const float head = Circle(x, y, 0.5f, 0.36f, 0.24f);
    const float tip = std::max(std::fabs(x - 0.5f) - (0.9f - y) * 0.55f, -(y - 0.4f));
    return Cut(Union(head, std::max(tip, y - 0.9f)), Circle(x, y, 0.5f, 0.36f, 0.1f));
  });
}
// The countdown badges: a slice of pizza and a bell.
Image IconPizza() {
  return Icon([](float x, float y) {
    const float slice = std::max(std::fabs(x - 0.5f) - (y - 0.16f) * 0.5f, Circle(x, y, 0.5f, 0.16f, 0.66f));
    float d = Union(std::max(slice, -(y - 0.2f)), Box(x, y, 0.5f, 0.8f, 0.32f, 0.04f, 0.04f));
    for (auto [cx, cy] : {std::pair{0.5f, 0.4f}, std::pair{0.42f, 0.62f}, std::pair{0.6f, 0.64f}})
      d = Cut(d, Circle(x, y, cx, cy, 0.05f));
    return d;
  });
}
Image IconBell() {
  return Icon([](float x, float y) {
    const float dome = Union(Circle(x, y, 0.5f, 0.42f, 0.2f), Box(x, y, 0.5f, 0.58f, 0.2f, 0.12f));
    return Union(Union(dome, Box(x, y, 0.5f, 0.72f, 0.3f, 0.04f, 0.03f)), Circle(x, y, 0.5f, 0.8f, 0.07f));
  });
}
Image IconCoin() {
  return Icon([](float x, float y) {
    return Union(std::fabs(Circle(x, y, 0.5f, 0.5f, 0.3f)) - kLine, Box(x, y, 0.5f, 0.5f, 0.04f, 0.14f, 0.02f));
  });
}
// The tutorial's hand: a fist with its forefinger up, the fingertip at (0.4, 0.07), where the hand's
// pivot goes so that it taps the middle of what it points at. Drawn white; its outline is a picture
// of its own, laid over it in a dark tint so the hand reads on the light walls and the dark panels.
float HandShape(float x, float y) {
  float d = Stroke(x, y, 0.40f, 0.15f, 0.40f, 0.52f, 0.075f);
  d = Union(d, Box(x, y, 0.53f, 0.71f, 0.21f, 0.18f, 0.1f));
  d = Union(d, Stroke(x, y, 0.55f, 0.46f, 0.55f, 0.58f, 0.07f));
  d = Union(d, Stroke(x, y, 0.67f, 0.49f, 0.67f, 0.60f, 0.065f));
  d = Union(d, Stroke(x, y, 0.77f, 0.54f, 0.77f, 0.64f, 0.055f));
  d = Union(d, Stroke(x, y, 0.36f, 0.76f, 0.22f, 0.58f, 0.065f));
  return Union(d, Box(x, y, 0.54f, 0.93f, 0.17f, 0.05f, 0.02f));
}
Image IconHand() { return Icon(HandShape); }
Image IconHandOutline() {
  return Icon([](float x, float y) { return std::fabs(HandShape(x, y)) - 0.028f; });
}
// The stick's hint: four arrow heads out from a ring, the ways the stick walks.
Image IconMoveArrows() {
  return Icon([](float x, float y) {
    // `a` runs out from the middle along an arm, `b` across it.
    auto head = [](float a, float b) { return std::max(0.26f - a, std::fabs(b) * 1.3f - (0.45f - a)); };
    float d = std::fabs(Circle(x, y, 0.5f, 0.5f, 0.13f)) - kLine * 0.8f;
    d = Union(d, head(0.5f - y, x - 0.5f));
    d = Union(d, head(y - 0.5f, x - 0.5f));
    d = Union(d, head(0.5f - x, y - 0.5f));
    return Union(d, head(x - 0.5f, y - 0.5f));
  });
}

// The HUD draws every button, plate and icon from one texture, so that its pictures go to the GPU in
// a few batches rather than one per picture. 1024 pixels a side, slots of kIcon pixels. The scene's
// sprites name them by rect (x from the left, y from the bottom, as the texture is uploaded).
// The bottom-left quarter holds the controls, four to a row, slot n at x = 128 (n % 4), y = 384 - 128 (n / 4):
//   0 disc, 1 panel (sliced, 32-pixel corners), 2 use, 3 crouch, 4 stand, 5 run, 6 eye, 7 pause,
//   8 map, 9 hint, 10 way, 11 gas, 12 aim, 13 close.
// The top half holds the markers, badges and carried items, eight to a row, slot n at
// x = 128 (n % 8), y = 896 - 128 (n / 8):
//   0 arrow, 1 pin, 2 pizza, 3 bell, 4 key, 5 garage key, 6 gold key, 7 silver key, 8 gate key,
//   9 lock pick, 10 knife, 11 crowbar, 12 screwdriver, 13 lighter, 14 chili powder, 15 medicine,
//   16 charger, 17 painting piece, 18 red gem, 19 blue gem, 20 dog food, 21 apple, 22 battery,
//   23 torch, 24 sleeping pills, 25 wine, 26 remote, 27 coin, 28 the tutorial's hand, 29 its outline,
//   30 the stick's hint.
// New pictures go at the end of a list: the rects in the scene must not move.
constexpr int kAtlasSize = 1024;
void Blit(Image& atlas, const Image& icon, int ox, int oy) {
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x)
      atlas.Set(ox + x, oy + y, icon.rgba[(static_cast<size_t>(y) * icon.width + x) * 4 + 3] / 255.0f);
}
Image HudAtlas() {
  Image (*const controls[])() = {Disc,      Panel,   IconUse, IconCrouch, IconStand, IconRun, IconEye,
                                 IconPause, IconMap, IconBulb, IconWay,   IconGas,   IconAim, IconClose};
  Image (*const items[])() = {IconArrow,     IconPin,         IconPizza,   IconBell,        IconKey,
                              IconKeyGarage, IconKeyGold,     IconKeySilver, IconKeyGate,   IconLockPick,
                              IconKnife,     IconCrowBar,     IconScrewDriver, IconLighter, IconChili,
                              IconMedicine,  IconCharger,     IconPaintingPiece, IconGem,   IconGemRound,
                              IconDogFood,   IconApple,       IconBattery, IconFlash,       IconPills,
                              IconWine,      IconRemote,      IconCoin,    IconHand,        IconHandOutline,
                              IconMoveArrows};
  Image atlas(kAtlasSize, kAtlasSize);
  int slot = 0;
  for (Image (*draw)() : controls) {
    Blit(atlas, draw(), (slot % 4) * kIcon, kAtlasSize / 2 + (slot / 4) * kIcon);
    ++slot;
  }
  slot = 0;
  for (Image (*draw)() : items) {
    Blit(atlas, draw(), (slot % 8) * kIcon, (slot / 8) * kIcon);
    ++slot;
  }
  return atlas;
}


// --- Surfaces of the house ---------------------------------------------------------------------------
// Square tiles of kSurface pixels. The noise is value noise on a lattice that wraps at the tile's edge,
// hashed from integers only and eased by a polynomial, so the files are the same on every machine.

constexpr int kSurface = 128;

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}
float Random01(uint32_t x, uint32_t y, uint32_t seed) { return (Hash(x, y, seed) & 0xFFFFFF) / 16777215.0f; }

// Smooth noise in [0, 1] with `cells` lattice cells across the tile in x and `cells_y` in y.
float Noise(float x, float y, int cells, int cells_y, uint32_t seed) {
  const float fx = x / kSurface * cells, fy = y / kSurface * cells_y;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - x0, ty = fy - y0;
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  auto at = [&](int i, int j) {
    return Random01(static_cast<uint32_t>((i % cells + cells) % cells),
                    static_cast<uint32_t>((j % cells_y + cells_y) % cells_y), seed);
  };
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}
// Octaves from `cells` upwards, each twice as fine and half as strong; in [0, 1].
float Fbm(float x, float y, int cells, int octaves, uint32_t seed) {
  float sum = 0, weight = 0, w = 1;
  for (int o = 0; o < octaves; ++o, cells *= 2, w *= 0.5f) {
    sum += Noise(x, y, cells, cells, seed + o) * w;
    weight += w;
  }
  return sum / weight;
}
float Fract(float v) { return v - std::floor(v); }
// A triangle wave of period 1 in [0, 1]: rings and threads without trigonometry.
float Wave(float v) { return std::fabs(Fract(v) * 2 - 1); }

template <class Shade>
Image Surface(Shade shade) {
  Image img(kSurface, kSurface);
  for (int y = 0; y < kSurface; ++y)
    for (int x = 0; x < kSurface; ++x) {
      const float v = shade(x + 0.5f, y + 0.5f);
      img.SetColour(x, y, v, v, v);
    }
  return img;
}

// Grain along x: long streaks bent by noise, with darker late-wood lines.
float Grain(float x, float y, uint32_t seed) {
  const float bend = Fbm(x, y, 2, 2, seed) * 1.2f;
  const float rings = Wave(y / kSurface * 6 + bend);
  const float streak = Noise(x, y, 4, 48, seed + 7);
  return 0.82f + 0.09f * rings * rings + 0.09f * streak;
}
Image Wood() {
  return Surface([](float x, float y) { return Grain(x, y, 11); });
}
// Floor boards: four rows of grain, each row its own shade, end joints staggered.
Image Planks() {
  return Surface([](float x, float y) {
    constexpr float kRow = kSurface / 4.0f;
    const int row = static_cast<int>(y / kRow);
    const float shift = (row % 2) * kSurface / 2.0f + row * 17.0f;
    const float along = Fract((x + shift) / kSurface) * kSurface;
    const float tone = 0.9f + 0.1f * Random01(static_cast<uint32_t>(row), 0, 5);
    float v = Grain(x, y, 21 + row) * tone;
    const float seam = std::min(std::fabs(Fract(y / kRow) * kRow), kRow - Fract(y / kRow) * kRow);
    if (seam < 1.0f || along < 1.0f) v *= 0.62f;
    return v;
  });
}
// Carpet: dense fine tufts over a soft mottle.
Image Carpet() {
  return Surface([](float x, float y) {
    const float tuft = Random01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 31);
    return 0.80f + 0.12f * Fbm(x, y, 8, 2, 33) + 0.10f * tuft;
  });
}
// Square tiles with grout, each tile a touch lighter or darker.
Image Tiles() {
  return Surface([](float x, float y) {
    constexpr float kTile = kSurface / 4.0f;
    const float gx = Fract(x / kTile) * kTile, gy = Fract(y / kTile) * kTile;
    if (gx < 2 || gy < 2) return 0.58f;
    const float tone = Random01(static_cast<uint32_t>(x / kTile), static_cast<uint32_t>(y / kTile), 41);
    const float glaze = Fbm(x, y, 4, 2, 43);
    const float edge = std::min(std::min(gx - 2, kTile - gx), std::min(gy - 2, kTile - gy));
    return (0.90f + 0.06f * tone + 0.04f * glaze) * (edge < 1.5f ? 0.93f : 1.0f);
  });
}
// Painted plaster: a faint trowelled mottle.
Image Plaster() {
  return Surface([](float x, float y) { return 0.91f + 0.07f * Fbm(x, y, 4, 4, 51); });
}
// Concrete: mottled, with dark pores and light flecks.
Image Concrete() {
  return Surface([](float x, float y) {
    float v = 0.76f + 0.2f * Fbm(x, y, 4, 4, 61);
    const float fleck = Random01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 63);
    if (fleck > 0.996f) v *= 0.85f;
    if (fleck < 0.02f) v = std::min(1.0f, v + 0.05f);
    return v;
  });
}
// Woven cloth: threads over and under every four pixels.
Image Fabric() {
  return Surface([](float x, float y) {
    const int cx = static_cast<int>(x / 4), cy = static_cast<int>(y / 4);
    const bool warp = (cx + cy) % 2 == 0;
    const float thread = warp ? Wave(x / 4 + 0.5f) : Wave(y / 4 + 0.5f);
    return 0.80f + 0.12f * (1 - thread) + 0.08f * Fbm(x, y, 8, 2, 71);
  });
}
// Brushed metal: fine streaks along x and a broad sheen.
Image Metal() {
  return Surface([](float x, float y) {
    return 0.82f + 0.10f * Noise(x, y, 4, 64, 81) + 0.08f * Fbm(x, y, 2, 2, 83);
  });
}
// Running-bond bricks with mortar joints.
Image Brick() {
  return Surface([](float x, float y) {
    constexpr float kW = kSurface / 4.0f, kH = kSurface / 8.0f;
    const int row = static_cast<int>(y / kH);
    const float bx = x + (row % 2) * kW / 2;
    const float gx = Fract(bx / kW) * kW, gy = Fract(y / kH) * kH;
    if (gx < 2 || gy < 2) return 0.62f;
    const float tone = Random01(static_cast<uint32_t>(bx / kW) % 4, static_cast<uint32_t>(row), 91);
    return 0.80f + 0.12f * tone + 0.08f * Fbm(x, y, 8, 2, 93);
  });
}
// Grass and leaves: blades of light and shade.
Image Grass() {
  return Surface([](float x, float y) {
    const float blade = Noise(x, y, 64, 16, 101);
    return 0.70f + 0.22f * blade + 0.08f * Fbm(x, y, 4, 2, 103);
  });
}
// Asphalt: dark grit.
Image Asphalt() {
  return Surface([](float x, float y) {
    const float grit = Random01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 111);
    return 0.78f + 0.14f * grit + 0.08f * Fbm(x, y, 4, 2, 113);
  });
}
// Paint on plastic or skin: barely there, so a smooth thing still reads as smooth.
Image Paint() {
  return Surface([](float x, float y) { return 0.94f + 0.06f * Fbm(x, y, 8, 2, 121); });
}
// Glass: faint diagonal streaks of reflection.
Image Glass() {
  return Surface([](float x, float y) {
    const float streak = Wave((x + y) / kSurface * 3 + 0.3f * Fbm(x, y, 2, 2, 131));
    return 0.86f + 0.14f * streak * streak;
  });
}
// Paper, card and canvas: fibres.
Image Paper() {
  return Surface([](float x, float y) { return 0.90f + 0.06f * Noise(x, y, 32, 8, 141) + 0.04f * Fbm(x, y, 8, 2, 143); });
}

struct Output {
  const char* name;
  Image (*draw)();
};
// The glyph strip of the displays and key labels in the house: one 32 by 48 cell per character, in the
// order of DisplayText::kGlyphs (src/core/display_text.h, keep the two in step), each a 5 by 7 dot
// font scaled five times, centred. A renderer shows one cell with a texture scale of 1/27 across and
// the cell's offset.
Image Glyphs() {
  static const char kOrder[] = "0123456789+_ABCEGILMNOPRUW:";
  static const unsigned char kRows[][7] = {
      {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
      {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
      {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
      {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
      {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
      {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F},
      {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
      {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},
      {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},
      {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}, {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11},
      {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}, {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},
      {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
      {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A},
      {0x00, 0x04, 0x04, 0x00, 0x04, 0x04, 0x00},
  };
  constexpr int kCellW = 32, kCellH = 48, kDot = 5;
  constexpr int kLeft = (kCellW - 5 * kDot) / 2, kTop = (kCellH - 7 * kDot) / 2;
  constexpr int kCount = sizeof(kOrder) - 1;
  static_assert(kCount == sizeof(kRows) / sizeof(kRows[0]));
  Image img(kCellW * kCount, kCellH);
  for (int g = 0; g < kCount; ++g)
    for (int y = 0; y < kCellH; ++y)
      for (int x = 0; x < kCellW; ++x) {
        const int col = (x - kLeft) / kDot, row = (y - kTop) / kDot;
        const bool inside = x >= kLeft && y >= kTop && col < 5 && row < 7;
        img.Set(g * kCellW + x, y, inside && (kRows[g][row] >> (4 - col) & 1) ? 1.0f : 0.0f);
      }
  return img;
}

// The language chooser's flags, in the order of the languages (English, China, France, Japan,
// Portuguese, Spanish; assets/templates/languages.json names each by its place): one 96 by 64 cell
// each, simplified as a small button shows them, in full colour (these are not tinted).
struct Rgb {
  float r, g, b;
};

// Inside the five-pointed star centred on (cx, cy) with outer radius `radius`, one point up.
bool InStar(float x, float y, float cx, float cy, float radius) {
  float px[10], py[10];
  for (int i = 0; i < 10; ++i) {
    const float a = -1.5707963f + static_cast<float>(i) * 0.62831853f;
    const float r = i % 2 == 0 ? radius : radius * 0.382f;
    px[i] = cx + r * std::cos(a);
    py[i] = cy + r * std::sin(a);
  }
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++)
    if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) inside = !inside;
  return inside;
}

// The colour at (x, y) of flag `flag`, in a frame 1.5 wide and 1 high, y down.
Rgb FlagColour(int flag, float x, float y) {
  constexpr float kW = 1.5f;
  const Rgb white{1, 1, 1};
  switch (flag) {
    case 0: {  // the Union Flag
      const Rgb blue{0.0f, 0.14f, 0.49f}, red{0.78f, 0.06f, 0.18f};
      const float diag = std::min(std::fabs(y * kW - x), std::fabs((1 - y) * kW - x)) / std::hypot(kW, 1.0f);
      const float cx = std::fabs(x - kW / 2), cy = std::fabs(y - 0.5f);
      if (cx < 0.09f || cy < 0.09f) return red;
      if (cx < 0.16f || cy < 0.16f) return white;
      if (diag < 0.035f) return red;
      if (diag < 0.09f) return white;
      return blue;
    }
    case 1: {  // China: the large star and four small ones on red
      const Rgb red{0.93f, 0.11f, 0.14f}, yellow{1.0f, 0.87f, 0.0f};
      const float u = 1.0f / 20.0f;
      if (InStar(x, y, 5 * u, 5 * u, 3 * u)) return yellow;
      for (const auto& [sx, sy] : {std::pair{10, 2}, std::pair{12, 4}, std::pair{12, 7}, std::pair{10, 9}})
        if (InStar(x, y, static_cast<float>(sx) * u, static_cast<float>(sy) * u, u)) return yellow;
      return red;
    }
    case 2:  // France
      if (x < kW / 3) return {0.0f, 0.14f, 0.58f};
      if (x < 2 * kW / 3) return white;
      return {0.94f, 0.25f, 0.21f};
    case 3:  // Japan
      return std::hypot(x - kW / 2, y - 0.5f) < 0.3f ? Rgb{0.74f, 0.0f, 0.18f} : white;
    case 4: {  // Portugal: green and red, the yellow sphere and the shield on their border
      const float cx = kW * 0.4f, d = std::hypot(x - cx, y - 0.5f);
      if (std::fabs(x - cx) < 0.1f && y > 0.36f && y < 0.64f)
        return std::fabs(x - cx) < 0.06f && y > 0.4f && y < 0.6f ? white : Rgb{0.85f, 0.0f, 0.0f};
      if (d < 0.27f && d > 0.2f) return {1.0f, 0.87f, 0.0f};
      return x < cx ? Rgb{0.0f, 0.4f, 0.0f} : Rgb{0.85f, 0.0f, 0.0f};
    }
    default:  // Spain
      return y < 0.25f || y >= 0.75f ? Rgb{0.67f, 0.08f, 0.11f} : Rgb{1.0f, 0.77f, 0.0f};
  }
}

Image Flags() {
  constexpr int kFlagW = 96, kFlagH = 64, kCount = 6, kSamples = 4;
  Image img(kFlagW * kCount, kFlagH);
  for (int f = 0; f < kCount; ++f)
    for (int y = 0; y < kFlagH; ++y)
      for (int x = 0; x < kFlagW; ++x) {
        Rgb sum{0, 0, 0};
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / kFlagH;
            const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / kFlagH;
            const Rgb c = FlagColour(f, u, v);
            sum.r += c.r, sum.g += c.g, sum.b += c.b;
          }
        const float n = kSamples * kSamples;
        img.SetColour(f * kFlagW + x, y, sum.r / n, sum.g / n, sum.b / n);
      }
  return img;
}

// The surfaces' names are the ones tools/house/house_materials.cpp gives the house's materials.
const Output kTextures[] = {
    {"way_line.png", WayLine},
    {"hud_atlas.png", HudAtlas},
    {"glyphs.png", Glyphs},
    {"flags.png", Flags},
    {"materials/wood.png", Wood},
    {"materials/planks.png", Planks},
    {"materials/carpet.png", Carpet},
    {"materials/tiles.png", Tiles},
    {"materials/plaster.png", Plaster},
    {"materials/concrete.png", Concrete},
    {"materials/fabric.png", Fabric},
    {"materials/metal.png", Metal},
    {"materials/brick.png", Brick},
    {"materials/grass.png", Grass},
    {"materials/asphalt.png", Asphalt},
    {"materials/paint.png", Paint},
    {"materials/glass.png", Glass},
    {"materials/paper.png", Paper},
};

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
    fs::create_directories(file.parent_path(), ec);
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
