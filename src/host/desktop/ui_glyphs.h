#pragma once
// The glyphs the window's own faces (DejaVu) lack and the translation table uses: the Chinese and
// Japanese characters, rasterised ahead by tools/glyphs/make_glyphs.cpp at the two face sizes into
// assets/fonts/cjk_glyphs.png, with their metrics in cjk_glyphs.json. The UI's font atlas takes them in
// beside the faces it rasterises (imgui_layer.cpp), so a text mixes both scripts in one face.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sneakout::desktop {

// What the window rasterises from DejaVu itself; the atlas holds the rest (tools/glyphs/make_glyphs.cpp,
// InLatinRanges: keep in step). Pairs of first and last code point.
inline constexpr std::pair<uint16_t, uint16_t> kLatinRanges[] = {
    {0x0020, 0x017F}, {0x1EA0, 0x1EF9}, {0x2000, 0x206F}, {0x2190, 0x21FF}};

struct ExtraGlyph {
  uint32_t code = 0;
  int x = 0, y = 0, width = 0, height = 0;  // in the picture
  int xoff = 0, yoff = 0;                   // from the pen on the baseline to the bitmap's top-left, y down
  float advance = 0;
};

struct ExtraGlyphSet {
  int pixelHeight = 0;  // the face size the set was drawn for
  std::vector<ExtraGlyph> glyphs;
};

struct ExtraGlyphs {
  int width = 0, height = 0;
  std::vector<unsigned char> coverage;  // one byte a pixel, rows top-down
  std::vector<ExtraGlyphSet> sizes;
  // The set drawn nearest above `pixel_height` (the largest when none is), or null.
  const ExtraGlyphSet* ForSize(float pixel_height) const;
};

// Reads both files under `asset_dir`/fonts. Nothing (with `error` set) when they are missing or do not
// agree; the window then draws only the Latin faces, and CJK characters as its missing-glyph mark.
std::optional<ExtraGlyphs> LoadExtraGlyphs(const std::filesystem::path& asset_dir, std::string* error = nullptr);

}  // namespace sneakout::desktop
