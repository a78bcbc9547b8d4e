/*
 * Draws Dear ImGui's output with OpenGL and manages the font atlas behind it. Init builds the
 * shaders, vertex layout and first atlas; after that each frame runs BeginFrame, the widgets, then
 * EndFrameAndDraw. Font and NeedExtraGlyphs may ask for new faces or glyphs during a frame, but
 * they only mark the atlas dirty, and the next BeginFrame rebuilds it before ImGui starts. Font
 * pointers therefore hold until that rebuild and must be fetched again each frame. Drawing merges
 * the command lists into one vertex and one index upload, then replays the commands in order.
 */
#include "host/desktop/imgui_layer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/log.h"

namespace sneakout::desktop {

namespace {

// Shared by both programs. The locations 0, 1 and 2 must match the attribute pointers set in Init.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = u_projection * vec4(a_pos, 0.0, 1.0);
}
)";

// With SOLID defined the texture is never read, which suits a texture that is white everywhere.
// Otherwise the discard drops alpha up to 1/255 (about 0.0039), while 2/255 (about 0.0078) is
// still drawn.
constexpr const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() {
#ifdef SOLID
  o_colour = v_colour;
#else
  o_colour = v_colour * texture(u_texture, v_uv);
  // Most of an icon's or a glyph's square is empty: those pixels skip the blend and the write.
  if (o_colour.a < 0.004) discard;
#endif
}
)";

}  // namespace

