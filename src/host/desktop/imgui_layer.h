#pragma once
// Dear ImGui as the 2D layer: its draw lists carry the game's UI (ui_painter.h) and its windows the
// developer overlay. One context per host; drawn with our own small GL renderer so that ImGui's
// bundled GL loader never competes with epoxy.

#include <imgui.h>

#include <map>
#include <optional>
#include <vector>
#include <set>
#include <string>
#include <tuple>

#include "host/desktop/gl_util.h"
#include "host/desktop/ui_glyphs.h"

namespace sneakout::desktop {

struct PointerForImGui {
  float x = 0, y = 0;  // pixels, origin top-left as ImGui counts
  bool down[3] = {false, false, false};
  float wheel = 0;
  bool inside = false;
};

class ImGuiLayer {
 public:
  ImGuiLayer() = default;
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // `font_dir` holds the DejaVu faces; `asset_dir` the game's own fonts. False (logged) when the GL
  // objects cannot be made.
  bool Init(const std::string& font_dir, const std::string& asset_dir);
  // Starts an ImGui frame over a `width` x `height` pixel screen; fonts asked for since the last
  // frame are rasterised first.
  void BeginFrame(int width, int height, float dt, const PointerForImGui& pointer);
  void EndFrameAndDraw(int width, int height);
  bool wantsMouse() const;
  // Draw commands with this texture (a 1x1 white one) are drawn in their vertex colours alone.
  void SetSolidTexture(GLuint texture) { solid_texture_ = texture; }

  // A face for the UI, picking the rasterised size nearest above `pixel_size` (drawing scales it the
  // rest of the way). `path` is under assets/, empty for the default face; a face not yet rasterised
  // answers with the default one until the next frame.
  ImFont* Font(const std::string& path, bool bold, bool italic, float pixel_size);
  ImFont* overlayFont() const { return overlay_font_; }
  // A text to draw has Chinese or Japanese characters: the prepared glyphs (ui_glyphs.h) join every
  // face from the next frame on. Read once, when first needed, so a Latin interface never pays for them.
  void NeedExtraGlyphs();

 private:
  static constexpr float kSmallSize = 24;
  static constexpr float kLargeSize = 56;
  using FaceKey = std::tuple<std::string, bool, bool, bool>;  // path, bold, italic, large

  void BuildAtlas();
  // The prepared Chinese and Japanese glyphs, into every face of the atlas being built.
  void ReserveExtraGlyphs(ImFontAtlas& atlas);
  void AddExtraGlyphs(ImFontAtlas& atlas, unsigned char* pixels, int width);
  std::string FileFor(const std::string& path, bool bold, bool italic) const;

  ImGuiContext* context_ = nullptr;
  std::string font_dir_;
  std::string asset_dir_;
  std::map<FaceKey, ImFont*> faces_;
  std::set<FaceKey> wanted_;  // faces to add at the next atlas build
  ImFont* overlay_font_ = nullptr;
  std::optional<ExtraGlyphs> extra_glyphs_;
  bool extra_tried_ = false;
  std::vector<std::vector<int>> extra_rects_;  // per glyph set, per glyph: its rect in the atlas (-1: none)
  bool atlas_dirty_ = true;
  GLuint font_texture_ = 0;
  GLuint program_ = 0, solid_program_ = 0, vao_ = 0;
  GLuint sampler_ = 0;  // the HUD's filtering, over each texture's own
  GLint u_projection_ = -1, u_texture_ = -1, u_solid_projection_ = -1;
  GLuint solid_texture_ = 0;
  StreamBuffer vertices_, indices_;
  // All of a frame's draw lists, gathered for one upload: a software renderer keeps each replaced
  // buffer's storage until the frames that read it are drawn, so one upload per list held a copy per
  // list per frame in flight.
  std::vector<ImDrawVert> frame_vertices_;
  std::vector<ImDrawIdx> frame_indices_;
};

}  // namespace sneakout::desktop
