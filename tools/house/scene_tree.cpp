/*
 * Builds a tree of named nodes with poses and components, and turns it into JSON text. Child and
 * Add grow the tree; Path, Find and the matrix methods are computed from parent and child links on
 * each call, with nothing cached. Write walks the finished tree twice, first to describe it and
 * set unknown component types aside, then to resolve the references by name from the root. Both
 * walks report into one error list and carry on, so the caller has to look at that list before
 * using the result.
 */
#include "house/scene_tree.h"

#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/registry.h"

namespace house {

// The parent owns the child through a unique_ptr, so the returned reference stays valid when more
// siblings are added. Duplicate names are accepted here; only a reference through one is reported
// later.
Node& Node::Child(std::string name) {
  children_.push_back(std::make_unique<Node>(std::move(name), this));
  return *children_.back();
}

// Consumes one step of the path per round. An empty path gives the node itself, and among siblings
// of the same name the first one wins.
Node* Node::Find(std::string_view relative_path) const {
  const Node* at = this;
  while (!relative_path.empty()) {
    const size_t slash = relative_path.find('/');
    const std::string_view step = relative_path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& c : at->children_)
      if (c->name_ == step) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    relative_path = slash == std::string_view::npos ? std::string_view() : relative_path.substr(slash + 1);
  }
  return const_cast<Node*>(at);
}

// The root contributes an empty string, so its children get no leading slash and its name appears
// in no path.
std::string Node::Path() const {
  if (!parent_) return "";
  const std::string up = parent_->Path();
  return up.empty() ? name_ : up + "/" + name_;
}

std::string Node::Ref() const {
  const std::string p = Path();
  return p.empty() ? "." : "./" + p;
}

// Components are stored by value, so a later Add may move them: don't hold this reference, or a
// pointer from Get, across another Add.
Component& Node::Add(std::string type, Json fields) {
  components.push_back(Component{std::move(type), std::move(fields)});
  return components.back();
}

Component* Node::Get(std::string_view type) {
  for (auto& c : components)
    if (c.type == type) return &c;
  return nullptr;
}

// Translation times rotation times scale, so a point is scaled first and moved last. With scale 2,
// no rotation and position x = 5, local x = 1 lands at 7.
platform::Mat4 Node::LocalMatrix() const {
  platform::Mat4 m = glm::translate(platform::Mat4(1.0f), position);
  m = m * glm::mat4_cast(platform::QuatFromEuler(euler));
  return glm::scale(m, scale);
}

platform::Mat4 Node::WorldMatrix() const {
  return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

// The fourth coordinate 1 makes the translations count; with 0 only rotation and scale would
// apply.
Vec3 Node::WorldPoint(const Vec3& local) const {
  const glm::vec4 p = WorldMatrix() * glm::vec4(local, 1.0f);
  return {p.x, p.y, p.z};
}

// The walk starts at the node itself, so a node counts as being under itself.
bool Node::IsUnder(const Node& ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

// --- Writing -----------------------------------------------------------------------------------------

Json Num(double v) {
  // 1.23456 becomes 1.235, and -0.0004 rounds to negative zero, which the next line turns into 0.
  const double r = std::round(v * 1000.0) / 1000.0;
  if (r == 0) return 0;  // no "-0"
  // Whole values become integers, so 2.0004 is written as 2 and not 2.0. The limit keeps the cast
  // well inside the integer's range.
  if (r == std::floor(r) && std::fabs(r) < 1e9) return static_cast<long long>(r);
  return r;
}

Json V(const Vec3& v) {
  return Json::array({Num(v.x), Num(v.y), Num(v.z)});
}

namespace {

bool IsZero(const Vec3& v) {
  return v.x == 0 && v.y == 0 && v.z == 0;
}
bool IsOne(const Vec3& v) {
  return v.x == 1 && v.y == 1 && v.z == 1;
}

Json ComponentJson(const Component& c) {
  Json j = Json::object();
  j["type"] = c.type;
  for (const auto& [key, value] : c.fields.items()) j[key] = value;
  return j;
}

// With a registry, components of types it does not know are set aside in `out`; without one, every
// component is described.
Json DescribeNode(const Node& n, const platform::Registry* registry, Output* out) {
  Json d = Json::object();
  d["name"] = n.name();
  if (n.tag != "Untagged") d["tag"] = n.tag;
  if (n.layer != 0) d["layer"] = n.layer;
  if (!n.active) d["active"] = false;
  // Defaults are left out, but the test sees the unrounded value: x = 0.0001 still writes a
  // position, as [0,0,0].
  if (!IsZero(n.position)) d["position"] = V(n.position);
  if (!IsZero(n.euler)) d["rotation"] = V(n.euler);
  if (!IsOne(n.scale)) d["scale"] = V(n.scale);
  Json components = Json::array();
  for (const auto& c : n.components) {
    if (registry) {
      const platform::ComponentTypeInfo* info = registry->Find(c.type);
      if (!info) {
        // `out` is touched only when a registry is given, which is why Describe can pass null for
        // both.
        out->pending["components"].push_back(Json{{"object", n.Path()}, {"component", ComponentJson(c)}});
        continue;
      }
      // An unknown field is reported but still written with its component; "enabled" is accepted
      // on every type.
      for (const auto& [key, value] : c.fields.items())
        if (key != "enabled" && !info->FindField(key))
          out->errors.push_back(n.Path() + ": " + c.type + " has no field '" + key + "' (the house plans one)");
    }
    components.push_back(ComponentJson(c));
  }
  if (!components.empty()) d["components"] = std::move(components);
  if (!n.children().empty()) {
    Json children = Json::array();
    for (const auto& child : n.children()) children.push_back(DescribeNode(*child, registry, out));
    d["children"] = std::move(children);
  }
  return d;
}

// Looks at values at any depth but not at keys. Any string that is "." or begins with "./" counts
// as a reference, whatever its field is for.
void CollectRefs(const Json& v, std::vector<std::string>& out) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "." || s.rfind("./", 0) == 0) out.push_back(s);
  } else if (v.is_array() || v.is_object()) {
    for (const auto& e : v) CollectRefs(e, out);
  }
}

