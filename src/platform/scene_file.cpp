/*
 * Builds trees of live objects from JSON text and describes existing objects as the same kind of
 * JSON, so that a scene, a template file and a copy of a running object share one build path.
 * BuildObject creates an object or expands its template, ApplyObject applies the description's
 * keys, and children recurse. References to other objects are queued while building and assigned
 * by ResolveAll once the whole tree stands. A stack of frames records whose templates and copied
 * references apply to the description being read. A SceneBuilder opens staging when constructed
 * and must be ended by Commit; otherwise its destructor aborts.
 */
#include "platform/scene_file.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/engine.h"
#include "platform/json_depth.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace platform {

namespace {

// Counts templates expanded inside one another along one branch. BuildObject refuses at depth 16,
// so depths 0 to 15 work, and a template that uses itself ends in an error instead of endless
// recursion.
constexpr int kMaxTemplateDepth = 16;
// Objects inside objects, templates counted: far deeper than any house needs, and far from the depth
// at which building them would run out of stack.
constexpr int kMaxNesting = 256;

bool ParseJson(std::string_view text, const std::string& source, Json& out, std::string* error) {
  // This test looks at the raw text and so comes before the parser, which would otherwise build
  // the whole tree of a too deeply nested document first.
  if (JsonNestsTooDeep(text)) {
    if (error) *error = source + ": not valid JSON: it nests deeper than " + std::to_string(kMaxJsonNesting) + " levels";
    return false;
  }
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::exception& e) {
    // Syntax errors, and numbers beyond a double's range (1e400), which the parser reports apart.
    if (error) *error = source + ": not valid JSON: " + e.what();
    return false;
  }
}

// A child's place in a copied reference. An index beyond an int names no child; cast down, it would
// name another one.
std::optional<int> ChildIndex(const Json& j) {
  // The parser stores non-negative numbers as unsigned, while indices that CopyWriter writes from
  // ints are signed, so both kinds are accepted. For example 4294967296 would become 0 as a 32-bit
  // int and pick the first child; here it gives no value. A negative number that fits an int is
  // passed on unchanged.
  if (j.is_number_unsigned()) {
    if (const auto u = j.get<uint64_t>(); std::in_range<int>(u)) return static_cast<int>(u);
  } else if (j.is_number_integer()) {
    if (const auto i = j.get<int64_t>(); std::in_range<int>(i)) return static_cast<int>(i);
  }
  return std::nullopt;
}

// A test program builds hundreds of engines, each reading the house's templates (megabytes of JSON)
// anew; parsing them was a quarter of a scene load. A parsed template is immutable, so a later read
// of the same file with the same text shares it: the text is still read and compared each time, so an
// edited file is parsed again, and a broken one (never kept) reports its fault as before. Scenes load
// on the main thread; the mutex keeps a read from another thread safe all the same.
struct ParsedTemplateFile {
  std::string text;
  // Shared with everyone who loaded this text. When an edited file replaces the entry, earlier
  // holders keep the Prefab they have.
  std::shared_ptr<const Prefab> prefab;
};

std::mutex parsed_templates_mutex;
// Hold parsed_templates_mutex while using the returned map. The map is allocated once and not
// deleted, so it stays usable while other static objects are being destroyed at exit.
std::unordered_map<std::string, ParsedTemplateFile>& ParsedTemplates() {
  static auto* parsed = new std::unordered_map<std::string, ParsedTemplateFile>();
  return *parsed;
}

std::shared_ptr<const Prefab> ParsePrefabText(const std::filesystem::path& file, std::string_view text,
                                              std::string* error);

}  // namespace

// --- Templates ---------------------------------------------------------------------------------------

