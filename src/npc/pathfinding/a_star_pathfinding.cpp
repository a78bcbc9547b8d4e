/*
 * Lays copies of a template object out on a regular grid, links the nodes that reach each other by
 * a linecast and draws the shortest route between two markers. CreateGrid fills `nodes`,
 * ConnectNodes fills their neighbour lists from it, and a search needs both done before. Start
 * looks up the nodes closest to the markers and hands them to FindPath, which leaves costs and
 * parents on the nodes. RetracePath then follows the parents back from the target, and
 * UpdateLineRenderer puts the result on the line.
 */
#include "npc/pathfinding/a_star_pathfinding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "npc/pathfinding/line_points.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace sneakout {
namespace {

// Exclusive: a node exactly 10 away from the position is not found.
constexpr float kClosestBound = 10;
// Inclusive, unlike the bound above: two nodes exactly 10 apart can still be linked.
constexpr float kLinkReach = 10;
constexpr float kNodeHeight = 4;
// Counted by child index, so these objects must stay the first three children.
constexpr int kKeptChildren = 3;  // the markers and the template stay when the grid goes

}  // namespace

void AStarPathfinding::Start() {
  if (!startPosition || !targetPosition) return;
  FindPath(GetClosestNode(startPosition->position()), GetClosestNode(targetPosition->position()));
}

int AStarPathfinding::GridCount(float extent, float spacing) {
  // Written as a negation so that a spacing that is not a number is refused too.
  if (!(spacing > 0)) return 0;
  // 5 / 2 = 2.5 gives 2 and 7 / 2 = 3.5 gives 4.
  const double count = std::nearbyint(static_cast<double>(extent) / spacing);  // ties to even
  if (!std::isfinite(count) || count <= 0) return 0;
  // A count beyond the range of int must not reach the cast, whose result would be undefined.
  return count > std::numeric_limits<int>::max() ? 0 : static_cast<int>(count);
}

void AStarPathfinding::CreateGrid() {
  gridSizeX = GridCount(gridWorldSize.x, nodeRadius.x);
  gridSizeY = GridCount(gridWorldSize.y, nodeRadius.y);
  if ((nodeRadius.x <= 0 && gridWorldSize.x != 0) || (nodeRadius.y <= 0 && gridWorldSize.y != 0))
    platform::log::Warning("[AStarPathfinding] " + name() + ": the grid spacing must be above 0");
  grid.assign(static_cast<size_t>(gridSizeX), std::vector<platform::Vec3>(static_cast<size_t>(gridSizeY)));
  // Drops the handles, not the objects: copies from an earlier run stay in the scene until
  // DestroyGrid.
  nodes.clear();
  auto& engine = platform::Current();
  for (int i = 0; i < gridSizeX; ++i)
    for (int j = 0; j < gridSizeY; ++j) {
      // The points start at the low edge of the extent and end one spacing short of the high edge.
      // An extent of 10 with spacing 2 and no offset gives five points, at -5, -3, -1, 1 and 3.
      const platform::Vec3 point{offSet.x + nodeRadius.x * i - gridWorldSize.x * 0.5f, 0,
                                 offSet.y + nodeRadius.y * j - gridWorldSize.y * 0.5f};
      grid[static_cast<size_t>(i)][static_cast<size_t>(j)] = point;
      platform::GameObject* copy = engine.Instantiate(
          _cubePoint.Get(), point + platform::Vec3(0, kNodeHeight, 0), platform::QuatIdentity(), transform());
      // A failed copy leaves no entry, so an index into `nodes` cannot be worked out from the
      // grid's i and j.
      if (!copy) continue;
      copy->SetActive(true);
      Node* node = copy->GetComponent<Node>();
      if (!node) node = copy->AddComponent<Node>();
      nodes.emplace_back(node);
    }
}

void AStarPathfinding::DestroyGrid() {
  auto& engine = platform::Current();
  // A copy of the child list, so destroying objects cannot disturb the loop. With five children,
  // those at index 4 and 3 go.
  const std::vector<platform::Transform*> children = transform()->children();
  for (int i = static_cast<int>(children.size()) - 1; i >= kKeptChildren; --i)
    engine.Destroy(children[static_cast<size_t>(i)]->gameObject());
}

