// The parents' routes and the waypoint graph of the way line.
//
// A route is a line of points from the parent's home (point 0) to where the route ends; the parent walks
// it straight from point to point, opening the "cua" doors it walks into. Its points are the route
// object's children ("Point 0", ...), and its line is what the game's LineRendererAuto makes of them:
// the points as they stand, or a Catmull-Rom curve through them where a route asks to be smoothed.
//
// The waypoint graph is a grid of points 4 apart (each floor's grid laid out by the game's grid tool,
// AStarPathfinding) with 2.2 of clearance from every wall and piece of furniture:
// with the graph's connection distance of 5 only the four grid neighbours link, and no two points on either
// side of a wall are closer than 5.4, so even a rebuilt graph never links through a wall.

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "items/furniture/door_object.h"
#include "npc/pathfinding/a_star_pathfinding.h"
#include "npc/pathfinding/line_renderer_auto.h"
#include "platform/engine.h"
#include "platform/render.h"

#include "house/builder.h"

namespace house {

namespace {

using Path = std::vector<Vec3>;

Vec3 P(float x, float z) {
  return {x, 0, z};
}

Path Join(std::initializer_list<Path> parts) {
  Path out;
  for (const Path& p : parts)
    for (const Vec3& v : p)
      if (out.empty() || glm::distance(out.back(), v) > 0.01f) out.push_back(v);
  return out;
}

// Corner points kept, each leg cut into pieces no longer than `spacing`.
Path Densify(const Path& corners, float spacing) {
  Path out{corners.front()};
  for (size_t i = 1; i < corners.size(); ++i) {
    const int n =
        std::max(1, static_cast<int>(std::ceil(glm::distance(corners[i - 1], corners[i]) / spacing)));
    for (int k = 1; k <= n; ++k)
      out.push_back(glm::mix(corners[i - 1], corners[i], static_cast<float>(k) / n));
  }
  return out;
}

// Exactly `segments` pieces over the whole line, shared out by leg length.
Path DensifyTo(const Path& corners, int segments) {
  std::vector<float> len;
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i)
    total += len.emplace_back(glm::distance(corners[i - 1], corners[i]));
  std::vector<int> n(len.size(), 1);
  int left = segments - static_cast<int>(len.size());
  std::vector<std::pair<float, size_t>> rest;
  for (size_t i = 0; i < len.size(); ++i) {
    const float share = len[i] / total * left;
    n[i] += static_cast<int>(share);
    rest.push_back({share - std::floor(share), i});
  }
  int given = 0;
  for (int k : n) given += k;
  std::sort(rest.begin(), rest.end(), [](auto& a, auto& b) {
    return a.first > b.first || (a.first == b.first && a.second < b.second);
  });
  for (size_t i = 0; given < segments; ++i, ++given) ++n[rest[i % rest.size()].second];
  Path out{corners.front()};
  for (size_t i = 1; i < corners.size(); ++i)
    for (int k = 1; k <= n[i - 1]; ++k)
      out.push_back(glm::mix(corners[i - 1], corners[i], static_cast<float>(k) / n[i - 1]));
  return out;
}

bool Clear(const Builder& b, const Vec3& a, const Vec3& c, float lift) {
  for (float h : {1.0f, 3.0f})
    for (const Box& box : b.blockers)
      if (SegmentHitsBox(a + Vec3(0, lift + h, 0), c + Vec3(0, lift + h, 0), Grow(box, 0.2f))) return false;
  return true;
}

// The line LineRendererAuto makes from `points` as children of a route object: `samples` points of
// the smoothed curve, or the points as they stand when it is 0.
Path LineOf(platform::Engine& engine, const Path& points, int samples) {
  platform::GameObject* route = engine.CreateObject("Route Preparation");
  for (size_t i = 0; i < points.size(); ++i)
    engine.CreateObject("Point " + std::to_string(i), route->transform())
        ->transform()
        ->SetLocalPosition(points[i]);
  auto* line = route->AddComponent<platform::LineRenderer>();
  line->useWorldSpace = false;
  auto* tool = route->AddComponent<sneakout::LineRendererAuto>();
  if (samples > 0) {
    tool->numberOfPoints = samples;
    tool->UpdateSmoothLineRenderer();
  } else {
    tool->UpdateLineRenderer();
  }
  Path out = line->positions;
  engine.Destroy(route);
  return out;
}

struct Router {
  Builder& b;
  platform::Engine& engine;

