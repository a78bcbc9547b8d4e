#pragma once
// A node of an authoring grid (AStarPathfinding): its links and the costs of the last search, which
// stay on it between searches.

#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class Node : public platform::Component {
 public:
  std::vector<platform::Handle<Node>> neighbors;
  float GCost = 0;  // best known way from the start
  float HCost = 0;  // straight line to the target
  platform::Handle<Node> Parent;

  template <class F>
  static void Reflect(F& f) {
    f.Field("neighbors", &Node::neighbors);
  }

  float FCost() const { return GCost + HCost; }
  platform::Vec3 Position() const { return transform()->position(); }
  // The first material of its renderer.
  void setColor(const platform::Color& color);
};

}  // namespace sneakout
