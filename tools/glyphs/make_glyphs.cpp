// Writes the window's extra glyphs: every character of the translation table (assets/lang/*.json) and of
// the language chooser's names (assets/templates/languages.json) that the window's own Latin faces
// (DejaVu) do not draw, which is the Chinese and Japanese of the
// table, rasterised from Noto Sans CJK (Debian's fonts-noto-cjk) at the window's two face sizes.
// Only the characters the table uses are kept, so the atlas stays a few hundred kilobytes.
//
//   make-glyphs ROOT          writes ROOT/assets/fonts/cjk_glyphs.png and cjk_glyphs.json
//   make-glyphs --check ROOT  fails when those differ from what it would write; without the CJK font
//                             installed it checks only that they hold exactly the table's characters
//
// A character that only the Chinese texts use is drawn from the Simplified Chinese face, every other
// one from the Japanese face, so the Japanese texts read in their own forms.

#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The window's two face sizes (host/desktop/imgui_layer.h, kSmallSize and kLargeSize): keep in step.
constexpr int kFaceSizes[] = {24, 56};
constexpr int kAtlasWidth = 1024;
constexpr int kPadding = 1;

// The ranges the window rasterises from DejaVu itself (host/desktop/ui_glyphs.h, kLatinRanges): keep in
// step. Everything else the table uses goes into the atlas.
bool InLatinRanges(char32_t c) {
  return (c >= 0x20 && c <= 0x17F) || (c >= 0x1EA0 && c <= 0x1EF9) || (c >= 0x2000 && c <= 0x206F) ||
         (c >= 0x2190 && c <= 0x21FF);
}

std::vector<unsigned char> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The code points of a UTF-8 text (the table is checked as UTF-8 when it is parsed).
std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}

struct Needed {
  std::set<char32_t> atlas;        // drawn from the CJK faces
  std::set<char32_t> chinese_only;  // of those, used by no text but the Chinese ones
  std::set<char32_t> latin;        // drawn by the window from DejaVu
  std::vector<std::string> problems;
};

Needed CollectCharacters(const fs::path& lang_dir) {
  Needed n;
  std::set<char32_t> outside_chinese;
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(lang_dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::vector<unsigned char> bytes = ReadFile(file);
    const Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
      n.problems.push_back(file.string() + ": not a JSON list of entries");
      continue;
    }
    for (const Json& entry : doc) {
      if (!entry.is_object()) continue;
      for (const auto& [key, value] : entry.items()) {
        if (!value.is_string()) continue;
        for (char32_t c : Decode(value.get<std::string>())) {
          if (c < 0x20) continue;  // line breaks
          if (InLatinRanges(c)) {
            n.latin.insert(c);
            continue;
          }
          n.atlas.insert(c);
          if (key != "China") outside_chinese.insert(c);
        }
      }
    }
  }
  // The language chooser writes each language's name in that language (the LanguageFlag table).
  const fs::path flags = lang_dir.parent_path() / "templates" / "languages.json";
  const std::vector<unsigned char> flag_bytes = ReadFile(flags);
  const Json flag_doc = Json::parse(flag_bytes.begin(), flag_bytes.end(), nullptr, false);
  bool named = false;
  if (!flag_doc.is_discarded() && flag_doc.contains("components"))
    for (const Json& component : flag_doc["components"])
      if (component.value("type", "") == "LanguageFlag" && component.contains("Languages"))
        for (const Json& language : component["Languages"]) {
          const std::string name = language.value("Name", "");
          for (char32_t c : Decode(name)) {
            named = true;
            if (InLatinRanges(c)) {
              n.latin.insert(c);
            } else {
              n.atlas.insert(c);
              if (language.value("ID", "") != "China") outside_chinese.insert(c);
            }
          }
        }
  if (!named) n.problems.push_back(flags.string() + ": no LanguageFlag with the languages' names");
  for (char32_t c : n.atlas)
    if (!outside_chinese.count(c)) n.chinese_only.insert(c);
  return n;
}

struct Face {
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  bool ok = false;
};

// The face of the collection whose family name is `family`.
bool OpenFace(Face& face, const std::vector<unsigned char>& file, const char* family) {
  const int count = stbtt_GetNumberOfFonts(file.data());
  for (int i = 0; i < count; ++i) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), i))) continue;
    int length = 0;
    // Family name (1) in the Windows platform's Unicode BMP encoding, US English: UTF-16 big-endian.
    const char* name = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MICROSOFT,
                                               STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH, 1);
    std::string ascii;
    for (int k = 1; name && k < length; k += 2) ascii += name[k];
    if (ascii == family) {
      face.info = info;
      face.ok = true;
      return true;
    }
  }
  return false;
}

