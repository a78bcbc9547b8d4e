// Scene queries: ray, sphere and line casts and sphere overlaps, searched in Bullet's broadphase tree
// and tested exactly against each collider's shape (physics_shapes.cpp).

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/physics_internal.h"

namespace platform {

namespace physics_detail {

namespace {

// Answers scene queries in two stages: a walk through the broadphase trees discards volumes the
// query cannot touch, then the colliders behind each remaining leaf are filtered by Accepts and
// tested exactly. Casts pass through CheckQuery first, which supplies the unit direction and calls
// Prepare before a tree is read; OverlapSphere does its own checks. Single-hit casts shorten a
// limit that the walk reads by reference, so near hits prune far branches. Both walks reuse the
// same stack, so a leaf callback must not start another query on that world. The functions in
// namespace physics forward to the current engine's world.
float SafeInverse(float v) {
  return v != 0 ? 1.0f / v : std::copysign(kHuge, v);
}

// The ray o + t d for t in [0, tmax] against an AABB grown by `grow`.
bool RayHitsVolume(const Vec3& o, const Vec3& inv, const btDbvtVolume& v, float grow, float tmax) {
  const btVector3& lo = v.Mins();
  const btVector3& hi = v.Maxs();
  // Starting at 0 rejects volumes wholly behind the origin, and starting t1 at tmax rejects those
  // past the end of the ray.
  float t0 = 0, t1 = tmax;
  for (int i = 0; i < 3; ++i) {
    // These are the distances to the two planes of one axis. For a zero direction component inv is
    // huge, so an origin strictly between the planes gets a hugely negative and a hugely positive
    // value, and the axis does not restrict the ray.
    float a = (lo[i] - grow - o[i]) * inv[i], b = (hi[i] + grow - o[i]) * inv[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  // Equality counts as a hit, so a volume entered exactly at the current limit is still opened.
  // The tie-break on id in the casts relies on this.
  return t0 <= t1;
}

}  // namespace

// --- Queries -----------------------------------------------------------------------------------------

bool WorldImpl::CheckQuery(const Vec3& o, const Vec3& d, float max_distance, Vec3& unit) {
  if (!Finite(o) || !Finite(d)) {
    Warn("a query was given an origin or direction that is not a number");
    return false;
  }
  const float len = glm::length(d);
  // Written as negated comparisons so that a NaN distance fails too. A distance of 0 passes, and
  // so does infinity. A direction too short to normalise is refused without a warning.
  if (!(len > 1e-12f) || !(max_distance >= 0)) return false;
  unit = d / len;
  // Runs only for accepted queries and before the caller walks the trees. When the result is
  // false, unit has not been set.
  Prepare();
  return true;
}

// Walks each tree depth first with an explicit stack. tmax is a reference on purpose: when the
// leaf callback lowers the caller's limit from 100 to 7, nodes already on the stack that start
// beyond 7 are dropped when popped. Taking it by value would give the same hits but lose that
// pruning.
template <class Leaf>
void WorldImpl::TraverseRay(const Vec3& o, const Vec3& d, float grow, const float& tmax, Leaf&& leaf) {
  const Vec3 inv(SafeInverse(d.x), SafeInverse(d.y), SafeInverse(d.z));
  for (const btDbvt& tree : broadphase->m_sets) {
    if (!tree.m_root) continue;
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
      const btDbvtNode* n = stack.back();
      stack.pop_back();
      if (!RayHitsVolume(o, inv, n->volume, grow, tmax)) continue;
      if (n->isleaf()) {
        leaf(static_cast<const btDbvtProxy*>(n->data));
        continue;
      }
      // The nearer child goes on top, so hits found there shorten the ray for the other.
      const float d0 = glm::dot(Glm(n->childs[0]->volume.Center()), d);
      const float d1 = glm::dot(Glm(n->childs[1]->volume.Center()), d);
      // Comparing projections of the centres on d is enough, because the origin's own projection
      // would be the same for both. The order is only a guess at which child is nearer; it affects
      // the work done, not which hit wins.
      stack.push_back(n->childs[d0 <= d1 ? 1 : 0]);
      stack.push_back(n->childs[d0 <= d1 ? 0 : 1]);
    }
  }
}

// Visits the leaves whose volume meets the box lo..hi. Child order is irrelevant here because an
// overlap query wants all matches and has no limit to shorten.
template <class Leaf>
void WorldImpl::TraverseBox(const Vec3& lo, const Vec3& hi, Leaf&& leaf) {
  const btDbvtVolume box = btDbvtVolume::FromMM(Bt(lo), Bt(hi));
  for (const btDbvt& tree : broadphase->m_sets) {
    if (!tree.m_root) continue;
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
      const btDbvtNode* n = stack.back();
      stack.pop_back();
      if (!Intersect(n->volume, box)) continue;
      if (n->isleaf()) {
        leaf(static_cast<const btDbvtProxy*>(n->data));
        continue;
      }
      stack.push_back(n->childs[1]);
      stack.push_back(n->childs[0]);
    }
  }
}

// One proxy stands either for a single collider or for a body with several solids. In the second
// case each solid is passed on, even if the query only met the volume around them all, so the
// callback has to test each one itself. Objects without info are skipped.
template <class F>
void WorldImpl::ForEachCollider(const btBroadphaseProxy* proxy, F&& f) {
  const ObjectInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!info) return;
  if (info->collider) {
    f(info->collider);
  } else if (info->body) {
    for (ColliderSlot* s : info->body->solids) f(s);
  }
}

bool WorldImpl::Accepts(const ColliderSlot* s, uint32_t mask, QueryTriggers q) {
  if (!s->geom.valid) return false;
  const Collider* c = s->collider;
  if (c->isTrigger && q == QueryTriggers::Ignore) return false;
  // Layer n is accepted when bit n of the mask is set: mask 8 accepts layer 3 only. The layer must
  // be within 0 to 31, since shifting a 32-bit value further is undefined.
  return ((mask >> c->gameObject()->layer()) & 1u) != 0;
}

RaycastHit WorldImpl::MakeHit(const ColliderSlot* s, const ShapeHit& h) {
  RaycastHit hit;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.t;
  hit.collider = s->collider;
  hit.rigidbody = s->body ? s->body->rb : nullptr;
  // A collider that belongs to a body reports the body's transform, which may be on a different
  // object from the collider; hit.collider still names the exact one.
  hit.transform = hit.rigidbody ? hit.rigidbody->transform() : s->collider->transform();
  return hit;
}

}  // namespace physics_detail