ImGuiLayer::~ImGuiLayer() {
  if (font_texture_) glDeleteTextures(1, &font_texture_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  if (sampler_) glDeleteSamplers(1, &sampler_);
  if (solid_program_) glDeleteProgram(solid_program_);
  if (context_) ImGui::DestroyContext(context_);
}

bool ImGuiLayer::Init(const std::string& font_dir, const std::string& asset_dir) {
  font_dir_ = font_dir;
  asset_dir_ = asset_dir;
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the overlay's window positions are not worth a file in the user's folder
  io.LogFilename = nullptr;
  io.BackendRendererName = "sneakout-gl33";
  // Promises ImGui that each command's VtxOffset is honoured, so a list with 16-bit indices may
  // exceed 65,536 vertices. EndFrameAndDraw keeps the promise through the base vertex.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 4;

  program_ = BuildProgram("imgui", "", kVertex, kFragment);
  solid_program_ = BuildProgram("imgui solid", "#define SOLID\n", kVertex, kFragment);
  // Whatever was created before a failure is released by the destructor, which tests each handle.
  if (!program_ || !solid_program_) return false;
  u_projection_ = glGetUniformLocation(program_, "u_projection");
  u_texture_ = glGetUniformLocation(program_, "u_texture");
  // Uniform locations belong to one program, so the solid one needs its own.
  u_solid_projection_ = glGetUniformLocation(solid_program_, "u_projection");
  // The HUD's pictures are drawn near their own size: the first level, filtered bilinearly, reads half
  // the texels of the trilinear filter the world's textures keep, and looks the same. (A filter that
  // reads mip levels would leave the font's texture, which has none, incomplete.)
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  vertices_.Create(GL_ARRAY_BUFFER);
  indices_.Create(GL_ELEMENT_ARRAY_BUFFER);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  // glVertexAttribPointer records the buffer bound at the time of the call, so the vertex buffer
  // has to be bound before the pointers are set.
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, 1024, nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  // Colours are four bytes, normalised on the way in: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);

  // The default faces are always there, so the first frame's texts need no second atlas build.
  for (bool large : {false, true})
    for (bool bold : {false, true}) wanted_.insert({std::string(), bold, false, large});
  BuildAtlas();
  return font_texture_ != 0;
}

// A face named by path is looked up under the asset folder and ignores the two style flags; with
// an empty path the flags choose among the four DejaVu files.
std::string ImGuiLayer::FileFor(const std::string& path, bool bold, bool italic) const {
  if (!path.empty()) return (std::filesystem::path(asset_dir_) / path).string();
  const char* name = bold ? (italic ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Bold.ttf")
                          : (italic ? "DejaVuSans-Oblique.ttf" : "DejaVuSans.ttf");
  return (std::filesystem::path(font_dir_) / name).string();
}

// Builds in a fixed order: register fonts, reserve rectangles for the extra glyphs, rasterise,
// copy those glyphs in, upload. Must run outside an ImGui frame, because Clear destroys the fonts
// that earlier pointers refer to.
void ImGuiLayer::BuildAtlas() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  atlas.Clear();
  // No height rounded up to a power of two: a software renderer keeps the whole texture in the process.
  atlas.Flags |= ImFontAtlasFlags_NoMouseCursors | ImFontAtlasFlags_NoPowerOfTwoHeight;
  atlas.TexDesiredWidth = 4096;

  ImFontConfig overlay_cfg;
  overlay_cfg.OversampleH = 2;
  const std::string mono = (std::filesystem::path(font_dir_) / "DejaVuSansMono.ttf").string();
  // Added first, so it is also the font ImGui falls back on when no other is chosen.
  overlay_font_ =
      std::filesystem::exists(mono) ? atlas.AddFontFromFileTTF(mono.c_str(), 15, &overlay_cfg) : nullptr;
  if (!overlay_font_) overlay_font_ = atlas.AddFontDefault();

  // Faces already built are requested again together with the new ones; a rebuild starts from
  // nothing and would otherwise lose them.
  std::set<FaceKey> keys = wanted_;
  for (const auto& [key, font] : faces_) keys.insert(key);
  faces_.clear();
  wanted_.clear();
  // Latin and Vietnamese, the punctuation of the translations, and the arrows that key labels use
  // (Shift's ⇧); the Chinese and Japanese come prepared (ui_glyphs.h).
  static const std::vector<ImWchar> ranges = [&atlas] {
    // The atlas keeps only a pointer to the ranges, hence the static vector. The values are
    // first/last pairs ended by a zero.
    std::vector<ImWchar> r;
    for (const ImWchar* v = atlas.GetGlyphRangesVietnamese(); *v; ++v) r.push_back(*v);
    for (const auto& [first, last] : kLatinRanges) {
      r.push_back(static_cast<ImWchar>(first));
      r.push_back(static_cast<ImWchar>(last));
    }
    r.push_back(0);
    return r;
  }();
  for (const FaceKey& key : keys) {
    const auto& [path, bold, italic, large] = key;
    const std::string file = FileFor(path, bold, italic);
    ImFontConfig cfg;
    // Large faces are rasterised without horizontal oversampling, which halves the width their
    // glyphs take in the atlas.
    cfg.OversampleH = large ? 1 : 2;
    cfg.OversampleV = 1;
    ImFont* font = nullptr;
    // Tested first because ImGui asserts on a font file it cannot open.
    if (std::filesystem::exists(file))
      font = atlas.AddFontFromFileTTF(file.c_str(), large ? kLargeSize : kSmallSize, &cfg, ranges.data());
    if (!font) {
      platform::log::Warning("[Desktop] cannot read the font " + file + "; the default face stands in");
      continue;
    }
    faces_[key] = font;
  }

  // The rectangles must be registered before GetTexDataAsAlpha8, which packs them along with the
  // font glyphs and so fixes their positions.
  ReserveExtraGlyphs(atlas);
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
  if (!pixels) {
    platform::log::Error("[Desktop] the UI fonts cannot be rasterised");
    return;
  }
  // The pixels exist only between the rasterising above and ClearTexData below, so the extra
  // glyphs are copied in here, ahead of the upload.
  AddExtraGlyphs(atlas, pixels, width);
  if (!font_texture_) glGenTextures(1, &font_texture_);
  glBindTexture(GL_TEXTURE_2D, font_texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // One channel of coverage read as white with that alpha, as ImGui's vertex colours expect.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  // ImGui hands this id back in its draw commands, where EndFrameAndDraw turns it into a GL name
  // again.
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(font_texture_)));
  atlas.ClearTexData();
  atlas_dirty_ = false;
}

void ImGuiLayer::NeedExtraGlyphs() {
  if (extra_tried_) return;
  // Set before loading, so a failed load is reported once and not repeated.
  extra_tried_ = true;
  std::string why;
  extra_glyphs_ = LoadExtraGlyphs(asset_dir_, &why);
  if (!extra_glyphs_) {
    platform::log::Warning("[Desktop] no Chinese or Japanese glyphs: " + why);
    return;
  }
  // The glyphs appear after the next BeginFrame; the current frame keeps its atlas.
  atlas_dirty_ = true;
}

