#pragma once
// Level preparation: gives door models the structure the door objects expect, and bathroom furniture
// its hinges. It runs while a level is being built (on the objects of a level loaded for editing, then
// written out), never during play: it is not registered with the game's types, so no scene the game
// loads can carry it. A preparation tool registers it for its own scenes.
//
// A prepared door ("cua..."): scale 1, a DoorObject, and a child "Rotation" (the hinge) whose first
// child is the clickable leaf: a mesh collider, a ListenMessage listed by the door, the layer and tag
// "Static Object" and an outline. A raw leaf (a piece 10.38 high lying directly under the door) is
// first put under the hinge, which is made, or moved, to stand on the leaf's edge. Preparing a
// prepared door changes nothing.

#include <vector>

#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class ItemCore;

class EnviromentHandle : public platform::Component {
 public:
  std::vector<platform::Handle<platform::Transform>> _doors;       // door objects to prepare
  std::vector<platform::Handle<platform::GameObject>> _doorBaths;  // bathroom furniture to prepare

  template <class F>
  static void Reflect(F& f) {
    f.Field("_doors", &EnviromentHandle::_doors);
    f.Field("_doorBaths", &EnviromentHandle::_doorBaths);
  }

  void EditDoor();
  void EditDoorBath();

  // The clickable part of a hinge: collider, ListenMessage (listed by `owner` when there is one),
  // layer, tag and outline, each added only when missing.
  static void PrepareHingePart(platform::GameObject& part, ItemCore* owner);
};

}  // namespace sneakout
