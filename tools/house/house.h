#pragma once
// The house of the Ingame scene, built as data: rooms, hall, garret and yard, doors, furniture, the
// interactive objects of the escape, the parents' routes, the waypoint graph and the level's managers.
// docs/house.md is its design document; this program is where the numbers live.

#include <memory>
#include <string>
#include <vector>

#include "house/scene_tree.h"

namespace platform {
class Engine;
}

namespace house {

// Layers the house uses. The game reads 30 (floors, the player's floor probe) and 9 (targets of the
// ball-shooting event); the rest keep the cameras and rays apart.
inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerVolumes = 2;       // trigger volumes: rays and cameras pass through them
inline constexpr int kLayerStaticObject = 8;  // clickable parts of interactive objects, tag "Static Object"
inline constexpr int kLayerTargets = 9;
inline constexpr int kLayerPlayerBody = 10;  // the boy's own model: the minimap sees it, his eyes do not
inline constexpr int kLayerMinimap = 28;     // door marks drawn only by the minimap camera
inline constexpr int kLayerCeiling = 29;     // ceilings: the minimap camera leaves them out
inline constexpr int kLayerFloor = 30;

struct Rect {
  float x0, z0, x1, z1;
  float cx() const { return (x0 + x1) / 2; }
  float cz() const { return (z0 + z1) / 2; }
};

struct Box {
  Vec3 min, max;
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

// What the floor plan drawing needs, gathered while the house is built.
struct PlanSpace {
  std::string label;  // "Kitchen (Kitchen)"
  std::vector<Rect> rects;
  std::string color;
  bool upstairs = false;  // the garret, drawn beside the ground floor
};
struct PlanMark {
  std::string label;
  Vec3 at;
  std::string kind;  // "door", "locked", "item", "puzzle", "npc", "player", "exit", "window", "stair"
  int step = 0;      // place in the escape chain, 0 when not on it
};
struct PlanRoute {
  std::string name;  // "Mother 7"
  std::vector<Vec3> points;
  bool mother = true;
};
struct FloorPlan {
  std::vector<PlanSpace> spaces;
  std::vector<Box> walls;
  std::vector<Box> furniture;
  std::vector<PlanMark> marks;
  std::vector<PlanRoute> routes;
  std::vector<Vec3> waypoints;
  std::vector<std::pair<Vec3, Vec3>> links;
};

// A template the house's objects copy at run time, written beside the house as
// assets/templates/<file>.json and named in fields as "templates/<file>".
struct TemplateFile {
  std::string file;
  std::unique_ptr<Node> root;
};

struct House {
  std::unique_ptr<Node> root;
  std::vector<TemplateFile> templates;
  FloorPlan plan;
  std::vector<std::string> errors;  // design faults the builder found (a route through a wall, ...)
  std::string light_image;          // PNG bytes of the baked light (assets/textures/house_light.png)
};

// Where the house's baked light is kept, under assets/.
inline constexpr const char* kHouseLightImage = "textures/house_light.png";

// Gives every plain material of the tree the generated texture of what it is made of (wood, tiles,
// carpet, plaster, ...), by its name; the house and the chore scene both run it.
void ApplySurfaces(Node& root);

// Bakes the light of the tree's active point lights, their shadows and the ambient occlusion into a
// grid (house_light.cpp); marks the lights it baked. `component` is the LightVolume's fields.
struct LightBake {
  std::string png;
  Json component;
};
LightBake BakeLight(Node& root, const std::string& image);

// `engine` has the game's types registered: the level-preparation tools run in it.
House BuildHouse(platform::Engine& engine);
std::string DrawFloorPlan(const FloorPlan& plan);
// The house as the opening story films it (assets/templates/story_house.json): what draws, and nothing
// that acts, of `house`, with the people posed for the story's five shots and the friend at the gate.
Json BuildStoryHouse(const Node& house, std::vector<std::string>& errors);

}  // namespace house