std::shared_ptr<const Prefab> LoadPrefabFile(const std::filesystem::path& file, std::string* error) {
  std::string why;
  auto text = ReadTextFile(file, &why);
  if (!text) {
    if (error) *error = why;
    return nullptr;
  }
  const std::string key = file.string();
  {
    // The lock covers the lookup but not the parsing below, so a slow parse doesn't hold up other
    // readers. Two threads that miss together both parse the file; each gets a valid Prefab and
    // the later store stays in the map.
    std::lock_guard lock(parsed_templates_mutex);
    auto& parsed = ParsedTemplates();
    if (auto it = parsed.find(key); it != parsed.end() && it->second.text == *text) return it->second.prefab;
  }
  auto prefab = ParsePrefabText(file, *text, error);
  if (prefab) {
    std::lock_guard lock(parsed_templates_mutex);
    // The text is moved only now that parsing is over. The Prefab owns its JSON and keeps no view
    // into the text, so the move leaves nothing dangling.
    ParsedTemplates()[key] = ParsedTemplateFile{std::move(*text), prefab};
  }
  return prefab;
}

namespace {

std::shared_ptr<const Prefab> ParsePrefabText(const std::filesystem::path& file, std::string_view text,
                                              std::string* error) {
  Json j;
  if (!ParseJson(text, file.string(), j, error)) return nullptr;
  auto prefab = std::make_shared<Prefab>();
  prefab->source = file.string();
  prefab->name = file.stem().string();
  // A file has one of two forms: a wrapper with "object" and optional "templates", or the object
  // description itself. The presence of "object" decides. Without "templates" the pointer stays
  // null, and BuildObject then lends the template those of the frame that uses it.
  if (j.is_object() && j.contains("object")) {
    prefab->object = j["object"];
    if (j.contains("templates")) prefab->templates = std::make_shared<const Json>(j["templates"]);
  } else {
    prefab->object = std::move(j);
  }
  if (!prefab->object.is_object()) {
    if (error) *error = file.string() + ": a template must be an object description";
    return nullptr;
  }
  return prefab;
}

}  // namespace

namespace {

// Turns what an object's fields point at into JSON that ResolveAll and ResolveTemplate can read
// back. Targets inside the copied tree become child positions, so the copy points at its own
// parts; targets outside it are kept as handles in the Prefab and named by their index. Both the
// root and the Prefab are held by reference and must outlive the writer.
class CopyWriter final : public WriteContext {
 public:
  CopyWriter(const GameObject& root, Prefab& out) : root_(root), out_(out) {}
  Json Reference(const GameObject* target) override {
    if (!target) return nullptr;
    std::vector<int> indices;
    // Climbs from the target towards the root, so the indices are gathered in reverse. For the
    // second child of the root's first child the climb collects 1, then 0, and the list written is
    // [0, 1]. The root itself gives an empty list, which ResolveAll reads as the root.
    for (const Transform* t = target->transform(); t; t = t->parent()) {
      if (t == root_.transform()) {
        std::reverse(indices.begin(), indices.end());
        return Json{{"child", indices}};
      }
      indices.push_back(t->GetSiblingIndex());
    }
    // The climb ended without meeting the root, so the target lies outside the copy. The handle is
    // added first, which makes size() - 1 its index.
    out_.external.emplace_back(const_cast<GameObject*>(target));
    return Json{{"external", out_.external.size() - 1}};
  }
  // A held template is named by its place in the Prefab, not by a file: the first is "#held:0".
  // ResolveTemplate recognises the prefix and takes the pointer from the frame's Prefab.
  Json TemplateName(const std::shared_ptr<const Prefab>& prefab) override {
    if (!prefab) return nullptr;
    out_.held_templates.push_back(prefab);
    return "#held:" + std::to_string(out_.held_templates.size() - 1);
  }

