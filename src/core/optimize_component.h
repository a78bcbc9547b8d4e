/*
 * Joins any mix of strings, characters, booleans and numbers into one string, appending the pieces
 * in argument order through an overload chosen by type.
 */
#pragma once
// Text built from pieces of any printable kind.

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace sneakout {

// The text forms of the pieces, concatenated.
class OptimizeComponent {
 public:
  template <class... Pieces>
  static std::string GetStringOptimize(const Pieces&... pieces) {
    std::string out;
    (Append(out, pieces), ...);
    return out;
  }
  static std::string AddString(std::string_view a, std::string_view b) {
    std::string out(a);
    out += b;
    return out;
  }

 private:
  static void Append(std::string& out, std::string_view s) { out += s; }
  // A null pointer adds nothing; handing it to += would be undefined.
  static void Append(std::string& out, const char* s) { out += s ? s : ""; }
  static void Append(std::string& out, const std::string& s) { out += s; }
  static void Append(std::string& out, char c) { out += c; }
  // This exact match wins over the arithmetic template, which would print 1 or 0.
  static void Append(std::string& out, bool b) { out += b ? "True" : "False"; }
  template <class T>
  requires std::is_arithmetic_v<T>
  static void Append(std::string& out, T v) {
    // Default stream formatting keeps six significant digits: 1234567.0 gives "1.23457e+06".
    std::ostringstream s;
    s << v;
    out += s.str();
  }
};

}  // namespace sneakout
