// What a player sees of the house: the things he comes to take out of furniture must show when it is
// open, and no two drawn surfaces may lie in one plane (they flicker against each other as the depth
// buffer picks one or the other from frame to frame).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "validate-level/game_names.h"
#include "validate-level/level_rules.h"
#include "validate-level/open_pose.h"

namespace level {

namespace {

// --- The boy ------------------------------------------------------------------------------------------

// The screen the view is judged on: the phone the game is played on, held sideways.
constexpr float kScreenWidth = 1280, kScreenHeight = 720;
// Where he looks at what he came for from: standing as close as the open furniture lets him, and a step
// or two back from there.
constexpr float kStepsBack[] = {0, 1.5f, 3};
constexpr float kFarthestStand = 10;
// What "clearly visible" asks of an item: this much of it shows (not behind the furniture's front or
// sides), and it covers at least this many pixels of the screen.
constexpr float kMinShownShare = 0.6f;
constexpr float kMinPixels = 300;

struct Boy {
  float radius = 0.81f;            // of his standing capsule
  float top = 5.06f;               // its top above the floor
  float eyes = kBodyHeight;        // his eyes above the floor, standing
  float fov = 60;                  // vertical field of view of his camera, degrees
  float reach = kHandReach;        // a tap or the centre ray takes nothing farther
  uint32_t ray_ignores = 1u << 2;  // layers the screen rays pass through
};

Boy BoyOf(const LevelView& view) {
  Boy boy;
  const auto players = view.Named(kPlayerName);
  if (players.empty()) return boy;
  const ObjectView& p = *players.front();
  const float scale = p.local_scale.y;
  if (const ComponentView* capsule = p.Get("CapsuleCollider")) {
    boy.radius = capsule->fields.value("radius", 0.5f) * p.local_scale.x;
    const float center = capsule->fields.value("center", Json::array({0, 0, 0}))[1].get<float>();
    boy.top = kBodyHeight + (center + capsule->fields.value("height", 2.0f) / 2) * scale;
  }
  if (const ComponentView* handle = p.Get("PlayerHandle"))
    boy.eyes = kBodyHeight + handle->fields.value("_cameraErect", 0.0f) * scale;
  for (const ObjectView* c : p.children)
    if (const ComponentView* camera = c->Get("Camera")) boy.fov = camera->fields.value("fieldOfView", 60.0f);
  for (const ObjectView* gm : view.With("GameManager"))
    boy.reach = gm->Get("GameManager")->fields.value("_distanceImplements", kHandReach);
  for (const ObjectView* rs : view.With("RaycastSystem")) {
    const Json& mask = rs->Get("RaycastSystem")->fields.value("OutlineLayer", Json(4));
    if (mask.is_number_integer()) boy.ray_ignores = static_cast<uint32_t>(mask.get<int64_t>());
  }
  return boy;
}

bool IsPerson(const ObjectView& o) {
  for (const ObjectView* a = &o; a; a = a->parent)
    if (a->name == kPlayerName || a->name.rfind(kNpcPrefix, 0) == 0) return true;
  return false;
}

struct Bounds {
  Vec3 min, max;
};

Bounds WorldBounds(const Solid& s) {
  const platform::Mat4 world = glm::inverse(s.to_local);
  Bounds b{Vec3(1e30f), Vec3(-1e30f)};
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local{corner & 1 ? s.max.x : s.min.x, corner & 2 ? s.max.y : s.min.y,
                     corner & 4 ? s.max.z : s.min.z};
    const Vec3 w = Vec3(world * glm::vec4(local, 1.0f));
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  return b;
}

bool Overlap(const Bounds& a, const Bounds& b) {
  for (int i = 0; i < 3; ++i)
    if (a.max[i] <= b.min[i] || b.max[i] <= a.min[i]) return false;
  return true;
}

// The room the open furniture leaves around it, and the rays of a standing boy's eyes.
class Sight {
 public:
  Sight(const PosedLevel& level, const Boy& boy) : boy_(boy) {
    for (const Solid& s : level.solids()) {
      if (!s.active || s.trigger || IsPerson(*s.object)) continue;
      solids_.push_back(&s);
      bounds_.push_back(WorldBounds(s));
    }
  }

  // Height of the floor under `p`, or nothing.
  std::optional<float> Floor(const Vec3& p) const {
    std::optional<float> best;
    const Vec3 end = p - Vec3(0, kFloorProbeLength, 0);
    for (const Solid* s : solids_)
      if (s->object->layer == kFloorLayer)
        if (auto t = SegmentEntry(*s, p, end); t && (!best || p.y - *t * kFloorProbeLength > *best))
          best = p.y - *t * kFloorProbeLength;
    return best;
  }

