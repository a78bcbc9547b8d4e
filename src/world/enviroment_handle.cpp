#include "world/enviroment_handle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/listen_message.h"
#include "core/static_variable.h"
#include "items/core/item_core.h"
#include "items/furniture/door_object.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace sneakout {
namespace {

// The house's layer and tag of clickable parts (docs/house.md): the player's rays look for them.
constexpr int kStaticObjectLayer = 8;
constexpr const char* kStaticObjectTag = "Static Object";
// The height of the door leaves of the door models, in the house's units.
constexpr double kDoorLeafHeight = 10.38;

struct Bounds {
  platform::Vec3 min, max;
  platform::Vec3 center() const { return (min + max) * 0.5f; }
  platform::Vec3 size() const { return max - min; }
};

// The world box around a renderer's mesh.
Bounds WorldBounds(const platform::MeshRenderer& renderer) {
  const platform::Vec3 half = platform::PrimitiveMeshSize(renderer.mesh) * 0.5f;
  const platform::Transform& t = *renderer.transform();
  Bounds b{platform::Vec3(INFINITY), platform::Vec3(-INFINITY)};
  for (int corner = 0; corner < 8; ++corner) {
    const platform::Vec3 local(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                               corner & 4 ? half.z : -half.z);
    const platform::Vec3 world = t.TransformPoint(local);
    b.min = glm::min(b.min, world);
    b.max = glm::max(b.max, world);
  }
  return b;
}

std::string Text(const platform::Vec3& v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buffer;
}

// Adds the item component `type` (by its registered name) with an empty list of ListenMessage. A build
// that does not register the type leaves the object without it.
ItemCore* AddItem(platform::GameObject& object, const char* type) {
  platform::Component* added = platform::Current().AddComponentNamed(object, type);
  if (!added) {
    platform::log::Warning(std::string("[EnviromentHandle] ") + object.name() + ": no " + type +
                           " in this build; the object is left without one");
    return nullptr;
  }
  auto* item = dynamic_cast<ItemCore*>(added);
  if (item) item->_ListenMessages.clear();
  return item;
}

platform::Transform* FindOrMakeChild(platform::Transform& parent, const char* name) {
  if (platform::Transform* found = StaticVariable::FindChildByParent(&parent, name)) return found;
  return platform::Current().CreateObject(name, &parent)->transform();
}

bool IsDoorLeaf(const platform::MeshRenderer& renderer) {
  return std::abs(StaticVariable::Round(WorldBounds(renderer).size().y) - kDoorLeafHeight) < 1e-6;
}

// Puts a raw leaf under the door's hinge, made or moved to the leaf's edge: the low-x edge when the
// leaf is wider along x than along z, otherwise the high-z edge, at the foot of the leaf.
void HingeLeaf(platform::Transform& door, platform::Transform& leaf, const platform::MeshRenderer& renderer) {
  const Bounds b = WorldBounds(renderer);
  platform::log::Info(leaf.gameObject()->name() + " center:" + Text(b.center()) + ", size:" + Text(b.size()) +
                      ", min:" + Text(b.min) + ", max:" + Text(b.max));
  const platform::Vec3 size = b.size();
  const platform::Vec3 edge = size.x > size.z ? platform::Vec3(b.min.x, b.min.y, b.center().z)
                                              : platform::Vec3(b.center().x, b.min.y, b.max.z);
  platform::Transform* hinge = FindOrMakeChild(door, "Rotation");
  // A hinge already there is put in place like a new one: the door turns about the leaf's edge.
  hinge->SetPosition(edge);
  hinge->SetLocalRotation(platform::QuatIdentity());
  hinge->SetLocalScale({1, 1, 1});
  leaf.SetParent(hinge);
}

}  // namespace

void EnviromentHandle::PrepareHingePart(platform::GameObject& part, ItemCore* owner) {
  platform::MeshRenderer* renderer = part.GetComponent<platform::MeshRenderer>();
  if (!part.GetComponent<platform::MeshCollider>()) {
    auto* collider = part.AddComponent<platform::MeshCollider>();
    if (renderer) collider->mesh = renderer->mesh;
  }
  ListenMessage* message = part.GetComponent<ListenMessage>();
  if (!message) message = part.AddComponent<ListenMessage>();
  if (!message->_meshRenderer && renderer) message->_meshRenderer = renderer;
  if (owner && std::find(owner->_ListenMessages.begin(), owner->_ListenMessages.end(), message) ==
                   owner->_ListenMessages.end())
    owner->_ListenMessages.push_back(message);
  part.SetLayer(kStaticObjectLayer);
  part.SetTag(kStaticObjectTag);
  // The focus highlight; it is switched on only while the part is aimed at.
  if (renderer && !part.GetComponent<platform::Outline>())
    part.AddComponent<platform::Outline>()->SetEnabled(false);
}

void EnviromentHandle::EditDoor() {
  for (const auto& handle : _doors) {
    platform::Transform* door = handle.Get();
    if (!door || !door->gameObject()->name().starts_with("cua")) continue;
    door->SetLocalScale({1, 1, 1});
    // Another item left on the door does not stand in for its DoorObject.
    ItemCore* owner = door->gameObject()->GetComponent<DoorObject>();
    if (!owner) owner = AddItem(*door->gameObject(), "DoorObject");
    // Leaves first, so that a hinge made for a leaf is prepared in the same run.
    const std::vector<platform::Transform*> children = door->children();
    for (platform::Transform* child : children) {
      if (child->gameObject()->name() == "Rotation") continue;
      const platform::MeshRenderer* renderer = child->gameObject()->GetComponent<platform::MeshRenderer>();
      if (renderer && IsDoorLeaf(*renderer)) HingeLeaf(*door, *child, *renderer);
    }
    for (platform::Transform* child : door->children())
      if (child->gameObject()->name() == "Rotation" && child->childCount() > 0)
        PrepareHingePart(*child->GetChild(0)->gameObject(), owner);
  }
}

void EnviromentHandle::EditDoorBath() {
  for (const auto& handle : _doorBaths) {
    platform::GameObject* object = handle.Get();
    if (!object) continue;
    platform::Transform* parent = object->transform()->parent();
    const std::string parent_name = parent ? parent->gameObject()->name() : std::string();
    if (parent_name == "Rotation" || parent_name == "Position") {
      ItemCore* owner = parent->gameObject()->GetComponent<ItemCore>();
      if (!owner) owner = AddItem(*parent->gameObject(), "InteractObject");
      for (platform::Transform* child : parent->children()) PrepareHingePart(*child->gameObject(), owner);
      continue;
    }
    const platform::MeshRenderer* renderer = object->GetComponent<platform::MeshRenderer>();
    if (!renderer) continue;
    platform::Transform* hinge = FindOrMakeChild(*object->transform(), "Rotation");
    hinge->SetPosition(WorldBounds(*renderer).min);
    hinge->SetLocalScale({1, 1, 1});
  }
}

}  // namespace sneakout
