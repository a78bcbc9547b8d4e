#pragma once
// Draws the game's UI widgets into ImGui's background draw list: images (sprite, colour, sliced,
// filled), texts with their rich-text runs, in the platform's back-to-front order, each faded by its
// canvas groups. Layout and scaling come from the platform (screen rects); this only paints.

#include <functional>
#include <string>

#include "host/desktop/gpu_textures.h"
#include "host/desktop/imgui_layer.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace sneakout::desktop {

class UiPainter {
 public:
  // `render_texture` names a render texture a camera drew this frame and answers its GL texture (0:
  // none). Sprites may name one in place of a file: that is how a camera's picture reaches the UI.
  using RenderTextureLookup = std::function<GLuint(const std::string& name, int* width, int* height)>;

  UiPainter(ImGuiLayer& layer, GpuTextures& textures) : layer_(layer), textures_(textures) {}

  // Between ImGuiLayer::BeginFrame and EndFrameAndDraw.
  void Paint(platform::Engine& engine, int screen_height, const RenderTextureLookup& render_texture);
  int drawnCount() const { return drawn_; }

 private:
  void PaintImage(const platform::Image& image, const platform::UIDrawItem& item, float scale,
                  const RenderTextureLookup& render_texture);
  void PaintText(const platform::Text& text, const platform::UIDrawItem& item, float scale);

  ImGuiLayer& layer_;
  GpuTextures& textures_;
  ImDrawList* list_ = nullptr;
  float screen_height_ = 0;
  int drawn_ = 0;
};

}  // namespace sneakout::desktop
