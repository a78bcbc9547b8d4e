// What guides Tom: the minimap's camera and the flat plan it sees under hidden rooms, the markers of the
// people on it, the way line drawn on the floor, and the direction arrows of the first steps.
//
// The minimap camera looks straight down (north at the top of its picture) and leaves out the
// ceilings, so from above it sees the floors, the tops of the walls, the furniture and the people. Its
// near plane keeps it below the garret floor (14), so the foyer and the dog show rather than the
// garret. The visibility pass switches off every room Tom cannot see into, and with it the room's floor
// and walls: under each room's floor lies a flat tile in the floor's colour, on the minimap layer, which
// only the minimap sees, and which shows wherever the room itself is switched off.

#include "house/builder.h"

namespace house {

namespace {

// The camera stands 30 over the floor and sees down to it; its near plane lies 16.4 below it, at 13.6,
// between the foyer's walls (13.5) and the garret floor (13.5 to 14, seen only from above).
constexpr float kMinimapHeight = 30;
constexpr float kMinimapNear = 16.4f;
constexpr float kMinimapFar = 31;
constexpr int kMinimapCullingMask = ~(1 << kLayerCeiling);
// Half a metre of wall lining each side: the tiles stop at the wall's centre line less that, and the
// gap between two tiles reads as the wall.
constexpr float kWallHalf = 0.5f;
// Markers over the people, above the walls (9) and the door marks (9.8).
constexpr float kMarkerHeight = 10;
constexpr float kMarkerSize = 3;

void MinimapCamera(Builder& b) {
  const Vec3 tom = b.root().Find("Player")->WorldPosition();
  Node& camera = b.root().Child("Minimap Camera");
  camera.At({tom.x, kMinimapHeight, tom.z}).Euler({90, 0, 0});
  camera.Add("Camera", Json{{"orthographic", true},
                            {"orthographicSize", 150},
                            {"nearClipPlane", kMinimapNear},
                            {"farClipPlane", kMinimapFar},
                            {"depth", -10},
                            {"clearColor", "#1A1F24"},
                            {"cullingMask", kMinimapCullingMask}});
  b.managers->Add("MinimapManager",
                  Json{{"_playerTransform", "./Player"},
                       {"_cameraTransform", camera.Ref()},
                       {"renderTextures", Json{{"name", "Minimap"}, {"width", 1024}, {"height", 1024}}}});

  Node& plan = b.root().Child("Minimap Plan");
  for (const Space& s : b.spaces) {
    if (s.room == "None") continue;  // the hall, the yard and the garret are never switched off
    for (size_t i = 0; i < s.rects.size(); ++i) {
      const Rect& r = s.rects[i];
      const std::string name = s.id + (s.rects.size() > 1 ? " " + std::to_string(i + 1) : "");
      b.Block(plan, name,
              {{r.x0 + kWallHalf, s.floor - 0.7f, r.z0 + kWallHalf}, {r.x1 - kWallHalf, s.floor - 0.6f, r.z1 - kWallHalf}},
              Json{{"name", "Minimap " + s.id}, {"shader", "Unlit"}, {"color", s.floor_color}}, 0)
          .Layer(kLayerMinimap);
    }
  }
}

// A disc over a person, on the minimap layer; the person's own code keeps it unrotated. `under` is
// the person's object or a part of it with no rotation of its own.
Node& Marker(Builder& b, Node& under, const std::string& color) {
  Vec3 s{1, 1, 1};
  for (const Node* n = &under; n; n = n->parent()) s *= n->scale;
  const float y = kMarkerHeight - under.WorldPosition().y;
  Node& m = b.Piece(under, "Minimap", {0, y / s.y, 0}, {kMarkerSize / s.x, 0.05f / s.y, kMarkerSize / s.z},
                    Json{{"name", "Minimap Marker " + color}, {"shader", "Unlit"}, {"color", color}}, 0,
                    "Cylinder");
  m.Layer(kLayerMinimap);
  return m;
}

void Markers(Builder& b) {
  Node& tom = *b.root().Find("Player");
  Marker(b, tom, "#FFE040");
  tom.Get("PlayerHandle")->fields["_minimapCanvas"] = "./Player/Minimap";
  const std::pair<const char*, const char*> npcs[] = {
      {"NPC_Mother", "#FF4080"}, {"NPC_Father", "#FF5030"}, {"NPC_Dog", "#FFA030"}};
  for (const auto& [name, color] : npcs) {
    // Under the figure, so that it goes where the pose puts the body (back onto the sofa) and lights up
    // with the rest of the parent when the reveal power outlines the figure.
    Node& n = *b.npcs->Find(name);
    Node& figure = *n.Find("Figure");
    Marker(b, figure, color);
    for (auto& c : n.components)
      if (c.type == "NPCMother" || c.type == "NPCFather" || c.type == "NPCDog")
        c.fields["_minimapCanvas"] = figure.Ref() + "/Minimap";
  }
}

// The way line: the route of the find-the-way button, laid flat on the floor (its object turned so that
// forward points down) through the waypoints, 0.1 over the floor. Its chevrons repeat every 2 units and
// scroll towards the target at 2 units a second.
void WayLine(Builder& b) {
  Node& line = b.root().Child("Way Line");
  line.Euler({90, 0, 0});
  line.Add("LineRenderer", Json{{"positions", Json::array()},
                                {"alignment", "TransformZ"},
                                {"textureMode", "Tile"},
                                {"startWidth", 1.6f},
                                {"endWidth", 1.6f},
                                {"material", Json{{"name", "Way Line"},
                                                  {"shader", "Unlit"},
                                                  {"color", "#FFD23F"},
                                                  {"mainTexture", "textures/way_line.png"},
                                                  {"mainTextureScale", Json::array({0.5f, 1})}}}});
  line.Add("PathDrawer", Json{{"lineRenderer", line.Ref()}, {"scrollSpeed", -1}});
}

// The direction arrows of the first steps: from Tom's bed to his dresser and his door, then along the
// hall to the bathroom door. Each arrow's object stands at Tom's eye height (the origin of his body),
// where the game measures how near he is; its shape lies on the floor below, pointing the way.
struct ArrowDef {
  const char* name;
  float x, z, yaw;  // yaw 0 points north (+z), 90 east
};
constexpr float kEyeHeight = 4.05f;
constexpr ArrowDef kArrows[] = {
    {"To the Dresser 1", 4, 27, 90},    {"To the Dresser 2", 9, 27, 90},
    {"To the Door 1", 10.5f, 21, 200}, {"To the Door 2", 8, 16, 180},
    {"To the Bathroom 1", 2, 6, -90},  {"To the Bathroom 2", -10, 6, -90},
    {"To the Bathroom 3", -20, 7.5f, -45},
};

void DirectionArrows(Builder& b) {
  Node& group = b.root().Child("Direction Arrows");
  const Json glow = Builder::Glow("Direction Arrow", "#FFD23F", "#805A00");
  for (const ArrowDef& a : kArrows) {
    Node& arrow = group.Child(a.name);
    arrow.At({a.x, kEyeHeight, a.z}).Yaw(a.yaw);
    arrow.Add("DirectionArrowHandle");
    Node& shape = arrow.Child("Shape");
    shape.At({0, -kEyeHeight, 0});
    // A shaft and a chevron, each piece 0.01 higher than the one it crosses (over the rugs, which reach
    // 0.05): faces in one plane would flicker.
    b.Piece(shape, "Shaft", {0, 0.08f, -0.3f}, {0.5f, 0.02f, 2.4f}, glow, 0);
    b.Piece(shape, "Head Left", {-0.48f, 0.095f, 0.625f}, {0.45f, 0.03f, 1.5f}, glow, 0).Yaw(39.9f);
    b.Piece(shape, "Head Right", {0.48f, 0.105f, 0.625f}, {0.45f, 0.03f, 1.5f}, glow, 0).Yaw(-39.9f);
  }
}

}  // namespace

void BuildGuidance(Builder& b) {
  MinimapCamera(b);
  Markers(b);
  WayLine(b);
  DirectionArrows(b);
}

}  // namespace house