 private:
  const GameObject& root_;
  Prefab& out_;
};

// Uses the keys that ApplyObject reads, with the transform in local values, so the copy keeps its
// pose relative to whatever parent it is built under. Components that are no longer alive and
// destroyed children are left out.
Json DescribeObject(const GameObject& o, CopyWriter& writer, const Registry& registry) {
  const Transform* t = o.transform();
  Json d;
  d["name"] = o.name();
  d["tag"] = o.tag();
  d["layer"] = o.layer();
  d["active"] = o.activeSelf();
  const Vec3 p = t->localPosition(), s = t->localScale();
  const Quat q = t->localRotation();
  d["position"] = {p.x, p.y, p.z};
  d["rotation"] = {q.x, q.y, q.z, q.w};
  d["scale"] = {s.x, s.y, s.z};
  Json components = Json::array();
  for (const auto& c : o.components()) {
    if (!c->IsAlive()) continue;
    const ComponentTypeInfo* info = registry.FindType(typeid(*c));
    if (!info) {
      log::Warning("[Instantiate] " + o.name() + ": " + c->TypeName() + " is not registered and is not copied");
      continue;
    }
    Json cj;
    cj["type"] = info->name;
    cj["enabled"] = c->enabled();
    const void* obj = info->cast(c.get());
    for (const auto& f : info->fields) cj[f.name] = f.write(obj, writer);
    components.push_back(std::move(cj));
  }
  d["components"] = std::move(components);
  Json children = Json::array();
  for (const Transform* child : t->children())
    if (!child->gameObject()->IsDestroyed()) children.push_back(DescribeObject(*child->gameObject(), writer, registry));
  d["children"] = std::move(children);
  return d;
}

}  // namespace

// The writer fills `external` and `held_templates` of the same Prefab while the description is
// being made. The result therefore depends on those lists, and its JSON alone is not enough to
// rebuild the object.
Prefab PrefabFromObject(const GameObject& object) {
  Prefab prefab;
  prefab.source = "copy of " + object.name();
  prefab.name = object.name();
  CopyWriter writer(object, prefab);
  prefab.object = DescribeObject(object, writer, object.engine()->registry());
  return prefab;
}

// --- Building ----------------------------------------------------------------------------------------

SceneBuilder::SceneBuilder(Engine& engine) : engine_(engine) { engine_.BeginStaging(); }

// An early return or an exception in the code that owns the builder thus ends staging as a
// failure.
SceneBuilder::~SceneBuilder() {
  if (open_) Abort();
}

// open_ lets staging end once: after Commit or Abort, further calls and the destructor do nothing.
void SceneBuilder::Commit() {
  if (!open_) return;
  open_ = false;
  engine_.EndStaging(true);
}

void SceneBuilder::Abort() {
  if (!open_) return;
  open_ = false;
  // Queued references hold raw object pointers and assign callbacks for the objects being given
  // up, so they go before staging ends.
  pending_.clear();
  engine_.EndStaging(false);
}

std::string SceneBuilder::Where(const std::string& path) const {
  const std::string source = frames_.empty() ? std::string("?") : frames_.back().source;
  return source + ": object '" + path + "'";
}

bool SceneBuilder::BuildFile(const std::filesystem::path& file, std::string* error) {
  std::string why;
  auto text = ReadTextFile(file, &why);
  if (!text) {
    if (error) *error = why.empty() ? file.string() + ": cannot be read" : why;
    return false;
  }
  return BuildText(*text, file.string(), error);
}

bool SceneBuilder::BuildText(std::string_view text, const std::string& source_name, std::string* error) {
  scene_mode_ = true;
  Json j;
  if (!ParseJson(text, source_name, j, error)) return false;
  if (!j.is_object()) {
    if (error) *error = source_name + ": a scene file is an object with \"objects\" (and \"templates\")";
    return false;
  }
  // An unknown key is an error, so a misspelt "objects" is reported by name. "name" is accepted
  // but not used.
  for (const auto& [key, value] : j.items())
    if (key != "objects" && key != "templates" && key != "name") {
      if (error) *error = source_name + ": unknown top-level key '" + key + "'";
      return false;
    }
  // A scene's own frame has no Prefab, so "#held:" names and "external" references have no meaning
  // directly in a scene file. It has no relative root either; ResolveAll then works from the
  // object that holds the reference.
  Frame frame{source_name, nullptr, nullptr, nullptr};
  if (j.contains("templates")) {
    if (!j["templates"].is_object()) {
      if (error) *error = source_name + ": \"templates\" must be an object of named object descriptions";
      return false;
    }
    frame.templates = std::make_shared<const Json>(j["templates"]);
  }
  if (!j.contains("objects") || !j["objects"].is_array()) {
    if (error) *error = source_name + ": \"objects\" must be a list of object descriptions";
    return false;
  }
  frames_.push_back(frame);
  // The name worked out here is only a label for error messages. An object without a name is
  // called after the last part of its template: "props/Chair" gives "Chair".
  for (const auto& desc : j["objects"]) {
    std::string name = "?";
    if (desc.is_object() && desc.contains("name") && desc["name"].is_string()) name = desc["name"].get<std::string>();
    else if (desc.is_object() && desc.contains("template") && desc["template"].is_string())
      name = std::filesystem::path(desc["template"].get<std::string>()).filename().string();
    GameObject* o = BuildObject(desc, nullptr, name, 0, error);
    if (!o) return false;
    // Kept for ResolveAll, which looks up plain paths among these roots, including roots that come
    // later in the file than the reference.
    scene_roots_.push_back(o);
  }
  frames_.pop_back();
  return ResolveAll(error);
}

