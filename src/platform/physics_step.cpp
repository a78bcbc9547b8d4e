// The fixed step and what it reports: trigger and collision pairs found in Bullet's contacts, and the
// enter, stay and exit calls to the components on either side.

#include <algorithm>
#include <vector>

#include "platform/physics_internal.h"

namespace platform {

namespace physics_detail {

// --- The step ----------------------------------------------------------------------------------------

void WorldImpl::Step(float dt) {
  // Written as a negated test so that a NaN dt is turned away along with zero and negative ones.
  if (!(dt > 0)) return;
  // Bodies and shapes have to match the scene before PrepareMotion, which skips any body that is
  // not in the Bullet world and compares transforms with the pose last seen.
  SyncAll();
  for (auto& b : bodies) PrepareMotion(b.get(), dt);
  ForgetTriggerContacts();
  // With zero as the substep limit Bullet simulates dt as one step, without saving up leftover
  // time or interpolating between steps.
  world->stepSimulation(dt, 0, dt);
  // Every transform is written back before Report runs, so a handler called for one pair already
  // sees all bodies where the step left them.
  for (auto& b : bodies) WriteBack(b.get());
  Collect();
  Report();
}

// Bullet keeps contact points from step to step and drops one only when the shapes drift apart
// across it. Nothing pushes a trigger's shapes apart, so a point made on the way in lives on, ever
// deeper, until the other leaves through the far side. Emptied before the step, a trigger's manifold
// holds only what this step found.
void WorldImpl::ForgetTriggerContacts() {
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const ObjectInfo* i0 = InfoOf(m->getBody0());
    const ObjectInfo* i1 = InfoOf(m->getBody1());
    if (m->getNumContacts() > 0 && ((i0 && i0->trigger) || (i1 && i1->trigger))) m->clearManifold();
  }
}

// Flattens Bullet's manifolds into one record per contact point, sorts the records by pair, then
// folds them into next_pairs and next_contacts. The current pairs stay untouched, since Report
// still needs them for the comparison.
void WorldImpl::Collect() {
  raw.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0 || world->IsPredictive(m)) continue;
    const ObjectInfo* i0 = InfoOf(m->getBody0());
    const ObjectInfo* i1 = InfoOf(m->getBody1());
    if (!i0 || !i1) continue;
    // A body with several solids has no single collider in its info. The contact then carries the
    // compound's child index, which also indexes solids, because RebuildBody adds the children in
    // that order.
    auto resolve = [](const ObjectInfo* info, int index) -> ColliderSlot* {
      if (info->collider) return info->collider;
      if (info->body && index >= 0 && static_cast<size_t>(index) < info->body->solids.size())
        return info->body->solids[static_cast<size_t>(index)];
      return nullptr;
    };
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderSlot* s0 = resolve(i0, pt.m_index0);
      ColliderSlot* s1 = resolve(i1, pt.m_index1);
      if (!s0 || !s1 || s0 == s1) continue;
      const bool trigger = s0->trigger || s1->trigger;
      // A trigger pair counts only when the shapes touch or overlap; a solid pair already counts
      // while a gap of up to kContactOffset remains.
      if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
      // The lower id becomes a, so a pair has the same key whichever way Bullet orders it. With
      // ids 7 and 3, a is 3 and the normal is negated, which keeps it pointing from b towards a.
      const bool swap = s1->id < s0->id;
      ColliderSlot* a = swap ? s1 : s0;
      ColliderSlot* b = swap ? s0 : s1;
      // Bullet's normal points from body 1 towards body 0.
      const Vec3 normal = Glm(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
      const Vec3 point = (Glm(pt.getPositionWorldOnA()) + Glm(pt.getPositionWorldOnB())) * 0.5f;
      raw.push_back(
          {PairKey{a->id, b->id, trigger}, a->collider, b->collider, {point, normal, pt.getDistance()}});
    }
  }
  // Sorting brings points of one pair together even when they come from different manifolds, and
  // being stable it keeps their order within the pair.
  std::stable_sort(raw.begin(), raw.end(),
                   [](const RawContact& x, const RawContact& y) { return x.key < y.key; });
  next_pairs.clear();
  next_contacts.clear();
  // Two points of a solid pair followed by one of a trigger pair give first 0, count 2 and then
  // first 2, count 0: triggers store no contact records.
  for (size_t i = 0; i < raw.size();) {
    Pair p{raw[i].key, raw[i].a, raw[i].b, static_cast<uint32_t>(next_contacts.size()), 0};
    for (; i < raw.size() && raw[i].key == p.key; ++i)
      if (!p.key.trigger) {
        next_contacts.push_back(raw[i].record);
        ++p.count;
      }
    next_pairs.push_back(p);
  }
}

Event WorldImpl::ExitOf(const PendingExit& p) const {
  return Event{Event::Kind::Exit, p.key, p.a, p.b, p.ra.Get(), p.rb.Get(), Vec3(0), Vec3(0), 0, 0};
}