  // `smooth`: how many points of a Catmull-Rom curve through `points` the line gets; 0 keeps them.
  void operator()(Node& way, const std::string& name, const Path& points, bool mother, int smooth = 0) {
    Node& r = way.Child(name);
    for (size_t i = 0; i < points.size(); ++i) r.Child("Point " + std::to_string(i)).At(points[i]);
    const Path line = LineOf(engine, points, smooth);
    for (size_t i = 1; i < line.size(); ++i)
      if (!Clear(b, line[i - 1], line[i], 0))
        b.errors.push_back(way.name() + "/" + name + ": points " + std::to_string(i - 1) + " to " +
                           std::to_string(i) + " run through something solid");
    Json positions = Json::array();
    for (const Vec3& p : line) positions.push_back(V(p));
    // The line is the route's data; it is never drawn.
    r.Add("LineRenderer", Json{{"enabled", false}, {"positions", positions}, {"useWorldSpace", false}});
    r.Add("LineRendererAuto", smooth > 0 ? Json{{"numberOfPoints", smooth}} : Json::object());
    b.plan.routes.push_back({way.name() + " " + name, line, mother});
  }
};

}  // namespace

void BuildRoutes(Builder& b, platform::Engine& engine) {
  Router Route{b, engine};
  const Vec3 mother = P(5, -24.5f), father = P(-55, -14);
  // Out of the kitchen into the hall, round the island.
  const Path kitchen_out = {mother, P(14, -22), P(16, -9), P(5, -4), P(5, 0), P(5, 5)};
  const Path living_out = {father, P(-47, -8), P(-40, -3), P(-40, 0), P(-40, 5)};
  const Path to_drying = {P(60, 5), P(65, 6), P(65, 12), P(65, 17), P(72, 18.5f)};
  const Path to_front_door = {P(28, 5), P(27, -4), P(33, -20), P(35, -26)};

  Node& mw = b.root().Child("MotherWay");
  // Indices 0 to 4 are the ordinary routes the phase-3 draw picks from; "7" takes the dog's bowl; the
  // pizza route is last, where the later random draws never reach.
  Route(mw, "1", Densify({mother, P(-3, -22), P(-4, -10), P(6, -7), P(16, -9), P(16, -23)}, 3), true);
  Route(mw, "2", Densify(Join({kitchen_out, {P(8, 7), P(8, 12), P(8, 17), P(3, 24)}}), 3), true);
  Route(mw, "3",
        Densify({mother, P(-3, -22), P(-6, -15), P(-10, -15), P(-14, -15), P(-24, -10), P(-36, -6)}, 3),
        true);
  Route(mw, "4", Densify(Join({kitchen_out, to_drying, {P(62, 23.5f)}}), 3), true);
  Route(mw, "5", Densify(Join({kitchen_out, {P(-55, 5), P(-55, 12), P(-55, 18), P(-50, 25)}}), 3), true);
  Route(mw, "6", Densify(Join({kitchen_out, {P(-25, 5), P(-25, 12), P(-25, 18), P(-30, 28)}}), 3), true);
  // Route 7: point 29 is beside the bowl, where the mother picks it up; the route ends at the dog.
  const Vec3 bowl = P(74.5f, 34.5f);
  Path out = DensifyTo(Join({kitchen_out, {P(30, 5)}, to_drying, {bowl}}), 29);
  Path back = Densify({bowl, P(72, 18.5f), P(65, 17), P(65, 12), P(65, 6), P(40, 5), P(28, 3), P(27, -6)}, 4);
  out.insert(out.end(), back.begin() + 1, back.end());
  Route(mw, "7", out, true);
  Route(mw, "8-Pizza", Densify(Join({kitchen_out, to_front_door}), 3), true);

  Node& fw = b.root().Child("FatherWay");
  // "2" is his route in the garage phase; the child at index 2 ("3") is the one after the stair is down.
  Route(fw, "1", Densify(Join({living_out, {P(65, 5), P(65, 0), P(65, -5), P(70, -10), P(72, -16)}}), 3),
        false);
  Route(fw, "2",
        Densify({father, P(-45, -11), P(-26, -11), P(-14, -15), P(-10, -15), P(-6, -15), P(-3, -9)}, 3),
        false);
  Route(fw, "3", Densify(Join({living_out, {P(-55, 5), P(-55, 12), P(-55, 18), P(-62, 26)}}), 3), false);
  Route(fw, "5-Pizza", Densify(Join({living_out, {P(26, 5)}, to_front_door}), 3), false);
}

