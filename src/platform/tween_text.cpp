// Typing text in: cutting rich text after a number of visible characters without breaking its markup.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween.h"

namespace platform {
namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The end of the code point starting at `i`. A stray continuation byte counts as a character of its
// own, so broken text still types in and never loops.
size_t CodePointEnd(std::string_view s, size_t i) {
  size_t j = i + 1;
  while (j < s.size() && j - i < 4 && IsContinuation(s[j])) ++j;
  return j;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

struct Tag {
  size_t end;        // one past '>'
  std::string name;  // as written, for the closing tag we add
  bool closing;
  bool standalone;  // needs no closing tag
};

// Tags of the UI text's rich text, as in <b>, </b>, <color=#FF0000>, <#FF0000>, <size=20>, <sprite=3>,
// <br/>. Anything else that starts with '<' ("a < b", "<3") is ordinary text.
std::optional<Tag> ParseTag(std::string_view s, size_t i) {
  if (i >= s.size() || s[i] != '<') return std::nullopt;
  size_t j = i + 1;
  const bool closing = j < s.size() && s[j] == '/';
  if (closing) ++j;
  std::string name;
  if (!closing && j < s.size() && s[j] == '#') {
    name = "color";  // <#FF0000> is short for <color=#FF0000>
  } else {
    const size_t begin = j;
    if (j >= s.size() || !IsLetter(s[j])) return std::nullopt;
    while (j < s.size() && (IsLetter(s[j]) || s[j] == '-')) ++j;
    name.assign(s.substr(begin, j - begin));
    if (j >= s.size()) return std::nullopt;
    if (closing ? s[j] != '>' : (s[j] != '>' && s[j] != '=' && s[j] != ' ' && s[j] != '/'))
      return std::nullopt;
  }
  const size_t close = s.find_first_of("<>\n", j);
  if (close == std::string_view::npos || s[close] != '>') return std::nullopt;
  static constexpr std::string_view kStandalone[] = {"br", "sprite", "quad", "space", "page", "pos"};
  bool standalone = s[close - 1] == '/';
  for (std::string_view n : kStandalone) standalone = standalone || SameName(n, name);
  return Tag{close + 1, std::move(name), closing, standalone};
}

}  // namespace

namespace detail {

size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); i = CodePointEnd(text, i)) ++n;
  return n;
}

std::string Utf8Prefix(std::string_view text, size_t code_points) {
  size_t i = 0;
  for (size_t n = 0; n < code_points && i < text.size(); ++n) i = CodePointEnd(text, i);
  return std::string(text.substr(0, i));
}

}  // namespace detail

namespace tween {

size_t RichTextLength(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size();) {
    if (auto tag = ParseTag(text, i)) {
      i = tag->end;
      continue;
    }
    i = CodePointEnd(text, i);
    ++n;
  }
  return n;
}

std::string VisibleRichText(std::string_view full, size_t visible_chars) {
  if (visible_chars >= RichTextLength(full)) return std::string(full);
  std::string out;
  std::vector<std::string> open;
  size_t shown = 0;
  for (size_t i = 0; i < full.size();) {
    auto tag = ParseTag(full, i);
    if (shown >= visible_chars) {
      // Past the last visible character only the closing tags of spans already typed may follow;
      // an opening tag there would open an empty span.
      if (!tag || !tag->closing || open.empty() || !SameName(open.back(), tag->name)) break;
      out.append(full.substr(i, tag->end - i));
      open.pop_back();
      i = tag->end;
      continue;
    }
    if (tag) {
      out.append(full.substr(i, tag->end - i));
      if (tag->closing) {
        // Closes the latest span of that name; spans opened inside it and never closed go with it.
        for (size_t k = open.size(); k-- > 0;)
          if (SameName(open[k], tag->name)) {
            open.resize(k);
            break;
          }
      } else if (!tag->standalone) {
        open.push_back(std::move(tag->name));
      }
      i = tag->end;
      continue;
    }
    const size_t end = CodePointEnd(full, i);
    out.append(full.substr(i, end - i));
    ++shown;
    i = end;
  }
  for (auto it = open.rbegin(); it != open.rend(); ++it) out += "</" + *it + ">";
  return out;
}

}  // namespace tween
}  // namespace platform