GameObject* SceneBuilder::BuildPrefab(const Prefab& prefab, Transform* parent, std::string* error) {
  frames_.push_back(Frame{prefab.source, prefab.templates, &prefab, nullptr});
  const auto named = prefab.object.is_object() ? prefab.object.find("name") : prefab.object.end();
  const std::string name = named != prefab.object.end() && named->is_string() ? named->get<std::string>() : prefab.name;
  GameObject* o = BuildObject(prefab.object, parent, name, 0, error);
  frames_.pop_back();
  if (!o) return nullptr;
  // References from nested templates were already given their root in BuildObject. Those still
  // without one belong to this prefab's own description, so "." and "./" paths and copied child
  // positions start at the object just built.
  for (auto& p : pending_)
    if (!p.frame.relative_root) p.frame.relative_root = o;
  return ResolveAll(error) ? o : nullptr;
}

GameObject* SceneBuilder::BuildObject(const Json& desc, Transform* parent, const std::string& path, int depth,
                                      std::string* error) {
  if (!desc.is_object()) {
    if (error) *error = Where(path) + ": an object description must be a JSON object";
    return nullptr;
  }
  // Children and template bodies both add a level here, while `depth` grows by templates alone. An
  // object that uses a template takes two levels while the template's body is being built.
  if (nesting_ >= kMaxNesting) {
    if (error) *error = Where(path) + ": objects nest deeper than " + std::to_string(kMaxNesting) + " levels";
    return nullptr;
  }
  // Counts the level down again on every way out of the function, the error returns included.
  struct Nested {
    int& n;
    explicit Nested(int& count) : n(++count) {}
    ~Nested() { --n; }
  } nested(nesting_);
  GameObject* o = nullptr;
  if (desc.contains("template")) {
    if (depth >= kMaxTemplateDepth) {
      if (error) *error = Where(path) + ", field 'template': templates nest too deep (a template that uses itself?)";
      return nullptr;
    }
    if (!desc["template"].is_string()) {
      if (error) *error = Where(path) + ", field 'template': expected a template name";
      return nullptr;
    }
    std::string why;
    auto prefab = ResolveTemplate(desc["template"].get<std::string>(), &why);
    if (!prefab) {
      if (error) *error = Where(path) + ", field 'template': " + why;
      return nullptr;
    }
    // Names in the template's body are looked up in its own templates, or in the user's when it
    // brings none. The frame is popped before this description's own keys are applied, so those
    // are read in the context of the file that wrote them.
    frames_.push_back(Frame{prefab->source, prefab->templates ? prefab->templates : frames_.back().templates,
                            prefab.get(), nullptr});
    o = BuildObject(prefab->object, parent, path, depth + 1, error);
    frames_.pop_back();
    if (!o) return nullptr;
    // Gives the template's references the object just built as their root. Checking for an empty
    // relative_root matters when one template is used twice: both uses have the same Prefab
    // pointer, and the second must not take over the references of the first.
    for (auto& p : pending_)
      if (!p.frame.relative_root && p.frame.prefab == prefab.get()) p.frame.relative_root = o;
  } else {
    // A name that is not a text is refused by ApplyObject, which names the field.
    const auto named = desc.find("name");
    o = engine_.CreateObject(named != desc.end() && named->is_string() ? named->get<std::string>() : "GameObject",
                             parent);
  }
  // Runs after the template is complete, so this description wins: a template with scale 2 used
  // with "scale" 1 ends at 1. Components are merged by type and children are added to the
  // template's.
  if (!ApplyObject(o, desc, path, depth, error)) return nullptr;
  return o;
}

