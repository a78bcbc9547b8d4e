/*
 * Answers waypoint lookups by scanning `points` in order and edits the graph for the authoring
 * steps. The lookups skip handles whose waypoint is gone and change nothing. The steps that change
 * waypoints finish with GraphChanged, which moves the revision on. Removing duplicates before
 * renaming and building gives unbroken numbers and links among the kept waypoints.
 */
#include "npc/pathfinding/graph_manager.h"

#include <limits>

#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace sneakout {

PointNode* GraphManager::FindNearestPoint(const platform::Vec3& target) const {
  PointNode* best = nullptr;
  float best_distance = std::numeric_limits<float>::max();
  for (const auto& handle : points) {
    PointNode* p = handle.Get();
    if (!p) continue;
    const float d = glm::distance(p->transform()->position(), target);
    // Strictly less, so the earlier of two equally near waypoints stays. There is no reach limit.
    if (d < best_distance) {
      best_distance = d;
      best = p;
    }
  }
  return best;
}

PointNode* GraphManager::FindStartPoint() const {
  const GameManager* gm = GameManager::Instance();
  const platform::Transform* player = gm ? gm->_PlayerTransform.Get() : nullptr;
  return player ? FindNearestPoint(player->position()) : nullptr;
}

PointNode* GraphManager::FindEndPoint(const std::string& objectId) const {
  for (const auto& handle : points)
    if (PointNode* p = handle.Get())
      for (const std::string& t : p->targets)
        if (t == objectId) return p;
  return nullptr;
}

void GraphManager::BuildGraph() {
  for (const auto& handle : points) {
    PointNode* p = handle.Get();
    if (!p) continue;
    p->neighbors.clear();
    const platform::Vec3 here = p->transform()->position();
    for (const auto& other : points) {
      PointNode* o = other.Get();
      if (!o || o == p) continue;
      // Exclusive: with a connectionDistance of 5, waypoints 4.9 apart are linked and those
      // exactly 5 apart are not. The outer loop comes to the other waypoint too, which gives the
      // link back.
      if (glm::distance(here, o->transform()->position()) < connectionDistance) p->neighbors.push_back(o);
    }
  }
  GraphChanged();
}

// Keeps the first waypoint at a position and destroys later ones, dropping handles that are
// already gone. Neighbour lists are not touched here; BuildGraph refills them.
void GraphManager::RemoveDuplicateNodes() {
  std::vector<platform::Vec3> seen;
  std::vector<platform::Handle<PointNode>> kept;
  for (const auto& handle : points) {
    PointNode* p = handle.Get();
    if (!p) continue;
    const platform::Vec3 at = p->transform()->position();
    bool duplicate = false;
    for (const platform::Vec3& s : seen)
      if (s == at) {
        duplicate = true;
        break;
      }
    if (duplicate) {
      platform::log::Info("🗑 Xóa node trùng: " + p->gameObject()->name());
      platform::Current().Destroy(p->gameObject());
      continue;
    }
    seen.push_back(at);
    kept.push_back(p);
  }
  points = std::move(kept);
  GraphChanged();
}

void GraphManager::Rename() {
  // The number is the place in the list, and a gone waypoint still uses one up: with the second of
  // three gone, the names are Waypoint 0 and Waypoint 2.
  for (size_t i = 0; i < points.size(); ++i)
    if (PointNode* p = points[i].Get()) p->gameObject()->SetName("Waypoint " + std::to_string(i));
  GraphChanged();
}

}  // namespace sneakout
