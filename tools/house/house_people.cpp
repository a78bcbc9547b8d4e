// Who is in the house at the start, and the trigger volumes that tell the game where the boy is.
//
// The boy's body rests on the floor: his object is scaled by 4.05, so the capsule of the standing
// posture (centre -0.375, height 1.25) spans the floor to 5.06 and his eyes (the camera at the object's
// origin) are 4.05 above the floor; crouched, the capsule reaches 3.24. Doors are 7 high, the tables to
// hide under are open below 3.6: a crouching boy fits under them, a standing one does not.

#include "house/builder.h"

namespace house {

namespace {

// Everything the main camera should not draw: the boy's own model and the minimap's door marks.
constexpr int kPlayerCullingMask = ~((1 << kLayerPlayerBody) | (1 << kLayerMinimap));

// A parent: primitives hung on pivots (FigurePose moves the pivots), under one "Figure" that carries the
// outline the parent-reveal power switches on, so every part lights up as one silhouette.
struct Look {
  float height;        // top of the head
  float hip;           // height of the hip joints
  float thigh;         // hip joint to knee
  float shoulder;      // height of the shoulder joints
  float shoulderHalf;  // half the span between the shoulder joints
  float chest, depth;  // the torso's width and depth
  float upperArm, foreArm;
  float leg, arm;    // thickness of the legs and arms
  float head;        // the head's diameter
  const char* top;   // shirt or dress
  const char* legs;  // trousers, or the stockings under the dress
  const char* skin;
  const char* hair;
  const char* shoes;
  bool dress;  // a flared skirt and an apron over it
  bool moustache = true;  // without a dress
};

constexpr Look kMother{6.2f,  3.1f,  1.5f, 5.05f,     0.78f,     1.3f,      0.8f,      1.1f,      1.0f,
                       0.46f, 0.34f, 0.9f, "#B8336A", "#E6B896", "#F2C6A0", "#6B3420", "#5A2A2A", true};
constexpr Look kFather{6.8f,  3.4f,  1.7f, 5.6f,      1.02f,     1.95f,     1.1f,      1.3f,      1.15f,
                       0.58f, 0.44f, 1.0f, "#3D6FB6", "#2E3440", "#E0B08A", "#2B2118", "#1E1A18", false};

// A limb hanging from its pivot: a capsule `length` long and `thick` across.
Node& Limb(Builder& b, Node& pivot, const std::string& name, float length, float thick, const Json& mat) {
  return b.Piece(pivot, name, {0, -length / 2, 0}, {thick, length / 2, thick}, mat, 0, "Capsule");
}

void Person(Builder& b, Node& n, const Look& k) {
  const std::string who = n.name().substr(4);  // "Mother", "Father"
  const Json top = Builder::Mat(who + " Clothes", k.top), legs = Builder::Mat(who + " Legs", k.legs);
  const Json skin = Builder::Mat(who + " Skin", k.skin), hair = Builder::Mat(who + " Hair", k.hair);
  const Json shoes = Builder::Mat(who + " Shoes", k.shoes);
  Node& figure = n.Child("Figure");
  figure.Add("Outline", Json{{"enabled", false}, {"outlineColor", "#FF4040"}, {"outlineWidth", 4}});

  Node& hips = figure.Child("Hips");
  hips.At({0, k.hip, 0});
  b.Piece(hips, "Pelvis", {0, 0.15f, 0}, {k.chest * 0.85f, 0.7f, k.depth * 0.95f}, k.dress ? top : legs, 0,
          "Sphere");
  Node& torso = hips.Child("Torso");
  const float trunk = k.shoulder - k.hip;
  b.Piece(torso, "Body", {0, trunk / 2 + 0.15f, 0}, {k.chest, trunk / 2 + 0.3f, k.depth}, top, 0, "Capsule");
  if (k.dress) {
    // The apron over the front, from the chest to the skirt's hem.
    b.Piece(torso, "Apron Bib", {0, trunk * 0.55f, k.depth / 2 + 0.02f},
            {k.chest * 0.55f, trunk * 0.5f, 0.05f}, Builder::Mat("Apron", "#F4F1EA"), 0);
  } else {
    b.Piece(torso, "Belt", {0, 0.05f, 0}, {k.chest * 0.9f, 0.18f, k.depth * 0.98f},
            Builder::Mat("Father Belt", "#1A1410"), 0, "Cylinder");
    b.Piece(torso, "Collar", {0, trunk + 0.02f, 0.1f}, {0.75f, 0.08f, 0.55f},
            Builder::Mat("Father Collar", "#F0F0F0"), 0, "Cylinder");
  }

  Node& neck = torso.Child("Neck");
  neck.At({0, trunk + 0.1f, 0});
  b.Piece(neck, "Throat", {0, 0.15f, 0}, {0.36f, 0.2f, 0.36f}, skin, 0, "Cylinder");
  const float r = k.head / 2, cy = 0.25f + r;
  b.Piece(neck, "Head", {0, cy, 0.04f}, {k.head * 0.9f, k.head * 1.05f, k.head}, skin, 0, "Sphere");
  b.Piece(neck, "Nose", {0, cy - 0.05f, r + 0.04f}, {0.14f, 0.2f, 0.16f}, skin, 0, "Sphere");
  const Json dark = Builder::Mat("Eye", "#1A1A22");
  for (float x : {-0.16f, 0.16f})
    b.Piece(neck, x < 0 ? "Eye L" : "Eye R", {x, cy + 0.08f, r - 0.02f}, {0.1f, 0.12f, 0.1f}, dark, 0,
            "Sphere");
  if (k.dress) {
    // Long hair: a cap over the crown, falling down her back, and a bun.
    b.Piece(neck, "Hair", {0, cy + 0.12f, -0.1f}, {k.head * 1.0f, k.head * 0.95f, k.head * 1.02f}, hair, 0,
            "Sphere");
    b.Piece(neck, "Hair Back", {0, cy - 0.45f, -0.32f}, {k.head * 0.95f, 0.65f, 0.4f}, hair, 0, "Capsule");
    b.Piece(neck, "Bun", {0, cy + 0.45f, -0.42f}, {0.45f, 0.45f, 0.45f}, hair, 0, "Sphere");
  } else {
    // Short hair and a moustache.
    b.Piece(neck, "Hair", {0, cy + 0.14f, -0.08f}, {k.head * 0.96f, k.head * 0.9f, k.head * 1.0f}, hair, 0,
            "Sphere");
    if (k.moustache) b.Piece(neck, "Moustache", {0, cy - 0.2f, r - 0.01f}, {0.4f, 0.09f, 0.1f}, hair, 0);
  }

  for (int side = 0; side < 2; ++side) {
    const std::string s = side ? " R" : " L";
    const float x = side ? 1.0f : -1.0f;
    Node& shoulder = torso.Child("Shoulder" + s);
    shoulder.At({x * k.shoulderHalf, trunk - 0.1f, 0});
    b.Piece(shoulder, "Shoulder Cap" + s, {0, 0, 0}, {k.arm * 1.5f, k.arm * 1.5f, k.arm * 1.5f}, top, 0,
            "Sphere");
    Limb(b, shoulder, "Upper Arm" + s, k.upperArm, k.arm, top);
    Node& elbow = shoulder.Child("Elbow" + s);
    elbow.At({0, -k.upperArm, 0});
    // His sleeves are long; hers end at the elbow.
    Limb(b, elbow, "Forearm" + s, k.foreArm, k.arm * 0.9f, k.dress ? skin : top);
    b.Piece(elbow, "Hand" + s, {0, -k.foreArm - 0.05f, 0.02f}, {0.3f, 0.34f, 0.24f}, skin, 0, "Sphere");

    Node& hip = hips.Child("Hip" + s);
    hip.At({x * k.chest * 0.22f, 0, 0});
    Limb(b, hip, "Thigh" + s, k.thigh + 0.2f, k.leg, legs).At({0, -k.thigh / 2 + 0.1f, 0});
    Node& knee = hip.Child("Knee" + s);
    knee.At({0, -k.thigh, 0});
    const float shin = k.hip - k.thigh;
    Limb(b, knee, "Shin" + s, shin - 0.1f, k.leg * 0.85f, legs);
    b.Piece(knee, "Foot" + s, {0, -shin + 0.13f, 0.18f}, {k.leg * 0.95f, 0.26f, k.leg * 2.2f}, shoes, 0);
  }
  if (k.dress) {
    // The skirt flares in three tiers down to the knees.
    const Json dress = top;
    for (int i = 0; i < 3; ++i)
      b.Piece(hips, "Skirt " + std::to_string(i + 1), {0, -0.3f - 0.45f * i, 0},
              {k.chest * (1.05f + 0.28f * i), 0.25f, k.depth * (1.3f + 0.4f * i)}, dress, 0, "Cylinder");
    b.Piece(hips, "Apron", {0, -0.55f, k.depth * 0.65f + 0.25f}, {k.chest * 0.75f, 1.3f, 0.05f},
            Builder::Mat("Apron", "#F4F1EA"), 0);
  }
  n.Child("Eyes").At({0, k.hip + trunk + 0.1f + cy + 0.08f, r + 0.1f});
}

// The dog: a four-legged figure with a tail and floppy ears, lying in wait on its bed.
void Dog(Builder& b, Node& n) {
  const Json fur = Builder::Mat("Dog Fur", "#D9AA62"), dark = Builder::Mat("Dog Ears", "#6A4024");
  const Json muzzle = Builder::Mat("Dog Muzzle", "#F2E2C4"), black = Builder::Mat("Dog Nose", "#151515");
  Node& figure = n.Child("Figure");
  figure.At({0, 0.5f, -0.3f});  // on the bed's cushion
  Node& torso = figure.Child("Torso");
  torso.At({0, 1.6f, 0});
  b.Piece(torso, "Body", {0, 0, 0}, {1.15f, 1.35f, 1.1f}, fur, 0, "Capsule").Euler({90, 0, 0});
  b.Piece(torso, "Chest", {0, 0.05f, 0.75f}, {1.2f, 1.15f, 1.1f}, fur, 0, "Sphere");
  Node& neck = torso.Child("Neck");
  neck.At({0, 0.35f, 1.15f});
  b.Piece(neck, "Neck Fur", {0, 0.3f, 0.15f}, {0.62f, 0.42f, 0.62f}, fur, 0, "Capsule").Euler({25, 0, 0});
  b.Piece(neck, "Head", {0, 0.75f, 0.4f}, {0.9f, 0.85f, 1.0f}, fur, 0, "Sphere");
  b.Piece(neck, "Snout", {0, 0.62f, 1.0f}, {0.5f, 0.38f, 0.6f}, muzzle, 0);
  b.Piece(neck, "Nose", {0, 0.74f, 1.32f}, {0.22f, 0.16f, 0.12f}, black, 0, "Sphere");
  for (float x : {-0.22f, 0.22f}) {
    const bool left = x < 0;
    b.Piece(neck, left ? "Eye L" : "Eye R", {x, 0.92f, 0.82f}, {0.12f, 0.12f, 0.08f}, black, 0, "Sphere");
    b.Piece(neck, left ? "Ear L" : "Ear R", {x * 1.9f, 0.8f, 0.3f}, {0.14f, 0.6f, 0.38f}, dark, 0)
        .Euler({0, 0, left ? -18.0f : 18.0f});
  }
  Node& jaw = neck.Child("Jaw");
  jaw.At({0, 0.43f, 0.72f});
  b.Piece(jaw, "Lower Jaw", {0, 0, 0.28f}, {0.42f, 0.13f, 0.52f}, muzzle, 0);
  Node& tail = torso.Child("Tail");
  tail.At({0, 0.3f, -1.3f}).Euler({25, 0, 0});
  b.Piece(tail, "Tail Fur", {0, 0, -0.55f}, {0.22f, 0.55f, 0.22f}, fur, 0, "Capsule").Euler({90, 0, 0});
  const char* legs[] = {"Leg FL", "Leg FR", "Leg BL", "Leg BR"};
  for (int i = 0; i < 4; ++i) {
    Node& leg = torso.Child(legs[i]);
    leg.At({i % 2 ? 0.36f : -0.36f, -0.35f, i < 2 ? 0.8f : -0.85f});
    Limb(b, leg, std::string(legs[i]) + " Fur", 1.15f, 0.32f, fur);
    b.Piece(leg, std::string(legs[i]) + " Paw", {0, -1.15f, 0.08f}, {0.36f, 0.2f, 0.46f}, muzzle, 0,
            "Sphere");
  }
  n.Child("Eyes").At({0, 3.3f, 1.9f});
}

}  // namespace

void BuildParentFigure(Builder& b, Node& n) {
  Person(b, n, n.name() == "NPC_Mother" ? kMother : kFather);
}

void BuildBoyFigure(Builder& b, Node& n, const std::string& shirt, const std::string& trousers) {
  // Built like the parents, his eyes about where the player's camera has them.
  Look k{4.55f, 2.1f, 1.0f, 3.4f, 0.58f, 1.0f, 0.62f, 0.8f, 0.72f, 0.36f, 0.27f, 0.85f,
         shirt.c_str(), trousers.c_str(), "#F2C6A0", "#3A2414", "#22222A", false};
  k.moustache = false;
  Person(b, n, k);
}

void BuildPeople(Builder& b) {
  Node& player = b.root().Child("Player");
  // On the layer the screen rays pass through: his own body must never take a tap or the focus, even
  // where his eyes would leave his capsule (crouched under a low ceiling, held by a parent).
  player.At({0, 4.05f, 26}).Yaw(150).Scale({4.05f, 4.05f, 4.05f}).Layer(kLayerVolumes);
  player.Add("Rigidbody", Json{{"mass", 1}, {"useGravity", true}, {"constraints", "FreezeRotation"}});
  // No friction: the body is pressed to the floor every step, and friction would eat the walk speed.
  player.Add("CapsuleCollider",
             Json{{"center", V({0, -0.375f, 0})}, {"radius", 0.2f}, {"height", 1.25f}, {"friction", 0}});
  player.Add("BoxCollider", Json{{"center", V({0, 0, 0})}, {"size", V({0.4f, 0.5f, 0.4f})}, {"friction", 0}});
  player.Add("AudioSource", Json{{"loop", true}, {"volume", 0.25f}});
  player.Add("Animator");
  Node& camera = player.Child("Main Camera");
  camera.Tag("MainCamera");
  camera.Add("Camera", Json{{"fieldOfView", 60},
                            {"nearClipPlane", 0.05f},
                            {"farClipPlane", 400},
                            {"cullingMask", kPlayerCullingMask}});
  camera.Add("AudioListener");
  // The anchor places itself in front of the camera every frame; it stands outside the scaled body so
  // what it holds keeps its own size.
  Node& anchor = b.root().Child("Center Anchor");
  anchor.At(player.WorldPosition() + Vec3(0, 0, 2));
  // The ball-shooting event's weapon: its first child is what plays the attack, its trail is copied for
  // each shot.
  Node& weapon = anchor.Child("WEAPON");
  weapon.At({0.5f, -0.4f, 0}).Inactive();
  b.Piece(weapon, "Barrel", {0, 0, 0}, {0.2f, 0.2f, 0.8f}, Builder::Mat("Weapon", "#303840"), 0)
      .Add("Animator");
  b.Piece(weapon, "Trail", {0, 0, 0.6f}, {0.08f, 0.08f, 1.6f}, Builder::Glow("Shot Trail", "#FFE070", "#806020"), 0)
      .Inactive();
  weapon.Add("GameEventSupport",
             Json{{"trail", "./Center Anchor/WEAPON/Trail"},
                  {"icon", Json{{"texture", "textures/hud_atlas.png"},
                                {"rect", Json{{"x", 384}, {"y", 128}, {"width", 128}, {"height", 128}}}}}});
  b.Piece(anchor, "SPRAY", {0.4f, -0.4f, 0}, {0.2f, 0.4f, 0.2f}, Builder::Mat("Gas Spray", "#D03030"), 0,
          "Cylinder")
      .Inactive();
  Node& voice = player.Child("Voice");
  voice.Add("AudioSource", Json{{"volume", 0.5f}});
  Node& model = player.Child("Model");
  b.Piece(model, "Body", {0, -0.5f, 0}, {0.3f, 0.45f, 0.3f}, Builder::Mat("Tom", "#3A80D0"), 0, "Capsule")
      .Layer(kLayerPlayerBody);
  b.Mark("Player start", player.WorldPosition(), "player", 0);

  struct Npc {
    const char* name;
    Vec3 at;
    float yaw;
    const Look* look;
  };
  // The mother cooks at the stove, facing the hob; the father sits on the sofa behind his home spot, so
  // his routes start clear of it (the pose moves him back onto the seat).
  const Npc parents[] = {{"NPC_Mother", {5, 0, -24.5f}, 180, &kMother},
                         {"NPC_Father", {-55, 0, -14}, 0, &kFather}};
  for (const Npc& p : parents) {
    const float height = p.look->height;
    Node& n = b.npcs->Child(p.name);
    n.At(p.at).Yaw(p.yaw);
    n.Add("Rigidbody", Json{{"isKinematic", true}, {"useGravity", false}});
    n.Add("CapsuleCollider",
          Json{{"isTrigger", true}, {"center", V({0, height / 2, 0})}, {"radius", 1.2f}, {"height", height}});
    n.Add("Animator");
    // Footsteps and the lines spoken on the spot come from the figure: a sound the boy hears grow as the
    // parent nears, from a room or two away (farther than the fade of the house's other sounds, so
    // that the steps warn him in time).
    n.Add("AudioSource", Json{{"volume", 0.15f},
                              {"spatialBlend", 1},
                              {"rolloffMode", "Linear"},
                              {"minDistance", 4},
                              {"maxDistance", 40}});
    Person(b, n, *p.look);
    if (p.look->dress)
      n.Add("FigurePose");
    else
      n.Add("FigurePose", Json{{"sitBack", 2.9f}, {"sitHeight", 1.9f}});
    b.Mark(p.name, p.at, "npc");
  }
  // The dog lies in the foyer and looks up the hall; it sees whatever is outside the rooms.
  Node& dog = b.npcs->Child("NPC_Dog");
  dog.At({27, 0, -10}).Yaw(20);
  dog.Add("Rigidbody", Json{{"isKinematic", true}, {"useGravity", false}});
  dog.Add("CapsuleCollider", Json{{"isTrigger", true},
                                  {"center", V({0, 2.0f, 0})},
                                  {"radius", 1},
                                  {"height", 3.8f},
                                  {"direction", 2}});
  dog.Add("Animator");
  Dog(b, dog);
  dog.Add("FigurePose", Json{{"fourLegs", true}, {"lieHeight", 1.0f}});
  b.Mark("NPC_Dog", dog.WorldPosition(), "npc");
}

namespace {

Node& Volume(Node& parent, const std::string& name, const Box& box) {
  Node& n = parent.Child(name);
  n.At(box.center()).Layer(kLayerVolumes);
  n.Add("BoxCollider", Json{{"isTrigger", true}, {"size", V(box.size())}});
  return n;
}

struct ViewDef {
  const char* room;
  const char* through;  // the door (or window) it is seen through
  Box box;              // where the boy must stand to see into it
};

constexpr ViewDef kViews[] = {
    {"Bedroom", "cua10", {{0, 0, 0}, {16, 9, 12}}},
    {"Bathroom", "cua1", {{-33, 0, 0}, {-17, 9, 12}}},
    {"MasterBedroom", "cua2", {{-63, 0, 0}, {-47, 9, 12}}},
    {"DryingRoom", "cua6", {{57, 0, 0}, {73, 9, 12}}},
    {"LivingRoom", "cua3", {{-48, 0, 0}, {-32, 9, 12}}},
    {"Kitchen", "cua5", {{-3, 0, 0}, {13, 9, 12}}},
    {"Garage", "cua8", {{57, 0, 0}, {73, 9, 12}}},
    {"LivingRoom", "cua4", {{-10, 0, -30}, {4, 9, 0}}},
    {"Kitchen", "cua4", {{-24, 0, -30}, {-10, 9, 0}}},
    {"DryingRoom", "cua7", {{60, 0, 42}, {80, 9, 56}}},
    {"LockedRoom", "window", {{25, 0, 42}, {45, 9, 52}}},
};

}  // namespace

void BuildVolumes(Builder& b) {
  // Room volumes: one per space, covering it wall line to wall line. The hall, the yard and the garret
  // report the room None, so the boy counts as outside every room there (the dog watches those parts).
  for (const Space& s : b.spaces) {
    Node& v = b.Volumes(s.id).Child("phong" + s.id);
    v.Layer(kLayerVolumes);
    for (size_t i = 0; i < s.rects.size(); ++i) {
      const Rect& r = s.rects[i];
      const float h = (s.id == "Hall" && i == 1) ? 13.5f : s.height;
      v.Add("BoxCollider", Json{{"isTrigger", true},
                                {"center", V({r.cx(), s.floor + h / 2, r.cz()})},
                                {"size", V({r.x1 - r.x0, h, r.z1 - r.z0})}});
    }
    v.Add("LocalReport", Json{{"RoomId", s.room}});
  }
  for (const ViewDef& d : kViews) {
    Node& v = Volume(b.Volumes(d.room), std::string("view") + d.room + "_" + d.through, d.box);
    v.Add("ViewReport", Json{{"RoomId", d.room}});
  }
  Volume(b.Volumes("Bedroom"), "Bed_Trigger", {{-10, 0, 29}, {-2, 5, 42}});
  Volume(b.Volumes("MasterBedroom"), "Bed_Trigger", {{-62, 0, 29}, {-48, 5, 42}});
  Volume(b.Volumes("LivingRoom"), "below-table", {{-31.4f, 0, -21.4f}, {-20.6f, 3.6f, -14.6f}});
  Volume(b.Volumes("Kitchen"), "below-table", {{0.6f, 0, -17.4f}, {11.4f, 3.6f, -12.6f}});
  Volume(b.Volumes("Street"), "victory-zone", {{-36, 0, 73}, {-24, 8, 79}});
  b.Mark("victory-zone", {-30, 0, 76}, "exit", 13);
  // Tutorial spots in front of Tom's door and his dresser.
  Volume(b.Volumes("Bedroom"), "Position_1", {{4, 0, 12.5f}, {12, 8, 17.5f}});
  Volume(b.Volumes("Bedroom"), "Position_2", {{12, 0, 24}, {16, 8, 32}});
}

}  // namespace house
