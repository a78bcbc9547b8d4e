/*
 * Copies a loaded scene out of the engine into plain records and answers lookups by path, name and
 * component type. Load walks the hierarchy from the roots, then indexes the paths and builds the
 * collider boxes; AddPending appends components to those records, so it has to follow Load.
 * Reference fields are kept as path strings, which Resolve turns back into records through the
 * path index. The collider boxes point into the objects' component vectors and are rebuilt after
 * those vectors change. The free functions at the end test segments and points against such boxes.
 */
#include "validate-level/level_view.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace level {

const ComponentView* ObjectView::Get(std::string_view type) const {
  // The first match is returned, enabled or not. The pointer goes stale when AddPending appends a
  // component to this object.
  for (const auto& c : components)
    if (c.type == type) return &c;
  return nullptr;
}

std::vector<const ComponentView*> ObjectView::GetAll(std::string_view type) const {
  std::vector<const ComponentView*> out;
  for (const auto& c : components)
    if (c.type == type) out.push_back(&c);
  return out;
}

Vec3 ObjectView::Point(const Vec3& local) const {
  const glm::vec4 p = world * glm::vec4(local, 1.0f);
  return {p.x, p.y, p.z};
}

bool ObjectView::IsUnder(const ObjectView& ancestor) const {
  for (const ObjectView* o = this; o; o = o->parent)
    if (o == &ancestor) return true;
  return false;
}

const ObjectView* ObjectView::Child(std::string_view child_name) const {
  for (const ObjectView* c : children)
    if (c->name == child_name) return c;
  return nullptr;
}

namespace {

// Builds the path upwards from the object, in the same "Root/Child" form that Load builds
// downwards. If the two forms differed, reference fields would no longer resolve.
std::string PathOf(const platform::GameObject& o) {
  std::string path = o.name();
  for (const platform::Transform* t = o.transform()->parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

class PathWriter final : public platform::WriteContext {
 public:
  Json Reference(const platform::GameObject* target) override {
    return target ? Json(PathOf(*target)) : Json(nullptr);
  }
  Json TemplateName(const std::shared_ptr<const platform::Prefab>&) override { return "template"; }
};

// Pending fields are written relative to the template root; make them absolute like the engine's.
Json Absolute(const Json& v, const std::string& root) {
  // With root "House", "." becomes "House" and "./Doors/cua10" becomes "House/Doors/cua10". Other
  // strings pass unchanged, since a field may hold plain text. Arrays and objects are walked so
  // that nested references are converted too.
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == ".") return root;
    if (s.rfind("./", 0) == 0) return root + "/" + s.substr(2);
    return v;
  }
  if (v.is_array()) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(Absolute(e, root));
    return out;
  }
  if (v.is_object()) {
    Json out = Json::object();
    for (const auto& [k, e] : v.items()) out[k] = Absolute(e, root);
    return out;
  }
  return v;
}

Vec3 ReadVec(const Json& j, Vec3 fallback) {
  // One bad element rejects the whole vector; a partly read one is never returned.
  if (!j.is_array() || j.size() != 3) return fallback;
  for (const auto& e : j)
    if (!e.is_number()) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

}  // namespace

