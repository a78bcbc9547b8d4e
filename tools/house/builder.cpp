#include "house/builder.h"

#include <algorithm>
#include <cmath>

namespace house {

Builder::Builder() : root_(std::make_unique<Node>("House")) {
  managers = &root_->Child("Managers");
  rooms = &root_->Child("Rooms");
  common = &root_->Child("Common");
  exterior = &root_->Child("Exterior");
  doors = &root_->Child("Doors");
  props = &root_->Child("Props");
  volumes = &root_->Child("Volumes");
  npcs = &root_->Child("NPCs");
  // MotherWay and FatherWay sit right under the root (BuildRoutes); the waypoints last, they are many.
}

Node& Builder::Props(const std::string& space) {
  auto it = props_.find(space);
  if (it != props_.end()) return *it->second;
  Node& n = props->Child(space);
  props_[space] = &n;
  return n;
}

Node& Builder::Volumes(const std::string& space) {
  auto it = volumes_.find(space);
  if (it != volumes_.end()) return *it->second;
  Node& n = volumes->Child(space);
  volumes_[space] = &n;
  return n;
}

Json Builder::Mat(const std::string& name, const std::string& color) {
  return Json{{"name", name}, {"color", color}};
}

Json Builder::Glass(const std::string& name, const std::string& color) {
  return Json{{"name", name}, {"shader", "Transparent"}, {"color", color}};
}

void Builder::StyleOutline(Component& outline) {
  outline.fields["outlineColor"] = "#FFD54A";
  outline.fields["outlineWidth"] = 3;
}

Json Builder::Glow(const std::string& name, const std::string& color, const std::string& emission) {
  return Json{{"name", name}, {"color", color}, {"emissionColor", emission}};
}

namespace {

Json Renderer(const std::string& mesh, const Json& material) {
  Json r = Json::object();
  if (mesh != "Cube") r["mesh"] = mesh;
  r["material"] = material;
  return r;
}

}  // namespace

Node& Builder::Block(Node& parent, const std::string& name, const Box& world, const Json& material,
                     int flags) {
  const Vec3 origin = parent.WorldPosition();
  Node& n = parent.Child(name);
  n.At(world.center() - origin).Scale(world.size());
  if (!(flags & kNoMesh)) n.Add("MeshRenderer", Renderer("Cube", material));
  if (flags & kSolid) n.Add("BoxCollider");
  if ((flags & kBlocks) && (flags & kSolid)) blockers.push_back(world);
  return n;
}

Node& Builder::Piece(Node& parent, const std::string& name, const Vec3& center, const Vec3& size,
                     const Json& material, int flags, const std::string& mesh) {
  Node& n = parent.Child(name);
  n.At(center).Scale(size);
  if (!(flags & kNoMesh)) n.Add("MeshRenderer", Renderer(mesh, material));
  if (flags & kSolid) {
    if (mesh == "Sphere")
      n.Add("SphereCollider");
    else if (mesh == "Cylinder" || mesh == "Capsule")
      n.Add("CapsuleCollider");
    else
      n.Add("BoxCollider");
  }
  if ((flags & kBlocks) && (flags & kSolid)) {
    // Only upright pieces are walking obstacles; their footprint is what matters.
    const Vec3 a = n.WorldPoint({-0.5f, -0.5f, -0.5f}), c = n.WorldPoint({0.5f, 0.5f, 0.5f});
    const Vec3 d = n.WorldPoint({-0.5f, 0.5f, 0.5f}), e = n.WorldPoint({0.5f, -0.5f, -0.5f});
    Box box{glm::min(glm::min(a, c), glm::min(d, e)), glm::max(glm::max(a, c), glm::max(d, e))};
    blockers.push_back(box);
  }
  return n;
}

void Builder::Hollow(Node& parent, const std::string& name, const Vec3& c, const Vec3& s,
                     const Json& material, float t) {
  Node& g = parent.Child(name);
  g.At(c);
  // The panels butt against each other instead of overlapping: where two overlap, their faces share a
  // plane at the corners and flicker. The back covers the whole rear, top and bottom stand on it and
  // run the full width, the sides stand between them.
  Piece(g, "Back", {0, 0, -s.z / 2 + t / 2}, {s.x, s.y, t}, material, kSolid);
  Piece(g, "Left", {-s.x / 2 + t / 2, 0, t / 2}, {t, s.y - 2 * t, s.z - t}, material, kSolid);
  Piece(g, "Right", {s.x / 2 - t / 2, 0, t / 2}, {t, s.y - 2 * t, s.z - t}, material, kSolid);
  Piece(g, "Top", {0, s.y / 2 - t / 2, t / 2}, {s.x, t, s.z - t}, material, kSolid);
  Piece(g, "Bottom", {0, -s.y / 2 + t / 2, t / 2}, {s.x, t, s.z - t}, material, kSolid);
  const Vec3 a = g.WorldPoint(-s * 0.5f), b = g.WorldPoint(s * 0.5f);
  blockers.push_back(Box{glm::min(a, b), glm::max(a, b)});
}

Node& Builder::LightAt(Node& parent, const std::string& name, const Vec3& world, const std::string& color,
                       float intensity, float range) {
  Node& n = parent.Child(name);
  n.At(world - parent.WorldPosition());
  // Point is the Light's default type (a field named "type" cannot be written: the component's own
  // "type" key takes the name).
  n.Add("Light", Json{{"color", color}, {"intensity", intensity}, {"range", range}});
  return n;
}

void Builder::Clickable(Node& part, Node& owner, Node* renderer) {
  part.Layer(kLayerStaticObject).Tag("Static Object");
  parts_.push_back({&part, &owner, renderer ? renderer : &part});
}

Node& Builder::Item(Node& parent, const std::string& name, const Vec3& local, const Vec3& size,
                    const std::string& color, const std::string& mesh) {
  Node& n = parent.Child(name);
  n.At(local).Scale(size);
  n.Add("MeshRenderer", Json{{"mesh", mesh}, {"material", Mat(name, color)}});
  // A cylinder is drawn two units tall: its collider covers all of it, so a tap on its top takes it too.
  if (mesh == "Cylinder")
    n.Add("BoxCollider", Json{{"size", V({1, 2, 1})}});
  else
    n.Add("BoxCollider");
  Clickable(n, n);
  return n;
}

void Builder::FinishParts() {
  std::map<Node*, Json> lists;
  std::vector<Node*> order;
  for (const Part& p : parts_) {
    // The part finds its owner by looking up its parents, so a part always lies under its owner.
    Json fields = Json::object();
    if (p.renderer->Get("MeshRenderer")) fields["_meshRenderer"] = p.renderer->Ref();
    if (!p.part->IsUnder(*p.owner))
      errors.push_back(p.part->Path() + ": a clickable part must lie under its owner");
    p.part->Add("ListenMessage", fields);
    if (!p.part->Get("Outline")) StyleOutline(p.part->Add("Outline", Json{{"enabled", false}}));
    if (!lists.count(p.owner)) order.push_back(p.owner);
    lists[p.owner].push_back(p.part->Ref());
  }
  for (Node* owner : order) {
    Component* core = nullptr;
    for (auto& c : owner->components)
      if (IsItemType(c.type) || c.type == "DoorObject" || c.type == "DoorCloneObject") {
        core = &c;
        break;
      }
    if (!core) {
      errors.push_back(owner->Path() + ": has clickable parts but no item component");
      continue;
    }
    core->fields["_ListenMessages"] = lists[owner];
  }
}

bool SegmentHitsBox(const Vec3& a, const Vec3& b, const Box& box) {
  // Slab test on the segment's parameter range [0, 1].
  float t0 = 0, t1 = 1;
  const Vec3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-9f) {
      if (a[i] <= box.min[i] || a[i] >= box.max[i]) return false;
      continue;
    }
    float ta = (box.min[i] - a[i]) / d[i], tb = (box.max[i] - a[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 >= t1) return false;
  }
  return true;
}

Box Grow(const Box& box, float by) {
  return Box{box.min - Vec3(by, by, by), box.max + Vec3(by, by, by)};
}

}  // namespace house