void AStarPathfinding::ConnectNodes() {
  auto& physics = platform::Current().System<platform::PhysicsWorld>();
  // The nodes may have just been placed or moved; the linecasts must meet their colliders where
  // they stand now.
  physics.SyncTransforms();
  for (const auto& handle : nodes) {
    Node* node = handle.Get();
    if (!node) continue;
    node->neighbors.clear();
    const platform::Vec3 from = node->Position();
    for (const auto& other_handle : nodes) {
      Node* other = other_handle.Get();
      if (!other || other == node) continue;
      const platform::Vec3 to = other->Position();
      if (glm::distance(from, to) > kLinkReach) continue;
      platform::RaycastHit hit;
      // A line that hits nothing gives no link: the hit has to be an object whose name starts with
      // "Nodes", or a trigger. A solid collider hit first, such as a wall, blocks the link. The
      // pair is tested again from the other end, so a link can exist one way only.
      if (!physics.Linecast(from, to, hit, platform::kAllLayers, platform::QueryTriggers::Collide)) continue;
      const platform::Collider* first = hit.collider;
      if (first && (first->gameObject()->name().starts_with("Nodes") || first->isTrigger))
        node->neighbors.emplace_back(other);
    }
  }
}

void AStarPathfinding::RemoveConnect() {
  for (const auto& handle : nodes)
    if (Node* node = handle.Get()) node->neighbors.clear();
}

Node* AStarPathfinding::GetClosestNode(const platform::Vec3& position) const {
  Node* closest = nullptr;
  float best = kClosestBound;
  for (const auto& handle : nodes) {
    Node* node = handle.Get();
    if (!node) continue;
    const float d = glm::distance(node->Position(), position);
    if (d < best) {
      best = d;
      closest = node;
    }
  }
  return closest;
}

// A* with an unsorted open list. The costs of earlier searches are not cleared: one left on the
// start shifts the costs of this search by the same amount and so does not change their order.
// When the open list runs out without reaching the target, the line keeps what it showed before.
void AStarPathfinding::FindPath(Node* startNode, Node* targetNode) {
  if (!startNode || !targetNode) return;
  std::vector<Node*> open{startNode};
  std::unordered_set<const Node*> closed;
  while (!open.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < open.size(); ++i) {
      const float f = open[i]->FCost(), best_f = open[best]->FCost();
      // Equal totals go to the node nearer the target: of two nodes with 12, one with HCost 4
      // beats one with HCost 7.
      if (f < best_f || (f == best_f && open[i]->HCost < open[best]->HCost)) best = i;
    }
    Node* current = open[best];
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
    closed.insert(current);
    if (current == targetNode) {
      RetracePath(startNode, targetNode);
      return;
    }
    for (const auto& handle : current->neighbors) {
      Node* n = handle.Get();
      // A closed node needs no second look: link costs are straight distances and so is HCost, so
      // its shortest way was known when it was taken out.
      if (!n || closed.count(n)) continue;
      const float g = current->GCost + glm::distance(current->Position(), n->Position());
      const bool waiting = std::find(open.begin(), open.end(), n) != open.end();
      // GCost counts only while the node waits in the open list. Outside it the value may be from
      // an earlier search, so an old 3 must not keep out a new 8.
      if (g < n->GCost || !waiting) {
        n->GCost = g;
        n->HCost = glm::distance(n->Position(), targetNode->Position());
        n->Parent = current;
        if (!waiting) open.push_back(n);
      }
    }
  }
}

void AStarPathfinding::RetracePath(Node* startNode, Node* endNode) {
  std::vector<Node*> path;
  // A search leaves the parents a tree rooted at the start; the set only guards chains edited by hand.
  std::unordered_set<const Node*> met;
  // The start itself is left out: a way start, A, B, target gives A, B, target. With start and
  // target the same, the path is empty.
  for (Node* at = endNode; at && at != startNode && met.insert(at).second; at = at->Parent.Get())
    path.push_back(at);
  std::reverse(path.begin(), path.end());
  UpdateLineRenderer(path);
}

void AStarPathfinding::UpdateLineRenderer(const std::vector<Node*>& path) {
  platform::LineRenderer* line = lineRenderer.Get();
  if (!line) return;
  std::vector<platform::Vec3> points;
  points.reserve(path.size());
  for (const Node* n : path) points.push_back(n->Position());
  SetWorldPoints(*line, std::move(points));
}

}  // namespace sneakout
