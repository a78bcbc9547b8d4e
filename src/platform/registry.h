#pragma once
// The component registry: one table from a type name to its constructor and its designer fields.
// Scene files, templates and copies of live objects all go through it.
//
// A component type lists its fields once, beside its members:
//
//   class DoorObject : public StaticItemCore {
//    public:
//     template <class F> static void Reflect(F& f) {
//       StaticItemCore::Reflect(f);            // the base's fields first
//       f.Field("_require", &DoorObject::_require);
//       f.Field("_Wings", &DoorObject::_Wings);
//     }
//     PoolName _require = PoolName::None;
//     std::vector<Handle<Transform>> _Wings;
//   };
//   registry.Add<DoorObject>("DoorObject");
//
// Enums are read and written by their value names; an enum type gives its table through a function
// found by argument-dependent lookup (a friend inside the class that owns a nested enum):
//
//   friend std::span<const platform::EnumEntry<State>> EnumTable(State) { static constexpr ... }

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {

using Json = nlohmann::ordered_json;
struct Prefab;

template <class E>
struct EnumEntry {
  E value;
  const char* name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumTable(e); };

template <NamedEnum E>
std::string_view EnumToString(E value) {
  for (const auto& entry : EnumTable(E{}))
    if (entry.value == value) return entry.name;
  return {};
}

template <NamedEnum E>
std::optional<E> EnumFromString(std::string_view name) {
  for (const auto& entry : EnumTable(E{}))
    if (name == entry.name) return entry.value;
  return std::nullopt;
}

// What a field reader needs from whoever builds the objects.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // References are resolved once every object of the file exists; `assign` gets the target (or null
  // for a null reference) and returns an error text, or "" when it took it.
  virtual void DeferReference(const Json& reference, std::function<std::string(GameObject*)> assign) = 0;
  virtual std::shared_ptr<const Prefab> ResolveTemplate(std::string_view name, std::string* error) = 0;
};

class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual Json Reference(const GameObject* target) = 0;
  virtual Json TemplateName(const std::shared_ptr<const Prefab>& prefab) = 0;
};

template <class T, class = void>
struct FieldCodec;  // specialised below for every supported field type

struct FieldInfo {
  std::string name;
  // Both work on the object as a void* of the registered type. Read returns "" or the reason.
  std::function<std::string(const Json&, void*, ReadContext&)> read;
  std::function<Json(const void*, WriteContext&)> write;
};

template <class T>
class FieldList {
 public:
  template <class C, class M>
  FieldList& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    fields.push_back(FieldInfo{
        std::move(name),
        [member](const Json& j, void* obj, ReadContext& ctx) {
          return FieldCodec<M>::Read(j, static_cast<T*>(obj)->*member, ctx);
        },
        [member](const void* obj, WriteContext& ctx) {
          return FieldCodec<M>::Write(static_cast<const T*>(obj)->*member, ctx);
        }});
    return *this;
  }
  std::vector<FieldInfo> fields;
};

template <class T>
concept Reflected = requires(FieldList<T>& f) { T::Reflect(f); };

template <class T>
std::vector<FieldInfo> FieldsOf() {
  FieldList<T> list;
  if constexpr (Reflected<T>) T::Reflect(list);
  return std::move(list.fields);
}

struct ComponentTypeInfo {
  std::string name;
  std::type_index type;
  unsigned callbacks;
  std::function<std::unique_ptr<Component>()> create;
  std::function<void*(Component*)> cast;  // to the registered type, for the field functions
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view field) const;
};

class Registry {
 public:
  template <class T>
  const ComponentTypeInfo& Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentTypeInfo info{std::move(name),
                           std::type_index(typeid(T)),
                           detail::CallbacksOf<T>(),
                           [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
                           [](Component* c) -> void* { return static_cast<T*>(c); },
                           FieldsOf<T>()};
    return Insert(std::move(info));
  }
  const ComponentTypeInfo* Find(std::string_view name) const;
  const ComponentTypeInfo* FindType(std::type_index type) const;
  std::vector<std::string> TypeNames() const;

 private:
  const ComponentTypeInfo& Insert(ComponentTypeInfo info);
  std::vector<std::unique_ptr<ComponentTypeInfo>> types_;
  std::unordered_map<std::string, ComponentTypeInfo*> by_name_;
  std::unordered_map<std::type_index, ComponentTypeInfo*> by_type_;
};

