#include "host/desktop/ui_painter.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

namespace sneakout::desktop {

namespace {

using platform::Color;
using platform::Rect;
using platform::Vec2;

ImU32 ToImColour(const Color& c, float alpha) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

ImTextureID TexId(GLuint id) {
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id));
}

// The platform's screen space counts Y up from the bottom; ImGui's counts it down from the top.
struct Flip {
  float height;
  ImVec2 operator()(Vec2 p) const { return ImVec2(p.x, height - p.y); }
};

// Where a fill or a slice lands: a point of the image rect and the matching texture coordinate.
struct Corner {
  Vec2 pos;
  Vec2 uv;
};

// The point of `r` at `t` in 0..1 along each side, and its texture coordinate in `uv`.
Corner At(const Rect& r, const Rect& uv, Vec2 t) {
  return {Vec2(r.x + r.width * t.x, r.y + r.height * t.y),
          Vec2(uv.x + uv.width * t.x, uv.y + uv.height * t.y)};
}

void Quad(ImDrawList* list, const Flip& flip, const Corner& lo, const Corner& hi, ImU32 colour) {
  // lo is the bottom-left, hi the top-right, in platform space.
  list->PrimRectUV(flip(Vec2(lo.pos.x, hi.pos.y)), flip(Vec2(hi.pos.x, lo.pos.y)), ImVec2(lo.uv.x, hi.uv.y),
                   ImVec2(hi.uv.x, lo.uv.y), colour);
}

// A pie of the rect round its centre from the origin side, `fill` of a full turn.
void RadialFill(ImDrawList* list, const Flip& flip, const Rect& r, const Rect& uv, float fill, int origin,
                bool clockwise, ImU32 colour) {
  const float pi = std::numbers::pi_v<float>;
  const float start = std::array<float, 4>{-pi / 2, 0, pi / 2, pi}[std::clamp(origin, 0, 3)];
  const float sweep = 2 * pi * fill * (clockwise ? -1.0f : 1.0f);
  // Angles are taken in the image's own unit square, as the familiar editor fills: a quarter always
  // ends at a corner, whatever the rect's shape. Its edge is straight between the corners, so the
  // sweep's ends plus the corners inside it make the exact outline.
  std::vector<float> steps = {0.0f, 1.0f};
  for (float corner : {-0.25f * pi, 0.25f * pi, 0.75f * pi, -0.75f * pi}) {
    for (int turn = -2; turn <= 2; ++turn) {
      const float s = (corner + 2 * pi * static_cast<float>(turn) - start) / sweep;
      if (s > 0 && s < 1) steps.push_back(s);
    }
  }
  std::sort(steps.begin(), steps.end());
  auto edge_point = [&](float s) {
    const float a = start + sweep * s;
    const float c = std::cos(a), d = std::sin(a);
    const float t = 0.5f / std::max(std::abs(c), std::abs(d));
    return Vec2(0.5f + c * t, 0.5f + d * t);
  };
  const Corner centre = At(r, uv, Vec2(0.5f, 0.5f));
  const int triangles = static_cast<int>(steps.size()) - 1;
  list->PrimReserve(triangles * 3, triangles * 3);
  for (int i = 0; i < triangles; ++i) {
    const Corner a = At(r, uv, edge_point(steps[i]));
    const Corner b = At(r, uv, edge_point(steps[i + 1]));
    for (const Corner& c : {centre, a, b}) {
      list->PrimWriteIdx(static_cast<ImDrawIdx>(list->_VtxCurrentIdx));
      list->PrimWriteVtx(flip(c.pos), ImVec2(c.uv.x, c.uv.y), colour);
    }
  }
}

// Words, runs of spaces and line breaks of one run, each drawn in that run's face.
struct Piece {
  const platform::TextRun* run;
  size_t begin, end;  // bytes of run->text
  enum Kind { Word, Space, Break } kind;
  ImFont* font;
  float size;  // pixels
  float width;
};

}  // namespace

void UiPainter::Paint(platform::Engine& engine, int screen_height,
                      const RenderTextureLookup& render_texture) {
  list_ = ImGui::GetBackgroundDrawList();
  screen_height_ = static_cast<float>(screen_height);
  drawn_ = 0;
  for (const platform::UIDrawItem& item : platform::ui::BuildDrawList(engine)) {
    const platform::Graphic* g = item.graphic;
    if (!g || item.alpha <= 0.001f || item.screenRect.width <= 0 || item.screenRect.height <= 0) continue;
    // Pixels per canvas unit, the rect transforms' scales included, so sizes follow scale tweens.
    const platform::RectTransform* rt = g->rectTransform();
    const float scale = rt ? std::abs(rt->ComputePlacement().scale.y) : 1.0f;
    if (auto* image = dynamic_cast<const platform::Image*>(g))
      PaintImage(*image, item, scale, render_texture);
    else if (auto* text = dynamic_cast<const platform::Text*>(g))
      PaintText(*text, item, scale);
  }
}

