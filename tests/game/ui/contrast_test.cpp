// Every colour pair of the interface, read from the scene files themselves (the house's HUD, the home
// screen and the popups, the chore scene's HUD): a text reads at 4.5:1 at least against what it is
// drawn on, and the marks that tell a state or a place (icons, check marks, the markers' icons) at
// 3:1. What lies under a part is worked out as it is drawn: its parents' images, and a plate of the
// same place drawn before it, composited down to the house itself, taken at its darkest and its
// lightest material, so a HUD part must read over either.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

struct Rgba {
  double r = 1, g = 1, b = 1, a = 1;
};

Rgba ContrastColor(const Json& c) {
  if (c.is_string()) {
    const std::string h = c.get<std::string>().substr(1);
    const auto byte = [&](size_t at) { return std::stoi(h.substr(at, 2), nullptr, 16) / 255.0; };
    return {byte(0), byte(2), byte(4), h.size() >= 8 ? byte(6) : 1.0};
  }
  if (c.is_array() && c.size() >= 3)
    return {c[0].get<double>(), c[1].get<double>(), c[2].get<double>(), c.size() > 3 ? c[3].get<double>() : 1.0};
  return {};
}

double Luminance(const Rgba& c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Ratio(const Rgba& a, const Rgba& b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

Rgba Over(const Rgba& top, const Rgba& under) {
  return {top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
          top.b * top.a + under.b * (1 - top.a), 1};
}

Json ReadJson(const std::string& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  return in ? Json::parse(in) : Json();
}

const Json* ComponentOf(const Json& object, const char* type) {
  if (!object.contains("components")) return nullptr;
  for (const Json& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

const Json* Named(const Json& parent, const std::string& name) {
  for (const char* list : {"objects", "children"})
    if (parent.contains(list))
      for (const Json& child : parent[list])
        if (child.value("name", "") == name) return &child;
  return nullptr;
}

struct Pair {
  std::string where;
  double ratio;
  double least;
};

// The marks that carry meaning beyond decoration.
const std::set<std::string> kContrastMarks = {"Icon", "Check", "InScreen", "OutScreen"};

void Walk(const Json& object, const std::string& path, const std::vector<Rgba>& under, std::vector<Pair>& pairs) {
  const std::string name = object.value("name", "?");
  const std::string here = path + "/" + name;
  std::vector<Rgba> mine = under;
  if (const Json* image = ComponentOf(object, "Image")) {
    Rgba c = ContrastColor(image->value("color", Json::array({1, 1, 1, 1})));
    // The map's picture is the house from above: its middle grey stands for it.
    if (image->contains("sprite") && (*image)["sprite"].value("texture", "") == "Minimap") c = {0.5, 0.5, 0.5, 1};
    for (Rgba& u : mine) u = Over(c, u);
    if (kContrastMarks.count(name)) {
      double worst = 1e9;
      for (const Rgba& u : under) worst = std::min(worst, Ratio(Over(c, u), u));
      pairs.push_back({here, worst, 3.0});
    }
  }
  if (const Json* text = ComponentOf(object, "Text")) {
    const Rgba c = ContrastColor(text->value("color", Json::array({1, 1, 1, 1})));
    double worst = 1e9;
    for (const Rgba& u : mine) worst = std::min(worst, Ratio(Over(c, u), u));
    pairs.push_back({here, worst, 4.5});
  }
  if (!object.contains("children")) return;
  const Json& kids = object["children"];
  for (size_t i = 0; i < kids.size(); ++i) {
    std::vector<Rgba> backdrop = mine;
    // A plate of the same place drawn before a sibling lies under it (the key plates under the keys).
    const Json* rect = ComponentOf(kids[i], "RectTransform");
    for (size_t j = 0; j < i; ++j) {
      const Json* other = ComponentOf(kids[j], "RectTransform");
      const Json* plate = ComponentOf(kids[j], "Image");
      if (rect && other && plate && *rect == *other)
        for (Rgba& u : backdrop) u = Over(ContrastColor(plate->value("color", Json::array({1, 1, 1, 1}))), u);
    }
    Walk(kids[i], here, backdrop, pairs);
  }
}

// The house's darkest and lightest material colours.
std::vector<Rgba> HouseExtremes() {
  std::ifstream in(std::string(SNEAKOUT_ASSET_DIR) + "/templates/house.json");
  std::stringstream text;
  text << in.rdbuf();
  const std::string house = text.str();
  // Each material's own "color" (the last one before the material's closing brace), read from the
  // text: std::regex trips GCC's maybe-uninitialized warning in the sanitizer build.
  const std::string open = "\"material\": {", key = "\"color\":\"";
  std::vector<Rgba> colours;
  for (size_t at = house.find(open); at != std::string::npos; at = house.find(open, at)) {
    const size_t body = at + open.size();
    const size_t end = house.find('}', body);
    if (end == std::string::npos) break;
    at = body;
    const size_t found = house.rfind(key, end);
    if (found == std::string::npos || found < body) continue;
    const size_t hex = found + key.size();
    if (hex + 8 > end || house[hex] != '#' || house[hex + 7] != '"' ||
        !std::all_of(house.begin() + static_cast<std::ptrdiff_t>(hex) + 1,
                     house.begin() + static_cast<std::ptrdiff_t>(hex) + 7,
                     [](unsigned char c) { return std::isxdigit(c) != 0; }))
      continue;
    colours.push_back(ContrastColor(Json(house.substr(hex, 7))));
  }
  EXPECT_GT(colours.size(), 20u) << "the house's materials";
  if (colours.empty()) return {{0, 0, 0, 1}, {1, 1, 1, 1}};
  const auto by = [](const Rgba& a, const Rgba& b) { return Luminance(a) < Luminance(b); };
  return {*std::min_element(colours.begin(), colours.end(), by), *std::max_element(colours.begin(), colours.end(), by)};
}

}  // namespace

TEST(InterfaceContrast, EveryTextAndMarkReadsOverWhatItIsDrawnOn) {
  const std::vector<Rgba> house = HouseExtremes();
  std::vector<Pair> pairs;
  const std::string assets = SNEAKOUT_ASSET_DIR;
  Walk(ReadJson(assets + "/templates/screens.json"), "", house, pairs);
  for (const char* scene : {"/scenes/ingame.json", "/scenes/minigame.json"}) {
    const Json file = ReadJson(assets + scene);
    const Json* hud = Named(file, "HUD");
    ASSERT_NE(hud, nullptr) << scene;
    Walk(*hud, scene, house, pairs);
  }
  EXPECT_GT(pairs.size(), 200u) << "every text and mark of the interface";
  for (const Pair& p : pairs) EXPECT_GE(p.ratio, p.least) << p.where;
}

// The measure itself, on pairs whose ratios are known.
TEST(InterfaceContrast, TheRatioIsTheOneTheGuidelinesGive) {
  struct Case {
    Rgba a, b;
    double ratio;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, {0, 0, 0, 1}, 21.0},
      {{1, 1, 1, 1}, {1, 1, 1, 1}, 1.0},
      {{1, 1, 1, 1}, {0.4627, 0.4627, 0.4627, 1}, 4.54},  // #767676, the lightest grey that passes on white
      {{0, 0, 0, 1}, {1, 0, 0, 1}, 5.25},
  };
  for (const Case& c : cases) EXPECT_NEAR(Ratio(c.a, c.b), c.ratio, 0.02);
  EXPECT_NEAR(Ratio(Over({0, 0, 0, 0.5}, {1, 1, 1, 1}), {1, 1, 1, 1}), 3.98, 0.01) << "half black over white is sRGB grey 0.5";
}