using physics_detail::ColliderSlot;
using physics_detail::ShapeHit;
using physics_detail::WorldImpl;

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float max_distance,
                           uint32_t layer_mask, QueryTriggers triggers) {
  WorldImpl& w = *impl_;
  Vec3 d;
  if (!w.CheckQuery(origin, direction, max_distance, d)) return false;
  // Shared by the walk and the callback: it begins as the caller's distance and afterwards holds
  // the distance of the best hit so far.
  float limit = max_distance;
  const ColliderSlot* best = nullptr;
  ShapeHit best_hit;
  w.TraverseRay(origin, d, 0.0f, limit, [&](const btBroadphaseProxy* proxy) {
    WorldImpl::ForEachCollider(proxy, [&](const ColliderSlot* s) {
      ShapeHit h;
      if (!WorldImpl::Accepts(s, layer_mask, triggers) ||
          !physics_detail::RayTest(s->geom, origin, d, limit, h))
        return;
      // RayTest accepts a distance equal to limit, so ties reach this line and the lower id wins.
      // With ids 9 and 4 both at 3.0, id 4 is returned whichever is visited first, so the result
      // does not depend on the shape of the tree.
      if (best && (h.t > limit || (h.t == limit && s->id > best->id))) return;
      best = s;
      best_hit = h;
      limit = h.t;
    });
  });
  // The caller's hit is left untouched on a miss.
  if (!best) return false;
  hit = WorldImpl::MakeHit(best, best_hit);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float max_distance, uint32_t layer_mask,
                                                 QueryTriggers triggers) {
  WorldImpl& w = *impl_;
  std::vector<RaycastHit> hits;
  Vec3 d;
  if (!w.CheckQuery(origin, direction, max_distance, d)) return hits;
  std::vector<std::pair<int, RaycastHit>> found;
  // The distance stays fixed here, unlike in Raycast, because farther hits are wanted as well.
  w.TraverseRay(origin, d, 0.0f, max_distance, [&](const btBroadphaseProxy* proxy) {
    WorldImpl::ForEachCollider(proxy, [&](const ColliderSlot* s) {
      ShapeHit h;
      if (WorldImpl::Accepts(s, layer_mask, triggers) &&
          physics_detail::RayTest(s->geom, origin, d, max_distance, h))
        found.emplace_back(s->id, WorldImpl::MakeHit(s, h));
    });
  });
  // Leaves arrive in tree order, so hits are sorted by distance and then by id. Id 7 at 2, id 9 at
  // 1 and id 3 at 2 come out as 9, 3, 7.
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
  });
  for (auto& f : found) hits.push_back(f.second);
  return hits;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float max_distance, uint32_t layer_mask, QueryTriggers triggers) {
  // A radius that is zero, negative or NaN is treated as a plain ray.
  if (!(radius > 0)) return Raycast(origin, direction, hit, max_distance, layer_mask, triggers);
  WorldImpl& w = *impl_;
  Vec3 d;
  if (!w.CheckQuery(origin, direction, max_distance, d)) return false;
  float limit = max_distance;
  const ColliderSlot* best = nullptr;
  ShapeHit best_hit;
  // The walk follows the sphere's centre, which can be up to radius away from a collider when they
  // touch, so volumes are grown by that much. hit.distance is how far the centre travels, while
  // hit.point lies on the collider.
  w.TraverseRay(origin, d, radius, limit, [&](const btBroadphaseProxy* proxy) {
    WorldImpl::ForEachCollider(proxy, [&](const ColliderSlot* s) {
      ShapeHit h;
      if (!WorldImpl::Accepts(s, layer_mask, triggers) ||
          !physics_detail::SweepTest(s->geom, origin, d, radius, limit, h))
        return;
      // Same rule as in Raycast: nearest first, then the lower id.
      if (best && (h.t > limit || (h.t == limit && s->id > best->id))) return;
      best = s;
      best_hit = h;
      limit = h.t;
    });
  });
  if (!best) return false;
  hit = WorldImpl::MakeHit(best, best_hit);
  return true;
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layer_mask,
                            QueryTriggers triggers) {
  const Vec3 d = end - start;
  const float len = glm::length(d);
  // Equal end points give no direction to cast along. Otherwise d goes on unnormalised, since
  // CheckQuery scales it, and its length becomes the range: from (0, 0, 0) to (0, 3, 4) the ray
  // reaches 5.
  if (!(len > 0)) return false;
  return Raycast(start, d, hit, len, layer_mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layer_mask,
                                                   QueryTriggers triggers) {
  WorldImpl& w = *impl_;
  std::vector<Collider*> out;
  // Infinite values are refused here as well as NaN.
  if (!physics_detail::Finite(center) || !std::isfinite(radius)) {
    w.Warn("OverlapSphere was given a centre or radius that is not a number");
    return out;
  }
  // A negative radius gives an empty result without a warning; a radius of 0 continues and tests
  // the bare point.
  if (radius < 0) return out;
  w.Prepare();
  std::vector<const ColliderSlot*> found;
  // The search box encloses the sphere but also has corners outside it, so OverlapTest makes the
  // final decision.
  w.TraverseBox(center - Vec3(radius), center + Vec3(radius), [&](const btBroadphaseProxy* proxy) {
    WorldImpl::ForEachCollider(proxy, [&](const ColliderSlot* s) {
      if (WorldImpl::Accepts(s, layer_mask, triggers) && physics_detail::OverlapTest(s->geom, center, radius))
        found.push_back(s);
    });
  });
  // Sorting by id keeps the order of the result independent of the tree.
  std::sort(found.begin(), found.end(),
            [](const ColliderSlot* x, const ColliderSlot* y) { return x->id < y->id; });
  for (const ColliderSlot* s : found) out.push_back(s->collider);
  return out;
}

// --- Queries on the current engine ---------------------------------------------------------------------

namespace physics {

// Needs a current engine, so the functions below call HaveWorld first and rely on && or an early
// return to stay away from here when there is none.
PhysicsWorld& World() {
  return CurrentEngine().System<PhysicsWorld>();
}

namespace {
bool HaveWorld() {
  if (HasCurrent()) return true;
  log::Error("[Physics] a query was made with no engine running");
  return false;
}
}  // namespace

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float max_distance,
             uint32_t layer_mask, QueryTriggers triggers) {
  return HaveWorld() && World().Raycast(origin, direction, hit, max_distance, layer_mask, triggers);
}

bool Raycast(const Vec3& origin, const Vec3& direction, float max_distance, uint32_t layer_mask,
             QueryTriggers triggers) {
  // For callers that only need yes or no; the details are filled in and dropped.
  RaycastHit hit;
  return Raycast(origin, direction, hit, max_distance, layer_mask, triggers);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float max_distance, uint32_t layer_mask,
             QueryTriggers triggers) {
  return Raycast(ray.origin, ray.direction, hit, max_distance, layer_mask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float max_distance,
                                   uint32_t layer_mask, QueryTriggers triggers) {
  if (!HaveWorld()) return {};
  return World().RaycastAll(origin, direction, max_distance, layer_mask, triggers);
}

bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float max_distance,
                uint32_t layer_mask, QueryTriggers triggers) {
  return HaveWorld() &&
         World().SphereCast(origin, radius, direction, hit, max_distance, layer_mask, triggers);
}

bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layer_mask,
              QueryTriggers triggers) {
  return HaveWorld() && World().Linecast(start, end, hit, layer_mask, triggers);
}

bool Linecast(const Vec3& start, const Vec3& end, uint32_t layer_mask, QueryTriggers triggers) {
  RaycastHit hit;
  return Linecast(start, end, hit, layer_mask, triggers);
}

std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layer_mask,
                                     QueryTriggers triggers) {
  if (!HaveWorld()) return {};
  return World().OverlapSphere(center, radius, layer_mask, triggers);
}

void SyncTransforms() {
  if (HaveWorld()) World().SyncTransforms();
}

}  // namespace physics

}  // namespace platform
