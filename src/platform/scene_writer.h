#pragma once
// Live objects written back as scene-file object descriptions (docs/scene-format.md): the way a tool
// that prepares a level in an engine saves what it made. Reading the description back (SceneBuilder, a
// template, a scene's "objects") gives the same objects.
//
// Only what differs from a fresh object is written: tag, layer, active and the pose when they are not
// the defaults, and of each component the fields whose value differs from those of a newly made
// component of its type. References to `root` and the objects under it are written "." and "./a/b"
// (relative to the root, as inside a template); references to other objects by their path from the
// top ("House/Doors/cua1"), which reads back only while every step of it is unique.

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"

namespace platform {

// `root`, its components and its children. Components whose type `registry` does not know cannot be
// read back and are left out, and a reference through two siblings of one name would read back to
// the wrong object or be refused; each such problem is named in `problems` when given.
Json WriteSceneObject(const GameObject& root, const Registry& registry,
                      std::vector<std::string>* problems = nullptr);

}  // namespace platform