struct Glyph {
  char32_t code;
  int x = 0, y = 0, w = 0, h = 0;
  int xoff = 0, yoff = 0;  // from the pen on the baseline to the bitmap's top-left, y down
  float advance = 0;
  std::vector<unsigned char> pixels;
};

struct Output {
  std::vector<unsigned char> png;
  std::string json;
  std::vector<std::string> problems;
};

Output Build(const Needed& needed) {
  Output out;
  const std::vector<unsigned char> cjk = ReadFile(kCjkFont);
  Face japanese, chinese, latin;
  if (cjk.empty() || !OpenFace(japanese, cjk, "Noto Sans CJK JP") || !OpenFace(chinese, cjk, "Noto Sans CJK SC")) {
    out.problems.push_back(std::string("cannot open the Japanese and Chinese faces of ") + kCjkFont +
                           " (apt-get install fonts-noto-cjk)");
    return out;
  }
  // The window's faces are sized by their full height (ascent to descent), as Dear ImGui sizes them;
  // the CJK glyphs get the same em as DejaVu's at that size, so both scripts read at one size.
  float em_per_pixel_height = 2048.0f / 2384.0f;  // DejaVu Sans's own metrics
  latin.file = ReadFile(kLatinFont);
  if (!latin.file.empty() && stbtt_InitFont(&latin.info, latin.file.data(), 0)) {
    latin.ok = true;
    em_per_pixel_height = stbtt_ScaleForPixelHeight(&latin.info, 1) / stbtt_ScaleForMappingEmToPixels(&latin.info, 1);
    for (char32_t c : needed.latin)
      if (!stbtt_FindGlyphIndex(&latin.info, static_cast<int>(c)))
        out.problems.push_back("DejaVu Sans has no glyph for U+" + std::to_string(c) + "; the window cannot draw it");
  }

  Json doc = Json::object();
  doc["source"] = "Noto Sans CJK JP and SC (Debian fonts-noto-cjk), rasterised by tools/glyphs/make_glyphs.cpp";
  doc["characters"] = static_cast<int>(needed.atlas.size());
  Json sizes = Json::array();
  std::vector<Glyph> all;
  int pen_x = 0, pen_y = 0, row_h = 0;
  for (int size : kFaceSizes) {
    Json glyphs = Json::array();
    const float em = static_cast<float>(size) * em_per_pixel_height;
    for (char32_t c : needed.atlas) {
      const Face& face = needed.chinese_only.count(c) ? chinese : japanese;
      const int index = stbtt_FindGlyphIndex(&face.info, static_cast<int>(c));
      if (!index) {
        out.problems.push_back("Noto Sans CJK has no glyph for U+" + std::to_string(c));
        continue;
      }
      const float scale = stbtt_ScaleForMappingEmToPixels(&face.info, em);
      Glyph g{c};
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&face.info, index, &advance, &bearing);
      g.advance = std::round(static_cast<float>(advance) * scale);
      int x0, y0, x1, y1;
      stbtt_GetGlyphBitmapBox(&face.info, index, scale, scale, &x0, &y0, &x1, &y1);
      g.w = std::max(0, x1 - x0), g.h = std::max(0, y1 - y0), g.xoff = x0, g.yoff = y0;
      g.pixels.assign(static_cast<size_t>(g.w) * g.h, 0);
      if (g.w > 0 && g.h > 0) stbtt_MakeGlyphBitmap(&face.info, g.pixels.data(), g.w, g.h, g.w, scale, scale, index);
      if (pen_x + g.w + kPadding > kAtlasWidth) {
        pen_x = 0;
        pen_y += row_h + kPadding;
        row_h = 0;
      }
      g.x = pen_x, g.y = pen_y;
      pen_x += g.w + kPadding;
      row_h = std::max(row_h, g.h);
      glyphs.push_back(Json::array({static_cast<int>(c), g.x, g.y, g.w, g.h, g.xoff, g.yoff, g.advance}));
      all.push_back(std::move(g));
    }
    sizes.push_back(Json{{"pixelHeight", size}, {"glyphs", glyphs}});
  }
  doc["fields"] = "code point, x, y, width, height, x offset, y offset from the baseline, advance";
  doc["sizes"] = sizes;
  const int height = std::max(1, pen_y + row_h);
  doc["width"] = kAtlasWidth;
  doc["height"] = height;
  std::vector<unsigned char> image(static_cast<size_t>(kAtlasWidth) * height, 0);
  for (const Glyph& g : all)
    for (int y = 0; y < g.h; ++y)
      std::copy_n(&g.pixels[static_cast<size_t>(y) * g.w], g.w, &image[static_cast<size_t>(g.y + y) * kAtlasWidth + g.x]);
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<unsigned char>*>(context);
        const auto* p = static_cast<const unsigned char*>(data);
        bytes->insert(bytes->end(), p, p + size);
      },
      &out.png, kAtlasWidth, height, 1, image.data(), kAtlasWidth);
  // One glyph a line, so a change of the table reads as a change of lines.
  std::string text = "{\n";
  for (const char* key : {"source", "fields", "characters", "width", "height"})
    text += "  " + Json(key).dump() + ": " + doc[key].dump() + ",\n";
  text += "  \"sizes\": [\n";
  for (size_t i = 0; i < sizes.size(); ++i) {
    text += "    {\"pixelHeight\": " + sizes[i]["pixelHeight"].dump() + ", \"glyphs\": [\n";
    const Json& glyphs = sizes[i]["glyphs"];
    for (size_t k = 0; k < glyphs.size(); ++k) text += "      " + glyphs[k].dump() + (k + 1 < glyphs.size() ? ",\n" : "\n");
    text += std::string("    ]}") + (i + 1 < sizes.size() ? ",\n" : "\n");
  }
  text += "  ]\n}\n";
  out.json = text;
  return out;
}

