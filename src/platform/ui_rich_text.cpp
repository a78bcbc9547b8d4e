/*
 * Turns text with inline tags into runs of equally styled text, or into plain text with the tags
 * removed. Tokenize does the parsing for both: it keeps a stack of open tags and gives each
 * literal code point the style in force there. ParseRichText then joins neighbouring literals of
 * one style, and StripRichText keeps just their bytes, so the two agree on what counts as a tag.
 * Tokens hold views into the input, which must stay alive while they are in use.
 */
#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/registry.h"
#include "platform/ui.h"

namespace platform::ui {

namespace {

struct NamedColor {
  const char* name;
  const char* hex;
};
// The familiar editor's rich-text colour names.
constexpr NamedColor kNamedColors[] = {
    {"aqua", "#00ffff"},   {"black", "#000000"},     {"blue", "#0000ff"},    {"brown", "#a52a2a"},
    {"cyan", "#00ffff"},   {"darkblue", "#0000a0"},  {"fuchsia", "#ff00ff"}, {"green", "#008000"},
    {"grey", "#808080"},   {"lightblue", "#add8e6"}, {"lime", "#00ff00"},    {"magenta", "#ff00ff"},
    {"maroon", "#800000"}, {"navy", "#000080"},      {"olive", "#808000"},   {"orange", "#ffa500"},
    {"purple", "#800080"}, {"red", "#ff0000"},       {"silver", "#c0c0c0"},  {"teal", "#008080"},
    {"white", "#ffffff"},  {"yellow", "#ffff00"},
};

struct Style {
  Color color;
  bool bold = false;
  bool italic = false;
  // 0 means no size tag applies; Tokenize accepts only sizes above 0, so a tag cannot produce it.
  int size = 0;
  bool operator==(const Style&) const = default;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Drops one matching pair of quotes, then reads a hex value or looks the name up without regard to
// case, so "Red" in quotes gives #ff0000. An unknown name gives nullopt, which leaves the tag as
// literal text.
std::optional<Color> TagColor(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (!value.empty() && value.front() == '#') {
    if (value.size() != 7 && value.size() != 9) return std::nullopt;
    return ParseHtmlColor(value);
  }
  const std::string name = Lower(value);
  for (const auto& c : kNamedColors)
    if (name == c.name) return ParseHtmlColor(c.hex);
  return std::nullopt;
}

struct Token {
  enum class Kind { Literal, Open, Close } kind = Kind::Literal;
  std::string_view raw;  // the bytes as written
  Style style;           // Literal: the style it is drawn in
};

// Splits rich text into literal code points and the tags that take effect. A tag that does not parse,
// or a closing tag that does not close the innermost open one, comes out as literal text, one code
// point at a time like the rest.
std::vector<Token> Tokenize(std::string_view text, Color base) {
  std::vector<Token> tokens;
  // Closing a tag restores the style saved here, so nested tags of the same name unwind correctly.
  std::vector<std::pair<std::string, Style>> open;  // tag name, style before it
  Style style{base};
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      // In "1 < 2 <b>x</b>" the first '<' pairs with the '>' of <b>, and " 2 <b" is no known tag.
      // Only that '<' becomes literal and the scan goes on right after it, so the real <b> is
      // still found.
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view inner = text.substr(i + 1, close - i - 1);
        const std::string_view raw = text.substr(i, close - i + 1);
        Token t;
        t.raw = raw;
        bool taken = false;
        if (!inner.empty() && inner.front() == '/') {
          const std::string name = Lower(inner.substr(1));
          if (!open.empty() && open.back().first == name) {
            style = open.back().second;
            open.pop_back();
            t.kind = Token::Kind::Close;
            taken = true;
          }
        } else {
          // <#RRGGBB> is short for <color=#RRGGBB>.
          const bool short_color = !inner.empty() && inner.front() == '#';
          const size_t eq = short_color ? 0 : inner.find('=');
          const std::string name = short_color ? "color" : Lower(inner.substr(0, eq));
          const std::string_view value = short_color                    ? inner
                                         : eq == std::string_view::npos ? std::string_view()
                                                                        : inner.substr(eq + 1);
          Style inside = style;
          if (name == "b" && eq == std::string_view::npos) {
            inside.bold = taken = true;
          } else if (name == "i" && eq == std::string_view::npos) {
            inside.italic = taken = true;
          } else if (name == "color" && (short_color || eq != std::string_view::npos)) {
            if (auto c = TagColor(value)) {
              // The tag's alpha is scaled by the base alpha, so 0.5 on a base of 0.5 draws at
              // 0.25. Using the base and not the enclosing style keeps nested colour tags from
              // multiplying together.
              inside.color = Color{c->r, c->g, c->b, c->a * base.a};
              taken = true;
            }
          } else if (name == "size" && eq != std::string_view::npos) {
            int size = 0;
            const auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), size);
            // The number must fill the whole value: "12px" stops at 'p' and is refused, as are 0
            // and negative sizes.
            if (err == std::errc() && end == value.data() + value.size() && size > 0) {
              inside.size = size;
              taken = true;
            }
          }
          if (taken) {
            open.emplace_back(name, style);
            style = inside;
            t.kind = Token::Kind::Open;
          }
        }
        if (taken) {
          tokens.push_back(std::move(t));
          i = close + 1;
          continue;
        }
      }
    }
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the UTF-8 length, for example 0xE2 >> 4 is 0xE, so three bytes. A stray
    // continuation byte counts as one, which keeps the loop moving.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    len = std::min(len, text.size() - i);
    Token t;
    t.raw = text.substr(i, len);
    t.style = style;
    tokens.push_back(std::move(t));
    i += len;
  }
  return tokens;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  Style last;
  for (const Token& t : Tokenize(text, base)) {
    if (t.kind != Token::Kind::Literal) continue;
    // The empty check is needed because the first literal may equal the default style in last.
    // Tags that change nothing do not split a run: "a<b></b>c" stays one.
    if (runs.empty() || !(t.style == last)) {
      runs.push_back(TextRun{"", t.style.color, t.style.bold, t.style.italic, t.style.size});
      last = t.style;
    }
    runs.back().text.append(t.raw);
  }
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const Token& t : Tokenize(text, Color::White()))
    if (t.kind == Token::Kind::Literal) out.append(t.raw);
  return out;
}

}  // namespace platform::ui
