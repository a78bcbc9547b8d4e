/*
 * Builds the MiniGame scene as trees of nodes and turns them into JSON. Five chore builders each
 * hang an inactive group under one root, with its place, its "Position" markers and a component
 * that refers to the nodes just made; the player, the parents and the HUD are built once and
 * shared. Components find those shared nodes by path, so a node's name is part of the contract and
 * a rename has to reach the strings that spell it. BuildScene runs the builders, checks the
 * references, writes the objects and gathers errors instead of stopping at the first.
 */
#include "minigame/minigame_scene.h"

#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "house/builder.h"
#include "platform/registry.h"

namespace minigame {
namespace {

using house::Box;
using house::Builder;
using house::Json;
using house::Node;
using house::V;
using house::Vec3;

// Layers of the chores' own things, each its chore's rays only.
constexpr int kLayerStains = 11;
constexpr int kLayerTrash = 12;
constexpr int kLayerBars = 13;
constexpr int kLayerPackables = 14;
constexpr int kLayerBoards = 15;
// Turns a layer's number into the mask that the components' layer fields hold: Bit(kLayerStains)
// is 1 << 11 = 2048.
constexpr int Bit(int layer) { return 1 << layer; }

// The chores stand side by side along x, this far apart: far enough that none is seen from another.
constexpr float kSpacing = 120;
// Also the player's scale and the height of the trash bin's origin, so a change here moves and
// resizes both.
constexpr float kEyeHeight = 4.05f;  // the boy's body origin, his eyes, above the floor
// Every layer but the one Player gives the boy's own body, which would otherwise show in his view.
constexpr int kPlayerCullingMask = ~(1 << house::kLayerPlayerBody);

Json Mat(const std::string& name, const std::string& color) { return Builder::Mat(name, color); }

// A group at `x` on the ground, for a chore's pieces given in its own frame.
Node& Site(Node& parent, const std::string& name, float x) {
  return parent.Child(name).At({x, 0, 0});
}

// Block takes corners in world coordinates, unlike Piece, so the site's x is added by hand: at x
// 120 with half_x 20 the slab runs from 100 to 140. Its top is at y 0, which lets the other pieces
// count their heights from the ground.
void Floor(Builder& b, Node& site, float half_x, float half_z, const std::string& color) {
  b.Block(site, "Floor", {{-half_x + site.WorldPosition().x, -1, -half_z}, {half_x + site.WorldPosition().x, 0, half_z}},
          Mat(site.name() + " Floor", color), house::kSolid)
      .Layer(house::kLayerFloor);
}

// Four walls and a ceiling round [-h, h] on both axes, lit from above.
void Room(Builder& b, Node& site, float h, const std::string& wall, const std::string& ceiling) {
  // The inner faces stand exactly h from the centre and the thickness t goes outwards, so the
  // floor of the same half size is not narrowed. In the kitchen (x 120, h 20) the west wall runs
  // from 99.5 to 100. The ceiling reaches t further out on each side to cover the tops of the
  // walls.
  const float x = site.WorldPosition().x, t = 0.5f, top = 9;
  Node& walls = site.Child("Walls");
  const Json m = Mat(site.name() + " Walls", wall);
  b.Block(walls, "North", {{x - h, 0, h}, {x + h, top, h + t}}, m, house::kSolid);
  b.Block(walls, "South", {{x - h, 0, -h - t}, {x + h, top, -h}}, m, house::kSolid);
  b.Block(walls, "West", {{x - h - t, 0, -h}, {x - h, top, h}}, m, house::kSolid);
  b.Block(walls, "East", {{x + h, 0, -h}, {x + h + t, top, h}}, m, house::kSolid);
  b.Block(walls, "Ceiling", {{x - h - t, top, -h - t}, {x + h + t, top + t, h + t}},
          Mat(site.name() + " Ceiling", ceiling), house::kSolid);
  // Like the blocks, the lamps are placed in world coordinates: halfway between the centre and the
  // side walls, one unit below the ceiling.
  b.LightAt(site, "Lamp A", {x - h / 2, top - 1, 0}, "#FFF2DD", 1.2f, 40);
  b.LightAt(site, "Lamp B", {x + h / 2, top - 1, 0}, "#FFF2DD", 1.2f, 40);
}

// Outdoors: high lamps standing in for the sun (the writer keeps lights to the point kind).
void Daylight(Builder& b, Node& site) {
  const float x = site.WorldPosition().x;
  b.LightAt(site, "Daylight A", {x - 15, 24, -20}, "#FFF4E0", 1.4f, 90);
  b.LightAt(site, "Daylight B", {x + 15, 24, 5}, "#FFF4E0", 1.2f, 90);
}

// A box in the site's frame, by its centre and size.
Node& Thing(Builder& b, Node& parent, const std::string& name, Vec3 c, Vec3 s, const std::string& color,
            int flags = house::kSolid, const std::string& mesh = "Cube") {
  // The material takes the thing's name, so pieces that should share one, such as the fence or the
  // shelf, call Piece directly with a Mat made once.
  return b.Piece(parent, name, c, s, Mat(name, color), flags, mesh);
}

// The "Position" markers of a chore: where the boy and its parent stand.
void Markers(Node& chore, const Node& site, Vec3 player, float player_yaw, const char* parent, Vec3 at,
             float parent_yaw) {
  // The group hangs from the chore, not from the site. The chore itself is never moved, so the
  // site's world position serves as the local one here, and both places are then read in the
  // site's frame: the kitchen's player at (0, 0, -10) comes out at (120, 0, -10). Their y is 0,
  // the floor, while the player's own origin is at his eyes.
  Node& markers = chore.Child("Position");
  markers.At(site.WorldPosition());
  markers.Child("Player").At(player).Yaw(player_yaw);
  markers.Child(parent).At(at).Yaw(parent_yaw);
}

std::string Ref(const Node& n) { return n.Ref(); }

// --- The bathroom: stains on the floor, the walls and the tub -----------------------------------------
void Bathroom(Builder& b, Node& root) {
  Node& chore = root.Child("Game1");
  // All five chores are written inactive, so a loaded scene shows none of them until one is
  // switched on.
  chore.Inactive();
  Node& site = Site(chore, "Bathroom", 0);
  Floor(b, site, 20, 20, "#E4ECEF");
  Room(b, site, 20, "#A9CFE0", "#F4F6F7");
  // Tiles: a darker band round the walls at the height of a hand.
  const Json band = Mat("Tile Band", "#5F9DB8");
  // Each strip is centred 0.1 inside the wall's face at 20 and is 0.1 deep, so it ends at 19.95
  // and does not share a plane with the wall, which would flicker.
  for (auto [name, c, s] : {std::tuple{"Band N", Vec3{0, 3, 19.9f}, Vec3{40, 0.4f, 0.1f}},
                            std::tuple{"Band W", Vec3{-19.9f, 3, 0}, Vec3{0.1f, 0.4f, 40}},
                            std::tuple{"Band E", Vec3{19.9f, 3, 0}, Vec3{0.1f, 0.4f, 40}}})
    b.Piece(site, name, c, s, band, 0);
  Node& tub = site.Child("Bathtub");
  tub.At({-12, 0, 15});
  Thing(b, tub, "Tub Side", {0, 1.25f, 0}, {12, 2.5f, 7}, "#FAFAFA");
  // The tub is one solid block, so the water shows only because its top, 2.45 + 0.075 = 2.525,
  // stands a little above the block's 2.5.
  Thing(b, tub, "Tub Water", {0, 2.45f, 0}, {11, 0.15f, 6}, "#9FD3E8", 0);
  Thing(b, tub, "Tap", {0, 3.2f, 3.2f}, {0.4f, 0.4f, 0.8f}, "#B8C0C4", 0);
  Node& toilet = site.Child("Toilet");
  toilet.At({13, 0, 16});
  // The cylinder mesh is two units tall, so the y scale is set back from 2 to 1: the bowl then
  // runs from the floor to 2, just under the lid.
  Thing(b, toilet, "Bowl", {0, 1, 0}, {2.4f, 2, 3}, "#FFFFFF", house::kSolid, "Cylinder").Scale({2.4f, 1, 3});
  Thing(b, toilet, "Cistern", {0, 3, 2.2f}, {3, 2.2f, 1.2f}, "#FFFFFF");
  Thing(b, toilet, "Lid", {0, 2.05f, -0.2f}, {2.5f, 0.15f, 2.8f}, "#EDEDED", 0);
  Node& sink = site.Child("Sink");
  // The turn puts the sink's back, where the mirror hangs at a negative z, towards the east wall
  // and the basin towards the room.
  sink.At({18, 0, 2}).Yaw(-90);
  Thing(b, sink, "Pedestal", {0, 1.5f, 0}, {1, 3, 1}, "#FFFFFF");
  Thing(b, sink, "Basin", {0, 3.2f, 0.3f}, {3, 0.6f, 2.2f}, "#FFFFFF");
  b.Piece(sink, "Mirror", {0, 6, -0.9f}, {3.2f, 3.2f, 0.1f}, Builder::Glass("Mirror", "#DDEEFFB0"), 0);
  Thing(b, site, "Bath Mat", {-12, 0.03f, 9.5f}, {7, 0.06f, 3}, "#3E7C5A", 0);
  Thing(b, site, "Towel", {-19.7f, 5, -8}, {0.3f, 3.5f, 2.5f}, "#E07A5F", 0);

  // The stains: brown blots, fading when scrubbed. Each has its own see-through material.
  struct Stain {
    Vec3 at;
    Vec3 euler;
    // Scales a cylinder one wide and two tall, so a y of 0.02 makes a disc 0.04 thick.
    Vec3 size;
  };
  // The discs lie just off the surface they stain. On the walls they are turned by 90 degrees so
  // that their flat side faces the room, and at 19.85 they end at 19.87, short of the wall at 20.
  // The last one is on the tub's front, whose face is at 15 - 3.5 = 11.5, hence its z of 11.45.
  const Stain stains[] = {
      {{-4, 0.05f, 4}, {0, 0, 0}, {2.2f, 0.02f, 1.6f}},      {{5, 0.05f, 8}, {0, 30, 0}, {1.8f, 0.02f, 1.4f}},
      {{-8, 0.05f, -6}, {0, 60, 0}, {2.4f, 0.02f, 1.8f}},    {{8, 0.05f, -3}, {0, 0, 0}, {1.6f, 0.02f, 1.6f}},
      {{0, 4.5f, 19.85f}, {90, 0, 0}, {2.0f, 0.02f, 1.6f}},  {{-19.85f, 4.2f, 4}, {0, 0, 90}, {1.8f, 0.02f, 2.2f}},
      {{19.85f, 4.8f, 11}, {0, 0, 90}, {1.6f, 0.02f, 1.8f}}, {{-12, 2.0f, 11.45f}, {90, 0, 0}, {2.4f, 0.02f, 1.2f}},
  };
  Node& blots = site.Child("Stains");
  // Numbers the names and, after the loop, is the count handed to MiniGame1 as NumberOfStain, so a
  // stain added to the table is counted without another edit.
  int i = 0;
  for (const Stain& s : stains) {
    Node& n = blots.Child("Stain " + std::to_string(++i));
    n.At(s.at).Euler(s.euler).Scale(s.size).Layer(kLayerStains);
    n.Add("MeshRenderer", Json{{"mesh", "Cylinder"},
                               {"material", Json{{"name", "Stain"}, {"shader", "Transparent"}, {"color", "#5B3A16E6"}}}});
    // A height of 2 matches the cylinder mesh; the node's scale then flattens the collider
    // together with the disc.
    n.Add("BoxCollider", Json{{"size", V({1, 2, 1})}});
  }

  // The tools, taken up when the chore starts: a spray bottle and a scrubbing brush on its pivot.
  Node& tools = site.Child("Tools");
  Node& bottle = tools.Child("Spray Bottle");
  bottle.At({-2, 0.6f, -12});
  // The tools are held at the sides of the view; what shows of them hangs low, clear of the crosshair.
  Thing(b, bottle, "Bottle", {0, -1.0f, 0.3f}, {0.2f, 0.25f, 0.2f}, "#3FA7D6", 0, "Cylinder");
  Thing(b, bottle, "Nozzle", {0, -0.68f, 0.36f}, {0.1f, 0.14f, 0.22f}, "#F2F2F2", 0);
  Node& brush = tools.Child("Scrub Brush");
  brush.At({2, 0.6f, -12});
  // Three nodes deep, so that each can move without the others: turning the pivot swings the head
  // round it, 0.2 off the centre, and leaves the place of the brush itself alone.
  Node& pivot = brush.Child("Rotation");
  Node& head = pivot.Child("Brush");
  head.At({0, 0.2f, 0});
  Thing(b, head, "Handle", {0, -0.85f, 0.3f}, {0.16f, 0.12f, 0.5f}, "#F4A261", 0);
  Thing(b, head, "Bristles", {0, -0.97f, 0.3f}, {0.2f, 0.1f, 0.45f}, "#FFE66D", 0);

  Markers(chore, site, {0, 0, -10}, 0, "Mother", {8, 0, 4}, -120);
  // The tools are given by Ref because they exist already; the camera is spelled as a path because
  // Player runs after the chores. The path is relative to the root and must follow any rename
  // there.
  chore.Add("MiniGame1", Json{{"_clearn", Ref(bottle)},
                              {"_noun", Ref(brush)},
                              {"_nounRotation", Ref(pivot)},
                              {"_nounObject", Ref(head)},
                              {"playerView", "./Player/Main Camera"},
                              {"sphereRadius", 0.5f},
                              {"layerMask", Bit(kLayerStains)},
                              {"NumberOfStain", i}});
}

// --- The kitchen: trash on the floor and the bin at the boy's feet ------------------------------------
void Kitchen(Builder& b, Node& root) {
  Node& chore = root.Child("Game2");
  chore.Inactive();
  Node& site = Site(chore, "Kitchen", kSpacing);
  Floor(b, site, 20, 20, "#B98B5E");
  Room(b, site, 20, "#F1E3C8", "#FBF7EF");
  Node& counter = site.Child("Counter");
  counter.At({0, 0, 17});
  Thing(b, counter, "Cupboards", {0, 1.7f, 0}, {30, 3.4f, 4}, "#6C8EAD");
  Thing(b, counter, "Worktop", {0, 3.55f, 0}, {30.4f, 0.3f, 4.4f}, "#E9E4DA");
  Thing(b, counter, "Wall Cupboards", {0, 7, 1.2f}, {30, 2.4f, 1.8f}, "#6C8EAD");
  Node& stove = counter.Child("Stove");
  // The worktop's upper face is at 3.55 + 0.15 = 3.7, and a burner reaches 0.05 below its centre,
  // so 3.75 sets the burners right on it.
  stove.At({6, 3.75f, 0});
  // k % 2 picks the column and the whole-number k / 2 the row: 0 to 3 give (-0.8, -0.7), (0.8,
  // -0.7), (-0.8, 0.7) and (0.8, 0.7).
  for (int k = 0; k < 4; ++k)
    Thing(b, stove, "Burner " + std::to_string(k + 1), {(k % 2) * 1.6f - 0.8f, 0, (k / 2) * 1.4f - 0.7f},
          {0.9f, 0.05f, 0.9f}, "#2B2B2B", 0, "Cylinder");
  // Stands over the second burner, at 6 + 0.8 = 6.8 along x and -0.7 along z; both have to change
  // when the stove moves.
  Thing(b, counter, "Pot", {6.8f, 4.4f, -0.7f}, {1.2f, 0.55f, 1.2f}, "#C0392B", 0, "Cylinder");
  Thing(b, site, "Fridge", {-17, 4, 16}, {4, 8, 4}, "#F4F4F4");
  Node& table = site.Child("Table");
  table.At({-4, 0, 2});
  Thing(b, table, "Top", {0, 3, 0}, {8, 0.3f, 5}, "#8C5A3C");
  for (float dx : {-3.6f, 3.6f})
    for (float dz : {-2.1f, 2.1f})
      Thing(b, table, "Leg", {dx, 1.45f, dz}, {0.35f, 2.9f, 0.35f}, "#6B4226");

  // The trash: paper, cans, bottles, peels and a pizza box, all over the floor.
  struct Piece {
    const char* name;
    Vec3 at;
    Vec3 size;
    const char* color;
    const char* mesh;
  };
  // Places are centres, so a height depends on the mesh: a sphere is as tall as its size and the
  // paper ball of 0.7 sits at 0.35, while a cylinder is twice as tall and the soda can of 0.45
  // sits at 0.45.
  const Piece trash[] = {
      {"Paper Ball", {6, 0.35f, -4}, {0.7f, 0.7f, 0.7f}, "#F5F5F0", "Sphere"},
      {"Soda Can", {10, 0.45f, 4}, {0.45f, 0.45f, 0.45f}, "#D62828", "Cylinder"},
      {"Bottle", {-10, 0.4f, -8}, {1.4f, 0.4f, 0.4f}, "#2A9D8F", "Cube"},
      {"Banana Peel", {12, 0.1f, -10}, {1.2f, 0.2f, 0.6f}, "#F4D35E", "Cube"},
      {"Pizza Box", {-12, 0.15f, 8}, {2.2f, 0.3f, 2.2f}, "#C8A165", "Cube"},
      {"Paper Bag", {2, 0.6f, 10}, {1, 1.2f, 0.7f}, "#A47148", "Cube"},
      {"Tin Can", {-4, 0.4f, -12}, {0.5f, 0.4f, 0.5f}, "#9AA5B1", "Cylinder"},
      {"Crumpled Paper", {-14, 0.35f, -2}, {0.7f, 0.7f, 0.7f}, "#EDEDE4", "Sphere"},
  };
  Node& litter = site.Child("Trash");
  Json pieces = Json::array();
  for (const Piece& p : trash) {
    Node& n = litter.Child(p.name);
    n.At(p.at).Scale(p.size).Layer(kLayerTrash);
    n.Add("MeshRenderer", Json{{"mesh", p.mesh}, {"material", Mat(p.name, p.color)}});
    // The default box fits the cube and the sphere, but a cylinder is two units tall. The mesh is
    // made a std::string because comparing the bare pointers would not compare the text.
    n.Add("BoxCollider", std::string(p.mesh) == "Cylinder" ? Json{{"size", V({1, 2, 1})}} : Json::object());
    pieces.push_back(n.Ref());
  }
  // The bin goes along with the boy: its origin at his eyes, the can itself down on the floor. Every
  // piece he drops in shows on the heap inside, one after another.
  Node& bin = chore.Child("Trash Can");
  // The bin hangs from the chore, not from the site, so the kitchen's x is added here. Its parts
  // subtract kEyeHeight again to come down to the floor: the can's centre ends at 0.9, and with a
  // y scale of 0.9 it stands from 0 to 1.8.
  bin.At({kSpacing, kEyeHeight, -9.5f});
  Thing(b, bin, "Can", {0, -kEyeHeight + 0.9f, 0}, {1.6f, 0.9f, 1.6f}, "#3D5A80", 0, "Cylinder");
  Thing(b, bin, "Rim", {0, -kEyeHeight + 1.82f, 0}, {1.75f, 0.06f, 1.75f}, "#293241", 0, "Cylinder");
  // One small hidden copy for each piece of trash, in the table's order, which is also the order
  // of _objects. They are stacked three to a layer, each layer 0.2 higher, and alternate in z: the
  // last, k = 7, goes to x 0, 1.5 + 0.4 = 1.9 above the floor, and z 0.15.
  for (int k = 0; k < static_cast<int>(std::size(trash)); ++k) {
    const Piece& p = trash[k];
    Thing(b, bin, std::string("In ") + p.name, {(k % 3 - 1) * 0.35f, -kEyeHeight + 1.5f + (k / 3) * 0.2f, (k % 2) * 0.3f - 0.15f},
          {0.35f, 0.3f, 0.35f}, p.color, 0, p.mesh)
        .Inactive();
  }
  Markers(chore, site, {0, 0, -10}, 0, "Mother", {6, 0, 12}, 180);
  chore.Add("MiniGame2", Json{{"_playerCamera", "./Player/Main Camera"},
                              {"_trashCan", Ref(bin)},
                              {"maxDistance", 10},
                              {"layerMask", Bit(kLayerTrash)},
                              {"_objects", pieces}});
}

// --- The gate: ten rusty bars to paint white ----------------------------------------------------------
void Gate(Builder& b, Node& root) {
  Node& chore = root.Child("Game3");
  chore.Inactive();
  const float x = 2 * kSpacing;
  Node& site = Site(chore, "Front Yard", x);
  Floor(b, site, 30, 30, "#6A994E");
  Thing(b, site, "Path", {0, 0.03f, -2}, {5, 0.06f, 22}, "#C9B79C", 0);
  Node& gate = site.Child("Gate");
  gate.At({0, 0, 10});
  Thing(b, gate, "Post L", {-8.2f, 4, 0}, {1.2f, 8, 1.2f}, "#8D8D8D");
  Thing(b, gate, "Post R", {8.2f, 4, 0}, {1.2f, 8, 1.2f}, "#8D8D8D");
  Thing(b, gate, "Post Cap L", {-8.2f, 8.2f, 0}, {1.5f, 0.4f, 1.5f}, "#6E6E6E", 0);
  Thing(b, gate, "Post Cap R", {8.2f, 8.2f, 0}, {1.5f, 0.4f, 1.5f}, "#6E6E6E", 0);
  Thing(b, gate, "Top Rail", {0, 6.6f, 0}, {15.4f, 0.35f, 0.3f}, "#5C3A21", 0);
  Thing(b, gate, "Bottom Rail", {0, 0.8f, 0}, {15.4f, 0.35f, 0.3f}, "#5C3A21", 0);
  Node& bars = gate.Child("Bars");
  // The count of ten is written again as NumberOfBar at the end of this function, so the two have
  // to change together.
  for (int k = 0; k < 10; ++k) {
    Node& n = bars.Child("Bar " + std::to_string(k + 1));
    // The row is centred on the gate: k = 0 gives -6.75 and k = 9 gives 6.75. The cylinder doubles
    // the 3.4, so a bar runs from 0.2 to 7 and crosses both rails.
    n.At({-6.75f + 1.5f * k, 3.6f, 0}).Scale({0.35f, 3.4f, 0.35f}).Layer(kLayerBars);
    n.Add("MeshRenderer", Json{{"mesh", "Cylinder"}, {"material", Mat("Gate Rust", "#7A4A2A")}});
    n.Add("CapsuleCollider");
  }
  // The fence runs on from the posts; behind it the house.
  const Json fence = Mat("Fence", "#F2E8CF");
  // Each side is 21 long round 19, from 8.5 to 29.5: it starts inside the gate post, which ends at
  // 8.8, leaving no gap, and stops just short of the floor's edge at 30.
  for (float side : {-1.0f, 1.0f}) {
    b.Piece(site, side < 0 ? "Fence L" : "Fence R", {side * 19, 1.5f, 10}, {21, 3, 0.4f}, fence, house::kSolid);
  }
  Node& house_front = site.Child("House Front");
  house_front.At({0, 0, 26});
  Thing(b, house_front, "Wall", {0, 6, 0}, {40, 12, 1}, "#D4A373");
  Thing(b, house_front, "Roof", {0, 12.5f, -1}, {44, 1.2f, 4}, "#9C2F2F", 0);
  Thing(b, house_front, "Door", {0, 3.5f, -0.55f}, {4, 7, 0.2f}, "#5E3023", 0);
  for (float wx : {-11.0f, 11.0f})
    b.Piece(house_front, wx < 0 ? "Window L" : "Window R", {wx, 6, -0.55f}, {5, 4, 0.1f},
            Builder::Glass("Window", "#BFE3F2C0"), 0);
  Thing(b, site, "Paint Tin", {3, 0.5f, 6}, {0.9f, 0.5f, 0.9f}, "#FFFFFF", 0, "Cylinder");
  Daylight(b, site);

  // The brush, taken up when the chore starts; its stroke moves the part below it.
  Node& brush = site.Child("Paint Brush");
  brush.At({-3, 0.5f, 6});
  Node& stroke = brush.Child("Brush");
  // Held to the right of the crosshair and low, bristles up, as a brush is raised to a bar.
  Thing(b, stroke, "Handle", {1.0f, -1.2f, 0.4f}, {0.1f, 0.4f, 0.1f}, "#8B5E34", 0);
  Thing(b, stroke, "Ferrule", {1.0f, -0.72f, 0.4f}, {0.22f, 0.14f, 0.08f}, "#C0C0C0", 0);
  Thing(b, stroke, "Bristles", {1.0f, -0.52f, 0.4f}, {0.22f, 0.26f, 0.07f}, "#FFFFFF", 0);

  Markers(chore, site, {0, 0, -2}, 0, "Father", {-9, 0, 8}, 140);
  chore.Add("MiniGame3", Json{{"paintBrush", Ref(brush)},
                              {"paintBrushObject", Ref(stroke)},
                              {"NumberOfBar", 10},
                              {"playerView", "./Player/Main Camera"},
                              {"sphereRadius", 0.5f},
                              {"layerMask", Bit(kLayerBars)}});
}

// --- The house to run round: three checkpoints on the way round -------------------------------------
void Laps(Builder& b, Node& root) {
  Node& chore = root.Child("Game4");
  chore.Inactive();
  const float x = 3 * kSpacing;
  Node& site = Site(chore, "Garden", x);
  Floor(b, site, 26, 22, "#7BAE5A");
  // The running track round the house.
  const Json gravel = Mat("Track", "#D9C7A7");
  // The south and north strips take the corners and the side strips are 19 long, from -9.5 to 9.5,
  // just where the others begin. The flat tops therefore meet without overlapping at the same
  // height.
  b.Piece(site, "Track S", {0, 0.03f, -12}, {32, 0.06f, 5}, gravel, 0);
  b.Piece(site, "Track N", {0, 0.03f, 12}, {32, 0.06f, 5}, gravel, 0);
  b.Piece(site, "Track W", {-14, 0.03f, 0}, {5, 0.06f, 19}, gravel, 0);
  b.Piece(site, "Track E", {14, 0.03f, 0}, {5, 0.06f, 19}, gravel, 0);
  Daylight(b, site);
  Node& home = site.Child("House");
  Thing(b, home, "Walls", {0, 3.5f, 0}, {18, 7, 14}, "#F1DCA7");
  Thing(b, home, "Roof", {0, 7.6f, 0}, {20, 1.2f, 16}, "#B23A48");
  Thing(b, home, "Chimney", {5, 9, 3}, {1.5f, 2.5f, 1.5f}, "#7F4F24", 0);
  Thing(b, home, "Door", {0, 2.8f, -7.05f}, {3, 5.6f, 0.2f}, "#6F4E37", 0);
  // The walls end at 7 along z and 9 along x, so a pane 0.1 deep centred 0.05 beyond them touches
  // the wall from outside. The thin side is z for the south and north windows and x for the other
  // two.
  for (auto [name, c, s] : {std::tuple{"Window S", Vec3{-5, 4, -7.05f}, Vec3{3, 2.5f, 0.1f}},
                            std::tuple{"Window N", Vec3{0, 4, 7.05f}, Vec3{4, 2.5f, 0.1f}},
                            std::tuple{"Window W", Vec3{-9.05f, 4, 0}, Vec3{0.1f, 2.5f, 4}},
                            std::tuple{"Window E", Vec3{9.05f, 4, 0}, Vec3{0.1f, 2.5f, 4}}})
    b.Piece(home, name, c, s, Builder::Glass("Window", "#BFE3F2C0"), 0);
  // The fence keeps the run in the garden.
  const Json fence = Mat("Picket Fence", "#FFFFFF");
  b.Piece(site, "Fence N", {0, 1.5f, 21.5f}, {52, 3, 0.4f}, fence, house::kSolid);
  b.Piece(site, "Fence S", {0, 1.5f, -21.5f}, {52, 3, 0.4f}, fence, house::kSolid);
  b.Piece(site, "Fence W", {-25.5f, 1.5f, 0}, {0.4f, 3, 43}, fence, house::kSolid);
  b.Piece(site, "Fence E", {25.5f, 1.5f, 0}, {0.4f, 3, 43}, fence, house::kSolid);
  // The checkpoints: one on each side but the front, each a flag and a volume from the house to the fence.
  struct Checker {
    const char* name;
    Vec3 at;
    Vec3 size;
    // The foot of the flag in the site's frame, apart from the volume, which is centred at its own
    // place.
    Vec3 flag;
  };
  // A volume spans the whole way between house and fence so that it cannot be walked round: the
  // first covers x from -25.5, the fence's middle, to -9.5. The half unit left before the wall at
  // -9 is narrower than the boy, whose capsule is 0.4 * 4.05 = 1.62 across. Moving the house or
  // the fence means resizing these.
  const Checker checkers[] = {
      {"Checker1", {-17.5f, 4, 0}, {16, 8, 2}, {-10.5f, 0, 0}},
      {"Checker2", {0, 4, 14.5f}, {2, 8, 14}, {0, 0, 8}},
      {"Checker3", {17.5f, 4, 0}, {16, 8, 2}, {10.5f, 0, 0}},
  };
  Json listens = Json::array();
  Node& points = site.Child("Checkpoints");
  for (const Checker& c : checkers) {
    Node& n = points.Child(c.name);
    n.At(c.at).Layer(house::kLayerVolumes);
    // A trigger reports the boy without stopping him. The size goes into the collider and the node
    // keeps its scale of 1, since the volume has no mesh to stretch.
    n.Add("BoxCollider", Json{{"isTrigger", true}, {"size", V(c.size)}});
    n.Add("MiniGameListen");
    listens.push_back(n.Ref());
    Node& flag = points.Child(std::string(c.name) + " Flag");
    flag.At(c.flag);
    Thing(b, flag, "Pole", {0, 2, 0}, {0.12f, 2, 0.12f}, "#DDDDDD", 0, "Cylinder");
    Thing(b, flag, "Pennant", {0.6f, 3.5f, 0}, {1.2f, 0.8f, 0.05f}, "#FF6B35", 0);
  }
  Markers(chore, site, {-4, 0, -15}, 90, "Father", {5, 0, -19}, -60);
  chore.Add("MiniGame4", Json{{"_miniGameListens", listens}});
}

// --- The shelf: objects on the floor to put on its boards ---------------------------------------------
void Shelf(Builder& b, Node& root) {
  Node& chore = root.Child("Game5");
  chore.Inactive();
  const float x = 4 * kSpacing;
  Node& site = Site(chore, "Storeroom", x);
  Floor(b, site, 20, 20, "#A47551");
  Room(b, site, 20, "#D8CFC4", "#F7F3EE");
  Node& shelf = site.Child("Shelf");
  shelf.At({0, 0, 17.5f});
  const Json wood = Mat("Shelf Wood", "#9C6B3C");
  b.Piece(shelf, "Back", {0, 2.4f, 1.2f}, {15, 4.8f, 0.3f}, wood, house::kSolid);
  b.Piece(shelf, "Side L", {-7.35f, 2.4f, 0}, {0.3f, 4.8f, 2.7f}, wood, house::kSolid);
  b.Piece(shelf, "Side R", {7.35f, 2.4f, 0}, {0.3f, 4.8f, 2.7f}, wood, house::kSolid);
  Json boards = Json::array();
  // The boards' tops at 0.9, 2.2 and 3.5: below the eyes, so the view can rest on each of them.
  for (int k = 0; k < 3; ++k) {
    // The height given is the board's centre; half its thickness, 0.15, on top of 0.75, 2.05 and
    // 3.35 gives the tops named above. The width of 14.4 just fills the space between the inner
    // faces of the sides, at -7.2 and 7.2.
    Node& board = b.Piece(shelf, "Board " + std::to_string(k + 1), {0, 0.75f + 1.3f * k, 0}, {14.4f, 0.3f, 2.4f},
                          Mat("Shelf Board", "#E0B070"), house::kSolid);
    // The back and the sides stay off this layer, so a ray cast with layerTarget finds a board and
    // nothing else of the shelf.
    board.Layer(kLayerBoards);
  }
  struct Thing5 {
    const char* name;
    Vec3 at;
    Vec3 size;
    const char* color;
    const char* mesh;
  };
  const Thing5 things[] = {
      {"Red Book", {-8, 0.6f, 2}, {0.5f, 1.2f, 0.9f}, "#C0392B", "Cube"},
      {"Blue Book", {-5, 0.5f, -3}, {0.5f, 1.0f, 0.8f}, "#2E86C1", "Cube"},
      {"Toy Box", {6, 0.5f, 1}, {1.2f, 1.0f, 1.0f}, "#F39C12", "Cube"},
      {"Vase", {9, 0.6f, -4}, {0.6f, 0.6f, 0.6f}, "#8E44AD", "Cylinder"},
      {"Globe", {-2, 0.5f, 4}, {1, 1, 1}, "#27AE60", "Sphere"},
      {"Shoe Box", {2, 0.35f, -6}, {1.4f, 0.7f, 0.8f}, "#7F8C8D", "Cube"},
  };
  Node& floor_things = site.Child("Objects");
  Json objects = Json::array();
  for (const Thing5& t : things) {
    Node& n = floor_things.Child(t.name);
    n.At(t.at).Scale(t.size).Layer(kLayerPackables);
    n.Add("MeshRenderer", Json{{"mesh", t.mesh}, {"material", Mat(t.name, t.color)}});
    n.Add("BoxCollider", std::string(t.mesh) == "Cylinder" ? Json{{"size", V({1, 2, 1})}} : Json::object());
    // The outline is written disabled, with its look already set, so that switching it on is
    // enough to show it.
    Builder::StyleOutline(n.Add("Outline", Json{{"enabled", false}}));
    objects.push_back(n.Ref());
  }
  Thing(b, site, "Rug", {0, 0.03f, 0}, {14, 0.06f, 10}, "#B56576", 0);
  Markers(chore, site, {0, 0, -4}, 0, "Father", {-8, 0, 8}, 150);
  // Two masks, so that one ray can look for the things and another for the boards without either
  // getting in the other's way.
  chore.Add("MiniGame5", Json{{"playerCamera", "./Player/Main Camera"},
                              {"maxDistance", 10},
                              {"layerMask", Bit(kLayerPackables)},
                              {"layerTarget", Bit(kLayerBoards)},
                              {"_objects", objects}});
}

// The boy as the house has him, with the same controls.
void Player(Builder& b, Node& root) {
  Node& player = root.Child("Player");
  // The scale makes the lengths below fractions of the eye height. The capsule's lower end is at
  // -0.375 - 0.625 = -1, which becomes -4.05 and lands the feet exactly on the floor; its top is
  // at 0.25, about 1.01 above the eyes. Changing one of these numbers alone lifts him or sinks him
  // into the ground.
  player.At({0, kEyeHeight, -10}).Scale({kEyeHeight, kEyeHeight, kEyeHeight}).Layer(house::kLayerVolumes);
  // With the rotation frozen, a collision can push the boy but not tip him over.
  player.Add("Rigidbody", Json{{"mass", 1}, {"useGravity", true}, {"constraints", "FreezeRotation"}});
  player.Add("CapsuleCollider",
             Json{{"center", V({0, -0.375f, 0})}, {"radius", 0.2f}, {"height", 1.25f}, {"friction", 0}});
  // Without friction, as on the capsule, he slides along a wall he walks against instead of
  // sticking to it.
  player.Add("BoxCollider", Json{{"center", V({0, 0, 0})}, {"size", V({0.4f, 0.5f, 0.4f})}, {"friction", 0}});
  player.Add("AudioSource", Json{{"loop", true}, {"volume", 0.25f}});
  player.Add("Animator");
  player.Add("PlayerHandle", Json{{"_TransformModel", "./Player/Model"},
                                  {"_CameraTransform", "./Player/Main Camera"},
                                  {"_CameraLook", "./Player/Main Camera"},
                                  {"_audioSource", "./Player"},
                                  {"_animator", "./Player"},
                                  {"_playerSoundHandle", "./Player"},
                                  {"_cameraStoop", -0.3f},
                                  {"_cameraErect", 0}});
  // Uses the source on the Voice child, while PlayerHandle has the looping one on the player
  // itself, so the two do not share one clip or volume.
  player.Add("PlayerSoundHandle", Json{{"_audioSource", "./Player/Voice"}});
  player.Add("CameraShakeOnMove", Json{{"character", "./Player"}, {"cameraTransform", "./Player/Main Camera"}});
  Node& camera = player.Child("Main Camera");
  camera.Tag("MainCamera");
  camera.Add("Camera", Json{{"fieldOfView", 60},
                            {"nearClipPlane", 0.05f},
                            {"farClipPlane", 400},
                            {"cullingMask", kPlayerCullingMask},
                            {"clearColor", "#9CCBEA"}});
  camera.Add("AudioListener");
  camera.Add("CameraLook", Json{{"_Rotation", "./Player"}, {"_CameraShakeOnMove", "./Player"}});
  player.Child("Voice").Add("AudioSource", Json{{"volume", 0.5f}});
  Node& model = player.Child("Model");
  // Its layer is the one the camera's cullingMask leaves out.
  b.Piece(model, "Body", {0, -0.5f, 0}, {0.3f, 0.45f, 0.3f}, Mat("Tom", "#3A80D0"), 0, "Capsule")
      .Layer(house::kLayerPlayerBody);
  Node& anchor = root.Child("Center Anchor");
  // Two units ahead of the boy's first place, at (0, 4.05, -8). It is a child of the root, so it
  // does not move along with the player through the tree.
  anchor.At(player.WorldPosition() + Vec3(0, 0, 2));
  anchor.Add("CenterHandle");
}

// The parents stand where the chore puts them; nobody walks here.
void People(Builder& b, Node& root) {
  Node& people = root.Child("People");
  // MiniGameSystem names both by path in BuildScene, so the strings here and there must agree.
  for (const char* name : {"NPC_Mother", "NPC_Father"}) {
    Node& n = people.Child(name);
    n.Inactive();
    n.Add("Animator");
    house::BuildParentFigure(b, n);
    n.Add("FigurePose");
  }
}

// A rect: anchors, position, size.
Node& Rect(Node& parent, const std::string& name, std::pair<float, float> amin, std::pair<float, float> amax,
           std::pair<float, float> pos, std::pair<float, float> size) {
  // With equal anchors, size is the rect's own size. With anchors apart, it is added to the span
  // between them: the instruction's (-40, -10) inside a plate of 1240 by 110 leaves 1200 by 100.
  Node& n = parent.Child(name);
  n.Add("RectTransform", Json{{"anchorMin", Json::array({amin.first, amin.second})},
                              {"anchorMax", Json::array({amax.first, amax.second})},
                              {"anchoredPosition", Json::array({pos.first, pos.second})},
                              {"sizeDelta", Json::array({size.first, size.second})}});
  return n;
}

// One patch of the atlas serves both the stick's ring and its knob, which differ in size and
// opacity.
Json Sprite() {
  return Json{{"texture", "textures/hud_atlas.png"}, {"rect", Json{{"x", 0}, {"y", 384}, {"width", 128}, {"height", 128}}}};
}

// The controls of the house (stick, look pad, crosshair, the keys) and the chore's own canvas: the
// instruction line, the clock and the skip button.
std::unique_ptr<Node> Hud() {
  auto hud = std::make_unique<Node>("HUD");
  hud->Add("Canvas", Json{{"sortingOrder", 10}});
  hud->Add("CanvasScaler", Json{{"uiScaleMode", "ScaleWithScreenSize"},
                                {"referenceResolution", Json::array({1920, 1080})},
                                {"matchWidthOrHeight", 0.5f}});
  hud->Add("InterfaceScaler");  // the player's interface size
  hud->Add("KeyControls");
  // Covers the right 65 percent of the screen at full height. Its image has an alpha of 0, so it
  // is there to be touched and not to be seen.
  Node& pad = Rect(*hud, "LookPad", {0.35f, 0}, {1, 1}, {0, 0}, {0, 0});
  pad.Add("Image", Json{{"color", Json::array({1, 1, 1, 0})}});
  pad.Add("FixedTouchField");
  Node& stick = Rect(*hud, "Joystick", {0, 0}, {0, 0}, {260, 260}, {300, 300});
  stick.Add("Joystick", Json{{"joyStickDirection", "Both"}});
  Node& ring = Rect(Rect(stick, "Background", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}), "Ring", {0.5f, 0.5f},
                    {0.5f, 0.5f}, {0, 0}, {300, 300});
  ring.Add("Image", Json{{"color", Json::array({1, 1, 1, 0.18f})}, {"sprite", Sprite()}});
  Rect(ring, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120})
      .Add("Image", Json{{"color", Json::array({1, 1, 1, 0.45f})}, {"sprite", Sprite()}});
  Node& cross = Rect(*hud, "Crosshair", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  // Not a target for touches, since it lies over the look pad and would take them from it.
  Rect(cross, "Center0", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10})
      .Add("Image", Json{{"color", Json::array({1, 1, 1, 0.8f})}, {"raycastTarget", false}});

