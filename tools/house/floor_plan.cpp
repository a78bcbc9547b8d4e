// docs/house.svg: the floor plan, drawn from the same data the template is written from. North is up;
// the garret, which lies over the foyer, is drawn beside the ground floor.

#include <cstdio>
#include <sstream>

#include "house/house.h"

namespace house {

namespace {

// Turns a FloorPlan into one SVG string. SX and SY map house units to page units, and the house's
// shapes all go through them, so a point's height alone decides whether it lands in the main plan
// or in the shifted garret. DrawFloorPlan appends layer after layer to one string stream, and
// since SVG paints in document order, later layers cover earlier ones: spaces, furniture, waypoint
// links, walls, routes, space names, marks, legend. It only reads the plan and writes no file
// itself.
constexpr float kScale = 5;
constexpr float kMinX = -74, kMaxZ = 102, kMargin = 20;
constexpr float kGarretShift = 74;  // the garret (x 20..50) is drawn at x 94..124

std::string F(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Spaces are passed in with y 0 or 14, one on each side of this limit. Furniture and walls use the
// height of their underside, so a box hung above 12.5 on the ground floor would be drawn in the
// garret.
bool Upstairs(float y) {
  return y > 12.5f;
}
// Ground x -74 lands at 20, the margin. Garret x 20 gives (20 + 74 + 74) * 5 + 20 = 860, where
// ground x 94 would be.
float SX(float x, float y) {
  return (x - kMinX + (Upstairs(y) ? kGarretShift : 0)) * kScale + kMargin;
}
// Page y grows downwards, so z is flipped: z 102 lands at 20 and z -34 at 700.
float SY(float z) {
  return (kMaxZ - z) * kScale + kMargin;
}

// Working character by character keeps the & of an entity just written from being escaped again.
// Quotes pass through unchanged, so the result fits between tags but not inside an attribute.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// Needs x0 <= x1 and z0 <= z1. SVG wants the top left corner, hence z1: z 0 to 10 gives y 480 and
// height 50.
void RectOf(std::ostringstream& o, float x0, float z0, float x1, float z1, float y,
            const std::string& style) {
  o << "<rect x=\"" << F(SX(x0, y)) << "\" y=\"" << F(SY(z1)) << "\" width=\"" << F((x1 - x0) * kScale)
    << "\" height=\"" << F((z1 - z0) * kScale) << "\" " << style << "/>\n";
}

void Text(std::ostringstream& o, float x, float y, const std::string& text, const std::string& style) {
  o << "<text x=\"" << F(x) << "\" y=\"" << F(y) << "\" " << style << ">" << Escape(text) << "</text>\n";
}

}  // namespace

std::string DrawFloorPlan(const FloorPlan& plan) {
  // 200 units * 5 + 40 + 120 = 1160; the garret's right edge, x 50, is at 1010, and the rest
  // leaves room for labels.
  const float width = (82 - kMinX + kGarretShift - 30) * kScale + 2 * kMargin + 120;
  const float height = (kMaxZ + 34) * kScale + 2 * kMargin + 60;
  std::ostringstream o;
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << F(width) << "\" height=\"" << F(height)
    << "\" viewBox=\"0 0 " << F(width) << " " << F(height) << "\" font-family=\"DejaVu Sans, sans-serif\">\n";
  o << "<rect width=\"100%\" height=\"100%\" fill=\"#FBFAF6\"/>\n";
  Text(o, kMargin, 16,
       "The house: ground floor, yard and street (north is up); the garret over the foyer on the right",
       "font-size=\"13\" font-weight=\"bold\" fill=\"#333\"");

  for (const PlanSpace& s : plan.spaces)
    for (const Rect& r : s.rects)
      RectOf(o, r.x0, r.z0, r.x1, r.z1, s.upstairs ? 14 : 0,
             "fill=\"" + s.color + "\" fill-opacity=\"0.45\" stroke=\"none\"");
  for (const Box& f : plan.furniture)
    RectOf(o, f.min.x, f.min.z, f.max.x, f.max.z, f.min.y,
           "fill=\"#FFFFFF\" fill-opacity=\"0.7\" stroke=\"#999\" stroke-width=\"0.6\"");
  for (const auto& [a, b] : plan.links)
    if (Upstairs(a.y) == Upstairs(b.y))  // the ladder's links would cross the page
      o << "<line x1=\"" << F(SX(a.x, a.y)) << "\" y1=\"" << F(SY(a.z)) << "\" x2=\"" << F(SX(b.x, b.y))
        << "\" y2=\"" << F(SY(b.z)) << "\" stroke=\"#B8C8D8\" stroke-width=\"0.6\"/>\n";
  for (const Box& w : plan.walls)
    RectOf(o, w.min.x, w.min.z, w.max.x, w.max.z, w.min.y, "fill=\"#3A3530\" stroke=\"none\"");
  for (const PlanRoute& r : plan.routes) {
    o << "<polyline fill=\"none\" stroke=\"" << (r.mother ? "#C03060" : "#3060C0")
      << "\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\" stroke-opacity=\"0.7\" points=\"";
    for (const Vec3& p : r.points) o << F(SX(p.x, p.y)) << "," << F(SY(p.z)) << " ";
    o << "\"/>\n";
  }
  for (const PlanSpace& s : plan.spaces) {
    // A space needs at least one rectangle, as front() on an empty list is undefined. The name
    // sits over the first one: a label that begins with Hall stays at its centre, the others are
    // raised by 22.
    const Rect& r = s.rects.front();
    Text(o, SX(r.cx(), s.upstairs ? 14 : 0), SY(r.cz()) + (s.label.rfind("Hall", 0) == 0 ? 0 : -22), s.label,
         "font-size=\"11\" font-weight=\"bold\" fill=\"#222\" text-anchor=\"middle\"");
  }
  for (const PlanMark& m : plan.marks) {
    const float x = SX(m.at.x, m.at.y), y = SY(m.at.z);
    if (m.kind == "window") {
      o << "<circle cx=\"" << F(x) << "\" cy=\"" << F(y) << "\" r=\"2\" fill=\"#7AB8E0\"/>\n";
      if (!m.label.empty()) Text(o, x + 4, y - 4, m.label, "font-size=\"9\" fill=\"#2A6A9A\"");
      continue;
    }
    std::string color = "#555";
    if (m.kind == "door") color = "#2E8B3A";
    if (m.kind == "locked") color = "#C02020";
    if (m.kind == "item") color = "#E0A000";
    if (m.kind == "puzzle") color = "#7A40B0";
    if (m.kind == "npc")
      color = m.label == "NPC_Father" ? "#3060C0" : m.label == "NPC_Mother" ? "#C03060" : "#8A5A30";
    if (m.kind == "player") color = "#1A1A1A";
    if (m.kind == "exit") color = "#10A040";
    if (m.kind == "stair") color = "#A06020";
    const float r = m.kind == "npc" || m.kind == "player" ? 5 : 3.2f;
    o << "<circle cx=\"" << F(x) << "\" cy=\"" << F(y) << "\" r=\"" << F(r) << "\" fill=\"" << color
      << "\"/>\n";
    std::string label = m.label;
    if (m.step > 0) label = std::to_string(m.step) + ". " + label;
    Text(o, x + 5, y + 3, label, "font-size=\"8.5\" fill=\"" + color + "\"");
  }
  // Legend.
  const float ly = SY(-34) + 10;
  const std::pair<const char*, const char*> legend[] = {{"#2E8B3A", "door"},
                                                        {"#C02020", "locked door"},
                                                        {"#E0A000", "carried item (n. = step of the chain)"},
                                                        {"#7A40B0", "puzzle / furniture"},
                                                        {"#C03060", "mother and her routes"},
                                                        {"#3060C0", "father and his routes"},
                                                        {"#B8C8D8", "waypoint graph"}};
  float lx = kMargin;
  for (const auto& [color, text] : legend) {
    o << "<circle cx=\"" << F(lx + 4) << "\" cy=\"" << F(ly) << "\" r=\"4\" fill=\"" << color << "\"/>\n";
    Text(o, lx + 12, ly + 4, text, "font-size=\"10\" fill=\"#333\"");
    // 6.2 per character estimates the text's width at size 10: "door" moves lx from 20 to 58.8.
    lx += 14 + 6.2f * static_cast<float>(std::string(text).size());
  }
  o << "</svg>\n";
  return o.str();
}

}  // namespace house