  // The boy fits standing on the floor at `feet`, outside `outside` (on the floor plan).
  bool Fits(const Vec3& feet, const Bounds& outside) const {
    // From knee height up: thresholds and rugs underfoot do not stop him.
    const Bounds body{feet + Vec3(-boy_.radius, 0.6f, -boy_.radius),
                      feet + Vec3(boy_.radius, boy_.top, boy_.radius)};
    const Bounds plan{Vec3(outside.min.x, body.min.y, outside.min.z),
                      Vec3(outside.max.x, body.max.y, outside.max.z)};
    if (Overlap(body, plan)) return false;
    for (size_t i = 0; i < solids_.size(); ++i)
      if (solids_[i]->object->layer != kFloorLayer && Overlap(body, bounds_[i])) return false;
    return true;
  }

  // The first collider a screen ray from `eye` towards `at` meets within the reach, and how far.
  std::pair<const ObjectView*, float> FirstHit(const Vec3& eye, const Vec3& at) const {
    const Vec3 dir = glm::normalize(at - eye);
    const Vec3 end = eye + dir * boy_.reach;
    const ObjectView* hit = nullptr;
    float best = 2;
    for (const Solid* s : solids_) {
      if (boy_.ray_ignores & (1u << s->object->layer)) continue;
      if (auto t = SegmentEntry(*s, eye, end); t && *t < best) best = *t, hit = s->object;
    }
    return {hit, best * boy_.reach};
  }

  const Boy& boy() const { return boy_; }

 private:
  Boy boy_;
  std::vector<const Solid*> solids_;
  std::vector<Bounds> bounds_;
};

struct View {
  float shown_pixels = 0, whole_pixels = 0;
  const ObjectView* mostly_behind = nullptr;
};

// How much of `item` a camera at `eye` looking at `centre` sees, on the phone's screen.
View Look(const PosedLevel& level, const Boy& boy, const ObjectView& item, const Vec3& eye,
          const Vec3& centre) {
  const Vec3 forward = glm::normalize(centre - eye);
  const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
  const Vec3 up = glm::cross(forward, right);
  const float focal = (kScreenHeight / 2) / std::tan(glm::radians(boy.fov / 2));
  std::vector<const Drawn*> mine, others;
  Bounds reach{eye, eye};
  for (const Drawn& d : level.drawn())
    if (d.object->IsUnder(item)) {  // the item and what hangs on it (a key's tag)
      mine.push_back(&d);
      reach.min = glm::min(reach.min, d.min);
      reach.max = glm::max(reach.max, d.max);
    }
  View v;
  if (mine.empty()) return v;
  for (const Drawn& d : level.drawn())
    if (!d.see_through && !d.object->IsUnder(item) && Overlap({d.min, d.max}, reach)) others.push_back(&d);
  // The item's extent on the screen, from the corners of its bounds.
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  for (const Drawn* d : mine)
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 p{corner & 1 ? d->max.x : d->min.x, corner & 2 ? d->max.y : d->min.y,
                   corner & 4 ? d->max.z : d->min.z};
      const Vec3 rel = p - eye;
      const float z = std::max(glm::dot(rel, forward), 0.01f);
      const float x = kScreenWidth / 2 + glm::dot(rel, right) / z * focal;
      const float y = kScreenHeight / 2 - glm::dot(rel, up) / z * focal;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f);
  x1 = std::min(x1, kScreenWidth), y1 = std::min(y1, kScreenHeight);
  if (x1 <= x0 || y1 <= y0) return v;
  const float step = std::max(1.0f, std::sqrt((x1 - x0) * (y1 - y0) / 4000));
  std::map<const ObjectView*, int> behind;
  for (float y = y0 + step / 2; y < y1; y += step)
    for (float x = x0 + step / 2; x < x1; x += step) {
      const Vec3 dir =
          forward + right * ((x - kScreenWidth / 2) / focal) + up * ((kScreenHeight / 2 - y) / focal);
      float near_mine = 1e30f;
      for (const Drawn* d : mine)
        if (auto t = RayEntry(*d, eye, dir)) near_mine = std::min(near_mine, *t);
      if (near_mine >= 1e30f) continue;
      v.whole_pixels += step * step;
      const ObjectView* first = nullptr;
      float near_other = near_mine;
      for (const Drawn* d : others)
        if (auto t = RayEntry(*d, eye, dir); t && *t < near_other) near_other = *t, first = d->object;
      if (first)
        ++behind[first];
      else
        v.shown_pixels += step * step;
    }
  int most = 0;
  for (const auto& [o, n] : behind)
    if (n > most || (n == most && o->path < v.mostly_behind->path)) most = n, v.mostly_behind = o;
  return v;
}

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

}  // namespace