  // MiniGameSystem reaches the instruction, the clock and the skip button by paths that start at
  // HUD/Chore, so names and nesting below this point are fixed by those strings.
  Node& chore = Rect(*hud, "Chore", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Node& plate = Rect(chore, "Instruction Plate", {0.5f, 1}, {0.5f, 1}, {0, -90}, {1240, 110});
  plate.Add("Image", Json{{"color", "#10141CB0"}, {"raycastTarget", false}});
  Rect(plate, "Instruction", {0, 0}, {1, 1}, {0, 0}, {-40, -10})
      .Add("Text", Json{{"text", ""}, {"fontSize", 36}, {"alignment", "MiddleCenter"}, {"color", "#FFFFFF"},
                        {"bold", true}, {"raycastTarget", false}});
  Node& clock_plate = Rect(chore, "Clock Plate", {1, 1}, {1, 1}, {-150, -90}, {240, 110});
  clock_plate.Add("Image", Json{{"color", "#10141CE6"}, {"raycastTarget", false}});
  // The first text is the same time as the timer of 90 that BuildScene gives MiniGameSystem, so
  // change them together.
  Rect(clock_plate, "Clock", {0, 0}, {1, 1}, {0, 0}, {0, 0})
      .Add("Text", Json{{"text", "01:30"}, {"fontSize", 60}, {"alignment", "MiddleCenter"}, {"color", "#F2B33D"},
                        {"bold", true}, {"raycastTarget", false}});
  // Centred under the clock with the same width: the clock's plate ends 90 + 55 = 145 below the
  // top edge and the button begins at 220 - 48 = 172.
  Node& skip = Rect(chore, "Skip", {1, 1}, {1, 1}, {-150, -220}, {240, 96});
  skip.Add("Image", Json{{"color", "#1B6B61"}});  // dark enough for white text
  skip.Add("Button");
  Node& skip_label = Rect(skip, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  skip_label.Add("Text", Json{{"text", "SKIP"}, {"fontSize", 34}, {"alignment", "MiddleCenter"},
                              {"color", "#FFFFFF"}, {"bold", true}, {"raycastTarget", false}});
  skip_label.Add("LanguageLocalization");
  return hud;
}

}  // namespace

// Returns JSON even when something went wrong, so a caller has to look at errors before using it.
Scene BuildScene(const platform::Registry& registry) {
  Scene out;
  Builder b;
  Node root("MiniGame");
  Bathroom(b, root);
  Kitchen(b, root);
  Gate(b, root);
  Laps(b, root);
  Shelf(b, root);
  Player(b, root);
  People(b, root);
  Node& managers = root.Child("Managers");
  // A path that begins with "./" starts at this component's own top object, here MiniGame; one
  // without it names another top object first, as the HUD paths do.
  managers.Add("MiniGameSystem", Json{{"targetGameId", "Game5"},
                                      {"GameIDs", Json::array({"./Game1", "./Game2", "./Game3", "./Game4", "./Game5"})},
                                      {"_PlayerObject", "./Player"},
                                      {"_FatherObject", "./People/NPC_Father"},
                                      {"_MotherObject", "./People/NPC_Mother"},
                                      {"_textIngame", "HUD/Chore/Instruction Plate/Instruction"},
                                      {"_textTimerGame", "HUD/Chore/Clock Plate/Clock"},
                                      {"_buttonSkip", "HUD/Chore/Skip"},
                                      {"timer", 90}});
  std::unique_ptr<Node> hud = Hud();

  Node game_manager("GameManager");
  game_manager.Add("GameManager", Json{{"_PlayerTransform", "MiniGame/Player"},
                                       {"_mainCamera", "MiniGame/Player/Main Camera"},
                                       {"_playerCamera", "MiniGame/Player/Main Camera"}});
  Node rays("RaycastSystem");
  // The chores' things are not named here; the chores that cast rays carry a layerMask of their
  // own.
  rays.Add("RaycastSystem", Json{{"IngoreLayer", Bit(house::kLayerVolumes)}, {"OutlineLayer", Bit(house::kLayerVolumes)}});
  Node runtime("RuntimeData");
  runtime.Add("RuntimeData");
  Node pools("Pools");
  pools.Add("PoolManager");
  pools.Add("PoolByID");

  house::ApplySurfaces(root);
  // Has to wait until the whole tree stands, because the chores refer to the player, which is
  // built after them.
  house::CheckReferences(root, out.errors);
  out.errors.insert(out.errors.end(), b.errors.begin(), b.errors.end());
  Json objects = Json::array();
  // The scene lists its objects in this order. The pointers are to locals of this function, and
  // hud keeps its tree alive until the loop is done.
  for (const Node* n : {&root, hud.get(), &game_manager, &rays, &runtime, &pools}) {
    house::Output o = house::Write(*n, registry);
    out.errors.insert(out.errors.end(), o.errors.begin(), o.errors.end());
    // Components whose type the registry does not know are kept apart by Write; reporting them
    // here makes a forgotten registration fail the run instead of leaving a component out
    // unnoticed.
    if (!o.pending["components"].empty())
      out.errors.push_back(n->name() + ": a component of an unregistered type: " + o.pending["components"].dump());
    objects.push_back(o.object);
  }
  // The translated texts' table and the language chooser's flags, shared by every scene.
  objects.push_back(Json{{"template", "templates/languages"}});
  out.json = Json{{"name", "MiniGame"}, {"objects", objects}};
  return out;
}

}  // namespace minigame