void CheckNode(const Node& root, const Node& n, std::vector<std::string>& errors) {
  for (const auto& c : n.components) {
    std::vector<std::string> refs;
    CollectRefs(c.fields, refs);
    for (const auto& r : refs) {
      if (r == ".") continue;
      const std::string path = r.substr(2);
      // Every step must be unique among its siblings, as the loader requires.
      const Node* at = &root;
      // For "./Doors/cua1" the first round looks for "Doors" under the root, the second for "cua1"
      // under that node.
      size_t start = 0;
      bool ok = true;
      while (ok && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string step =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        int matches = 0;
        const Node* next = nullptr;
        for (const auto& child : at->children())
          if (child->name() == step) {
            ++matches;
            next = child.get();
          }
        if (matches != 1) {
          errors.push_back(n.Path() + ": " + c.type + " refers to '" + r + "', " +
                           (matches == 0 ? "which is not in the house" : "which is ambiguous"));
          ok = false;
        }
        // `next` is null when nothing matched, but `ok` is false by then and the loop ends before
        // it is used.
        at = next;
        // Without this break, npos + 1 would wrap to 0 and the path would be walked again from its
        // first step.
        if (slash == std::string::npos) break;
        start = slash + 1;
      }
    }
  }
  for (const auto& child : n.children()) CheckNode(root, *child, errors);
}

void FormatInto(const Json& v, int indent, std::string& out) {
  const std::string compact = v.dump();
  const bool container = v.is_object() || v.is_array();
  // Scalars and empty containers always fit. Otherwise 90 characters fit at indent 10 but not at
  // indent 12; the key in front is not counted.
  if (!container || v.empty() || compact.size() + static_cast<size_t>(indent) <= 100) {
    // Small records and number lists read best on one line; children never do.
    if (!(v.is_object() && v.contains("children"))) {
      out += compact;
      return;
    }
  }
  const std::string pad(static_cast<size_t>(indent + 2), ' ');
  out += v.is_object() ? "{\n" : "[\n";
  bool first = true;
  if (v.is_object()) {
    for (const auto& [key, value] : v.items()) {
      if (!first) out += ",\n";
      first = false;
      out += pad + Json(key).dump() + ": ";
      FormatInto(value, indent + 2, out);
    }
  } else {
    for (const auto& value : v) {
      if (!first) out += ",\n";
      first = false;
      out += pad;
      FormatInto(value, indent + 2, out);
    }
  }
  // The closing bracket goes at the container's own indent, and the caller adds the comma or
  // newline after it.
  out.append("\n").append(static_cast<size_t>(indent), ' ').append(v.is_object() ? "}" : "]");
}

}  // namespace

Output Write(const Node& root, const platform::Registry& registry) {
  Output out;
  out.pending = Json::object();
  out.pending["about"] =
      "Components of the house whose types the game does not register yet. tools/house writes this file "
      "beside the template; validate-level reads both. Each entry moves into the template when its type is "
      "registered and the generator is run again.";
  out.pending["root"] = root.name();
  out.pending["components"] = Json::array();
  out.object = DescribeNode(root, &registry, &out);
  // Checks the tree and not the JSON, so references inside components that were set aside are
  // checked too.
  CheckReferences(root, out.errors);
  return out;
}

Json Describe(const Node& node) {
  return DescribeNode(node, nullptr, nullptr);
}

void CheckReferences(const Node& root, std::vector<std::string>& errors) {
  // The root is passed twice: once as the fixed start for resolving paths, once as the node where
  // the walk begins.
  CheckNode(root, root, errors);
}

std::string Format(const Json& value) {
  std::string out;
  FormatInto(value, 0, out);
  out += "\n";
  return out;
}

}  // namespace house