void UiPainter::PaintImage(const platform::Image& image, const platform::UIDrawItem& item, float scale,
                           const RenderTextureLookup& render_texture) {
  const Color colour = image.drawColor();
  if (colour.a * item.alpha <= 0.001f) return;
  const ImU32 col = ToImColour(colour, item.alpha);
  const Flip flip{screen_height_};

  GLuint tex = textures_.white();
  int tw = 1, th = 1;
  Rect uv{0, 0, 1, 1};
  const platform::Sprite* sprite = image.sprite.get();
  if (sprite && !sprite->texture.empty()) {
    GLuint rt = render_texture ? render_texture(sprite->texture, &tw, &th) : 0;
    tex = rt ? rt : textures_.GetPath(sprite->texture, &tw, &th, false);  // the HUD's sampler reads no mip level
    if (sprite->rect.width > 0 && sprite->rect.height > 0 && tw > 0 && th > 0)
      uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
  }
  const Rect r = image.DrawRect(item.screenRect, Vec2(static_cast<float>(tw), static_cast<float>(th)));
  list_->PushTextureID(TexId(tex));
  ++drawn_;

  using Type = platform::Image::Type;
  if (image.type == Type::Filled) {
    const float fill = image.clampedFillAmount();
    if (fill <= 0) {
      list_->PopTextureID();
      return;
    }
    if (image.fillMethod == platform::Image::FillMethod::Radial360) {
      RadialFill(list_, flip, r, uv, fill, image.fillOrigin, image.fillClockwise, col);
    } else {
      const bool horizontal = image.fillMethod == platform::Image::FillMethod::Horizontal;
      const bool from_far_side = image.fillOrigin == 1;
      Vec2 lo(0, 0), hi(1, 1);
      float& a = horizontal ? (from_far_side ? lo.x : hi.x) : (from_far_side ? lo.y : hi.y);
      a = from_far_side ? 1 - fill : fill;
      list_->PrimReserve(6, 4);
      Quad(list_, flip, At(r, uv, lo), At(r, uv, hi), col);
    }
  } else if (image.type == Type::Sliced && sprite &&
             (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 || sprite->border.w > 0)) {
    // Nine slices: margins keep their size on screen (a sprite pixel per canvas unit), the middle
    // stretches. Margins wider than the rect shrink together.
    float left = sprite->border.x * scale, bottom = sprite->border.y * scale;
    float right = sprite->border.z * scale, top = sprite->border.w * scale;
    const float sx = std::min(1.0f, r.width / std::max(left + right, 1e-6f));
    const float sy = std::min(1.0f, r.height / std::max(bottom + top, 1e-6f));
    left *= sx, right *= sx, bottom *= sy, top *= sy;
    const float xs[4] = {0, left / r.width, 1 - right / r.width, 1};
    const float ys[4] = {0, bottom / r.height, 1 - top / r.height, 1};
    const float sw = uv.width * tw, sh = uv.height * th;  // the sprite's size in texture pixels
    const float us[4] = {0, sprite->border.x / std::max(sw, 1e-6f),
                         1 - sprite->border.z / std::max(sw, 1e-6f), 1};
    const float vs[4] = {0, sprite->border.y / std::max(sh, 1e-6f),
                         1 - sprite->border.w / std::max(sh, 1e-6f), 1};
    list_->PrimReserve(9 * 6, 9 * 4);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        Corner lo = At(r, uv, Vec2(xs[x], ys[y])), hi = At(r, uv, Vec2(xs[x + 1], ys[y + 1]));
        lo.uv = Vec2(uv.x + uv.width * us[x], uv.y + uv.height * vs[y]);
        hi.uv = Vec2(uv.x + uv.width * us[x + 1], uv.y + uv.height * vs[y + 1]);
        Quad(list_, flip, lo, hi, col);
      }
  } else if (const platform::Vec3 x_axis = image.transform()->rotation() * platform::Vec3(1, 0, 0);
             std::fabs(x_axis.y) > 1e-4f || x_axis.x < 0) {
    // A simple picture turns about its middle as its transform turns in the screen's plane (a
    // marker's arrow). Read from the turned x axis: Euler angles may spell the same turn with X and Y.
    const float a = std::atan2(x_axis.y, x_axis.x), c = std::cos(a), s = std::sin(a);
    const Vec2 mid = r.center();
    auto corner = [&](Vec2 t) {
      const Corner k = At(r, uv, t);
      const Vec2 d = k.pos - mid;
      return std::pair{flip(mid + Vec2(d.x * c - d.y * s, d.x * s + d.y * c)), ImVec2(k.uv.x, k.uv.y)};
    };
    const auto [p0, t0] = corner(Vec2(0, 0));
    const auto [p1, t1] = corner(Vec2(1, 0));
    const auto [p2, t2] = corner(Vec2(1, 1));
    const auto [p3, t3] = corner(Vec2(0, 1));
    list_->PrimReserve(6, 4);
    list_->PrimQuadUV(p0, p1, p2, p3, t0, t1, t2, t3, col);
  } else {
    list_->PrimReserve(6, 4);
    Quad(list_, flip, At(r, uv, Vec2(0, 0)), At(r, uv, Vec2(1, 1)), col);
  }
  list_->PopTextureID();
}

