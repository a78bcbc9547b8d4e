/*
 * Writes a live object and its children as the JSON that SceneBuilder reads. Describe recurses
 * through the hierarchy and leaves out what matches a default; each field is written through its
 * FieldInfo, which is handed the writer so that references can become paths and templates names.
 * Unregistered components and ambiguous paths are added to the caller's problem list, and the
 * writing goes on.
 */
#include "platform/scene_writer.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/engine.h"
#include "platform/scene_file.h"

namespace platform {

namespace {

// Whether `t` is the only one of its siblings (or of the scene's top-level objects) with its name,
// so that a path through it reads back to it.
bool NameIsUnique(const Transform* t) {
  // The count includes t itself, so 1 is the normal result; 0 comes up when there is neither
  // parent nor engine to search.
  const std::string& name = t->gameObject()->name();
  int same = 0;
  if (const Transform* parent = t->parent()) {
    for (const Transform* sibling : parent->children())
      if (!sibling->gameObject()->IsDestroyed() && sibling->gameObject()->name() == name) ++same;
  } else if (const Engine* engine = t->gameObject()->engine()) {
    for (const GameObject* top : engine->Roots())
      if (!top->IsDestroyed() && top->name() == name) ++same;
  }
  return same <= 1;
}

class SceneWriter final : public WriteContext {
 public:
  SceneWriter(const GameObject& root, const Registry& registry, std::vector<std::string>* problems)
      : root_(root), registry_(registry), problems_(problems) {}

  // Climbs from the target until it meets root_ or runs out of parents. Inside root_ the path is
  // relative, "./Door/Lock", or "." for the root itself; outside, it starts at a top-level object,
  // as in "House/Door/Lock". ResolveAll reads both forms. A step with a shared name is reported,
  // but the path is still written.
  Json Reference(const GameObject* target) override {
    if (!target) return nullptr;
    std::vector<const Transform*> steps;
    const Transform* t = target->transform();
    for (; t && t != root_.transform(); t = t->parent()) steps.push_back(t);
    const bool inside = t != nullptr;
    std::string path = inside ? "." : "";
    bool unique = true;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      unique = unique && NameIsUnique(*it);
      if (!path.empty()) path += "/";
      path += (*it)->gameObject()->name();
    }
    if (!unique)
      Problem("the path '" + path + "' to " + target->name() + " has a step shared by two siblings");
    return path;
  }

  Json TemplateName(const std::shared_ptr<const Prefab>& prefab) override {
    if (!prefab) return nullptr;
    // A template file is named by its path under the assets without ".json" ("templates/Key"); a
    // template of a scene's own table by its key there.
    const Engine* engine = root_.engine();
    const std::filesystem::path source(prefab->source);
    // LoadPrefabFile names a prefab after its file's stem, so equal names are taken to mean a file
    // template. With "assets" as the asset directory, "assets/templates/Key.json" becomes
    // "templates/Key"; a file outside it falls back to the bare name.
    if (engine && source.extension() == ".json" && source.stem() == prefab->name) {
      const std::filesystem::path relative = source.lexically_relative(engine->sceneCatalog().asset_dir);
      if (!relative.empty() && *relative.begin() != "..")
        return (relative.parent_path() / relative.stem()).generic_string();
    }
    return prefab->name;
  }

  Json Describe(const GameObject& o, const std::string& path) {
    const Transform* t = o.transform();
    Json d = Json::object();
    d["name"] = o.name();
    // A key left out reads back as whatever a new object has, so the values compared here must
    // stay equal to those defaults.
    if (o.tag() != "Untagged") d["tag"] = o.tag();
    if (o.layer() != 0) d["layer"] = o.layer();
    if (!o.activeSelf()) d["active"] = false;
    if (t->localPosition() != Vec3(0)) d["position"] = FieldCodec<Vec3>::Write(t->localPosition(), *this);
    if (t->localRotation() != QuatIdentity())
      d["rotation"] = FieldCodec<Quat>::Write(t->localRotation(), *this);
    if (t->localScale() != Vec3(1)) d["scale"] = FieldCodec<Vec3>::Write(t->localScale(), *this);
    Json components = Json::array();
    for (const auto& c : o.components()) {
      if (!c->IsAlive()) continue;
      const ComponentTypeInfo* info = registry_.FindType(typeid(*c));
      if (!info) {
        Problem(path + ": " + c->TypeName() + " is not a registered type and is left out");
        continue;
      }
      components.push_back(DescribeComponent(*c, *info));
    }
    if (!components.empty()) d["components"] = std::move(components);
    Json children = Json::array();
    for (const Transform* child : t->children())
      if (!child->gameObject()->IsDestroyed())
        children.push_back(Describe(*child->gameObject(), path + "/" + child->gameObject()->name()));
    if (!children.empty()) d["children"] = std::move(children);
    return d;
  }

 private:
  Json DescribeComponent(Component& c, const ComponentTypeInfo& info) {
    const Json& defaults = DefaultsOf(info);
    Json j = Json::object();
    j["type"] = info.name;
    if (!c.enabled()) j["enabled"] = false;
    Json clashing = Json::object();  // fields named like the entry's own keys go in "fields"
    const void* obj = info.cast(&c);
    for (const FieldInfo& f : info.fields) {
      Json value = f.write(obj, *this);
      if (defaults.contains(f.name) && defaults[f.name] == value) continue;
      // Put beside the entry's own keys, a field called "type" would overwrite the component's
      // type name; ApplyObject unpacks "fields" again.
      if (f.name == "type" || f.name == "enabled" || f.name == "fields")
        clashing[f.name] = std::move(value);
      else
        j[f.name] = std::move(value);
    }
    if (!clashing.empty()) j["fields"] = std::move(clashing);
    return j;
  }

  // The fields of a newly made component of the type, as written.
  const Json& DefaultsOf(const ComponentTypeInfo& info) {
    // Made once per type from a component that is never attached to an object. The map is keyed by
    // the info's address, and its references stay valid as entries are added, so the caller may
    // hold the result.
    auto it = defaults_.find(&info);
    if (it != defaults_.end()) return it->second;
    std::unique_ptr<Component> fresh = info.create();
    const void* obj = info.cast(fresh.get());
    Json d = Json::object();
    for (const FieldInfo& f : info.fields) d[f.name] = f.write(obj, *this);
    return defaults_.emplace(&info, std::move(d)).first->second;
  }

  // A null list drops the message; the JSON is the same either way.
  void Problem(std::string text) {
    if (problems_) problems_->push_back(std::move(text));
  }

  const GameObject& root_;
  const Registry& registry_;
  std::vector<std::string>* problems_;
  std::map<const ComponentTypeInfo*, Json> defaults_;
};

}  // namespace

Json WriteSceneObject(const GameObject& root, const Registry& registry, std::vector<std::string>* problems) {
  SceneWriter writer(root, registry, problems);
  return writer.Describe(root, root.name());
}

}  // namespace platform