// --- Field codecs ----------------------------------------------------------------------------------

std::string JsonKind(const Json& j);  // "a number", "a string", ... for messages

template <>
struct FieldCodec<bool> {
  static std::string Read(const Json& j, bool& v, ReadContext&) {
    if (!j.is_boolean()) return "expected true or false, got " + JsonKind(j);
    v = j.get<bool>();
    return {};
  }
  static Json Write(bool v, WriteContext&) { return v; }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static std::string Read(const Json& j, I& v, ReadContext&) {
    // A value the field cannot hold is refused, not wrapped or cut: the designer meant something else.
    const auto out_of_range = [&] {
      std::string why = "expected a whole number from ";
      why.append(std::to_string(std::numeric_limits<I>::min())).append(" to ");
      why.append(std::to_string(std::numeric_limits<I>::max())).append(", got ").append(j.dump());
      return why;
    };
    if (j.is_number_unsigned()) {
      const auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return out_of_range();
      v = static_cast<I>(u);
      return {};
    }
    if (j.is_number_integer()) {
      const auto n = j.get<int64_t>();
      if (!std::in_range<I>(n)) return out_of_range();
      v = static_cast<I>(n);
      return {};
    }
    if (j.is_number_float()) {
      const double d = j.get<double>();
      if (!std::isfinite(d) || d != std::trunc(d)) return "expected a whole number, got " + JsonKind(j);
      if (d < static_cast<double>(std::numeric_limits<I>::min()) ||
          d > static_cast<double>(std::numeric_limits<I>::max()))
        return out_of_range();
      v = static_cast<I>(d);
      return {};
    }
    return "expected a whole number, got " + JsonKind(j);
  }
  static Json Write(I v, WriteContext&) { return v; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static std::string Read(const Json& j, F& v, ReadContext&) {
    if (!j.is_number()) return "expected a number, got " + JsonKind(j);
    // A number the field cannot hold would turn into infinity: refused, as a designer's slip.
    const double d = j.get<double>();
    if (!std::isfinite(static_cast<F>(d)))
      return std::string("expected a number a ") + (sizeof(F) == 4 ? "float" : "double") + " can hold, got " + j.dump();
    v = static_cast<F>(d);
    return {};
  }
  static Json Write(F v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static std::string Read(const Json& j, std::string& v, ReadContext&) {
    if (!j.is_string()) return "expected a text, got " + JsonKind(j);
    v = j.get<std::string>();
    return {};
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <NamedEnum E>
struct FieldCodec<E> {
  static std::string Read(const Json& j, E& v, ReadContext&) {
    if (j.is_string()) {
      if (auto e = EnumFromString<E>(j.get<std::string>())) {
        v = *e;
        return {};
      }
      std::string names;
      for (const auto& entry : EnumTable(E{})) names += (names.empty() ? "" : ", ") + std::string(entry.name);
      if (names.size() > 160) names = names.substr(0, 160) + "...";
      return std::string("'").append(j.get<std::string>()) + "' is not one of " + names;
    }
    if (j.is_number_integer()) {
      // Checked against the enum's own type first: a cast alone would wrap 4294967297 round to 1.
      using Underlying = std::underlying_type_t<E>;
      std::optional<Underlying> n;
      if (j.is_number_unsigned()) {
        if (const auto u = j.get<uint64_t>(); std::in_range<Underlying>(u)) n = static_cast<Underlying>(u);
      } else if (const auto i = j.get<int64_t>(); std::in_range<Underlying>(i)) {
        n = static_cast<Underlying>(i);
      }
      if (n && !EnumToString(static_cast<E>(*n)).empty()) {
        v = static_cast<E>(*n);
        return {};
      }
      return "no value " + j.dump() + " in this list";
    }
    return "expected a value name, got " + JsonKind(j);
  }
  static Json Write(E v, WriteContext&) {
    auto name = EnumToString(v);
    if (name.empty()) return static_cast<long long>(v);
    return std::string(name);
  }
};

std::string ReadFloats(const Json& j, float* out, int count, const char* what);
template <>
struct FieldCodec<Vec2> {
  static std::string Read(const Json& j, Vec2& v, ReadContext&) { return ReadFloats(j, &v.x, 2, "[x, y]"); }
  static Json Write(const Vec2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
  static std::string Read(const Json& j, Vec3& v, ReadContext&) { return ReadFloats(j, &v.x, 3, "[x, y, z]"); }
  static Json Write(const Vec3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vec4> {
  static std::string Read(const Json& j, Vec4& v, ReadContext&) {
    return ReadFloats(j, &v.x, 4, "[x, y, z, w]");
  }
  static Json Write(const Vec4& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Rotations are written as Euler degrees, as designers think of them.
template <>
struct FieldCodec<Quat> {
  static std::string Read(const Json& j, Quat& v, ReadContext&);
  static Json Write(const Quat& v, WriteContext&);
};
// [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static std::string Read(const Json& j, Color& v, ReadContext&);
  static Json Write(const Color& v, WriteContext&);
};
std::optional<Color> ParseHtmlColor(std::string_view text);

template <>
struct FieldCodec<Handle<GameObject>> {
  static std::string Read(const Json& j, Handle<GameObject>& v, ReadContext& ctx) {
    if (!j.is_null() && !j.is_string() && !j.is_object()) return "expected an object path, got " + JsonKind(j);
    ctx.DeferReference(j, [&v](GameObject* o) {
      v = o;
      return std::string();
    });
    return {};
  }
  static Json Write(const Handle<GameObject>& v, WriteContext& ctx) { return ctx.Reference(v.Get()); }
};

template <>
struct FieldCodec<Handle<Transform>> {
  static std::string Read(const Json& j, Handle<Transform>& v, ReadContext& ctx) {
    if (!j.is_null() && !j.is_string() && !j.is_object()) return "expected an object path, got " + JsonKind(j);
    ctx.DeferReference(j, [&v](GameObject* o) {
      v = o ? o->transform() : nullptr;
      return std::string();
    });
    return {};
  }
  static Json Write(const Handle<Transform>& v, WriteContext& ctx) {
    return ctx.Reference(v ? v->gameObject() : nullptr);
  }
};

template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static std::string Read(const Json& j, Handle<C>& v, ReadContext& ctx) {
    if (!j.is_null() && !j.is_string() && !j.is_object()) return "expected an object path, got " + JsonKind(j);
    ctx.DeferReference(j, [&v](GameObject* o) {
      if (!o) {
        v = nullptr;
        return std::string();
      }
      C* c = o->GetComponent<C>();
      if (!c) return "the object " + o->name() + " has no " + detail::DemangledName(typeid(C).name());
      v = c;
      return std::string();
    });
    return {};
  }
  static Json Write(const Handle<C>& v, WriteContext& ctx) { return ctx.Reference(v ? v->gameObject() : nullptr); }
};

template <>
struct FieldCodec<std::shared_ptr<const Prefab>> {
  static std::string Read(const Json& j, std::shared_ptr<const Prefab>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return {};
    }
    if (!j.is_string()) return "expected a template name, got " + JsonKind(j);
    std::string error;
    v = ctx.ResolveTemplate(j.get<std::string>(), &error);
    return v ? std::string() : error;
  }
  static Json Write(const std::shared_ptr<const Prefab>& v, WriteContext& ctx) { return ctx.TemplateName(v); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) return "expected a list, got " + JsonKind(j);
    // Sized once before reading, so deferred references into elements keep valid addresses.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      T& element = v[i];
      std::string why = FieldCodec<T>::Read(j[i], element, ctx);
      if (!why.empty()) return "element " + std::to_string(i) + ": " + why;
    }
    return {};
  }
  static Json Write(const std::vector<T>& v, WriteContext& ctx) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldCodec<T>::Write(e, ctx));
    return out;
  }
};

// Plain records with a Reflect of their own, written as objects.
std::string ReadRecordFields(const Json& j, void* obj, const std::vector<FieldInfo>& fields, ReadContext& ctx);
Json WriteRecordFields(const void* obj, const std::vector<FieldInfo>& fields, WriteContext& ctx);

template <class S>
struct FieldCodec<S, std::enable_if_t<std::is_class_v<S> && Reflected<S> && !std::is_base_of_v<Component, S>>> {
  static const std::vector<FieldInfo>& Fields() {
    static const std::vector<FieldInfo> fields = FieldsOf<S>();
    return fields;
  }
  static std::string Read(const Json& j, S& v, ReadContext& ctx) { return ReadRecordFields(j, &v, Fields(), ctx); }
  static Json Write(const S& v, WriteContext& ctx) { return WriteRecordFields(&v, Fields(), ctx); }
};

}  // namespace platform
