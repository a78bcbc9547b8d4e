// The shell of the house: eight rooms, the hall with its foyer, the garret above the foyer, the yard and
// the street. Every space lines its own side of each wall (half a unit thick), so a wall still stands
// when the room on its other side is hidden: the visibility pass switches room objects off, and a wall
// that belonged to one room only would let the boy walk through it from the hall.

#include <algorithm>
#include <cmath>

#include "house/builder.h"

namespace house {

namespace {

constexpr float kLining = 0.5f;

struct Interval {
  float a, b;
};

// Parts of [a, b] not covered by any of `cuts`.
std::vector<Interval> Subtract(Interval whole, std::vector<Interval> cuts) {
  std::sort(cuts.begin(), cuts.end(), [](const Interval& l, const Interval& r) { return l.a < r.a; });
  std::vector<Interval> out;
  float at = whole.a;
  for (const auto& c : cuts) {
    if (c.b <= at || c.a >= whole.b) continue;
    if (c.a > at) out.push_back({at, c.a});
    at = std::max(at, c.b);
  }
  if (at < whole.b) out.push_back({at, whole.b});
  return out;
}

// Open stretches of a space's boundary (no wall at all): the hall runs into the foyer.
struct OpenEdge {
  const char* space;
  char axis;
  float line;
  Interval span;
};
constexpr OpenEdge kOpenEdges[] = {{"Hall", 'x', 0, {20, 50}}};

// A wall face along one edge: `inside` is +1 when the face lies on the + side of the line. Openings on
// the line are cut out of it, and its solid stretches become boxes.
void WallFace(Builder& b, Node& parent, const std::string& name, char axis, float line, Interval span,
              int inside, float floor, float height, const Json& material,
              const std::vector<Interval>& open) {
  std::vector<Interval> cuts = open;
  std::vector<const Opening*> here;
  for (const Opening& o : b.openings) {
    if (o.axis != axis || std::fabs(o.line - line) > 0.01f) continue;
    const float lo = o.floor + o.bottom, hi = o.floor + o.top;
    if (hi <= floor || lo >= floor + height) continue;  // another storey
    if (o.at + o.width / 2 <= span.a || o.at - o.width / 2 >= span.b) continue;
    here.push_back(&o);
    cuts.push_back({o.at - o.width / 2, o.at + o.width / 2});
  }
  const float t0 = inside > 0 ? line : line - kLining, t1 = inside > 0 ? line + kLining : line;
  auto box = [&](Interval along, float y0, float y1) {
    return axis == 'x' ? Box{{along.a, y0, t0}, {along.b, y1, t1}}
                       : Box{{t0, y0, along.a}, {t1, y1, along.b}};
  };
  int n = 0;
  for (const Interval& s : Subtract(span, cuts)) {
    b.Block(parent, name + " " + std::to_string(++n), box(s, floor, floor + height), material, kObstacle);
    b.plan.walls.push_back(box(s, floor, floor + height));
  }
  for (const Opening* o : here) {
    const Interval along{std::max(span.a, o->at - o->width / 2), std::min(span.b, o->at + o->width / 2)};
    const float lo = std::max(floor, o->floor + o->bottom), hi = std::min(floor + height, o->floor + o->top);
    if (lo > floor + 0.01f)
      b.Block(parent, name + " " + std::to_string(++n), box(along, floor, lo), material, kObstacle);
    if (hi < floor + height - 0.01f)
      b.Block(parent, name + " " + std::to_string(++n), box(along, hi, floor + height), material, kSolid);
  }
}

std::vector<Interval> OpenOn(const Space& s, char axis, float line) {
  std::vector<Interval> out;
  for (const auto& e : kOpenEdges)
    if (s.id == e.space && e.axis == axis && std::fabs(e.line - line) < 0.01f) out.push_back(e.span);
  return out;
}

void SpaceShell(Builder& b, const Space& s) {
  Node& g = *s.geometry;
  const Json wall = Builder::Mat(s.id + " Wall", s.wall_color);
  const Json floor = Builder::Mat(s.id + " Floor", s.floor_color);
  const Json ceiling = Builder::Mat(s.id + " Ceiling", s.ceiling_color);
  for (size_t i = 0; i < s.rects.size(); ++i) {
    const Rect& r = s.rects[i];
    // The foyer part of the hall is open to the garret floor above: taller walls, no ceiling of its own.
    const bool foyer = s.id == "Hall" && i == 1;
    const float h = foyer ? 13.5f : s.height;
    const std::string tag = s.rects.size() > 1 ? (foyer ? " Foyer" : " Hall") : "";
    WallFace(b, g, s.id + tag + " Wall S", 'x', r.z0, {r.x0, r.x1}, +1, s.floor, h, wall,
             OpenOn(s, 'x', r.z0));
    WallFace(b, g, s.id + tag + " Wall N", 'x', r.z1, {r.x0, r.x1}, -1, s.floor, h, wall,
             OpenOn(s, 'x', r.z1));
    // The west and east walls stand between the south and north ones where those are built: walls that
    // overlap in a corner have faces in one plane there, and those flicker.
    auto corner = [&](float z_line, float x) {
      for (const Interval& o : OpenOn(s, 'x', z_line))
        if (x >= o.a && x <= o.b) return 0.0f;
      return kLining;
    };
    WallFace(b, g, s.id + tag + " Wall W", 'z', r.x0, {r.z0 + corner(r.z0, r.x0), r.z1 - corner(r.z1, r.x0)},
             +1, s.floor, h, wall, OpenOn(s, 'z', r.x0));
    WallFace(b, g, s.id + tag + " Wall E", 'z', r.x1, {r.z0 + corner(r.z0, r.x1), r.z1 - corner(r.z1, r.x1)},
             -1, s.floor, h, wall, OpenOn(s, 'z', r.x1));
    // The floor reaches the wall faces; where the boundary is open the floor joint fills the strip
    // between the floors of both sides (below).
    Rect f{r.x0 + kLining, r.z0 + kLining, r.x1 - kLining, r.z1 - kLining};
    Node* fn = nullptr;
    if (s.id == "Garret") {
      // The attic stair comes up through a hatch in the garret floor.
      const Rect hole{41, -18, 47, -12};
      const Rect parts[] = {{f.x0, f.z0, f.x1, hole.z0},
                            {f.x0, hole.z1, f.x1, f.z1},
                            {f.x0, hole.z0, hole.x0, hole.z1},
                            {hole.x1, hole.z0, f.x1, hole.z1}};
      int n = 0;
      for (const Rect& p : parts) {
        fn = &b.Block(g, "Garret Floor " + std::to_string(++n),
                      {{p.x0, s.floor - 0.5f, p.z0}, {p.x1, s.floor, p.z1}}, floor, kSolid);
        fn->Layer(kLayerFloor);
      }
    } else {
      fn = &b.Block(g, s.id + tag + " Floor", {{f.x0, s.floor - 0.5f, f.z0}, {f.x1, s.floor, f.z1}}, floor,
                    kSolid);
      fn->Layer(kLayerFloor);
    }
    if (s.ceiling && !foyer) {
      const float top = s.floor + h;
      b.Block(g, s.id + tag + " Ceiling", {{r.x0, top, r.z0}, {r.x1, top + 0.5f, r.z1}}, ceiling, kSolid)
          .Layer(kLayerCeiling);
    }
  }
  // Where the boundary is open, the strip between the floors of both sides, under the line.
  for (const auto& e : kOpenEdges)
    if (s.id == e.space && e.axis == 'x')
      b.Block(g, s.id + " Floor Joint",
              {{e.span.a, s.floor - 0.5f, e.line - kLining}, {e.span.b, s.floor, e.line + kLining}}, floor,
              kSolid)
          .Layer(kLayerFloor);
}

// Outer skins: the faces of the walls that look out of the house.
struct Skin {
  char axis;
  float line;
  Interval span;
  int outside;  // +1 when outside is on the + side
  float y0, y1;
};
constexpr Skin kSkins[] = {
    {'x', -30, {-70, 80}, -1, 0, 9.5f},    {'z', -70, {-30, 42}, -1, 0, 9.5f},
    {'z', 80, {-30, 42}, +1, 0, 9.5f},     {'x', 72, {-70, 80}, +1, 0, 10},
    {'z', -70, {42, 72}, -1, 0, 10},       {'z', 80, {42, 72}, +1, 0, 10},
    {'x', -30, {20, 50}, -1, 9.5f, 27.5f}, {'x', 0, {20, 50}, +1, 9.5f, 27.5f},
    {'z', 20, {-30, 0}, -1, 9.5f, 27.5f},  {'z', 50, {-30, 0}, +1, 9.5f, 27.5f},
};

// Windows that do not open: frosted panes, so a hidden room behind them never shows as a hole.
struct Pane {
  char axis;
  float line, at, width, bottom, top, floor;
};
constexpr Pane kPanes[] = {
    {'x', -30, -55, 8, 3, 7, 0},      {'x', -30, -28, 8, 3, 7, 0},
    {'z', -70, -15, 6, 3, 7, 0},                                   // living room
    {'x', -30, -2, 6, 4.5f, 7.5f, 0},                              // kitchen
    {'z', 80, -15, 6, 5, 7.5f, 0},                                 // garage
    {'x', -30, 27, 3, 2, 7, 0},       {'x', -30, 43, 3, 2, 7, 0},  // foyer
    {'z', -70, 6, 6, 3, 7, 0},        {'z', 80, 6, 6, 3, 7, 0},    // hall ends
    {'x', 42, -55, 8, 3, 7, 0},       {'z', -70, 27, 6, 3, 7, 0},  // master bedroom
    {'x', 42, -20, 4, 5, 7.5f, 0},                                 // bathroom
    {'x', 42, 0, 8, 3, 7, 0},                                      // Tom's bedroom
    {'x', 42, 58, 6, 3, 7, 0},        {'z', 80, 27, 6, 3, 7, 0},   // drying room
    {'x', -30, 35, 6, 3, 8, 14},      {'x', 0, 28, 6, 3, 8, 14},   // garret
};

void Windows(Builder& b) {
  Node& g = b.exterior->Child("Windows");
  const Json frosted = Builder::Glass("Frosted Glass", "#D7ECF5E6");
  int n = 0;
  for (const Pane& p : kPanes) {
    b.openings.push_back({p.axis, p.line, p.at, p.width, p.bottom, p.top, p.floor});
    const float y0 = p.floor + p.bottom, y1 = p.floor + p.top;
    const Box box =
        p.axis == 'x' ? Box{{p.at - p.width / 2, y0, p.line - 0.1f}, {p.at + p.width / 2, y1, p.line + 0.1f}}
                      : Box{{p.line - 0.1f, y0, p.at - p.width / 2}, {p.line + 0.1f, y1, p.at + p.width / 2}};
    b.Block(g, "Window " + std::to_string(++n), box, frosted, kObstacle);
    Vec3 at = box.center();
    b.Mark("", at, "window");
  }
}

void Skins(Builder& b) {
  Node& g = b.exterior->Child("Walls");
  const Json plaster = Builder::Mat("Plaster", "#EEEDE6");
  const Json brick = Builder::Mat("Garden Brick", "#8E4A3A");
  int n = 0;
  for (const Skin& s : kSkins) {
    const bool garden = s.y1 == 10;
    WallFace(b, g, "Skin " + std::to_string(++n), s.axis, s.line, s.span, s.outside, s.y0, s.y1 - s.y0,
             garden ? brick : plaster, {});
  }
}

// Furniture that never moves: boxes in world units, grouped in the room object that holds them.
struct Furn {
  const char* space;
  const char* name;
  Box box;
  const char* color;
  int flags;
};

const Furn kFurniture[] = {
    // Living room: the father's sofa faces the TV on the hall wall; a tall dining table to hide under.
    {"LivingRoom", "Sofa Seat", {{-61, 0, -18.4f}, {-49, 2, -15.5f}}, "#6B4F8A", kObstacle},
    {"LivingRoom", "Sofa Back", {{-61, 0, -19.6f}, {-49, 4.2f, -18.4f}}, "#5A4076", kObstacle},
    {"LivingRoom", "Sofa Arm L", {{-62, 0, -19.6f}, {-61, 3, -15.5f}}, "#5A4076", kObstacle},
    {"LivingRoom", "Sofa Arm R", {{-49, 0, -19.6f}, {-48, 3, -15.5f}}, "#5A4076", kObstacle},
    {"LivingRoom", "Coffee Table", {{-60, 0.05f, -12}, {-54, 1.3f, -9}}, "#7A5230", kObstacle},
    {"LivingRoom", "TV Stand", {{-60, 0, -1.8f}, {-50, 2.5f, -0.5f}}, "#3A2A20", kObstacle},
    {"LivingRoom", "Side Table", {{-65.5f, 0, -18.5f}, {-62.5f, 2.2f, -15.5f}}, "#7A5230", kObstacle},
    {"LivingRoom", "Bookshelf", {{-69.5f, 0, -29}, {-67.5f, 8, -20}}, "#6A4A2A", kObstacle},
    {"LivingRoom", "Dining Table Top", {{-32, 3.6f, -22}, {-20, 3.9f, -14}}, "#8A5A30", kSolid},
    {"LivingRoom", "Dining Leg 1", {{-32, 0, -22}, {-31.4f, 3.6f, -21.4f}}, "#6A4020", kObstacle},
    {"LivingRoom", "Dining Leg 2", {{-20.6f, 0, -22}, {-20, 3.6f, -21.4f}}, "#6A4020", kObstacle},
    {"LivingRoom", "Dining Leg 3", {{-32, 0, -14.6f}, {-31.4f, 3.6f, -14}}, "#6A4020", kObstacle},
    {"LivingRoom", "Dining Leg 4", {{-20.6f, 0, -14.6f}, {-20, 3.6f, -14}}, "#6A4020", kObstacle},
    {"LivingRoom", "Rug", {{-62, 0, -13}, {-48, 0.05f, -3}}, "#A8443A", 0},
    {"LivingRoom", "Plant Pot", {{-14, 0, -4}, {-12, 1.5f, -2}}, "#B0603A", kObstacle},
    // Kitchen: counters along the south wall, a bar-height island to hide under.
    {"Kitchen", "Counter 1", {{-9.5f, 0, -29.5f}, {3, 3.3f, -26.5f}}, "#5E8C7A", kObstacle},
    {"Kitchen", "Counter 2", {{7, 0, -29.5f}, {12, 3.3f, -26.5f}}, "#5E8C7A", kObstacle},
    {"Kitchen", "Counter 3", {{16, 0, -29.5f}, {19.5f, 3.3f, -26.5f}}, "#5E8C7A", kObstacle},
    {"Kitchen", "Upper Cabinets", {{-9.5f, 5.6f, -29.5f}, {12, 7.6f, -28}}, "#6FA08C", kSolid},
    {"Kitchen", "Island Top", {{0, 3.6f, -18}, {12, 3.9f, -12}}, "#E8E2D4", kSolid},
    {"Kitchen", "Island Leg 1", {{0, 0, -18}, {0.6f, 3.6f, -17.4f}}, "#5E8C7A", kObstacle},
    {"Kitchen", "Island Leg 2", {{11.4f, 0, -18}, {12, 3.6f, -17.4f}}, "#5E8C7A", kObstacle},
    {"Kitchen", "Island Leg 3", {{0, 0, -12.6f}, {0.6f, 3.6f, -12}}, "#5E8C7A", kObstacle},
    {"Kitchen", "Island Leg 4", {{11.4f, 0, -12.6f}, {12, 3.6f, -12}}, "#5E8C7A", kObstacle},
    // Garage.
    {"Garage", "Car Body", {{54, 0.8f, -27}, {64, 3.5f, -9}}, "#B03030", kObstacle},
    {"Garage", "Car Cabin", {{55, 3.5f, -22}, {63, 5.6f, -12}}, "#9ACBE0", kSolid},
    {"Garage", "Workbench", {{76.5f, 0, -26}, {79.5f, 3.2f, -12}}, "#8A6A40", kObstacle},
    {"Garage", "Shelf", {{52, 0, -2.5f}, {60, 7, -0.5f}}, "#707070", kObstacle},
    {"Garage", "Garage Door", {{58, 0, -29.5f}, {72, 8, -29.3f}}, "#D8D8D0", kObstacle},
    {"Garage", "Oil Drum", {{51, 0, -29}, {53.5f, 3.5f, -26.5f}}, "#3A6A9A", kObstacle},
    // Master bedroom.
    {"MasterBedroom", "Bed", {{-61, 0, 30}, {-49, 2.2f, 41}}, "#E8D8E0", kObstacle},
    {"MasterBedroom", "Headboard", {{-61, 0, 41}, {-49, 4.5f, 41.5f}}, "#7A4E5A", kObstacle},
    {"MasterBedroom", "Nightstand L", {{-64, 0, 38}, {-62, 2, 41.5f}}, "#6A4A3A", kObstacle},
    {"MasterBedroom", "Nightstand R", {{-48, 0, 38}, {-46, 2, 41.5f}}, "#6A4A3A", kObstacle},
    {"MasterBedroom", "Wardrobe", {{-69.5f, 0, 30}, {-66.5f, 8, 38}}, "#6A4A3A", kObstacle},
    {"MasterBedroom", "Dresser", {{-68, 0, 12.5f}, {-61, 3.2f, 15}}, "#6A4A3A", kObstacle},
    {"MasterBedroom", "Rug", {{-60, 0, 18}, {-50, 0.05f, 28}}, "#C9A0A8", 0},
    // Bathroom.
    {"Bathroom", "Bathtub", {{-39.5f, 0, 35}, {-28, 2.2f, 41.5f}}, "#FFFFFF", kObstacle},
    {"Bathroom", "Toilet", {{-14, 0, 37.5f}, {-11, 1.8f, 41}}, "#FFFFFF", kObstacle},
    {"Bathroom", "Vanity", {{-39.5f, 0, 20}, {-36.5f, 3, 26}}, "#5FA8B0", kObstacle},
    {"Bathroom", "Bath Mat", {{-34, 0, 31}, {-29, 0.05f, 34}}, "#F0A0B0", 0},
    // Tom's bedroom.
    {"Bedroom", "Bed", {{-9.5f, 0, 30}, {-3.5f, 2, 41}}, "#F2C14E", kObstacle},
    {"Bedroom", "Headboard", {{-9.5f, 0, 41}, {-3.5f, 3.5f, 41.5f}}, "#4F6D8F", kObstacle},
    {"Bedroom", "Nightstand", {{-3, 0, 39}, {-0.5f, 1.8f, 41.5f}}, "#FFFFFF", kObstacle},
    {"Bedroom", "Desk", {{6, 0, 38.5f}, {14, 2.6f, 41.5f}}, "#E0E0E0", kObstacle},
    {"Bedroom", "Desk Chair", {{9, 0, 35.5f}, {11, 1.6f, 37.5f}}, "#D04040", kObstacle},
    {"Bedroom", "Bookshelf", {{-9.5f, 0, 14}, {-7.5f, 6, 22}}, "#FFFFFF", kObstacle},
    {"Bedroom", "Toy Box", {{-1, 0, 13}, {3, 1.6f, 15}}, "#40A060", kObstacle},
    {"Bedroom", "Rug", {{-2, 0, 20}, {8, 0.05f, 30}}, "#8FD0A0", 0},
    {"Bedroom", "Poster", {{19.4f, 4, 34}, {19.5f, 7, 38}}, "#F06040", 0},
    // The study, locked for good from the hall.
    {"LockedRoom", "Desk", {{24, 0, 20}, {34, 2.6f, 25}}, "#5A3A22", kObstacle},
    {"LockedRoom", "Chair", {{27, 0, 16.5f}, {30, 1.6f, 19}}, "#2A4A2A", kObstacle},
    {"LockedRoom", "Bookshelf W", {{20.5f, 0, 28}, {22.5f, 8, 40}}, "#4A3020", kObstacle},
    {"LockedRoom", "Bookshelf S", {{38, 0, 12.5f}, {46, 7, 14.5f}}, "#4A3020", kObstacle},
    {"LockedRoom", "Armchair", {{40, 0, 34}, {44, 2, 38}}, "#7A2A2A", kObstacle},
    {"LockedRoom", "Globe", {{44, 0, 18}, {46, 3, 20}}, "#C8A040", kObstacle},
    // Drying room.
    {"DryingRoom", "Drying Rack", {{55, 0, 26.5f}, {68, 5, 29.5f}}, "#E0E0F0", kObstacle},
    {"DryingRoom", "Shelves", {{50.5f, 0, 14}, {52.5f, 7, 24}}, "#9A8AB0", kObstacle},
    {"DryingRoom", "Laundry Basket", {{62, 0, 36}, {65, 2, 39}}, "#C8A878", kObstacle},
    // Hall and foyer.
    {"Hall", "Bench", {{-66, 0, 1}, {-62, 1.8f, 4}}, "#8A6A40", kObstacle},
    {"Hall", "Console Table", {{-20, 0, 10.5f}, {-14, 2.8f, 11.5f}}, "#8A6A40", kObstacle},
    {"Hall", "Folding Screen", {{30, 0, -2}, {40, 7, -1}}, "#C8B890", kObstacle},
    {"Hall", "Coat Rack", {{22, 0, -28}, {24, 6, -26}}, "#5A3A22", kObstacle},
    {"Hall", "Shoe Cabinet", {{45, 0, -29.5f}, {49, 2.5f, -27}}, "#8A6A40", kObstacle},
    {"Hall", "Dog Bed", {{24.5f, 0, -12}, {29.5f, 0.5f, -8}}, "#B07A50", 0},
    {"Hall", "Runner", {{-60, 0, 4}, {70, 0.05f, 8}}, "#9A3A30", 0},
    // Yard.
    {"Yard", "Bench", {{60, 0, 66}, {66, 1.8f, 68}}, "#8A6A40", kObstacle},
    {"Yard", "Path 1", {{66, 0, 43}, {74, 0.05f, 50}}, "#C0B8A8", 0},
    {"Yard", "Path 2", {{-32, 0, 50}, {74, 0.05f, 54}}, "#C0B8A8", 0},
    {"Yard", "Path 3", {{-32, 0, 54}, {-28, 0.05f, 72}}, "#C0B8A8", 0},
    {"Yard", "Window Path", {{33, 0, 43}, {37, 0.05f, 50}}, "#C0B8A8", 0},
    // Garret.
    {"Garret", "Old Wardrobe", {{47.5f, 14, -29.5f}, {49.5f, 22, -24}}, "#6A5A4A", kObstacle},
    {"Garret", "Boxes", {{21, 14, -29}, {26, 16.5f, -25}}, "#B08A5A", kObstacle},
    {"Garret", "Candle Table", {{30, 14, -28}, {38, 16.8f, -24}}, "#7A5A3A", kObstacle},
    {"Garret", "Trunk Pile", {{21, 14, -18}, {25, 16, -12}}, "#8A6A4A", kObstacle},
    {"Garret", "Rail W", {{40.8f, 14, -18}, {41, 17, -12}}, "#5A4A3A", 0},
    {"Garret", "Rail S", {{41, 14, -18.2f}, {47, 17, -18}}, "#5A4A3A", 0},
};

struct Tree {
  float x, z, r, h;
};
constexpr Tree kTrees[] = {
    {-55, 60, 5, 12}, {10, 64, 4, 10}, {52, 60, 4.5f, 11}, {-8, 46.5f, 2, 3}, {22, 68, 2.2f, 3}};

}  // namespace

void BuildStructure(Builder& b) {
  b.spaces = {
      {"LivingRoom", "LivingRoom", {{-70, -30, -10, 0}}, 0, 9, "#D9C7A7", "#8B5A2B", "#F6F1E6"},
      {"Kitchen", "Kitchen", {{-10, -30, 20, 0}}, 0, 9, "#BFE3D0", "#E4E4DC", "#F6F6F0"},
      {"Garage", "Garage", {{50, -30, 80, 0}}, 0, 9, "#A3A3A0", "#6E6E6A", "#C8C8C4"},
      {"MasterBedroom", "MasterBedroom", {{-70, 12, -40, 42}}, 0, 9, "#D8A7A7", "#7A4E5A", "#F6EEEE"},
      {"Bathroom", "Bathroom", {{-40, 12, -10, 42}}, 0, 9, "#CFEFF2", "#5FA8B0", "#FFFFFF"},
      {"Bedroom", "Bedroom", {{-10, 12, 20, 42}}, 0, 9, "#9CC9E8", "#4F6D8F", "#F4F8FF"},
      {"LockedRoom", "LockedRoom", {{20, 12, 50, 42}}, 0, 9, "#55705A", "#4A3426", "#D8D4C0"},
      {"DryingRoom", "DryingRoom", {{50, 12, 80, 42}}, 0, 9, "#C9B8E0", "#A89A7E", "#F8F4FF"},
      {"Hall", "None", {{-70, 0, 80, 12}, {20, -30, 50, 0}}, 0, 9, "#EDE3C8", "#A0724A", "#F6F1E6"},
      {"Yard", "None", {{-70, 42, 80, 72}}, 0, 10, "#8E4A3A", "#4F8A3A", "", false},
      {"Garret", "None", {{20, -30, 50, 0}}, 14, 13, "#B08050", "#7A5A3A", "#9A7048"},
  };
  for (Space& s : b.spaces) {
    const bool room = s.room != "None";
    s.geometry = room ? &b.rooms->Child(s.id) : &b.common->Child(s.id);
    std::string label = room ? s.id + " (" + s.room + ")" : s.id;
    if (s.id == "Garret") label = "Garret (above the foyer)";
    b.plan.spaces.push_back({label, s.rects, s.floor_color, s.id == "Garret"});
  }
  Windows(b);
  // BuildDoors adds its openings before the walls are cut, so it runs first (see BuildHouse).
  for (const Space& s : b.spaces) SpaceShell(b, s);
  Skins(b);
  auto geometry = [&](const char* id) -> Node& {
    for (Space& s : b.spaces)
      if (s.id == id) return *s.geometry;
    return *b.common;
  };
  // The bulkhead where the hall ceiling meets the tall foyer.
  // It stands on the foyer side of the line, between the foyer's walls and clear of the hall ceiling.
  b.Block(geometry("Hall"), "Foyer Bulkhead", {{20.5f, 9, -0.26f}, {49.5f, 13.5f, -0.01f}},
          Builder::Mat("Hall Wall", "#EDE3C8"), 0);
  // The street beyond the garden gate, where the way out ends.
  b.plan.spaces.push_back({"Street (the way out)", {{-70, 72, 80, 100}}, "#8A8A90", false});
  Node& street = b.common->Child("Street");
  b.Block(street, "Street", {{-70, -0.5f, 72.5f}, {80, 0, 100}}, Builder::Mat("Asphalt", "#3A3A3E"), kSolid)
      .Layer(kLayerFloor);
  b.Block(street, "Kerb", {{-70, 0, 76}, {80, 0.15f, 76.6f}}, Builder::Mat("Kerb", "#9A9A9A"), 0);

  for (const Furn& f : kFurniture) {
    Node& parent = geometry(f.space).Find("Furniture") ? *geometry(f.space).Find("Furniture")
                                                       : geometry(f.space).Child("Furniture");
    b.Block(parent, f.name, f.box, Builder::Mat(std::string(f.space) + " " + f.name, f.color), f.flags);
    b.plan.furniture.push_back(f.box);
  }
  // The tables one can hide under: a standing body cannot pass, so the graph and the routes go round.
  b.Obstacle({{-32, 0, -22}, {-20, 3.9f, -14}});
  b.Obstacle({{0, 0, -18}, {12, 3.9f, -12}});
  b.Obstacle({{55, 0, -22}, {63, 5.6f, -12}});

  Node& yard = geometry("Yard").Child("Garden");
  int n = 0;
  for (const Tree& t : kTrees) {
    ++n;
    Node& tree = yard.Child("Tree " + std::to_string(n));
    tree.At({t.x, 0, t.z});
    const float trunk = t.r > 3 ? 1.2f : 0;
    if (trunk > 0) {
      b.Piece(tree, "Trunk", {0, t.h * 0.3f, 0}, {trunk, t.h * 0.3f, trunk}, Builder::Mat("Bark", "#6A4A2A"),
              kObstacle, "Cylinder");
      b.Piece(tree, "Crown", {0, t.h * 0.7f, 0}, {t.r * 2, t.h * 0.6f, t.r * 2},
              Builder::Mat("Leaves", "#3F7A34"), 0, "Sphere");
    } else {
      b.Piece(tree, "Bush", {0, t.h / 2, 0}, {t.r * 2, t.h, t.r * 2}, Builder::Mat("Bush", "#4A8A3A"),
              kObstacle, "Sphere");
    }
    b.plan.furniture.push_back({{t.x - t.r / 2, 0, t.z - t.r / 2}, {t.x + t.r / 2, 1, t.z + t.r / 2}});
  }

  // Lights that show the way: warm rooms, a lit hall, green lamps at the garden gate.
  struct Lamp {
    const char* space;
    Vec3 at;
    const char* color;
    float intensity, range;
  };
  const Lamp lamps[] = {
      {"LivingRoom", {-55, 8, -15}, "#FFD9A0", 1.0f, 30},
      {"LivingRoom", {-26, 8, -16}, "#FFD9A0", 0.8f, 26},
      {"Kitchen", {5, 8, -15}, "#FFF4E0", 1.1f, 30},
      {"Garage", {65, 8, -5}, "#D0D8E0", 0.3f, 18},
      {"MasterBedroom", {-55, 8, 27}, "#FFC8C8", 0.9f, 28},
      {"Bathroom", {-25, 8, 27}, "#E8FBFF", 1.0f, 28},
      {"Bedroom", {5, 8, 27}, "#FFF0C8", 1.0f, 28},
      {"LockedRoom", {35, 8, 27}, "#E8D8A0", 0.7f, 26},
      {"DryingRoom", {65, 8, 27}, "#F0E6FF", 0.9f, 28},
      {"Hall", {-55, 8, 6}, "#FFE8C0", 0.8f, 20},
      {"Hall", {-30, 8, 6}, "#FFE8C0", 0.8f, 20},
      {"Hall", {-5, 8, 6}, "#FFE8C0", 0.8f, 20},
      {"Hall", {20, 8, 6}, "#FFE8C0", 0.8f, 20},
      {"Hall", {45, 8, 6}, "#FFE8C0", 0.8f, 20},
      {"Hall", {70, 8, 6}, "#FFE8C0", 0.8f, 20},
      {"Hall", {35, 12, -15}, "#FFE0B0", 1.2f, 30},
      {"Garret", {35, 25, -15}, "#FFB870", 0.7f, 28},
      {"Yard", {65, 6, 50}, "#FFF0D0", 0.7f, 22},
      {"Yard", {-36, 6, 70}, "#B8FFB0", 1.2f, 24},
      {"Yard", {-24, 6, 70}, "#B8FFB0", 1.2f, 24},
  };
  n = 0;
  for (const Lamp& l : lamps) {
    Node& g = geometry(l.space).Find("Lights") ? *geometry(l.space).Find("Lights")
                                               : geometry(l.space).Child("Lights");
    Node& light = b.LightAt(g, std::string(l.space) + " Lamp " + std::to_string(++n), l.at, l.color,
                            l.intensity, l.range);
    b.Piece(light, "Shade", {0, 0.4f, 0}, {1.2f, 0.5f, 1.2f}, Builder::Glow("Lamp Shade", "#FFF8E8", l.color),
            0, "Sphere");
    if (std::string(l.space) == "Yard")
      // The post is set a little into the ground, not standing on it: its foot would share a plane with
      // the paths.
      b.Piece(light, "Post", {0, -3.05f, 0}, {0.3f, 3.05f, 0.3f}, Builder::Mat("Lamp Post", "#2A2A2A"),
              kObstacle, "Cylinder");
  }
  // Night outside: a wide, dim blue light high over the yard and the street.
  b.LightAt(*b.common, "Moonlight", {5, 60, 70}, "#8FA6D8", 0.35f, 140);
}

}  // namespace house
