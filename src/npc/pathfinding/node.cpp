/*
 * Tints a node through its renderer's material, doing nothing when either is missing.
 */
#include "npc/pathfinding/node.h"

#include "platform/render.h"

namespace sneakout {

void Node::setColor(const platform::Color& color) {
  if (auto* renderer = GetComponent<platform::MeshRenderer>())
    if (platform::Material* m = renderer->material()) m->color = color;
}

}  // namespace sneakout