void UiPainter::PaintText(const platform::Text& text, const platform::UIDrawItem& item, float scale) {
  const std::vector<platform::TextRun> runs = text.Runs();
  if (runs.empty()) return;
  // UTF-8 lead bytes from 0xE3 on start the CJK blocks and the full-width forms.
  if (std::any_of(text.text.begin(), text.text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE3; }))
    layer_.NeedExtraGlyphs();
  const float base_size = static_cast<float>(std::max(text.fontSize, 1)) * scale;
  const Rect& r = item.screenRect;

  std::vector<Piece> pieces;
  for (const platform::TextRun& run : runs) {
    const float size = (run.size > 0 ? static_cast<float>(run.size) * scale : base_size);
    ImFont* font = layer_.Font(text.font, run.bold, run.italic, size);
    const std::string& s = run.text;
    for (size_t i = 0; i < s.size();) {
      Piece p{&run, i, i, Piece::Word, font, size, 0};
      if (s[i] == '\n') {
        p.kind = Piece::Break;
        p.end = i + 1;
      } else if (s[i] == ' ' || s[i] == '\t') {
        p.kind = Piece::Space;
        while (p.end < s.size() && (s[p.end] == ' ' || s[p.end] == '\t')) ++p.end;
      } else {
        while (p.end < s.size() && s[p.end] != ' ' && s[p.end] != '\t' && s[p.end] != '\n') ++p.end;
      }
      if (p.kind != Piece::Break)
        p.width = font->CalcTextSizeA(size, FLT_MAX, 0, s.data() + p.begin, s.data() + p.end).x;
      pieces.push_back(p);
      i = p.end;
    }
  }

  // Lines: words wrap at the rect's width; a word longer than the line stands alone and overflows.
  struct Line {
    size_t first, last;  // pieces [first, last)
    float width = 0;
    float size = 0;
  };
  std::vector<Line> lines;
  Line line{0, 0};
  auto finish = [&](size_t end) {
    line.last = end;
    // Spaces at the end of a wrapped line take no room.
    while (line.last > line.first && pieces[line.last - 1].kind == Piece::Space)
      line.width -= pieces[--line.last].width;
    if (line.size == 0) line.size = base_size;
    lines.push_back(line);
  };
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    if (p.kind == Piece::Break) {
      finish(i);
      line = Line{i + 1, i + 1};
      continue;
    }
    const bool empty = line.first == i;
    if (p.kind == Piece::Space && empty && !lines.empty()) {  // no leading spaces after a wrap
      line.first = i + 1;
      continue;
    }
    if (p.kind == Piece::Word && !empty && line.width + p.width > r.width + 0.5f) {
      finish(i);
      line = Line{i, i};
    }
    line.width += p.width;
    line.size = std::max(line.size, p.size);
  }
  finish(pieces.size());

  const float spacing = text.lineSpacing > 0 ? text.lineSpacing : 1.0f;
  float total = 0;
  for (const Line& l : lines) total += l.size * 1.15f * spacing;
  const int anchor = static_cast<int>(text.alignment);
  const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower

  const float top = screen_height_ - (r.y + r.height);  // ImGui space
  float y = top + (row == 0 ? 0.0f : row == 1 ? (r.height - total) * 0.5f : r.height - total);
  for (const Line& l : lines) {
    const float advance = l.size * 1.15f * spacing;
    float x = r.x + (column == 0 ? 0.0f : column == 1 ? (r.width - l.width) * 0.5f : r.width - l.width);
    for (size_t i = l.first; i < l.last; ++i) {
      const Piece& p = pieces[i];
      if (p.kind == Piece::Word) {
        const ImU32 col = ToImColour(p.run->color, item.alpha);
        // Smaller runs share the line's baseline.
        const float baseline_shift = (l.size - p.size) * 0.8f;
        list_->AddText(
            p.font, p.size,
            ImVec2(std::round(x), std::round(y + (advance - l.size * 1.15f) * 0.5f + baseline_shift)), col,
            p.run->text.data() + p.begin, p.run->text.data() + p.end);
      }
      x += p.width;
    }
    y += advance;
  }
  ++drawn_;
}

}  // namespace sneakout::desktop