void ImGuiLayer::ReserveExtraGlyphs(ImFontAtlas& atlas) {
  // The old ids refer to rectangles that the atlas has since cleared.
  extra_rects_.clear();
  if (!extra_glyphs_) return;
  // One place in the atlas a glyph, shared by every face of its size.
  for (const ExtraGlyphSet& set : extra_glyphs_->sizes) {
    std::vector<int>& rects = extra_rects_.emplace_back();
    // Each glyph gets an entry, with -1 for those without a picture or with a code above 0xFFFF,
    // so that extra_rects_[s][i] stays in step with sizes[s].glyphs[i].
    for (const ExtraGlyph& g : set.glyphs)
      rects.push_back(g.width > 0 && g.height > 0 && g.code <= 0xFFFF ? atlas.AddCustomRectRegular(g.width, g.height) : -1);
  }
}

// Works in two passes: the coverage is copied into the atlas once per set, then each face gets
// glyph entries pointing at those shared places.
void ImGuiLayer::AddExtraGlyphs(ImFontAtlas& atlas, unsigned char* pixels, int width) {
  if (!extra_glyphs_ || extra_rects_.size() != extra_glyphs_->sizes.size()) return;
  const ExtraGlyphs& extra = *extra_glyphs_;
  for (size_t s = 0; s < extra.sizes.size(); ++s)
    for (size_t i = 0; i < extra.sizes[s].glyphs.size(); ++i) {
      const int id = extra_rects_[s][i];
      if (id < 0) continue;
      const ExtraGlyph& g = extra.sizes[s].glyphs[i];
      const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(id);
      // Copies row by row, as the two images differ in width. With g.x = 10, g.y = 20 and a source
      // 1000 wide, row 2 starts at 22 * 1000 + 10 = 22010.
      for (int y = 0; y < g.height; ++y)
        std::copy_n(&extra.coverage[static_cast<size_t>(g.y + y) * extra.width + g.x], g.width,
                    &pixels[static_cast<size_t>(r->Y + y) * width + r->X]);
    }
  // The overlay's font is not in faces_ and so gets none of these glyphs.
  std::vector<ImFont*> fonts;
  for (const auto& [key, font] : faces_) fonts.push_back(font);
  for (ImFont* font : fonts) {
    const ExtraGlyphSet* set = extra.ForSize(font->FontSize);
    if (!set) continue;
    // ForSize returns an element of extra.sizes, so its distance from the start is the index into
    // extra_rects_.
    const size_t s = static_cast<size_t>(set - extra.sizes.data());
    // A set drawn for another size is stretched to this one; the shipped sets match the faces.
    const float scale = font->FontSize / static_cast<float>(set->pixelHeight);
    const float top = std::round(font->Ascent);  // as Dear ImGui places its own glyphs
    for (size_t i = 0; i < set->glyphs.size(); ++i) {
      const ExtraGlyph& g = set->glyphs[i];
      if (g.code > 0xFFFF) continue;
      ImVec2 uv0(0, 0), uv1(0, 0);
      // A glyph without a picture, such as a space, keeps zero texture coordinates but is still
      // added, for the sake of its advance.
      if (extra_rects_[s][i] >= 0) atlas.CalcCustomRectUV(atlas.GetCustomRectByIndex(extra_rects_[s][i]), &uv0, &uv1);
      const float x0 = static_cast<float>(g.xoff) * scale, y0 = top + static_cast<float>(g.yoff) * scale;
      // Offsets, size and advance all scale together: a set 32 pixels high in a face of 16 gives
      // 0.5, so a glyph 20 wide is drawn 10 wide.
      font->AddGlyph(nullptr, static_cast<ImWchar>(g.code), x0, y0, x0 + static_cast<float>(g.width) * scale,
                     y0 + static_cast<float>(g.height) * scale, uv0.x, uv0.y, uv1.x, uv1.y, g.advance * scale);
    }
    // ImGui finds glyphs through this table, so it is rebuilt once the new ones are in.
    font->BuildLookupTable();
  }
}

// Faces exist in two sizes only. If kSmallSize were 20, requests up to 25 pixels would get the
// small face and anything above it the large one.
ImFont* ImGuiLayer::Font(const std::string& path, bool bold, bool italic, float pixel_size) {
  const bool large = pixel_size > kSmallSize * 1.25f;
  const FaceKey key{path, bold, italic, large};
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  if (!wanted_.count(key)) {
    // Only noted here: building now would destroy fonts that this frame's widgets already use.
    wanted_.insert(key);
    atlas_dirty_ = true;
  }
  // Until the next build: the default face of the same weight, else anything.
  if (auto it = faces_.find(FaceKey{std::string(), bold, false, large}); it != faces_.end())
    return it->second;
  return faces_.empty() ? ImGui::GetFont() : faces_.begin()->second;
}

