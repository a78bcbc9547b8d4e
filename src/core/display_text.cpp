/*
 * Draws a string by pointing each cell's material at one slice of a glyph strip. SetText and Awake
 * both redraw every cell; writing the text or color field directly shows nothing until one of them
 * runs.
 */
#include "core/display_text.h"

#include <cctype>

#include "platform/ui_widgets.h"

namespace sneakout {

// Lower case finds the upper-case glyph; the unsigned char cast keeps toupper defined for negative
// chars.
int DisplayText::GlyphIndex(char c) {
  const size_t at = kGlyphs.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return at == std::string_view::npos || c == ' ' ? -1 : static_cast<int>(at);
}

void DisplayText::Awake() {
  Draw();
}

void DisplayText::SetText(const std::string& value) {
  text = value;
  Draw();
}

void DisplayText::Draw() {
  std::vector<std::pair<char, platform::Color>> shown;
  for (const platform::TextRun& run : platform::ui::ParseRichText(text, color))
    for (char c : run.text) shown.emplace_back(c, run.color);
  // With 27 glyphs a slice is 1/27 of the strip's width; 'A' has index 12, so its offset is 12/27.
  const float step = 1.0f / static_cast<float>(kGlyphs.size());
  for (size_t i = 0; i < _cells.size(); ++i) {
    platform::MeshRenderer* cell = _cells[i].Get();
    if (!cell) continue;
    const int glyph = i < shown.size() ? GlyphIndex(shown[i].first) : -1;
    cell->SetEnabled(glyph >= 0);
    if (glyph < 0) continue;
    platform::Material* m = cell->material();
    m->mainTextureScale = {step, 1};
    m->mainTextureOffset = {step * static_cast<float>(glyph), 0};
    m->color = shown[i].second;
  }
}

}  // namespace sneakout
