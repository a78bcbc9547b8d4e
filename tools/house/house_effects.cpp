// The house's decoration that moves: the living-room fire with its sparks and glow, the flame on the
// kitchen stove, Tom's birthday balloons, the garage's failing lamp and the drift of the shot's trail.
// None of it has a collider or stands in a walk: it takes no part in the game.

#include "house/builder.h"

namespace house {
namespace {

Json FireMaterial(const std::string& name, const std::string& tint) {
  return Json{{"name", name}, {"shader", "Fire"}, {"color", tint}};
}

// Camera-facing flames over the logs, and the sparks that rise from them.
void Fireplace(Builder& b) {
  Node& room = *b.root().Find("Rooms/LivingRoom");
  Node& g = room.Child("Fireplace");
  // Against the south wall, 0.01 proud of its face (z -29.5) and of the floor; the parts butt.
  const float back = -29.49f;
  b.Block(g, "Hearth", {{-46, 0.01f, back}, {-37, 0.3f, -27.6f}}, Builder::Mat("Hearth Stone", "#8C8279"), 0);
  b.Block(g, "Firebox", {{-44.5f, 0.3f, back}, {-38.5f, 3.6f, -29.3f}}, Builder::Mat("Soot", "#1E1612"), 0);
  b.Block(g, "Jamb Left", {{-46, 0.3f, back}, {-44.5f, 4.4f, -28.4f}}, Builder::Mat("Brick", "#9A4A38"), 0);
  b.Block(g, "Jamb Right", {{-38.5f, 0.3f, back}, {-37, 4.4f, -28.4f}}, Builder::Mat("Brick", "#9A4A38"), 0);
  b.Block(g, "Lintel", {{-44.5f, 3.6f, back}, {-38.5f, 4.4f, -28.4f}}, Builder::Mat("Brick", "#9A4A38"), 0);
  b.Block(g, "Mantel", {{-46.5f, 4.4f, back}, {-36.5f, 4.8f, -28.1f}}, Builder::Mat("Mantel Wood", "#6A4426"), 0);
  b.Block(g, "Chimney Breast", {{-45.5f, 4.8f, back}, {-37.5f, 8.98f, -28.8f}},
          Builder::Mat("Chimney Brick", "#8E4636"), 0);
  const Json bark = Builder::Mat("Log", "#5A3A22");
  b.Piece(g, "Log 1", {-42.2f, 0.56f, -28.9f}, {0.5f, 1.3f, 0.5f}, bark, 0, "Cylinder").Euler({0, 20, 90});
  b.Piece(g, "Log 2", {-40.8f, 0.56f, -28.9f}, {0.5f, 1.3f, 0.5f}, bark, 0, "Cylinder").Euler({0, -20, 90});

  Node& fire = g.Child("Fire");
  fire.At({-41.5f, 0.45f, -28.95f});
  const struct {
    const char* name;
    Vec3 at, size;
  } flames[] = {{"Flame 1", {0, 1.5f, 0}, {3, 3, 1}},
                {"Flame 2", {-0.9f, 1.1f, 0.15f}, {2, 2.2f, 1}},
                {"Flame 3", {0.9f, 1.2f, -0.15f}, {2.2f, 2.4f, 1}}};
  Json renderers = Json::array();
  for (const auto& f : flames) {
    Node& quad = b.Piece(fire, f.name, f.at, f.size, FireMaterial("Hearth Fire", "#FFFFFF"), 0, "Quad");
    quad.Get("MeshRenderer")->fields["castShadows"] = false;
    renderers.push_back(quad.Ref());
  }
  fire.Add("FireEffect", Json{{"Renderers", renderers}});
  fire.Add("BillboardPlane", Json{{"Billboards", renderers}});

  // The sparks' spawner runs a routine, which stops for good when its object is switched off: it
  // stands with the props, which the visibility pass never hides, not with the room.
  Node& sparks = b.Props("LivingRoom").Child("Fireplace Sparks");
  sparks.At({-41.5f, 1.0f, -28.9f}).Euler({-90, 0, 0});  // forward is up
  sparks.Add("SpawnFireballs", Json{{"FireballTemplates", Json::array({"templates/fire_spark"})}, {"Delay", 0.6f}});

  Node& glow = b.LightAt(g, "Fire Glow", {-41.5f, 2.2f, -27.2f}, "#FF8A3C", 1.0f, 16);
  glow.Add("LightFlicker", Json{{"flickerIntensity", 0.35f}});
}

// The burner the mother cooks on lights and goes out by turns. Its turns are a routine, which would
// stop for good were the kitchen switched off: it stands with the props, which are never hidden.
void StoveFlame(Builder& b) {
  Node& burner = b.Props("Kitchen").Child("Stove Burner");
  burner.At({5.8f, 3.41f, -27.4f});  // on the hob, whose top is at 3.4
  b.Piece(burner, "Ring", {0, 0.02f, 0}, {0.9f, 0.02f, 0.9f}, Builder::Mat("Burner", "#2A2A2A"), 0, "Cylinder");
  Node& flame = burner.Child("Flame");
  Json renderers = Json::array();
  for (int i = 0; i < 2; ++i) {
    Node& quad = b.Piece(flame, i == 0 ? "Flame A" : "Flame B", {0, 0.32f, 0}, {0.8f, 0.55f, 1},
                         FireMaterial("Stove Fire", "#C8E0FF"), 0, "Quad");
    quad.Yaw(i == 0 ? 0.0f : 90.0f);
    quad.Get("MeshRenderer")->fields["castShadows"] = false;
    renderers.push_back(quad.Ref());
  }
  flame.Add("FireEffect", Json{{"TilingX", 0.8f}, {"ScrollSpeedMin", -1.6f}, {"ScrollSpeedMax", -1.0f},
                               {"TemperatureDetail", 1.4f}, {"Renderers", renderers}});
  burner.Add("Animator", Json{{"parameters", Json::array({Json{{"name", "Fire"}, {"type", "Bool"}}})}});
  burner.Add("TurnFireOnAndOff");
  burner.Add("AnimatorBoolShows", Json{{"parameter", "Fire"}, {"objects", Json::array({flame.Ref()})}});
}

// Balloons tied to the desk where his birthday card stands, bobbing under the ceiling.
void Balloons(Builder& b) {
  Node& room = *b.root().Find("Rooms/Bedroom");
  Node& g = room.Child("Birthday Balloons");
  const struct {
    const char* name;
    Vec3 at;
    const char* color;
  } balloons[] = {{"Balloon Red", {12.4f, 6.8f, 40.1f}, "#E0303A"},
                  {"Balloon Yellow", {13.6f, 7.2f, 39.6f}, "#F0C828"},
                  {"Balloon Blue", {14.7f, 6.5f, 40.2f}, "#3070E0"}};
  for (const auto& balloon : balloons) {
    Node& n = g.Child(balloon.name);
    n.At(balloon.at);
    b.Piece(n, "Skin", {0, 0, 0}, {1, 1.2f, 1}, Builder::Glow("Balloon", balloon.color, "#200808"), 0, "Sphere");
    b.Piece(n, "Knot", {0, -0.64f, 0}, {0.14f, 0.1f, 0.14f}, Builder::Mat("Balloon", balloon.color), 0, "Sphere");
    // Down to the desk top (2.6), a little short of it so that the bobbing string does not rest on it.
    const float length = balloon.at.y - 0.69f - 2.75f;
    b.Piece(n, "String", {0, -0.69f - length / 2, 0}, {0.03f, length / 2, 0.03f},
            Builder::Mat("Balloon String", "#F4F4F4"), 0, "Cylinder");
    n.Add("BalloonMovement", Json{{"moveRange", 0.25f}, {"moveSpeed", 0.35f}});
  }
}

}  // namespace

void BuildEffects(Builder& b) {
  Fireplace(b);
  StoveFlame(b);
  Balloons(b);
  // The garage's dim lamp is failing.
  b.root().Find("Rooms/Garage/Lights/Garage Lamp 4")->Add("LightFlicker", Json{{"flickerIntensity", 0.2f}});
  // Each shot's trail drifts aside as it fades, and goes back to the pool by itself.
  b.root().Find("Center Anchor/WEAPON/Trail")->Add("MoveForward", Json{{"speed", 1.5f}, {"timer", 0.5f}});

  Node& spark = *b.templates.emplace_back(TemplateFile{"fire_spark", std::make_unique<Node>("Fire Spark")}).root;
  spark.Scale({0.12f, 0.12f, 0.12f});
  spark.Add("MeshRenderer", Json{{"mesh", "Sphere"}, {"material", Builder::Glow("Spark", "#FFC060", "#FF7000")},
                                 {"castShadows", false}});
  spark.Add("Fireball", Json{{"Speed", 1.5f}, {"Distance", 2.6f}});
}

}  // namespace house