void ImGuiLayer::BeginFrame(int width, int height, float dt, const PointerForImGui& pointer) {
  // Has to come before NewFrame, which locks the atlas until the frame ends.
  if (atlas_dirty_) BuildAtlas();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // ImGui needs a positive time step, so a zero or negative one is replaced by a sixtieth of a
  // second.
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
  // -FLT_MAX is ImGui's way of saying there is no mouse, so nothing stays hovered once the pointer
  // leaves.
  io.MousePos = pointer.inside ? ImVec2(pointer.x, pointer.y) : ImVec2(-FLT_MAX, -FLT_MAX);
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = pointer.down[b];
  io.MouseWheel = pointer.wheel;
  ImGui::NewFrame();
}

bool ImGuiLayer::wantsMouse() const {
  // NewFrame computes this flag, so the answer reflects the pointer as of the last BeginFrame.
  return ImGui::GetIO().WantCaptureMouse;
}

void ImGuiLayer::EndFrameAndDraw(int width, int height) {
  ImGui::Render();
  const ImDrawData* data = ImGui::GetDrawData();
  // With nothing to draw, the GL state is left untouched.
  if (!data || data->CmdListsCount == 0) return;

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that it adds up as coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
  // 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  const float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
  const float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
  // Column by column, as GL expects. On an 800x600 display x runs from -1 at 0 to 1 at 800, and y
  // from 1 at the top to -1 at 600.
  const float projection[16] = {
      2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
      (t + b) / (b - t), 0, 1};
  glUseProgram(solid_program_);
  glUniformMatrix4fv(u_solid_projection_, 1, GL_FALSE, projection);
  glUseProgram(program_);
  glUniformMatrix4fv(u_projection_, 1, GL_FALSE, projection);
  glUniform1i(u_texture_, 0);
  GLuint current = program_;
  glActiveTexture(GL_TEXTURE0);
  // A bound sampler overrides the filter and wrap settings of each texture drawn below, without
  // changing the textures themselves.
  glBindSampler(0, sampler_);
  glBindVertexArray(vao_);
  frame_vertices_.clear();
  frame_indices_.clear();
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    frame_vertices_.insert(frame_vertices_.end(), list->VtxBuffer.begin(), list->VtxBuffer.end());
    frame_indices_.insert(frame_indices_.end(), list->IdxBuffer.begin(), list->IdxBuffer.end());
  }
  vertices_.Upload(frame_vertices_.data(), frame_vertices_.size() * sizeof(ImDrawVert));
  // The vertex array records the index buffer binding, so vao_ must be bound before this upload.
  indices_.Upload(frame_indices_.data(), frame_indices_.size() * sizeof(ImDrawIdx));
  size_t list_vertices = 0, list_indices = 0;  // where the list's own start in the frame's buffers
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    // Indices count from their own list's first vertex. If the first list has 100 vertices and 150
    // indices, a command of the second with IdxOffset 6 starts at index 156 with base vertex 100
    // plus its VtxOffset.
    const size_t first_vertex = list_vertices, first_index = list_indices;
    list_vertices += static_cast<size_t>(list->VtxBuffer.Size);
    list_indices += static_cast<size_t>(list->IdxBuffer.Size);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value and not a function, so it must not be
        // called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      const ImVec4 clip = cmd.ClipRect;
      // An empty rectangle shows nothing, and a negative size would be a GL error in glScissor.
      if (clip.z <= clip.x || clip.w <= clip.y) continue;
      // GL measures the scissor from the bottom: in a window 600 high, a clip from y 100 to 150
      // starts at 600 - 150 = 450 and is 50 high.
      glScissor(static_cast<GLint>(clip.x - l), static_cast<GLint>(static_cast<float>(height) - (clip.w - t)),
                static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
      const auto texture = static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID()));
      // Plain rectangles (the white texture) skip the texture fetch, which a software rasteriser
      // pays for every pixel of every panel.
      const GLuint wanted = texture == solid_texture_ ? solid_program_ : program_;
      if (wanted != current) glUseProgram(current = wanted);
      glBindTexture(GL_TEXTURE_2D, texture);
      glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<void*>((first_index + cmd.IdxOffset) * sizeof(ImDrawIdx)),
                               static_cast<GLint>(first_vertex + cmd.VtxOffset));
    }
  }
  // Culling, depth and stencil tests stay off; code that needs them has to enable them again.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  // Left bound, the sampler would also override the filters of whatever is drawn next through unit
  // 0.
  glBindSampler(0, 0);
  glBindVertexArray(0);
}

}  // namespace sneakout::desktop