// Applies the keys one by one and stops at the first fault. The object is then left half filled,
// and it is the builder's Abort that gives it up.
bool SceneBuilder::ApplyObject(GameObject* o, const Json& desc, const std::string& path, int depth,
                               std::string* error) {
  ReadContext& ctx = *this;
  auto fail = [&](const std::string& field, const std::string& why) {
    if (error) *error = Where(path) + ", field '" + field + "': " + why;
    return false;
  };
  for (const auto& [key, value] : desc.items()) {
    if (key == "name") {
      if (!value.is_string()) return fail(key, "expected a text, got " + JsonKind(value));
      o->SetName(value.get<std::string>());
    } else if (key == "tag") {
      if (!value.is_string()) return fail(key, "expected a text, got " + JsonKind(value));
      o->SetTag(value.get<std::string>());
    } else if (key == "layer") {
      // The range is tested in 64 bits before the value is read as an int, so 4294967296 is
      // refused and not cut down to layer 0.
      if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 31)
        return fail(key, "expected a layer 0..31, got " + JsonKind(value));
      o->SetLayer(value.get<int>());
    } else if (key == "active") {
      if (!value.is_boolean()) return fail(key, "expected true or false, got " + JsonKind(value));
      o->active_self_ = value.get<bool>();
    } else if (key == "position" || key == "scale") {
      Vec3 v;
      if (auto why = FieldCodec<Vec3>::Read(value, v, ctx); !why.empty()) return fail(key, why);
      if (key == "position") o->transform()->SetLocalPosition(v);
      else o->transform()->SetLocalScale(v);
    } else if (key == "rotation") {
      Quat q;
      if (auto why = FieldCodec<Quat>::Read(value, q, ctx); !why.empty()) return fail(key, why);
      o->transform()->SetLocalRotation(q);
    } else if (key == "template") {
      // Applied by BuildObject.
    } else if (key == "components") {
      if (!value.is_array()) return fail(key, "expected a list of components");
      for (const auto& cj : value) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          return fail(key, "each component is an object with a \"type\"");
        const std::string type = cj["type"].get<std::string>();
        const ComponentTypeInfo* info = engine_.registry().Find(type);
        if (!info) {
          if (error) *error = Where(path) + ", component '" + type + "': unknown component type";
          return false;
        }
        // A template's own component of the same type is adjusted rather than doubled.
        Component* c = nullptr;
        // Only the exact type matches, not a derived one. If the object has several components of
        // the type, the last one is adjusted. Without a template, each entry adds a component of
        // its own.
        if (desc.contains("template"))
          for (const auto& existing : o->components())
            if (std::type_index(typeid(*existing)) == info->type) c = existing.get();
        if (!c) c = o->AddComponentOwned(info->create(), info->callbacks);
        void* obj = info->cast(c);
        auto apply_field = [&](const std::string& field, const Json& fv) {
          // Set before the field is read, because reading it may call DeferReference, which stores
          // this text and the object with the queued reference.
          current_where_ = Where(path) + ", component '" + type + "', field '" + field + "'";
          current_object_ = o;
          const FieldInfo* f = info->FindField(field);
          if (!f) {
            if (error) *error = current_where_ + ": unknown field";
            return false;
          }
          if (auto why = f->read(fv, obj, ctx); !why.empty()) {
            if (error) *error = current_where_ + ": " + why;
            return false;
          }
          return true;
        };
        for (const auto& [field, fv] : cj.items()) {
          if (field == "type") continue;
          if (field == "enabled") {
            if (!fv.is_boolean()) {
              if (error)
                *error = Where(path) + ", component '" + type + "', field 'enabled': expected true or false, got " +
                         JsonKind(fv);
              return false;
            }
            c->enabled_ = fv.get<bool>();
            continue;
          }
          // With "fields": {"type": "Spot"} a light's own field "type" is set, while the entry's
          // outer "type" still names the component.
          if (field == "fields") {
            // Fields whose names are taken by the entry's own keys ("type", "enabled", "fields").
            if (!fv.is_object()) return fail(key, "\"fields\" of a " + type + " must be an object of fields");
            for (const auto& [inner, iv] : fv.items())
              if (!apply_field(inner, iv)) return false;
            continue;
          }
          if (!apply_field(field, fv)) return false;
        }
      }
    } else if (key == "children") {
      if (!value.is_array()) return fail(key, "expected a list of object descriptions");
      for (const auto& child : value) {
        const std::string name =
            child.is_object() && child.contains("name") && child["name"].is_string() ? child["name"].get<std::string>() : "?";
        // `depth` is passed on unchanged, since a child is not a template level. A template that
        // contains itself through a child still gains one level per use and is stopped.
        if (!BuildObject(child, o->transform(), path + "/" + name, depth, error)) return false;
      }
    } else {
      return fail(key, "unknown key (expected name, tag, layer, active, position, rotation, scale, components, "
                       "children or template)");
    }
  }
  return true;
}

