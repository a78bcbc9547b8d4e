// Everything that opens in a wall: the room doors ("cua..."), two look-alike doors that never open, the
// study window forced with the crowbar, and the garden gate. Each adds its opening to the wall lines
// before the walls are cut (BuildHouse runs this first).

#include <cmath>

#include "house/builder.h"

namespace house {

namespace {

struct DoorDef {
  const char* name;
  char axis;  // the wall it stands in
  float line, at;
  float yaw;          // the door's +z points into the space the leaf swings into
  const char* key;    // kind of the key that unlocks it, "None" when it is open
  const char* where;  // for the floor plan
};

// Tom's door is "cua10": the HUD shows the mission panel once it has been opened.
constexpr DoorDef kDoors[] = {
    {"cua10", 'x', 12, 8, 0, "Key", "Tom's bedroom"},
    {"cua1", 'x', 12, -25, 0, "None", "bathroom"},
    {"cua2", 'x', 12, -55, 0, "KeyBedRoom", "parents' bedroom"},
    {"cua3", 'x', 0, -40, 180, "None", "living room"},
    {"cua4", 'z', -10, -15, -90, "None", "living room / kitchen"},
    {"cua5", 'x', 0, 5, 180, "None", "kitchen"},
    {"cua6", 'x', 12, 65, 0, "None", "drying room"},
    {"cua7", 'x', 42, 70, 180, "None", "back door"},
    {"cua8", 'x', 0, 65, 180, "KeyGarage", "garage"},
};

Vec3 OnLine(char axis, float line, float at) {
  return axis == 'x' ? Vec3(at, 0, line) : Vec3(line, 0, at);
}

Node& DoorShape(Builder& b, Node& door, const std::string& color, bool locked) {
  Node& hinge = door.Child("Rotation");
  hinge.At({-kDoorLeafWidth / 2, 0, 0});
  Node& leaf = b.Piece(hinge, "Leaf", {kDoorLeafWidth / 2, kDoorLeafHeight / 2, 0},
                       {kDoorLeafWidth - 0.1f, kDoorLeafHeight - 0.1f, 0.25f}, Builder::Mat("Door", color), kSolid);
  b.Piece(hinge, "Knob", {kDoorLeafWidth - 0.5f, 3.4f, 0.25f}, {0.3f, 0.3f, 0.3f},
          Builder::Mat("Brass", "#C8A040"), 0, "Sphere");
  b.Piece(hinge, "Knob Back", {kDoorLeafWidth - 0.5f, 3.4f, -0.25f}, {0.3f, 0.3f, 0.3f},
          Builder::Mat("Brass", "#C8A040"), 0, "Sphere");
  if (locked)
    b.Piece(hinge, "Lock", {kDoorLeafWidth - 0.5f, 2.7f, -0.25f}, {0.45f, 0.7f, 0.2f},
            Builder::Glow("Lock", "#C02020", "#400000"), 0);
  Node& threshold = b.Piece(door, "Threshold", {0, -0.25f, 0}, {kDoorLeafWidth, 0.5f, 1},
                            Builder::Mat("Threshold", "#6A4A30"), kSolid);
  threshold.Layer(kLayerFloor);
  b.Piece(door, "Minimap", {0, 9.8f, 0}, {kDoorLeafWidth, 0.1f, 1.2f},
          Builder::Mat(locked ? "Minimap Door Locked" : "Minimap Door", locked ? "#FF3030" : "#30FF30"), 0)
      .Layer(kLayerMinimap);
  return leaf;
}

}  // namespace

void BuildDoors(Builder& b) {
  for (const DoorDef& d : kDoors) {
    b.openings.push_back({d.axis, d.line, d.at, kDoorLeafWidth, 0, kDoorLeafHeight, 0});
    Node& door = b.doors->Child(d.name);
    door.At(OnLine(d.axis, d.line, d.at)).Yaw(d.yaw).Layer(kLayerVolumes);
    const bool locked = std::string(d.key) != "None";
    // The volume NPCs walk into to open the door, and the auto-walk's trigger.
    door.Add("BoxCollider", Json{{"isTrigger", true}, {"center", V({0, 3.5f, 0})}, {"size", V({5, 7, 9})}});
    // Its DoorObject and the clickable leaf come from the level-preparation tool (PrepareDoors).
    DoorShape(b, door, locked ? "#7A3A2A" : "#A06A40", locked);
    b.Mark(d.name, door.WorldPosition(), locked ? "locked" : "door");
  }
  // Two doors that never open: the front door (the parents keep it locked) and the study door from the
  // hall. Their names do not start with "cua", so NPCs do not try them.
  struct Clone {
    const char* name;
    Vec3 at;
    float yaw;
    const char* color;
  };
  const Clone clones[] = {{"Front Door", {35, 0, -30}, 0, "#3A5A8A"},
                          {"Study Door", {35, 0, 12}, 0, "#4A2A1A"}};
  for (const Clone& c : clones) {
    b.openings.push_back({'x', c.at.z, c.at.x, kDoorLeafWidth, 0, kDoorLeafHeight, 0});
    Node& door = b.doors->Child(c.name);
    door.At(c.at).Yaw(c.yaw);
    Node& leaf = DoorShape(b, door, c.color, false);
    b.Clickable(leaf, door);
    b.Obstacle({c.at - Vec3(kDoorLeafWidth / 2, 0, 0.3f), c.at + Vec3(kDoorLeafWidth / 2, kDoorLeafHeight, 0.3f)});
    b.Mark(c.name, c.at, "locked");
  }

  // The study window: the only way into the locked room. Its wings swing inwards (+z of the window).
  {
    b.openings.push_back({'x', 42, 35, 4, 0, 8.5f, 0});
    Node& w = b.Props("LockedRoom").Child("Study Window");
    w.At({35, 0, 42}).Yaw(180);
    const Json glass = Builder::Glass("Study Glass", "#B8E0F080");
    Node& wing1 = w.Child("Wing1");
    wing1.At({2, 2, 0}).Yaw(180);
    Node& pane1 = b.Piece(wing1, "Pane", {1, 3.25f, 0}, {2, 6.5f, 0.15f}, glass, kSolid);
    Node& wing2 = w.Child("Wing2");
    wing2.At({-2, 2, 0});
    Node& pane2 = b.Piece(wing2, "Pane", {1, 3.25f, 0}, {2, 6.5f, 0.15f}, glass, kSolid);
    b.Clickable(pane1, w);
    b.Clickable(pane2, w);
    // The sill the boy climbs over; touching it makes him crouch.
    b.Piece(w, "Windows.Col", {0, 1, 0}, {4, 2, 1.6f}, Builder::Mat("Sill", "#D8D0C0"), kSolid);
    // Just below the wall over the opening, so its faces and the wall's never share a plane.
    b.Piece(w, "Lintel Trim", {0, 8.55f, 0}, {4.4f, 0.2f, 1.2f}, Builder::Mat("Sill", "#D8D0C0"), 0);
    b.Piece(w, "Threshold", {0, -0.25f, 0}, {4, 0.5f, 1}, Builder::Mat("Threshold", "#6A4A30"), kSolid)
        .Layer(kLayerFloor);
    b.Mark("Study Window", {35, 0, 42}, "window", 0);
  }

  // The garden gate in the yard wall; the street and the way out lie beyond it.
  {
    b.openings.push_back({'x', 72, -30, 8, 0, 8, 0});
    Node& g = b.Props("Yard").Child("Garden Gate");
    g.At({-30, 0, 72});
    const Json iron = Builder::Mat("Gate Iron", "#2A3A2A");
    Node& left = g.Child("RotationLeft");
    left.At({-4, 0, 0});
    left.Add("BoxCollider", Json{{"center", V({2, 4, 0})}, {"size", V({4, 8, 0.4f})}});
    // The wings clear the ground by a little: their feet would share a plane with the path's.
    Node& left_bars = b.Piece(left, "Bars", {2, 4.05f, 0}, {3.9f, 7.9f, 0.3f}, iron, 0);
    Node& right = g.Child("RotationRight");
    right.At({4, 0, 0});
    right.Add("BoxCollider", Json{{"center", V({-2, 4, 0})}, {"size", V({4, 8, 0.4f})}});
    Node& right_bars = b.Piece(right, "Bars", {-2, 4.05f, 0}, {3.9f, 7.9f, 0.3f}, iron, 0);
    b.Clickable(left, g, &left_bars);
    b.Clickable(right, g, &right_bars);
    b.Piece(g, "Lock", {0, 4, -0.45f}, {0.8f, 1.0f, 0.3f}, Builder::Glow("Gate Lock", "#C02020", "#400000"),
            0);
    // The posts stand proud of the wall on both sides and above it, and are set into the ground.
    b.Piece(g, "Post L", {-4.5f, 5.05f, 0}, {1.1f, 10.3f, 1.1f}, Builder::Mat("Garden Brick", "#8E4A3A"),
            kObstacle);
    b.Piece(g, "Post R", {4.5f, 5.05f, 0}, {1.1f, 10.3f, 1.1f}, Builder::Mat("Garden Brick", "#8E4A3A"),
            kObstacle);
    b.Piece(g, "Threshold", {0, -0.25f, 0}, {8, 0.5f, 1}, Builder::Mat("Gate Step", "#9A9488"), kSolid)
        .Layer(kLayerFloor);
  }
}

}  // namespace house