bool LevelView::Load(platform::Engine& engine, const std::filesystem::path& scene, std::string* error) {
  if (!engine.LoadSceneFile(scene, error)) return false;
  PathWriter writer;
  const platform::Registry& registry = engine.registry();
  std::function<ObjectView*(platform::GameObject&, ObjectView*)> describe = [&](platform::GameObject& o,
                                                                                ObjectView* parent) {
    auto v = std::make_unique<ObjectView>();
    v->name = o.name();
    v->path = parent ? parent->path + "/" + o.name() : o.name();
    v->tag = o.tag();
    v->layer = o.layer();
    v->active_self = o.activeSelf();
    v->active = o.activeInHierarchy();
    v->world = o.transform()->LocalToWorldMatrix();
    v->local_position = o.transform()->localPosition();
    v->local_rotation = o.transform()->localRotation();
    v->local_scale = o.transform()->localScale();
    v->parent = parent;
    for (const auto& c : o.components()) {
      if (!c->IsAlive()) continue;
      const platform::ComponentTypeInfo* info = registry.FindType(typeid(*c));
      ComponentView cv;
      // A type the registry does not know keeps its own name and an empty field object, so it can
      // still be found by type.
      cv.type = info ? info->name : c->TypeName();
      cv.enabled = c->enabled();
      cv.fields = Json::object();
      if (info) {
        const void* obj = info->cast(c.get());
        for (const auto& f : info->fields) cv.fields[f.name] = f.write(obj, writer);
      }
      v->components.push_back(std::move(cv));
    }
    // The record is stored before its children are described, so parents precede children in
    // objects_. The raw pointer survives growth of the vector because each record has its own
    // allocation.
    ObjectView* raw = v.get();
    objects_.push_back(std::move(v));
    for (platform::Transform* child : o.transform()->children())
      raw->children.push_back(describe(*child->gameObject(), raw));
    return raw;
  };
  for (platform::GameObject* root : engine.Roots())
    if (!root->IsDestroyed()) roots_.push_back(describe(*root, nullptr));
  for (const auto& o : objects_) by_path_.emplace(o->path, o.get());  // the first of equal paths wins
  BuildSolids();
  return true;
}

void LevelView::AddPending(const Json& pending, const std::string& source,
                           std::vector<std::pair<std::string, std::string>>& problems) {
  if (!pending.is_object() || !pending.contains("components") || !pending["components"].is_array()) {
    problems.push_back({source, "not a list of pending components"});
    return;
  }
  const std::string root_name = pending.value("root", "House");
  for (const ObjectView* root : roots_) {
    if (root->name != root_name) continue;
    for (const auto& entry : pending["components"]) {
      const std::string object = entry.value("object", "");
      // The conditional yields a temporary, either a copy or null, and this reference keeps it
      // alive for the iteration.
      const Json& c = entry.contains("component") ? entry["component"] : Json();
      const std::string path = object.empty() ? root->path : root->path + "/" + object;
      // Find returns const pointers, but the records belong to this view and are not const
      // themselves.
      ObjectView* target = const_cast<ObjectView*>(Find(path));
      if (!target || !c.is_object() || !c.contains("type")) {
        problems.push_back(
            {path, "a pending " + (c.is_object() ? c.value("type", std::string("component")) : "component") +
                       " (" + source + ") is for an object that is not in the scene"});
        continue;
      }
      ComponentView cv;
      cv.type = c["type"].get<std::string>();
      cv.pending = true;
      cv.fields = Json::object();
      for (const auto& [k, v] : c.items()) {
        if (k == "type") continue;
        if (k == "enabled") {
          cv.enabled = v.is_boolean() ? v.get<bool>() : true;
          continue;
        }
        cv.fields[k] = Absolute(v, root->path);
      }
      target->components.push_back(std::move(cv));
    }
  }
  // Appending may have moved the components that solids_ points to, and may have added colliders,
  // so the whole list is built again.
  BuildSolids();
}

const ObjectView* LevelView::Find(std::string_view path) const {
  auto it = by_path_.find(std::string(path));
  return it == by_path_.end() ? nullptr : it->second;
}

const ObjectView* LevelView::Resolve(const Json& reference) const {
  if (!reference.is_string()) return nullptr;
  return Find(reference.get_ref<const std::string&>());
}

const ObjectView* LevelView::Ref(const ComponentView& c, const char* field) const {
  return c.fields.contains(field) ? Resolve(c.fields[field]) : nullptr;
}

std::vector<const ObjectView*> LevelView::Refs(const ComponentView& c, const char* field) const {
  // Entries that resolve to nothing stay as nulls, so an index here still matches the index in the
  // field; the paper box flaps depend on that.
  std::vector<const ObjectView*> out;
  if (c.fields.contains(field) && c.fields[field].is_array())
    for (const auto& e : c.fields[field]) out.push_back(Resolve(e));
  return out;
}