void CheckItemsInSight(const LevelView& view, Report& report) {
  const PosedLevel open(view, true);
  const Sight sight(open, BoyOf(view));
  const Boy& boy = sight.boy();
  for (const auto& o : view.objects()) {
    const ObjectView& item = *o;
    if (!std::any_of(item.components.begin(), item.components.end(),
                     [](const ComponentView& c) { return IsCarriedClass(c.type); }))
      continue;
    const ObjectView* furniture = FurnitureHolding(item);
    if (!furniture || !open.Active(item)) continue;
    auto fail = [&](const std::string& message) { report.problems.push_back({item.path, message}); };
    const Vec3 centre = Vec3(open.World(item) * glm::vec4(0, 0, 0, 1));
    const Vec3 front = FrontOf(open, *furniture);
    // Out from the item along the furniture's front to the first spot where he stands clear of it,
    // closed, and has room to step back: not wedged between an open drawer and the body it came out of.
    Bounds closed{Vec3(1e30f), Vec3(-1e30f)};
    for (const Solid& s : view.solids())
      if (!s.trigger && s.object->IsUnder(*furniture)) {
        const Bounds b = WorldBounds(s);
        closed.min = glm::min(closed.min, b.min);
        closed.max = glm::max(closed.max, b.max);
      }
    auto feet_at = [&](float d) -> std::optional<Vec3> {
      const Vec3 at = Vec3(centre.x, centre.y + 0.5f, centre.z) + front * d;
      const auto floor = sight.Floor(at);
      if (!floor) return std::nullopt;
      const Vec3 feet(at.x, *floor, at.z);
      return sight.Fits(feet, closed) ? std::optional(feet) : std::nullopt;
    };
    constexpr float kStep = 0.05f;
    std::optional<float> near, free_from;  // where the free stretch of floor in front began
    float free_floor = 0;
    for (float d = 0; d <= kFarthestStand + kStepsBack[2] && !near; d += kStep) {
      const auto feet = feet_at(d);
      if (!feet || (free_from && std::fabs(feet->y - free_floor) > 0.1f)) {
        free_from.reset();
        continue;
      }
      if (!free_from) free_from = d, free_floor = feet->y;
      if (d - *free_from >= kStepsBack[2]) near = free_from;
    }
    if (!near || *near > kFarthestStand) {
      fail("a standing boy finds no room in front of " + furniture->path + " to open it and look in");
      continue;
    }
    for (float back : kStepsBack) {
      const float d = *near + back;
      const Vec3 feet = *feet_at(d);
      const Vec3 eye = feet + Vec3(0, boy.eyes, 0);
      const std::string from = "from " + Number(glm::length(Vec3(centre.x - eye.x, 0, centre.z - eye.z))) +
                               " in front of " + furniture->path + " (open)";
      const auto [hit, distance] = sight.FirstHit(eye, centre);
      if (hit != &item) {
        fail("a standing boy's centre ray and taps " + from + " reach " +
             (hit ? hit->path : std::string("nothing")) + " instead of it");
        break;
      }
      if (distance >= boy.reach) {
        fail("a standing boy " + from + " cannot reach it");
        break;
      }
      const View v = Look(open, boy, item, eye, centre);
      const float share = v.whole_pixels > 0 ? v.shown_pixels / v.whole_pixels : 0;
      if (share < kMinShownShare || v.shown_pixels < kMinPixels) {
        fail("a standing boy " + from + " sees " + std::to_string(int(std::lround(share * 100))) +
             "% of it, " + std::to_string(int(std::lround(v.shown_pixels))) + " pixels of a 1280x720 screen" +
             (v.mostly_behind ? "; the rest is behind " + v.mostly_behind->path : std::string()));
        break;
      }
    }
  }
}

// --- Surfaces in one plane --------------------------------------------------------------------------------

namespace {

// Two faces closer than this to one plane are drawn in it: the depth buffer cannot order them at the
// distances the house is seen from. The house keeps its surfaces at least 0.01 apart.
constexpr float kCoplanar = 0.005f;
// Faces that only touch along an edge, or overlap by less than this, do not flicker.
constexpr float kOverlap = 0.002f;

struct Face {
  Vec3 normal, centre;
  Vec3 corners[4];
};

// The flat faces a drawn shape shows: a box's six sides, a cylinder's two caps (as the square inside
// them), the plane and the quad.
std::vector<Face> FacesOf(const Drawn& d) {
  std::vector<Face> out;
  const Vec3 axis[3] = {Vec3(d.world[0]), Vec3(d.world[1]), Vec3(d.world[2])};
  const Vec3 centre = Vec3(d.world[3]);
  auto add = [&](int n, float side, float along, float half_u, float half_v) {
    const int u = (n + 1) % 3, v = (n + 2) % 3;
    if (glm::length(axis[n]) < 1e-9f) return;
    Face f;
    f.normal = glm::normalize(axis[n]) * side;
    f.centre = centre + axis[n] * (side * along);
    const float su[] = {-1, 1, 1, -1}, sv[] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i)
      f.corners[i] = f.centre + axis[u] * (su[i] * half_u) + axis[v] * (sv[i] * half_v);
    out.push_back(f);
  };
  if (d.mesh == "Cube") {
    for (int n = 0; n < 3; ++n)
      for (float side : {-1.0f, 1.0f}) add(n, side, 0.5f, 0.5f, 0.5f);
  } else if (d.mesh == "Cylinder") {
    const float inner = 0.5f / std::sqrt(2.0f);
    for (float side : {-1.0f, 1.0f}) add(1, side, 1, inner, inner);
  } else if (d.mesh == "Plane") {
    add(1, 1, 0, 5, 5);
  } else if (d.mesh == "Quad") {
    add(2, -1, 0, 0.5f, 0.5f);
  }
  return out;
}

