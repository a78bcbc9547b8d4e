// The room doors are prepared by the game's own level-preparation tool, EnviromentHandle: the doors
// are built here as shapes (a hinge "Rotation" with the leaf as its first child), loaded into an
// engine, handed to EditDoor, and what the tool added or changed is written back into the house. The
// door's DoorObject, the leaf's collider for clicks, its ListenMessage and the door's list of it, the
// clickable layer and tag and the outline therefore come from the tool, as they would for any door.

#include <functional>

#include "platform/engine.h"
#include "platform/scene_file.h"
#include "platform/scene_writer.h"
#include "world/enviroment_handle.h"

#include "house/builder.h"

namespace house {

namespace {

// Numbers from the engine, rounded as everything else the house writes.
Json Rounded(const Json& v) {
  if (v.is_number_float()) return Num(v.get<double>());
  if (v.is_array() || v.is_object()) {
    Json out = v;
    for (auto& e : out) e = Rounded(e);
    return out;
  }
  return v;
}

Vec3 ToVec3(const Json& v, const Vec3& absent) {
  if (!v.is_array() || v.size() != 3) return absent;
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Json ComponentFields(const Json& component) {
  Json fields = Json::object();
  for (const auto& [key, value] : component.items())
    if (key != "type") fields[key] = Rounded(value);
  return fields;
}

// An object the tool made, as a node under `parent`.
void AddNode(Node& parent, const Json& desc) {
  Node& n = parent.Child(desc.value("name", std::string("GameObject")));
  n.tag = desc.value("tag", std::string("Untagged"));
  n.layer = desc.value("layer", 0);
  n.active = desc.value("active", true);
  n.position = ToVec3(Rounded(desc.value("position", Json())), {0, 0, 0});
  n.euler = ToVec3(Rounded(desc.value("rotation", Json())), {0, 0, 0});
  n.scale = ToVec3(Rounded(desc.value("scale", Json())), {1, 1, 1});
  for (const auto& c : desc.value("components", Json::array()))
    n.Add(c["type"].get<std::string>(), ComponentFields(c));
  for (const auto& child : desc.value("children", Json::array())) AddNode(n, child);
}

// Carries into `n` what differs between the object as loaded (`before`) and as the tool left it
// (`after`). The generator's own values are kept wherever the tool did not touch them, so the house
// reads as the generator wrote it.
void TakeChanges(Node& n, const Json& before, const Json& after, std::vector<std::string>& errors) {
  const std::string where = n.Path() + ": the door preparation ";
  auto changed = [&](const char* key) { return before.value(key, Json()) != after.value(key, Json()); };
  if (changed("name")) errors.push_back(where + "renamed it; the house cannot follow");
  if (changed("tag")) n.tag = after.value("tag", std::string("Untagged"));
  if (changed("layer")) n.layer = after.value("layer", 0);
  if (changed("active")) n.active = after.value("active", true);
  if (changed("position")) n.position = ToVec3(Rounded(after.value("position", Json())), {0, 0, 0});
  if (changed("rotation")) n.euler = ToVec3(Rounded(after.value("rotation", Json())), {0, 0, 0});
  if (changed("scale")) n.scale = ToVec3(Rounded(after.value("scale", Json())), {1, 1, 1});

  const Json was = before.value("components", Json::array()), is = after.value("components", Json::array());
  if (was.size() != n.components.size()) {
    errors.push_back(where + "could not read every component of it back");
    return;
  }
  for (size_t i = 0; i < was.size(); ++i) {
    if (i >= is.size() || is[i]["type"] != was[i]["type"]) {
      errors.push_back(where + "removed or reordered its components; the house cannot follow");
      return;
    }
    if (was[i] == is[i]) continue;
    Json& fields = n.components[i].fields;
    for (const auto& [key, value] : is[i].items())
      if (key != "type" && (!was[i].contains(key) || was[i][key] != value)) fields[key] = Rounded(value);
    for (const auto& [key, value] : was[i].items())
      if (!is[i].contains(key)) fields.erase(key);  // back to the type's default
  }
  for (size_t i = was.size(); i < is.size(); ++i)
    n.Add(is[i]["type"].get<std::string>(), ComponentFields(is[i]));

  const Json had = before.value("children", Json::array()), has = after.value("children", Json::array());
  for (size_t i = 0; i < had.size(); ++i) {
    if (i >= has.size() || has[i]["name"] != had[i]["name"]) {
      errors.push_back(where + "moved or removed its children; the house cannot follow");
      return;
    }
    TakeChanges(*n.children()[i], had[i], has[i], errors);
  }
  for (size_t i = had.size(); i < has.size(); ++i) AddNode(n, has[i]);
}

// A node's name and pose without its contents: the groups the doors hang under.
Json Frame(const Node& n) {
  Json d = Json::object();
  d["name"] = n.name();
  d["position"] = V(n.position);
  d["rotation"] = V(n.euler);
  d["scale"] = V(n.scale);
  return d;
}

}  // namespace

void PrepareDoors(Builder& b, platform::Engine& engine) {
  std::vector<Node*> doors;
  for (const auto& d : b.doors->children())
    if (d->name().starts_with("cua")) doors.push_back(d.get());
  if (doors.empty()) return;

  // The doors stand where they do in the house, and their paths from the root are the house's, so the
  // references the tool writes ("./Doors/cua1/Rotation/Leaf") are the house's references.
  Json group = Frame(*b.doors);
  group["children"] = Json::array();
  for (const Node* d : doors) group["children"].push_back(Describe(*d));
  platform::Prefab prefab;
  prefab.object = Frame(b.root());
  prefab.object["children"] = Json::array({group});
  prefab.source = "the house's doors";
  prefab.name = b.root().name();

  // Built aside and thrown away afterwards: no Awake or OnEnable runs, nothing joins a scene.
  platform::SceneBuilder builder(engine);
  std::string error;
  platform::GameObject* house = builder.BuildPrefab(prefab, nullptr, &error);
  if (!house) {
    b.errors.push_back("door preparation: " + error);
    return;
  }
  std::vector<std::string> problems;
  const Json before = platform::WriteSceneObject(*house, engine.registry(), &problems);

  auto* tool = engine.CreateObject("Door Preparation")->AddComponent<sneakout::EnviromentHandle>();
  platform::Transform* loaded_group = house->transform()->GetChild(0);
  for (int i = 0; i < loaded_group->childCount(); ++i) tool->_doors.push_back(loaded_group->GetChild(i));
  tool->EditDoor();

  const Json after = platform::WriteSceneObject(*house, engine.registry(), &problems);
  for (const auto& p : problems) b.errors.push_back("door preparation: " + p);
  const Json& was = before["children"][0]["children"];
  const Json& is = after["children"][0]["children"];
  for (size_t i = 0; i < doors.size(); ++i) TakeChanges(*doors[i], was[i], is[i], b.errors);
  builder.Abort();

  // The outline the tool adds is the game's focus highlight; the house gives it its colour.
  std::function<void(Node&)> style = [&](Node& n) {
    for (auto& c : n.components)
      if (c.type == "Outline" && !c.fields.contains("outlineColor")) Builder::StyleOutline(c);
    for (const auto& child : n.children()) style(*child);
  };
  for (Node* d : doors) style(*d);
}

}  // namespace house