std::vector<const ObjectView*> LevelView::Named(std::string_view name) const {
  std::vector<const ObjectView*> out;
  for (const auto& o : objects_)
    if (o->name == name) out.push_back(o.get());
  return out;
}

std::vector<const ObjectView*> LevelView::With(std::string_view type) const {
  std::vector<const ObjectView*> out;
  for (const auto& o : objects_)
    if (o->Has(type)) out.push_back(o.get());
  return out;
}

void LevelView::BuildSolids() {
  solids_.clear();
  for (const auto& o : objects_) AddSolids(*o, o->world, o->active, solids_);
}

void AddSolids(const ObjectView& o, const platform::Mat4& world, bool active, std::vector<Solid>& out) {
  for (const auto& c : o.components) {
    const Vec3 center = ReadVec(c.fields.value("center", Json()), {0, 0, 0});
    Vec3 half{0.5f, 0.5f, 0.5f};
    if (c.type == "BoxCollider") {
      half = ReadVec(c.fields.value("size", Json()), {1, 1, 1}) * 0.5f;
    } else if (c.type == "SphereCollider") {
      const float r = c.fields.value("radius", 0.5f);
      half = {r, r, r};
    } else if (c.type == "CapsuleCollider") {
      // The height includes the round ends and cannot be less than the diameter: radius 0.5 with
      // height 0.6 gives h = 1. A direction outside 0 to 2 leaves the bounds of a sphere.
      const float r = c.fields.value("radius", 0.5f), h = std::max(c.fields.value("height", 2.0f), 2 * r);
      const int axis = c.fields.value("direction", 1);
      half = {r, r, r};
      if (axis >= 0 && axis < 3) half[axis] = h / 2;
    } else if (c.type == "MeshCollider") {
      half = {0.5f, 0.5f, 0.5f};
    } else {
      continue;
    }
    // The box stays in the object's local frame and the points are brought to it, so a rotated
    // collider needs only an axis-aligned test.
    out.push_back(Solid{&o, &c, glm::inverse(world), center - half, center + half,
                        c.fields.value("isTrigger", false), active && c.enabled});
  }
}

std::optional<float> SegmentEntry(const Solid& s, const Vec3& a, const Vec3& b) {
  // Clips the segment against the box one axis at a time. An affine transform keeps fractions
  // along a line, so the local result also holds in world space. For a box from -0.5 to 0.5 and a
  // segment from x = -2 to x = 2, ta is 0.375 and tb is 0.625, so entry is at 0.375. A start
  // inside the box gives 0.
  const glm::vec4 la4 = s.to_local * glm::vec4(a, 1.0f), lb4 = s.to_local * glm::vec4(b, 1.0f);
  const Vec3 la{la4.x, la4.y, la4.z}, lb{lb4.x, lb4.y, lb4.z};
  float t0 = 0, t1 = 1;
  const Vec3 d = lb - la;
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to this pair of faces would divide by zero. It misses unless it runs
    // strictly between them, so sliding along a face is no hit.
    if (std::fabs(d[i]) < 1e-9f) {
      if (la[i] <= s.min[i] || la[i] >= s.max[i]) return std::nullopt;
      continue;
    }
    float ta = (s.min[i] - la[i]) / d[i], tb = (s.max[i] - la[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 >= t1) return std::nullopt;
  }
  return t0;
}

bool Contains(const Solid& s, const Vec3& p) {
  const glm::vec4 l = s.to_local * glm::vec4(p, 1.0f);
  // Points on a face count as inside, unlike a segment lying in one in SegmentEntry.
  return l.x >= s.min.x && l.x <= s.max.x && l.y >= s.min.y && l.y <= s.max.y && l.z >= s.min.z &&
         l.z <= s.max.z;
}

}  // namespace level