// Called while fields are read, when the target may not have been built yet. The frame is copied
// because it will have been popped by the time ResolveAll runs. `assign` receives the target,
// possibly null, and returns an empty text on success or else the reason for refusing it.
void SceneBuilder::DeferReference(const Json& reference, std::function<std::string(GameObject*)> assign) {
  pending_.push_back(Pending{reference, std::move(assign), current_where_, frames_.empty() ? Frame{} : frames_.back(),
                             current_object_});
}

// Looks in three places in turn: templates held by a copied object, those written in the current
// file, and those the engine loads. A template in the file therefore hides one of the same name
// under assets.
std::shared_ptr<const Prefab> SceneBuilder::ResolveTemplate(std::string_view name, std::string* error) {
  const Frame* frame = frames_.empty() ? nullptr : &frames_.back();
  if (name.rfind("#held:", 0) == 0 && frame && frame->prefab) {
    // Skips the six characters of "#held:". The rest must be a number to its last character:
    // "#held:2" gives index 2, while "#held:2x" and a bare "#held:" are refused.
    const std::string_view digits = name.substr(6);
    size_t index = 0;
    const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (failed != std::errc() || end != digits.data() + digits.size() ||
        index >= frame->prefab->held_templates.size()) {
      if (error) *error = "no held template '" + std::string(name) + "'";
      return nullptr;
    }
    return frame->prefab->held_templates[index];
  }
  if (frame && frame->templates && frame->templates->contains(std::string(name))) {
    const std::string key = frame->source + "#" + std::string(name);
    // Repeated uses get the same Prefab, so its JSON is copied once per builder. The map also
    // keeps it alive for the raw Prefab pointers that queued references carry in their frames.
    if (auto it = file_templates_.find(key); it != file_templates_.end()) return it->second;
    auto prefab = std::make_shared<Prefab>();
    prefab->object = (*frame->templates)[std::string(name)];
    prefab->source = frame->source;
    prefab->name = std::string(name);
    prefab->templates = frame->templates;
    file_templates_[key] = prefab;
    return prefab;
  }
  std::string why;
  if (auto prefab = engine_.LoadTemplate(name, &why)) return prefab;
  if (error) *error = "no template named '" + std::string(name) + "' in the file or under assets (" + why + ")";
  return nullptr;
}

