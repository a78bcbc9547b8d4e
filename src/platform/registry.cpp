/*
 * Stores the registered component types and turns their fields to and from JSON. Insert fills an
 * owning list and two indexes, by name and by C++ type, which the lookups read. The readers return
 * an empty string on success or a reason, and each level puts its field name in front, so a nested
 * error arrives with its full path.
 */
#include "platform/registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/log.h"

namespace platform {

// The first match wins, so a base's field hides a later one of the same name.
const FieldInfo* ComponentTypeInfo::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

// A name that is already taken keeps its first entry, and the new info is dropped. Entries are
// held by pointer, so returned references stay valid as more types are added.
const ComponentTypeInfo& Registry::Insert(ComponentTypeInfo info) {
  if (auto it = by_name_.find(info.name); it != by_name_.end()) {
    // Registering twice is harmless when it is the same type (every test registers what it uses).
    if (it->second->type != info.type) log::Error("[Registry] two types registered as " + info.name);
    return *it->second;
  }
  types_.push_back(std::make_unique<ComponentTypeInfo>(std::move(info)));
  ComponentTypeInfo* t = types_.back().get();
  by_name_[t->name] = t;
  // emplace keeps the first entry, so a type registered under two names is found by FindType under
  // the earlier one.
  by_type_.emplace(t->type, t);
  return *t;
}

const ComponentTypeInfo* Registry::Find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : it->second;
}

const ComponentTypeInfo* Registry::FindType(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::TypeNames() const {
  std::vector<std::string> names;
  for (const auto& t : types_) names.push_back(t->name);
  std::sort(names.begin(), names.end());
  return names;
}

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a true/false value";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + j.dump();
    case Json::value_t::string: return "the text " + j.dump();
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unexpected value";
  }
}

// Needs exactly count numbers. Values are stored as they are checked, so with [1, 2, "x"] the
// first two are already in out when the error returns.
std::string ReadFloats(const Json& j, float* out, int count, const char* what) {
  if (!j.is_array() || j.size() != static_cast<size_t>(count))
    return std::string("expected ") + what + ", got " + JsonKind(j);
  for (int i = 0; i < count; ++i) {
    if (!j[static_cast<size_t>(i)].is_number()) return std::string("expected ") + what + ", got " + j.dump();
    // Beyond a float's range a number would turn into infinity.
    const auto f = static_cast<float>(j[static_cast<size_t>(i)].get<double>());
    if (!std::isfinite(f)) return std::string("expected ") + what + " of numbers a float can hold, got " + j.dump();
    out[i] = f;
  }
  return {};
}

// The list's length picks the form: four numbers are a quaternion, anything else is read as Euler
// degrees.
std::string FieldCodec<Quat>::Read(const Json& j, Quat& v, ReadContext&) {
  if (j.is_array() && j.size() == 4) {
    float q[4];
    if (auto why = ReadFloats(j, q, 4, "[x, y, z, w]"); !why.empty()) return why;
    // The constructor takes w first, while the file has it last. Normalising lets [0, 0, 0, 2]
    // stand for no rotation.
    v = glm::normalize(Quat(q[3], q[0], q[1], q[2]));
    return {};
  }
  Vec3 e;
  if (auto why = ReadFloats(j, &e.x, 3, "Euler degrees [x, y, z]"); !why.empty()) return why;
  v = QuatFromEuler(e);
  return {};
}

// Writes the Euler form even if the value was read from four numbers.
Json FieldCodec<Quat>::Write(const Quat& v, WriteContext&) {
  const Vec3 e = EulerFromQuat(v);
  return Json::array({e.x, e.y, e.z});
}

// Takes 3, 4, 6 or 8 hex digits, with or without the '#'. Alpha stays 1 unless given: "#F80"
// becomes 255, 136 and 0 over 255, fully opaque.
std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8 && text.size() != 3 && text.size() != 4) return std::nullopt;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  float channels[4] = {1, 1, 1, 1};
  const bool short_form = text.size() <= 4;
  const size_t n = short_form ? text.size() : text.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    int value;
    if (short_form) {
      const int h = hex(text[i]);
      if (h < 0) return std::nullopt;
      // Times 17 repeats the digit, so 8 becomes 136, the same as "88".
      value = h * 17;
    } else {
      const int hi = hex(text[2 * i]), lo = hex(text[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      value = hi * 16 + lo;
    }
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string FieldCodec<Color>::Read(const Json& j, Color& v, ReadContext&) {
  if (j.is_string()) {
    if (auto c = ParseHtmlColor(j.get<std::string>())) {
      v = *c;
      return {};
    }
    return "expected a colour like \"#RRGGBB\", got " + j.dump();
  }
  // Read into a local first, so a bad list leaves v as it was. Numbers are not clamped to 0..1.
  float c[4] = {1, 1, 1, 1};
  if (j.is_array() && j.size() == 3) {
    if (auto why = ReadFloats(j, c, 3, "[r, g, b]"); !why.empty()) return why;
  } else if (auto why = ReadFloats(j, c, 4, "[r, g, b, a] or \"#RRGGBB\""); !why.empty()) {
    return why;
  }
  v = {c[0], c[1], c[2], c[3]};
  return {};
}

Json FieldCodec<Color>::Write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }

// Fields missing from the object keep the value they had, while an unknown key is an error, which
// catches misspelt names. Reading stops at the first error, with earlier fields already set.
std::string ReadRecordFields(const Json& j, void* obj, const std::vector<FieldInfo>& fields, ReadContext& ctx) {
  if (!j.is_object()) return "expected an object of fields, got " + JsonKind(j);
  for (const auto& [key, value] : j.items()) {
    // Named apart: a lambda may not capture a structured binding before clang 16.
    const std::string& name = key;
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == name; });
    if (it == fields.end()) return "unknown field '" + key + "'";
    if (auto why = it->read(value, obj, ctx); !why.empty()) return "field '" + key + "': " + why;
  }
  return {};
}

// Json keeps insertion order, so the output follows the order in which Reflect lists the fields.
Json WriteRecordFields(const void* obj, const std::vector<FieldInfo>& fields, WriteContext& ctx) {
  Json out = Json::object();
  for (const auto& f : fields) out[f.name] = f.write(obj, ctx);
  return out;
}

}  // namespace platform