// --- The waypoint graph ------------------------------------------------------------------------------

namespace {

struct Walk {
  Rect rect;
  float floor;
};

// Where the boy can walk, by storey. The grid points inside them that keep their clearance are the
// graph; doorways, the study window, the gate and the attic ladder add short chains across.
const Walk kWalkable[] = {
    {{-70, 12, -40, 42}, 0}, {{-40, 12, -10, 42}, 0}, {{-10, 12, 20, 42}, 0}, {{20, 12, 50, 42}, 0},
    {{50, 12, 80, 42}, 0},   {{-70, -30, -10, 0}, 0}, {{-10, -30, 20, 0}, 0}, {{50, -30, 80, 0}, 0},
    {{-70, 0, 80, 12}, 0},   {{20, -30, 50, 0}, 0},   {{-70, 42, 80, 72}, 0}, {{20, -30, 50, 0}, 14},
};

constexpr float kGrid = 4, kClearance = 2.2f, kLinkDistance = 5;

float Distance2D(const Vec3& p, const Box& box) {
  const float dx = std::max({box.min.x - p.x, 0.0f, p.x - box.max.x});
  const float dz = std::max({box.min.z - p.z, 0.0f, p.z - box.max.z});
  return std::sqrt(dx * dx + dz * dz);
}

// The grid points of a walkable space, every multiple of kGrid inside it, x by x and within each x by
// z, as the game's grid tool (AStarPathfinding) lays a node grid out over that floor.
std::vector<Vec3> FloorGrid(platform::Engine& engine, const Rect& r) {
  const float x0 = std::ceil(r.x0 / kGrid) * kGrid, z0 = std::ceil(r.z0 / kGrid) * kGrid;
  const int nx = static_cast<int>(std::floor((r.x1 - x0) / kGrid)) + 1;
  const int nz = static_cast<int>(std::floor((r.z1 - z0) / kGrid)) + 1;
  platform::GameObject* floor = engine.CreateObject("Grid Preparation");
  platform::GameObject* node = engine.CreateObject("Nodes", floor->transform());
  node->SetActive(false);
  auto* tool = floor->AddComponent<sneakout::AStarPathfinding>();
  tool->_cubePoint = node;
  tool->nodeRadius = {kGrid, kGrid};
  tool->gridWorldSize = {nx * kGrid, nz * kGrid};
  tool->offSet = {x0 + nx * kGrid * 0.5f, z0 + nz * kGrid * 0.5f};
  tool->CreateGrid();
  std::vector<Vec3> out;
  for (const auto& column : tool->grid) out.insert(out.end(), column.begin(), column.end());
  engine.Destroy(floor);
  return out;
}

}  // namespace