// The characters a written atlas holds, from its JSON.
std::set<char32_t> WrittenCharacters(const fs::path& json_file) {
  std::set<char32_t> out;
  const std::vector<unsigned char> bytes = ReadFile(json_file);
  const Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.contains("sizes") || !doc["sizes"].is_array() || doc["sizes"].empty()) return out;
  for (const Json& g : doc["sizes"][0]["glyphs"])
    if (g.is_array() && !g.empty() && g[0].is_number_integer()) out.insert(static_cast<char32_t>(g[0].get<int>()));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: %s [--check] ROOT\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[argc - 1];
  const fs::path dir = root / "assets" / "fonts";
  const fs::path png_file = dir / "cjk_glyphs.png", json_file = dir / "cjk_glyphs.json";
  const Needed needed = CollectCharacters(root / "assets" / "lang");
  for (const std::string& p : needed.problems) std::fprintf(stderr, "%s\n", p.c_str());
  if (!needed.problems.empty()) return 1;

  if (check && !fs::exists(kCjkFont)) {
    // Without the font the pixels cannot be redrawn; the set of characters is still checked.
    const std::set<char32_t> written = WrittenCharacters(json_file);
    if (written != needed.atlas) {
      std::fprintf(stderr, "%s holds %zu characters, the table uses %zu others; run the regenerate-glyphs target\n",
                   json_file.string().c_str(), written.size(), needed.atlas.size());
      return 1;
    }
    std::printf("%s not installed: checked the characters only (%zu)\n", kCjkFont, written.size());
    return 0;
  }
  const Output out = Build(needed);
  for (const std::string& p : out.problems) std::fprintf(stderr, "%s\n", p.c_str());
  if (!out.problems.empty()) return 1;
  if (check) {
    const std::vector<unsigned char> json_bytes(out.json.begin(), out.json.end());
    if (ReadFile(png_file) != out.png || ReadFile(json_file) != json_bytes) {
      std::fprintf(stderr, "%s or %s differs from what make-glyphs writes; run the regenerate-glyphs target\n",
                   png_file.string().c_str(), json_file.string().c_str());
      return 1;
    }
    return 0;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::ofstream png(png_file, std::ios::binary | std::ios::trunc);
  png.write(reinterpret_cast<const char*>(out.png.data()), static_cast<std::streamsize>(out.png.size()));
  std::ofstream json(json_file, std::ios::binary | std::ios::trunc);
  json << out.json;
  if (!png || !json) {
    std::fprintf(stderr, "cannot write %s\n", dir.string().c_str());
    return 1;
  }
  std::printf("wrote %s (%zu characters) and %s\n", png_file.string().c_str(), needed.atlas.size(),
              json_file.string().c_str());
  return 0;
}
