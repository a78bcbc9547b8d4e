#pragma once
// A loaded scene as the validator reads it: every object with its path, layer, world pose and the
// designer fields of its components as JSON. Components the game does not register yet come from the
// template's ".pending.json" beside it (written by tools/house), so the level can be checked before
// every component of it exists.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace platform {
class Engine;
}

namespace level {

using Json = nlohmann::ordered_json;
using platform::Vec3;

struct ComponentView {
  std::string type;
  Json fields;  // designer fields; references are absolute object paths ("House/Doors/cua10") or null
  bool enabled = true;
  bool pending = false;  // read from a .pending.json file, not built by the engine
};

struct ObjectView {
  std::string name, path, tag;
  int layer = 0;
  bool active_self = true, active = true;  // own flag, and in the hierarchy
  platform::Mat4 world{1.0f};
  // The pose in the parent's frame, as the game's tweens move it.
  Vec3 local_position{0, 0, 0}, local_scale{1, 1, 1};
  platform::Quat local_rotation{1, 0, 0, 0};
  ObjectView* parent = nullptr;
  std::vector<ObjectView*> children;
  std::vector<ComponentView> components;

  const ComponentView* Get(std::string_view type) const;
  std::vector<const ComponentView*> GetAll(std::string_view type) const;
  bool Has(std::string_view type) const { return Get(type) != nullptr; }
  Vec3 Point(const Vec3& local) const;
  Vec3 Position() const { return Point({0, 0, 0}); }
  bool IsUnder(const ObjectView& ancestor) const;  // true for the object itself
  const ObjectView* Child(std::string_view name) const;
};

// A collider in world space: a box in the collider's local frame (spheres and capsules by their bounds).
struct Solid {
  const ObjectView* object;
  const ComponentView* collider;
  platform::Mat4 to_local;
  Vec3 min, max;  // in the object's local frame
  bool trigger;
  bool active;  // the object is active in the hierarchy and the collider enabled
};

class LevelView {
 public:
  // Loads `scene` into `engine` (whose registry and asset folder are set) and describes it. False, with
  // the loader's message, when the scene is refused.
  bool Load(platform::Engine& engine, const std::filesystem::path& scene, std::string* error);
  // Adds the components listed in a .pending.json file to the objects under its root. Entries whose
  // object is missing are reported in `problems` as (object path, message).
  void AddPending(const Json& pending, const std::string& source,
                  std::vector<std::pair<std::string, std::string>>& problems);

  const std::vector<std::unique_ptr<ObjectView>>& objects() const { return objects_; }
  const std::vector<ObjectView*>& roots() const { return roots_; }
  const ObjectView* Find(std::string_view path) const;
  // A reference as a field holds it: an absolute path, or null.
  const ObjectView* Resolve(const Json& reference) const;
  // The object a component's reference field names, or null; the objects a list field names (null
  // for each entry that names none).
  const ObjectView* Ref(const ComponentView& c, const char* field) const;
  std::vector<const ObjectView*> Refs(const ComponentView& c, const char* field) const;
  std::vector<const ObjectView*> Named(std::string_view name) const;
  std::vector<const ObjectView*> With(std::string_view component_type) const;

  // Every collider, triggers and hidden ones included (see Solid::active).
  const std::vector<Solid>& solids() const { return solids_; }

 private:
  void BuildSolids();
  std::vector<std::unique_ptr<ObjectView>> objects_;
  std::vector<ObjectView*> roots_;
  std::unordered_map<std::string, const ObjectView*> by_path_;
  std::vector<Solid> solids_;
};

// The colliders of `o` placed by `world` (the object's pose, or another one the caller has moved it to).
void AddSolids(const ObjectView& o, const platform::Mat4& world, bool active, std::vector<Solid>& out);

// Segment from a to b against a solid: the entry fraction in [0, 1], or nothing.
std::optional<float> SegmentEntry(const Solid& s, const Vec3& a, const Vec3& b);
bool Contains(const Solid& s, const Vec3& p);

}  // namespace level
