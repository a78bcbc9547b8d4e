// What each surface is made of. The house and the chore scene are built with plain coloured materials
// named for what they are ("Kitchen Floor", "Brass", "LivingRoom Sofa Seat"); this pass reads the names
// and gives each material the generated texture of its kind (tools/textures draws them under
// assets/textures/materials), tiled by world size, so the colour stays the designer's and the surface
// gains its grain, weave or grout.

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "house/house.h"

namespace house {

namespace {

struct Surface {
  const char* texture;  // under textures/materials, without ".png"
  float tile;           // world units one copy of the texture covers
};

constexpr Surface kWood{"wood", 4}, kPlanks{"planks", 10}, kCarpet{"carpet", 4}, kTiles{"tiles", 6},
    kPlaster{"plaster", 9}, kConcrete{"concrete", 10}, kFabric{"fabric", 2}, kMetal{"metal", 3},
    kBrick{"brick", 6}, kGrass{"grass", 6}, kAsphalt{"asphalt", 8}, kPaint{"paint", 4}, kGlass{"glass", 6},
    kPaper{"paper", 2};

std::vector<std::string> Words(const std::string& name) {
  std::vector<std::string> words;
  std::istringstream in(name);
  for (std::string w; in >> w;) {
    std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return std::tolower(c); });
    words.push_back(w);
  }
  return words;
}

bool Has(const std::vector<std::string>& words, std::initializer_list<const char*> any) {
  for (const std::string& w : words)
    for (const char* a : any)
      if (w == a) return true;
  return false;
}

// First rule that matches wins: floors and walls by room, then what things are made of, then paint.
Surface SurfaceOf(const std::string& name) {
  const std::vector<std::string> w = Words(name);
  const std::string first = w.empty() ? "" : w.front(), last = w.empty() ? "" : w.back();
  const bool floor = last == "floor", wall = last == "wall" || last == "walls";
  if (floor) {
    if (first == "bathroom" || first == "kitchen" || first == "dryingroom") return kTiles;
    if (first == "bedroom" || first == "masterbedroom") return kCarpet;
    if (first == "garage" || first == "storeroom") return kConcrete;
    if (first == "yard" || first == "garden" || first == "front") return kGrass;
    return kPlanks;
  }
  if (wall) {
    if (first == "bathroom") return kTiles;
    if (first == "garage" || first == "storeroom") return kConcrete;
    if (first == "yard") return kBrick;
    return kPlaster;
  }
  if (Has(w, {"ceiling", "plaster", "chimney"})) return kPlaster;
  if (Has(w, {"brick", "roof"})) return kBrick;
  if (Has(w, {"asphalt"})) return kAsphalt;
  if (Has(w, {"kerb", "path", "step", "track", "pedestal"})) return kConcrete;
  if (Has(w, {"leaves", "bush"})) return kGrass;
  if (Has(w, {"folding", "belt"})) return kFabric;
  if (first == "garage" && last == "door") return kMetal;  // a steel up-and-over door
  if (Has(w, {"bathtub", "toilet", "basin", "cistern", "tub", "keyboard", "globe", "switch"})) return kPaint;
  if (Has(w, {"toy", "cabinets"})) return kWood;
  if (Has(w, {"glass", "mirror", "window", "screen", "display"})) return kGlass;
  if (Has(w, {"rug", "runner", "mat", "towel"})) return kCarpet;
  if (Has(w, {"fur", "hair", "ears", "muzzle", "bristles", "wool"})) return kCarpet;
  if (Has(w, {"band"})) return kTiles;
  if (Has(w, {"bed", "sofa", "armchair", "blankets", "clothes", "legs", "apron", "collar", "seat", "back",
              "arm", "basket", "shade", "pennant", "cushion"}))
    return kFabric;
  if (Has(w, {"brass", "steel", "iron", "silver", "gold", "key", "lock", "screw", "gear", "fridge", "oven",
              "hob", "machine", "drum", "car", "body", "cabin", "knife", "crowbar", "screwdriver", "post",
              "gate", "rust", "handle", "cap", "laptop", "phone", "remote", "charger", "flashlight", "keypad",
              "safe", "battery", "spray", "weapon", "burner", "tap", "nozzle", "can", "tin", "ferrule", "rim",
              "pole", "hand", "bell", "lamp", "dish", "bowl", "pot", "monitor"}))
    return kMetal;
  if (Has(w, {"cardboard", "paper", "card", "poster", "painting", "picture", "landscape", "life", "book",
              "box", "bag", "peel", "piece", "hole", "face"}))
    return kPaper;
  if (Has(w, {"door", "cabinet", "cupboard", "cupboards", "drawer", "dresser", "wardrobe", "nightstand", "desk",
              "table", "bookshelf", "shelf", "shelves", "chair", "bench", "crate", "chest", "trunk", "headboard",
              "wood", "stand", "top", "leg", "board", "rack", "fence", "picket", "case", "ladder", "hatch",
              "rail", "sill", "threshold", "bark", "lid", "tray", "front", "worktop", "boxes", "vanity", "counter",
              "island", "workbench", "side", "cover"}))
    return kWood;
  return kPaint;
}

void Apply(Node& node) {
  for (Component& c : node.components) {
    if (c.type != "MeshRenderer") continue;
    Json& m = c.fields["material"];
    if (!m.is_object() || m.contains("mainTexture") || m.contains("emissionColor")) continue;
    const std::string shader = m.value("shader", "Standard");
    if (shader.find("Unlit") != std::string::npos) continue;
    const Surface s = SurfaceOf(m.value("name", ""));
    m["mainTexture"] = std::string("textures/materials/") + s.texture + ".png";
    m["mainTextureScale"] = Json::array({Num(1 / s.tile), Num(1 / s.tile)});
    m["floats"] = Json::array({Json{{"name", "_WorldTiling"}, {"value", 1.0}}});
  }
  for (const auto& child : node.children()) Apply(*child);
}

}  // namespace

void ApplySurfaces(Node& root) { Apply(root); }

}  // namespace house