// Walks the path one name at a time and tells two failures apart: null with `error` untouched
// means nothing was found, null with a message means the path is ambiguous. Only duplicates on the
// path itself count: for "Hall/Door/Knob", two objects called Door under Hall are refused as
// 'Hall/Door', while a second Door elsewhere does no harm. A single trailing slash is ignored.
GameObject* SceneBuilder::FindNamed(const std::vector<GameObject*>& roots, std::string_view path,
                                    std::string* error) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  GameObject* current = nullptr;
  int matches = 0;
  for (GameObject* r : roots)
    if (!r->IsDestroyed() && r->name() == first) {
      if (!current) current = r;
      ++matches;
    }
  std::string walked(first);
  auto ambiguous = [&](const std::string& at) {
    if (error) *error = "the path is ambiguous: more than one object is called '" + at + "'";
    return nullptr;
  };
  if (matches > 1) return ambiguous(walked);
  if (!current) return nullptr;
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  while (!rest.empty()) {
    const auto s = rest.find('/');
    const std::string_view part = rest.substr(0, s);
    GameObject* next = nullptr;
    matches = 0;
    for (Transform* child : current->transform()->children())
      if (!child->gameObject()->IsDestroyed() && child->gameObject()->name() == part) {
        if (!next) next = child->gameObject();
        ++matches;
      }
    walked.append("/").append(part);
    if (matches > 1) return ambiguous(walked);
    if (!next) return nullptr;
    current = next;
    rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
  }
  return current;
}

bool SceneBuilder::ResolveAll(std::string* error) {
  std::vector<Pending> pending;
  // Taking the list out first leaves pending_ empty however this ends, and a reference queued by
  // an assign callback can't disturb the loop.
  pending.swap(pending_);
  for (auto& p : pending) {
    const Json& ref = p.reference;
    GameObject* target = nullptr;
    std::string why;
    if (ref.is_null()) {
      target = nullptr;
    } else if (ref.is_object()) {
      // Copied child positions count from the root of the prefab they were written in, or from the
      // object holding the field when there is no such root.
      GameObject* root = p.frame.relative_root ? p.frame.relative_root : p.self;
      if (ref.contains("child") && ref["child"].is_array() && root) {
        target = root;
        for (const auto& index : ref["child"]) {
          const std::optional<int> at = ChildIndex(index);
          Transform* child = at ? target->transform()->GetChild(*at) : nullptr;
          target = child ? child->gameObject() : nullptr;
          // A missing step ends the walk, because the next round would use the null target.
          if (!target) break;
        }
        if (!target) why = "the copied reference " + ref.dump() + " points at no child";
      } else if (ref.contains("external") && ref["external"].is_number_integer() && p.frame.prefab) {
        // No reason is set on this branch, so an index out of range or a handle that gives null
        // passes a null target to `assign` and is not reported here. A negative index becomes a
        // huge size_t and fails the range test.
        const size_t index = ref["external"].get<size_t>();
        if (index < p.frame.prefab->external.size()) target = p.frame.prefab->external[index].Get();
      } else {
        why = "a reference is an object path, got " + ref.dump();
      }
    } else {
      std::string path = ref.get<std::string>();
      if (path == "." || path.rfind("./", 0) == 0) {
        GameObject* root = p.frame.relative_root;
        // In a scene file, "." means the topmost parent of the object that holds the reference.
        // For "./Lid/Hinge" the first two characters are dropped and "Lid/Hinge" is looked up
        // below that root.
        if (!root && p.self) root = p.self->transform()->root()->gameObject();
        if (path == ".") target = root;
        else if (root) {
          Transform* t = root->transform()->Find(path.substr(2));
          target = t ? t->gameObject() : nullptr;
        }
        if (!target) why = "no object at '" + path + "'";
      } else {
        // The engine's list may hold the same roots as scene_roots_. Each must be added only once,
        // or FindNamed would count one object twice and call its name ambiguous.
        std::vector<GameObject*> roots = scene_roots_;
        // A scene sees itself and the objects that survive loads; the scene it replaces is leaving.
        for (GameObject* r : engine_.Roots())
          if (std::find(roots.begin(), roots.end(), r) == roots.end() && (!scene_mode_ || r->SurvivesSceneLoad()))
            roots.push_back(r);
        target = FindNamed(roots, path, &why);
        if (!target && why.empty()) why = "no object at '" + path + "'";
      }
    }
    // Runs only if the lookup raised no complaint. The first failure ends the call, with earlier
    // references already assigned and later ones dropped.
    if (why.empty()) why = p.assign(target);
    if (!why.empty()) {
      if (error) *error = p.where + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace platform
