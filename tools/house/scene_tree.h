#pragma once
// The house as the generator builds it: a tree of object descriptions in the scene-file format
// (docs/scene-format.md), written out as one template whose references are relative ("./Doors/cua10").
//
// Components whose type the game has not registered yet cannot go into the template (the loader refuses
// unknown types), so the writer sets them aside in a second file, keyed by object path. They land in the
// template by themselves once their type is registered and the generator is run again.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace platform {
class Registry;
}

namespace house {

using Json = nlohmann::ordered_json;
using platform::Vec3;

struct Component {
  std::string type;
  Json fields = Json::object();  // designer fields in the order they are written
};

class Node {
 public:
  explicit Node(std::string name, Node* parent = nullptr) : name_(std::move(name)), parent_(parent) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

  Node& Child(std::string name);
  // A direct child by name, or "a/b/c" through direct children; null when absent.
  Node* Find(std::string_view relative_path) const;
  // From the root: "Doors/cua10"; the root itself is "".
  std::string Path() const;
  // As a reference inside the template: "./Doors/cua10", or "." for the root.
  std::string Ref() const;

  Component& Add(std::string type, Json fields = Json::object());
  Component* Get(std::string_view type);

  Node& At(const Vec3& local_position) {
    position = local_position;
    return *this;
  }
  Node& Euler(const Vec3& degrees) {
    euler = degrees;
    return *this;
  }
  Node& Yaw(float degrees) {
    euler = {0, degrees, 0};
    return *this;
  }
  Node& Scale(const Vec3& s) {
    scale = s;
    return *this;
  }
  Node& Layer(int l) {
    layer = l;
    return *this;
  }
  Node& Tag(std::string t) {
    tag = std::move(t);
    return *this;
  }
  Node& Inactive() {
    active = false;
    return *this;
  }

  platform::Mat4 LocalMatrix() const;
  platform::Mat4 WorldMatrix() const;
  Vec3 WorldPoint(const Vec3& local) const;
  Vec3 WorldPosition() const { return WorldPoint({0, 0, 0}); }
  bool IsUnder(const Node& ancestor) const;

  Vec3 position{0, 0, 0};
  Vec3 euler{0, 0, 0};
  Vec3 scale{1, 1, 1};
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  std::vector<Component> components;

 private:
  std::string name_;
  Node* parent_;
  std::vector<std::unique_ptr<Node>> children_;
};

// What the writer produces: the template, and the components it had to set aside.
struct Output {
  Json object;   // the root's object description
  Json pending;  // {"about": ..., "root": ..., "components": [{"object": path, "component": {...}}]}
  std::vector<std::string> errors;
};

// Splits components by whether `registry` knows their type; a registered type must know every field
// the house writes for it, or the writer reports it (the plan and the code have drifted apart).
Output Write(const Node& root, const platform::Registry& registry);

// The object description of `node` and its children with every component, as an engine loads it.
Json Describe(const Node& node);

// Every reference written in a component ("./a/b") must name exactly one object of the tree.
void CheckReferences(const Node& root, std::vector<std::string>& errors);

// JSON as the repository keeps it: objects and long lists one member per line, short lists and small
// records on one line, so a change to the house reads as a small diff.
std::string Format(const Json& value);

// Numbers rounded to 1/1000 so the output does not change with the last bits of float arithmetic.
Json Num(double v);
Json V(const Vec3& v);

}  // namespace house
