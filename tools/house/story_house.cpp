// The house as the opening story films it. The Loading scene shows it behind the story's lines, so it
// must load in a few milliseconds and do nothing: it keeps what draws (meshes and lights) and leaves
// out every collider, volume, waypoint, route, manager and game component, the boy's body and the
// minimap's marks. The people stand where the story needs them: the friend calling at the garden gate,
// Tom at his desk, the mother turned from her stove, the father up from the sofa with the report card.
// The shots that film them are the StoryManager's, in assets/scenes/loading.json; a test checks that
// each shot still sees its people.

#include <set>
#include <string>
#include <string_view>

#include "house/builder.h"

namespace house {
namespace {

// What the story draws. Anything else on an object is left out.
const std::set<std::string, std::less<>> kStoryDrawn = {"MeshRenderer", "Light"};
// The house's top-level groups that hold something to see.
const std::set<std::string, std::less<>> kStoryGroups = {"Rooms", "Common", "Exterior", "Doors", "Props", "NPCs"};

bool StoryLeavesOut(const Json& d) {
  if (d.contains("active") && !d["active"].get<bool>()) return true;
  const int layer = d.value("layer", 0);
  if (layer == kLayerPlayerBody || layer == kLayerMinimap) return true;
  // The tutorial's arrows belong to play, not to the story.
  return d.value("name", std::string()).starts_with("Tutorial");
}

// `d` with only what draws; null when nothing of it or below it draws.
Json StoryCopy(const Json& d) {
  if (StoryLeavesOut(d)) return nullptr;
  Json out = Json::object();
  // The game and the level checks find the house's door volumes by the prefix "cua": the story's doors
  // are only pictures of them.
  const std::string name = d["name"].get<std::string>();
  out["name"] = name.starts_with("cua") ? "Door " + name : name;
  for (const char* key : {"position", "rotation", "scale"})
    if (d.contains(key)) out[key] = d[key];
  Json components = Json::array();
  if (d.contains("components"))
    for (const Json& c : d["components"])
      if (kStoryDrawn.contains(c["type"].get<std::string>())) components.push_back(c);
  Json children = Json::array();
  if (d.contains("children"))
    for (const Json& child : d["children"])
      if (Json kept = StoryCopy(child); !kept.is_null()) children.push_back(std::move(kept));
  if (components.empty() && children.empty()) return nullptr;
  if (!components.empty()) out["components"] = std::move(components);
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

// The child of `d` at "a/b/c" (names of direct children), or null.
Json* StoryFind(Json& d, std::string_view path) {
  Json* at = &d;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    Json* next = nullptr;
    if (at->contains("children"))
      for (Json& child : (*at)["children"])
        if (child["name"].get<std::string>() == name) next = &child;
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

// A pivot of a figure turned from its rest pose (the figures' pivots rest unturned).
void Turn(Json& figure, std::string_view pivot, Vec3 degrees, std::vector<std::string>& errors) {
  Json* p = StoryFind(figure, pivot);
  if (!p) {
    errors.push_back("story house: no pivot " + std::string(pivot) + " under " + figure["name"].get<std::string>());
    return;
  }
  (*p)["rotation"] = V(degrees);
}

void Place(Json& figure, Vec3 at, float yaw) {
  figure["position"] = V(at);
  figure["rotation"] = V({0, yaw, 0});
}

// The friend's and Tom's figures, the father's report card and a lamp over the street.
Json StoryExtras(Builder& b) {
  Node& cast = b.root().Child("Story Cast");
  // The friend stands in the street at the gate, turned to the house, one arm up as he calls.
  Node& friend_ = cast.Child("FIG_Friend");
  friend_.At({-27.5f, 0, 75.5f}).Yaw(160);
  BuildBoyFigure(b, friend_, "#E0602A", "#3A4A6A");
  // Tom on his desk chair, his face to the computer.
  Node& tom = cast.Child("FIG_Tom");
  tom.At({10, 0, 36.6f});
  BuildBoyFigure(b, tom, "#3A80D0", "#2A3350");
  // The street is dark but for the moon: a lamp over the pavement lights the friend.
  Node& lamp = b.LightAt(cast, "Street Lamp", {-36, 10, 79}, "#FFE2B0", 1.4f, 30);
  b.Piece(lamp, "Lamp Head", {0, 0.3f, 0}, {1.4f, 0.5f, 1.4f}, Builder::Glow("Street Lamp", "#FFF4D8", "#FFD890"), 0,
          "Sphere");
  b.Piece(lamp, "Post", {0, -5, 0}, {0.35f, 5, 0.35f}, Builder::Mat("Lamp Post", "#2A2A2A"), 0, "Cylinder");
  return Describe(cast);
}

// The report card in the father's raised hand, its face to whoever he shows it to, a red F on it.
Json ReportCard(Builder& b) {
  Node& card = b.root().Child("Report Card");
  // Held at the hand; turned back against the raised arm so it stands upright before him.
  card.At({0, -1.25f, 0.08f}).Euler({110, 0, 0});
  b.Piece(card, "Sheet", {0, 0, 0}, {1.1f, 1.4f, 0.04f}, Builder::Mat("Report Card", "#F7F4EA"), 0);
  const Json red = Builder::Mat("Report Grade", "#D02020"), ink = Builder::Mat("Report Ink", "#8A8A96");
  // The F as the one facing him reads it: its stem on his left, the father's right (+x).
  b.Piece(card, "Grade Stem", {0.18f, 0.05f, 0.035f}, {0.09f, 0.62f, 0.02f}, red, 0);
  b.Piece(card, "Grade Top", {0.0f, 0.32f, 0.035f}, {0.44f, 0.09f, 0.02f}, red, 0);
  b.Piece(card, "Grade Bar", {0.06f, 0.06f, 0.035f}, {0.3f, 0.08f, 0.02f}, red, 0);
  for (int i = 0; i < 3; ++i)
    b.Piece(card, "Line " + std::to_string(i + 1), {0, -0.38f - 0.13f * i, 0.035f}, {0.8f, 0.04f, 0.02f}, ink, 0);
  return Describe(card);
}

}  // namespace

Json BuildStoryHouse(const Node& house, std::vector<std::string>& errors) {
  const Json full = Describe(house);
  Json root = Json::object();
  root["name"] = "Story House";  // not "House": nothing may take it for the house in play
  Json children = Json::array();
  for (const Json& group : full["children"])
    if (kStoryGroups.contains(group["name"].get<std::string>()))
      if (Json kept = StoryCopy(group); !kept.is_null()) children.push_back(std::move(kept));
  root["children"] = std::move(children);

  // The mother turns from the stove to the kitchen, a finger raised at her son.
  if (Json* mother = StoryFind(root, "NPCs/NPC_Mother")) {
    Place(*mother, {5, 0, -22.5f}, 0);
    Turn(*mother, "Figure/Hips/Torso/Shoulder R", {-30, 0, 35}, errors);
    Turn(*mother, "Figure/Hips/Torso/Shoulder R/Elbow R", {-120, 0, 0}, errors);
    Turn(*mother, "Figure/Hips/Torso/Shoulder L", {0, 0, -25}, errors);
    Turn(*mother, "Figure/Hips/Torso/Shoulder L/Elbow L", {-70, 0, 0}, errors);
  } else {
    errors.push_back("story house: the house has no NPCs/NPC_Mother");
  }
  // The father has got up from the sofa and holds the card up to the hall door.
  if (Json* father = StoryFind(root, "NPCs/NPC_Father")) {
    Place(*father, {-51, 0, -9}, 56);
    Turn(*father, "Figure/Hips/Torso/Shoulder R", {-80, 0, 0}, errors);
    Turn(*father, "Figure/Hips/Torso/Shoulder R/Elbow R", {-30, 0, 0}, errors);
    Turn(*father, "Figure/Hips/Torso/Shoulder L", {0, 0, -20}, errors);
    Turn(*father, "Figure/Hips/Torso/Shoulder L/Elbow L", {-60, 0, 0}, errors);
    if (Json* elbow = StoryFind(*father, "Figure/Hips/Torso/Shoulder R/Elbow R")) {
      Builder card_builder;
      (*elbow)["children"].push_back(ReportCard(card_builder));
    }
  } else {
    errors.push_back("story house: the house has no NPCs/NPC_Father");
  }

  Builder b;
  Json cast = StoryExtras(b);
  // Seated: the hips down onto the chair, thighs forward under the desk, shins down, hands on the keys.
  if (Json* tom = StoryFind(cast, "FIG_Tom")) {
    Json& figure = *StoryFind(*tom, "Figure");
    figure["position"] = V({0, -0.3f, 0});
    for (const char* side : {"L", "R"}) {
      const std::string s = side;
      Turn(*tom, "Figure/Hips/Hip " + s, {-90, 0, 0}, errors);
      Turn(*tom, "Figure/Hips/Hip " + s + "/Knee " + s, {90, 0, 0}, errors);
      Turn(*tom, "Figure/Hips/Torso/Shoulder " + s, {-55, 0, 0}, errors);
      Turn(*tom, "Figure/Hips/Torso/Shoulder " + s + "/Elbow " + s, {-35, 0, 0}, errors);
    }
  }
  if (Json* friend_ = StoryFind(cast, "FIG_Friend")) {
    Turn(*friend_, "Figure/Hips/Torso/Shoulder R", {-160, 0, 0}, errors);
    Turn(*friend_, "Figure/Hips/Torso/Shoulder R/Elbow R", {-25, 0, 0}, errors);
  }
  if (Json kept = StoryCopy(cast); !kept.is_null()) root["children"].push_back(std::move(kept));
  return root;
}

}  // namespace house
