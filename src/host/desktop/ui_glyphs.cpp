/*
 * Loads a picture of extra glyphs with the JSON list of where each one lies, and picks the set
 * that suits a text height. Loading gives back everything or nothing: one bad entry rejects the
 * whole list, so glyph boxes in the result lie inside the coverage picture.
 */
#include "host/desktop/ui_glyphs.h"

#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include "platform/storage.h"

namespace sneakout::desktop {

// Picks the smallest set at least as tall as asked, or the tallest when none is. With 16, 24 and
// 32, asking for 20 gives 24 and asking for 40 gives 32. Null when there are no sets; the pointer
// refers into sizes.
const ExtraGlyphSet* ExtraGlyphs::ForSize(float pixel_height) const {
  const ExtraGlyphSet* best = nullptr;
  for (const ExtraGlyphSet& set : sizes) {
    const bool fits = static_cast<float>(set.pixelHeight) >= pixel_height;
    if (!best) {
      best = &set;
      continue;
    }
    const bool best_fits = static_cast<float>(best->pixelHeight) >= pixel_height;
    if (fits && (!best_fits || set.pixelHeight < best->pixelHeight)) best = &set;
    if (!fits && !best_fits && set.pixelHeight > best->pixelHeight) best = &set;
  }
  return best;
}

std::optional<ExtraGlyphs> LoadExtraGlyphs(const std::filesystem::path& asset_dir, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<ExtraGlyphs> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::filesystem::path json_file = asset_dir / "fonts" / "cjk_glyphs.json";
  const std::filesystem::path png_file = asset_dir / "fonts" / "cjk_glyphs.png";
  std::string why;
  const auto text = platform::ReadTextFile(json_file, &why);
  if (!text) return fail(json_file.string() + ": " + why);
  // The last argument turns exceptions off, so broken text gives a discarded value, tested next.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("sizes") || !doc["sizes"].is_array())
    return fail(json_file.string() + ": not the glyph list make-glyphs writes");

  const auto bytes = platform::ReadTextFile(png_file, &why);
  if (!bytes) return fail(png_file.string() + ": " + why);
  ExtraGlyphs out;
  int channels = 0;
  // Other code may have left flipping on in stb_image, and the rows are wanted top first.
  stbi_set_flip_vertically_on_load(0);
  // The final 1 asks for a single channel whatever the file holds, so coverage has one byte per
  // pixel.
  unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                                static_cast<int>(bytes->size()), &out.width, &out.height, &channels, 1);
  if (!pixels) return fail(png_file.string() + ": not a PNG picture");
  out.coverage.assign(pixels, pixels + static_cast<size_t>(out.width) * out.height);
  stbi_image_free(pixels);

  for (const nlohmann::json& size : doc["sizes"]) {
    ExtraGlyphSet set;
    set.pixelHeight = size.value("pixelHeight", 0);
    if (set.pixelHeight <= 0 || !size.contains("glyphs") || !size["glyphs"].is_array())
      return fail(json_file.string() + ": a size without its height or glyphs");
    for (const nlohmann::json& g : size["glyphs"]) {
      if (!g.is_array() || g.size() != 8) return fail(json_file.string() + ": a glyph is not 8 numbers");
      ExtraGlyph e;
      // A wrongly typed number throws even though parsing did not.
      try {
        e = {g[0].get<uint32_t>(), g[1].get<int>(), g[2].get<int>(), g[3].get<int>(),
             g[4].get<int>(), g[5].get<int>(), g[6].get<int>(), g[7].get<float>()};
      } catch (const nlohmann::json::exception&) {
        return fail(json_file.string() + ": a glyph is not 8 numbers");
      }
      // A box may touch the right or bottom edge, and an empty one passes.
      if (e.width < 0 || e.height < 0 || e.x < 0 || e.y < 0 || e.x + e.width > out.width || e.y + e.height > out.height)
        return fail(json_file.string() + ": glyph " + std::to_string(e.code) + " lies outside the picture");
      set.glyphs.push_back(e);
    }
    out.sizes.push_back(std::move(set));
  }
  return out;
}

}  // namespace sneakout::desktop