// Where each room door's leaf stands when open: it swings into the room and would stand in the way
// of a walk that the closed door leaves free (a boy walking the way line walks into its edge).
std::vector<Box> OpenLeaves(const Builder& b) {
  std::vector<Box> leaves;
  const platform::Quat open = platform::QuatFromEuler({0, sneakout::DoorObject::kOpenYaw, 0});
  for (const auto& d : b.doors->children()) {
    if (d->name().rfind("cua", 0) != 0) continue;
    const Node* hinge = d->Find("Rotation");
    if (!hinge) continue;
    Vec3 lo(1e9f), hi(-1e9f);
    for (float x : {0.0f, kDoorLeafWidth})
      for (float y : {0.0f, kDoorLeafHeight})
        for (float z : {-0.2f, 0.2f}) {
          const Vec3 w = d->WorldPoint(hinge->position + open * Vec3(x, y, z));
          lo = glm::min(lo, w);
          hi = glm::max(hi, w);
        }
    leaves.push_back(Box{lo, hi});
  }
  return leaves;
}

void BuildWaypoints(Builder& b, platform::Engine& engine) {
  std::vector<Box> blockers = b.blockers;
  for (const Box& leaf : OpenLeaves(b)) blockers.push_back(leaf);
  std::vector<Vec3> points;
  std::vector<std::vector<std::string>> targets;
  auto add = [&](const Vec3& p) {
    for (size_t i = 0; i < points.size(); ++i)
      if (glm::distance(points[i], p) < 0.5f) return i;
    points.push_back(p);
    targets.emplace_back();
    return points.size() - 1;
  };
  for (const Walk& w : kWalkable)
    for (const Vec3& g : FloorGrid(engine, w.rect)) {
      const Vec3 p{g.x, w.floor + 0.1f, g.z};
      bool ok = true;
      for (const Box& box : blockers)
        if (box.max.y > w.floor + 0.2f && box.min.y < w.floor + 5.5f && Distance2D(p, box) < kClearance)
          ok = false;
      // Not over the attic hatch.
      if (w.floor > 0 && p.x > 39 && p.x < 49 && p.z > -20 && p.z < -10) ok = false;
      if (ok) add(p);
    }
  // Chains across doorways, the window and the gate: a point on each side and one in the opening.
  auto across = [&](const Node& n) {
    const Vec3 c = n.WorldPosition() + Vec3(0, 0.1f, 0);
    const Vec3 f = glm::normalize(n.WorldPoint({0, 0, 1}) - n.WorldPosition());
    return std::array<size_t, 3>{add(c - f * 2.4f), add(c), add(c + f * 2.4f)};
  };
  for (const auto& d : b.doors->children())
    if (d->name().rfind("cua", 0) == 0) targets[across(*d)[1]].push_back(d->name());
  Node* window = b.Props("LockedRoom").Find("Study Window");
  Node* gate = b.Props("Yard").Find("Garden Gate");
  targets[across(*window)[0]].push_back(window->name());
  targets[across(*gate)[0]].push_back(gate->name());
  // Up the attic ladder to the garret floor beside the hatch.
  for (float y : {0.1f, 3.6f, 7.1f, 10.6f, 14.1f}) add({44, y, -15});
  add({44, 14.1f, -10.5f});

  // Links: closer than the connection distance and nothing solid between.
  std::vector<std::vector<size_t>> links(points.size());
  for (size_t i = 0; i < points.size(); ++i)
    for (size_t j = i + 1; j < points.size(); ++j) {
      if (glm::distance(points[i], points[j]) >= kLinkDistance) continue;
      bool clear = true;
      for (float h : {1.0f, 3.0f})
        for (const Box& box : blockers)
          if (SegmentHitsBox(points[i] + Vec3(0, h, 0), points[j] + Vec3(0, h, 0), box)) clear = false;
      if (!clear) continue;
      links[i].push_back(j);
      links[j].push_back(i);
      b.plan.links.push_back({points[i], points[j]});
    }

  // Keep the points the boy can walk between from his bed: islands behind furniture help nobody.
  {
    size_t start = 0;
    for (size_t i = 0; i < points.size(); ++i)
      if (glm::distance(points[i], {0, 0.1f, 26}) < glm::distance(points[start], {0, 0.1f, 26})) start = i;
    std::vector<int> remap(points.size(), -1);
    std::vector<size_t> order{start};
    remap[start] = 0;
    for (size_t k = 0; k < order.size(); ++k)
      for (size_t j : links[order[k]])
        if (remap[j] < 0) {
          remap[j] = static_cast<int>(order.size());
          order.push_back(j);
        }
    std::sort(order.begin(),
              order.end());  // keep the grid's order: ties of the nearest-point search go to it
    std::vector<int> index(points.size(), -1);
    for (size_t k = 0; k < order.size(); ++k) index[order[k]] = static_cast<int>(k);
    std::vector<Vec3> kept_points;
    std::vector<std::vector<std::string>> kept_targets;
    std::vector<std::vector<size_t>> kept_links;
    for (size_t old : order) {
      kept_points.push_back(points[old]);
      kept_targets.push_back(targets[old]);
      std::vector<size_t> l;
      for (size_t j : links[old]) l.push_back(static_cast<size_t>(index[j]));
      kept_links.push_back(l);
    }
    for (size_t i = 0; i < points.size(); ++i)
      if (index[i] < 0 && !targets[i].empty())
        b.errors.push_back("waypoint of " + targets[i].front() + " is cut off from the rest of the graph");
    points = std::move(kept_points);
    targets = std::move(kept_targets);
    links = std::move(kept_links);
    b.plan.links.clear();
    for (size_t i = 0; i < points.size(); ++i)
      for (size_t j : links[i])
        if (j > i) b.plan.links.push_back({points[i], points[j]});
  }

  // Targets of every interactive object: the nearest point on its storey, within its space. Items kept
  // inside furniture share the point of the furniture around them.
  auto space_of = [&](const Vec3& p) -> const Walk* {
    for (const Walk& w : kWalkable)
      if (p.x >= w.rect.x0 && p.x <= w.rect.x1 && p.z >= w.rect.z0 && p.z <= w.rect.z1 &&
          p.y >= w.floor - 1 && p.y < w.floor + 13)
        return &w;
    return nullptr;
  };
  std::set<std::string> done{window->name(), gate->name()};
  std::vector<const Node*> items;
  std::function<void(const Node&)> collect = [&](const Node& n) {
    for (const auto& c : n.components)
      if (IsItemType(c.type)) {
        items.push_back(&n);
        break;
      }
    for (const auto& child : n.children()) collect(*child);
  };
  collect(*b.props);
  for (const auto& d : b.doors->children())
    if (d->name().rfind("cua", 0) != 0) items.push_back(d.get());  // the doors that never open
  for (const Node* obj : items) {
    if (done.count(obj->name())) continue;
    Vec3 at = obj->WorldPosition();
    if (obj->IsUnder(*b.doors))  // a door that never opens is reached from the hall side
      for (float side : {3.0f, -3.0f}) {
        const Vec3 p = obj->WorldPoint({0, 0, side});
        if (space_of(p) == &kWalkable[8] || space_of(p) == &kWalkable[9]) at = p;
      }
    const Walk* w = space_of(at);
    size_t best = points.size();
    float best_d = 1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
      if (w && (points[i].x < w->rect.x0 || points[i].x > w->rect.x1 || points[i].z < w->rect.z0 ||
                points[i].z > w->rect.z1 || std::fabs(points[i].y - 0.1f - w->floor) > 0.5f))
        continue;
      const float d = glm::distance(points[i], at);
      if (d < best_d) best_d = d, best = i;
    }
    if (best == points.size()) {
      b.errors.push_back(obj->Path() + ": no waypoint near it");
      continue;
    }
    targets[best].push_back(obj->name());
    done.insert(obj->name());
  }

  b.waypoints = &b.root().Child("Waypoints");
  for (size_t i = 0; i < points.size(); ++i) {
    Node& w = b.waypoints->Child("Waypoint " + std::to_string(i));
    w.At(points[i]);
    b.plan.waypoints.push_back(points[i]);
  }
  for (size_t i = 0; i < points.size(); ++i) {
    Json neighbors = Json::array();
    for (size_t j : links[i]) neighbors.push_back("./Waypoints/Waypoint " + std::to_string(j));
    b.waypoints->children()[i]->Add("PointNode", Json{{"targets", targets[i]}, {"neighbors", neighbors}});
  }
}

}  // namespace house
