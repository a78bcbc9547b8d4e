#pragma once
// A line of text shown on an object in the house (the phone's display, the keypad's): one cell per
// character, each a quad showing its glyph from the generated glyph strip (textures/glyphs.png).
// Colour tags of the text (<color=green>...</color>) tint the cells they cover; a character the strip
// lacks, and a space, leave its cell blank, as do the cells past the end of the text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace sneakout {

class DisplayText : public platform::Component {
 public:
  // The characters of the glyph strip, in its order, left to right.
  static constexpr std::string_view kGlyphs = "0123456789+_ABCEGILMNOPRUW:";

  std::string text;
  platform::Color color = platform::Color::White();
  std::vector<platform::Handle<platform::MeshRenderer>> _cells;

  template <class F>
  static void Reflect(F& f) {
    f.Field("text", &DisplayText::text);
    f.Field("color", &DisplayText::color);
    f.Field("_cells", &DisplayText::_cells);
  }

  void SetText(const std::string& value);
  // The glyph's index in the strip, or -1.
  static int GlyphIndex(char c);

  void Awake() override;

 private:
  void Draw();
};

}  // namespace sneakout