// Walks the old and new pair lists side by side. Both are sorted by key, so the smaller key at the
// front exists in one list only: an exit if old, an enter if new.
void WorldImpl::Report() {
  std::vector<Event> events;
  auto body_of = [](const Collider* c) -> BodySlot* { return c->slot_ ? c->slot_->body : nullptr; };
  // Velocities are those PrepareMotion recorded before the step, since the solver has already
  // changed the current ones on contact.
  auto make = [&](Event::Kind kind, const Pair& p) {
    BodySlot* ba = body_of(p.a);
    BodySlot* bb = body_of(p.b);
    return Event{kind,
                 p.key,
                 p.a,
                 p.b,
                 ba ? ba->rb : nullptr,
                 bb ? bb->rb : nullptr,
                 ba ? ba->pre_velocity : Vec3(0),
                 bb ? bb->pre_velocity : Vec3(0),
                 p.first,
                 kind == Event::Kind::Enter ? p.count : 0};
  };
  std::vector<Event> enters, stays;
  for (const PendingExit& p : pending_exits) events.push_back(ExitOf(p));
  pending_exits.clear();
  size_t i = 0, j = 0;
  while (i < pairs.size() || j < next_pairs.size()) {
    if (j == next_pairs.size() || (i < pairs.size() && pairs[i].key < next_pairs[j].key)) {
      events.push_back(make(Event::Kind::Exit, pairs[i++]));
    } else if (i == pairs.size() || next_pairs[j].key < pairs[i].key) {
      enters.push_back(make(Event::Kind::Enter, next_pairs[j++]));
    } else {
      // A lasting solid pair produces no event; only triggers get a stay.
      if (next_pairs[j].key.trigger) stays.push_back(make(Event::Kind::Stay, next_pairs[j]));
      ++i;
      ++j;
    }
  }
  // Pending exits came in the order their pairs ended, so they are sorted in with the exits found
  // here. Handlers then see all exits, then enters, then stays.
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& x, const Event& y) { return x.key < y.key; });
  events.insert(events.end(), enters.begin(), enters.end());
  events.insert(events.end(), stays.begin(), stays.end());
  // Swapped before dispatching because MakeCollision reads contacts, and a handler that ends pairs
  // must act on the new list.
  pairs.swap(next_pairs);
  contacts.swap(next_contacts);
  Dispatch(events);
}

// Drops the collider's pairs at once, so the next Report cannot find them gone and send a second
// exit. With report false they vanish without a call.
void WorldImpl::EndPairs(Collider* c, bool report) {
  auto rigidbody_of = [](const Collider* x) -> Rigidbody* {
    return x->slot_ && x->slot_->body ? x->slot_->body->rb : nullptr;
  };
  std::erase_if(pairs, [&](const Pair& p) {
    if (p.a != c && p.b != c) return false;
    // The rigidbodies are noted now, while the slots still know their bodies.
    if (report) pending_exits.push_back({p.key, p.a, p.b, rigidbody_of(p.a), rigidbody_of(p.b)});
    return true;
  });
}

void WorldImpl::DeliverPendingExits() {
  // Handlers may end more pairs; those go out in the same call, a few rounds at most.
  for (int round = 0; round < 8 && !pending_exits.empty(); ++round) {
    std::vector<Event> events;
    for (const PendingExit& p : pending_exits) events.push_back(ExitOf(p));
    // Emptied before the handlers run, so whatever they add waits for the next round. Exits left
    // after eight rounds stay queued.
    pending_exits.clear();
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& x, const Event& y) { return x.key < y.key; });
    Dispatch(events);
  }
}

namespace {

// Every component of the collider's object, and of its rigidbody's object when that is another one,
// taken before any of them runs.
void Receivers(const Collider* self, const Rigidbody* body, std::vector<Handle<Component>>& out) {
  out.clear();
  const GameObject* o = self->gameObject();
  if (o->IsAlive())
    for (const auto& c : o->components()) out.emplace_back(c.get());
  // The body's object is skipped when it is the collider's own, or its components would be called
  // twice.
  if (body && body->gameObject() != o && body->gameObject()->IsAlive())
    for (const auto& c : body->gameObject()->components()) out.emplace_back(c.get());
}

Collision MakeCollision(const Event& e, bool for_a, const std::vector<ContactRecord>& records) {
  Collision c;
  Collider* self = for_a ? e.a : e.b;
  Collider* other = for_a ? e.b : e.a;
  Rigidbody* other_body = for_a ? e.rb : e.ra;
  c.collider = other;
  c.rigidbody = other_body;
  c.gameObject = other->gameObject();
  c.transform = other_body ? other_body->transform() : other->transform();
  // Own velocity minus the other's: with a at 3 and b at -1 along an axis, a is told 4 and b is
  // told -4.
  c.relativeVelocity = for_a ? e.va - e.vb : e.vb - e.va;
  for (uint32_t k = e.first; k < e.first + e.count && k < records.size(); ++k) {
    const ContactRecord& r = records[k];
    // Stored normals point from b towards a, so flipping them for b makes each side see normals
    // pointing towards itself.
    c.contacts.push_back({r.point, for_a ? r.normal : -r.normal, r.separation, self, other});
  }
  return c;
}

}  // namespace

void WorldImpl::Dispatch(const std::vector<Event>& events) {
  std::vector<Handle<Component>> receivers;
  for (const Event& e : events) {
    for (int side = 0; side < 2; ++side) {
      const bool for_a = side == 0;
      Collider* self = for_a ? e.a : e.b;
      Collider* other = for_a ? e.b : e.a;
      Receivers(self, for_a ? e.ra : e.rb, receivers);
      if (e.key.trigger) {
        for (auto& h : receivers)
          if (Component* c = h.Get()) {
            if (e.kind == Event::Kind::Enter)
              c->OnTriggerEnter(*other);
            else if (e.kind == Event::Kind::Stay)
              c->OnTriggerStay(*other);
            else
              c->OnTriggerExit(*other);
          }
      } else {
        const Collision collision = MakeCollision(e, for_a, contacts);
        for (auto& h : receivers)
          if (Component* c = h.Get()) {
            if (e.kind == Event::Kind::Enter)
              c->OnCollisionEnter(collision);
            else if (e.kind == Event::Kind::Exit)
              c->OnCollisionExit(collision);
          }
      }
    }
  }
}

}  // namespace physics_detail

}  // namespace platform
