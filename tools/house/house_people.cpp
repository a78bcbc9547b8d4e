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

void Person(Builder& b, Node& n, const std::string& color, float height, bool outline) {
  Node& body = b.Piece(n, "Body", {0, height * 0.45f, 0}, {2, height * 0.45f, 2},
                       Builder::Mat(n.name() + " Clothes", color), 0, "Capsule");
  if (outline)
    body.Add("Outline", Json{{"enabled", false}, {"outlineColor", "#FF4040"}, {"outlineWidth", 4}});
  b.Piece(n, "Head", {0, height * 0.97f, 0}, {1.2f, 1.2f, 1.2f}, Builder::Mat("Skin", "#F0C8A0"), 0,
          "Sphere");
  Node& eyes = n.Child("Eyes");
  eyes.At({0, height * 0.95f, 0.55f});
}

}  // namespace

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
  b.Piece(anchor, "WEAPON", {0.5f, -0.4f, 0}, {0.2f, 0.2f, 0.8f}, Builder::Mat("Weapon", "#303840"), 0)
      .Inactive();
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
    const char* color;
    float height;
  };
  const Npc parents[] = {{"NPC_Mother", {5, 0, -24.5f}, 180, "#A03060", 6.4f},
                         {"NPC_Father", {-55, 0, -14}, 0, "#305090", 6.8f}};
  for (const Npc& p : parents) {
    Node& n = b.npcs->Child(p.name);
    n.At(p.at).Yaw(p.yaw);
    n.Add("Rigidbody", Json{{"isKinematic", true}, {"useGravity", false}});
    n.Add("CapsuleCollider", Json{{"isTrigger", true},
                                  {"center", V({0, p.height / 2, 0})},
                                  {"radius", 1.2f},
                                  {"height", p.height}});
    n.Add("Animator");
    n.Add("AudioSource", Json{{"volume", 0.15f}});
    Person(b, n, p.color, p.height, true);
    b.Mark(p.name, p.at, "npc");
  }
  // The dog lies in the foyer and looks up the hall; it sees whatever is outside the rooms.
  Node& dog = b.npcs->Child("NPC_Dog");
  dog.At({27, 0, -10}).Yaw(20);
  dog.Add("Rigidbody", Json{{"isKinematic", true}, {"useGravity", false}});
  dog.Add("CapsuleCollider", Json{{"isTrigger", true},
                                  {"center", V({0, 1.2f, 0})},
                                  {"radius", 1},
                                  {"height", 3.4f},
                                  {"direction", 2}});
  dog.Add("Animator");
  const Json fur = Builder::Mat("Dog Fur", "#A07040");
  b.Piece(dog, "Body", {0, 1.3f, 0}, {1.4f, 1.3f, 3}, fur, 0);
  b.Piece(dog, "Head", {0, 2.2f, 1.7f}, {1.1f, 1.1f, 1.2f}, fur, 0);
  for (int i = 0; i < 4; ++i)
    b.Piece(dog, "Leg " + std::to_string(i + 1), {i % 2 ? 0.5f : -0.5f, 0.375f, i < 2 ? 1.1f : -1.1f},
            {0.35f, 0.65f, 0.35f}, fur, 0);  // sunk into its bed, not standing on the floor under it
  dog.Child("Eyes").At({0, 2.4f, 2.25f});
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