// Two faces of one plane overlap in more than an edge: no axis of either separates them.
bool Overlapping(const Face& a, const Face& b) {
  const Vec3 e1 = glm::normalize(a.corners[1] - a.corners[0]);
  const Vec3 e2 = glm::normalize(glm::cross(a.normal, e1));
  glm::vec2 pa[4], pb[4];
  for (int i = 0; i < 4; ++i) {
    pa[i] = {glm::dot(a.corners[i] - a.centre, e1), glm::dot(a.corners[i] - a.centre, e2)};
    pb[i] = {glm::dot(b.corners[i] - a.centre, e1), glm::dot(b.corners[i] - a.centre, e2)};
  }
  for (const glm::vec2* poly : {pa, pb})
    for (int i = 0; i < 4; ++i) {
      const glm::vec2 edge = poly[(i + 1) % 4] - poly[i];
      if (glm::length(edge) < 1e-9f) return false;  // a face without area
      const glm::vec2 n = glm::normalize(glm::vec2(-edge.y, edge.x));
      float a0 = 1e30f, a1 = -1e30f, b0 = 1e30f, b1 = -1e30f;
      for (int k = 0; k < 4; ++k) {
        a0 = std::min(a0, glm::dot(pa[k], n)), a1 = std::max(a1, glm::dot(pa[k], n));
        b0 = std::min(b0, glm::dot(pb[k], n)), b1 = std::max(b1, glm::dot(pb[k], n));
      }
      if (std::min(a1, b1) - std::max(a0, b0) < kOverlap) return false;
    }
  return true;
}

bool SharePlane(const Face& a, const Face& b) {
  return glm::dot(a.normal, b.normal) > 0.9999f &&
         std::fabs(glm::dot(a.normal, b.centre - a.centre)) < kCoplanar;
}

// Pairs of drawn objects with a face of one in the plane of a face of the other, facing the same way.
// Faces back to back are never both drawn (the back of a face is not drawn).
std::vector<std::pair<const ObjectView*, const ObjectView*>> CoplanarPairs(const PosedLevel& level) {
  const auto& drawn = level.drawn();
  std::vector<size_t> order(drawn.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return drawn[a].min.x < drawn[b].min.x; });
  std::vector<std::vector<Face>> faces(drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i) faces[i] = FacesOf(drawn[i]);
  std::vector<std::pair<const ObjectView*, const ObjectView*>> out;
  for (size_t oi = 0; oi < order.size(); ++oi) {
    const Drawn& a = drawn[order[oi]];
    for (size_t oj = oi + 1; oj < order.size(); ++oj) {
      const Drawn& b = drawn[order[oj]];
      if (b.min.x > a.max.x + kCoplanar) break;
      bool near = true;
      for (int k = 0; k < 3; ++k)
        if (b.min[k] > a.max[k] + kCoplanar || a.min[k] > b.max[k] + kCoplanar) near = false;
      if (!near) continue;
      bool found = false;
      for (const Face& fa : faces[order[oi]]) {
        for (const Face& fb : faces[order[oj]])
          if (SharePlane(fa, fb) && Overlapping(fa, fb)) {
            found = true;
            break;
          }
        if (found) break;
      }
      if (found)
        out.push_back(a.object->path < b.object->path ? std::pair(a.object, b.object)
                                                      : std::pair(b.object, a.object));
    }
  }
  return out;
}

}  // namespace

void CheckCoplanarFaces(const LevelView& view, Report& report) {
  std::set<std::pair<const ObjectView*, const ObjectView*>> seen;
  for (bool open : {false, true}) {
    const PosedLevel level(view, open);
    for (const auto& [a, b] : CoplanarPairs(level)) {
      if (!seen.insert({a, b}).second) continue;
      report.problems.push_back(
          {a->path, "a face of it lies in one plane with a face of " + b->path +
                        (open ? " when the furniture is open" : "") +
                        ": the two flicker against each other; move one a little apart"});
    }
  }
}

}  // namespace level
