#pragma once
// Helpers shared by the parts of the house: groups, boxes in world units, clickable parts, lights, and
// the obstacle list that the routes and the waypoint graph are checked against.

#include <map>
#include <string>
#include <vector>

#include "house/house.h"

namespace platform {
class Engine;
}

namespace house {

// Block flags.
inline constexpr int kSolid = 1;   // a BoxCollider
inline constexpr int kBlocks = 2;  // walking obstacle for routes and waypoints (with kSolid)
inline constexpr int kNoMesh = 4;  // collider only
inline constexpr int kObstacle = kSolid | kBlocks;

// A room door's leaf, hung from the hinge child "Rotation" at the door's left edge.
inline constexpr float kDoorLeafWidth = 4, kDoorLeafHeight = 7;

// An opening cut through a wall line: a door, a window or the gate.
struct Opening {
  char axis;   // 'x': the wall runs along x at z = line; 'z': it runs along z at x = line
  float line;  // the wall's centre line
  float at;    // the opening's centre along the wall
  float width;
  float bottom, top;  // heights above the floor
  float floor = 0;    // floor height of the storey the wall stands on
};

struct Space {
  std::string id;    // "Kitchen", "Hall", "Yard", "Garret"
  std::string room;  // the Room value of its volume: "Kitchen", or "None" for the hall, yard and garret
  std::vector<Rect> rects;
  float floor = 0;
  float height = 9;
  std::string wall_color, floor_color, ceiling_color;
  bool ceiling = true;
  Node* geometry = nullptr;  // where its walls and floor go: the room object, or a never-hidden group
};

class Builder {
 public:
  Builder();

  Node& root() { return *root_; }
  std::unique_ptr<Node> TakeRoot() { return std::move(root_); }

  // Top-level groups of the house.
  Node* rooms = nullptr;     // the room objects: geometry only, hidden by the visibility pass
  Node* common = nullptr;    // hall, foyer, yard and garret geometry: never hidden
  Node* exterior = nullptr;  // outer skins of the walls, window panes
  Node* props = nullptr;     // interactive objects, one group per space, never hidden
  Node* doors = nullptr;
  Node* volumes = nullptr;  // room, view and named trigger volumes
  Node* npcs = nullptr;
  Node* waypoints = nullptr;
  Node* managers = nullptr;

  Node& Props(const std::string& space);
  Node& Volumes(const std::string& space);

  static Json Mat(const std::string& name, const std::string& color);
  static Json Glass(const std::string& name, const std::string& color);
  static Json Glow(const std::string& name, const std::string& color, const std::string& emission);
  // The house's focus highlight on an Outline component: one colour and width for every clickable part.
  static void StyleOutline(Component& outline);

  // A cube spanning `world` under a group that has no rotation or scale of its own.
  Node& Block(Node& parent, const std::string& name, const Box& world, const Json& material, int flags);
  // A primitive in the parent's local frame (for objects that turn or are turned).
  Node& Piece(Node& parent, const std::string& name, const Vec3& center, const Vec3& size,
              const Json& material, int flags, const std::string& mesh = "Cube");
  // Five panels with the +z face open: cabinets, safes and boxes whose contents must stay clickable.
  void Hollow(Node& parent, const std::string& name, const Vec3& center, const Vec3& size,
              const Json& material, float thickness = 0.15f);
  Node& LightAt(Node& parent, const std::string& name, const Vec3& world, const std::string& color,
                float intensity, float range);

  // `part` is a clickable part of the interactive object `owner`: it gets a ListenMessage, an outline,
  // the clickable layer and tag, and joins the owner's `_ListenMessages`.
  void Clickable(Node& part, Node& owner, Node* renderer = nullptr);
  // An item or small object: one clickable box that is its own part.
  Node& Item(Node& parent, const std::string& name, const Vec3& local, const Vec3& size,
             const std::string& color, const std::string& mesh = "Cube");

  void Obstacle(const Box& world) { blockers.push_back(world); }
  void Mark(const std::string& label, const Vec3& at, const std::string& kind, int step = 0) {
    plan.marks.push_back({label, at, kind, step});
  }

  // Writes `_ListenMessages` of every owner and the parts' components. Call once, at the end.
  void FinishParts();

  std::vector<Box> blockers;
  std::vector<TemplateFile> templates;
  std::vector<Opening> openings;
  std::vector<Space> spaces;
  FloorPlan plan;
  std::vector<std::string> errors;

 private:
  struct Part {
    Node* part;
    Node* owner;
    Node* renderer;
  };
  std::unique_ptr<Node> root_;
  std::map<std::string, Node*> props_, volumes_;
  std::vector<Part> parts_;
};

// The parts of the house, in the order BuildHouse runs them.
void BuildStructure(Builder& b);       // spaces, walls, floors, ceilings, windows, lights, furniture
void BuildDoors(Builder& b);           // every door, window and gate that opens
// The room doors' clickable leaves and their DoorObject, from the game's level-preparation tool
// (EnviromentHandle::EditDoor) run in `engine`.
void PrepareDoors(Builder& b, platform::Engine& engine);
void BuildObjects(Builder& b);         // the interactive objects of every room
void BuildPeople(Builder& b);          // the player, the parents and the dog
// The fire, the stove's flame, the balloons, the flickering lamp and the trail's drift; after the
// structure and the people, whose objects it decorates.
void BuildEffects(Builder& b);
// The figure of the parent `n` names ("NPC_Mother" or "NPC_Father"), as the house has it; the chore
// scene stands the same figures beside its chores.
void BuildParentFigure(Builder& b, Node& n);
// A boy built the same way (Tom, and the friend at the gate in the opening story); `n`'s name has a
// four-letter prefix, as the parents' "NPC_", which the materials leave out ("FIG_Tom": "Tom Clothes").
void BuildBoyFigure(Builder& b, Node& n, const std::string& shirt, const std::string& trousers);
void BuildVolumes(Builder& b);         // room, view and named trigger volumes
// MotherWay and FatherWay: each route's line made from its points by the game's LineRendererAuto, run in
// `engine`.
void BuildRoutes(Builder& b, platform::Engine& engine);
// The waypoint graph and its targets; the grid of each floor laid out by the game's AStarPathfinding.
void BuildWaypoints(Builder& b, platform::Engine& engine);
void BuildManagers(Builder& b);        // the level's managers and the mission groups
void ApplyGameComponents(Builder& b);  // the table of game components, by object
// The minimap camera and its plan, the markers of the people, the way line and the direction arrows.
void BuildGuidance(Builder& b);

// The game's interactive object classes (the item tree): what DirectionSystem lists and the waypoint
// graph gives targets to. Doors are listed apart.
bool IsItemType(const std::string& type);

// Straight segment against a box (both in world units).
bool SegmentHitsBox(const Vec3& a, const Vec3& b, const Box& box);
Box Grow(const Box& box, float by);

}  // namespace house
