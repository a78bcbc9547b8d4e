/*
 * Turns the live NPCHandle objects into debug output: a text fact for each, and coloured segments
 * drawn at one height just above the floor. Both entry points ask the engine for the NPCs again on
 * every call and only read them. Results are appended to the caller's vector and nothing is
 * cleared, so segments of an earlier call stay until the caller empties it.
 */
#include "app/npc_overlay.h"

#include <cmath>
#include <cstdio>

#include "npc/npc_dog.h"
#include "npc/npc_handle.h"

namespace sneakout {
namespace {

using platform::Color;
using platform::Vec3;

// How far the cone of sight is drawn: sight itself has no limit.
constexpr float kSightDrawn = 30;
constexpr int kCircleSegments = 48;
constexpr float kLift = 0.05f;  // above the floor, so the lines are not lost in it

constexpr Color kSight{1.0f, 0.9f, 0.2f, 0.9f};
constexpr Color kSightChasing{1.0f, 0.25f, 0.2f, 0.95f};
constexpr Color kHearStoop{1.0f, 0.55f, 0.1f, 0.9f};
constexpr Color kHearErect{0.4f, 0.75f, 1.0f, 0.9f};
constexpr Color kTrail{0.3f, 1.0f, 0.4f, 0.95f};

void Circle(std::vector<WorldLine>& lines, const Vec3& centre, float radius, const Color& color) {
  Vec3 last = centre + Vec3(radius, 0, 0);
  // Starts at 1 because `last` already holds the point at angle 0. Each step turns 7.5 degrees,
  // and step 48 comes back to the start, which closes the ring.
  for (int i = 1; i <= kCircleSegments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kCircleSegments;
    const Vec3 next = centre + Vec3(radius * std::cos(a), 0, radius * std::sin(a));
    lines.push_back({last, next, color});
    last = next;
  }
}

}  // namespace

void AddNpcFacts(platform::GameEngine& engine, std::vector<std::pair<std::string, std::string>>& facts) {
  for (const NPCHandle* npc : engine.FindObjectsOfType<NPCHandle>()) {
    // May be null even when the NPC has a route; the count of points is then shown as 0.
    const platform::LineRenderer* route = npc->_lineRenderer.Get();
    char text[160];
    if (npc->_wayIndex.empty())
      std::snprintf(text, sizeof(text), "%s, no route",
                    std::string(platform::EnumToString(npc->_state)).c_str());
    else
      std::snprintf(text, sizeof(text), "%s, route %s, point %d of %d",
                    std::string(platform::EnumToString(npc->_state)).c_str(), npc->_wayIndex.c_str(),
                    npc->currentPointIndex, route ? route->positionCount() : 0);
    facts.emplace_back(npc->name(), text);
  }
}

void AddNpcLines(platform::GameEngine& engine, std::vector<WorldLine>& lines) {
  for (const NPCHandle* npc : engine.FindObjectsOfType<NPCHandle>()) {
    if (!npc->gameObject()->activeInHierarchy()) continue;
    const platform::Transform* eyes = npc->_viewCenter.Get();
    // Measured from the NPC's own origin, not from the eyes, so cone, circles and trail all lie in
    // one plane.
    const float floor = npc->transform()->position().y + kLift;
    // The dog has neither cone nor hearing: it sees the boy anywhere outside the rooms.
    if (eyes && !dynamic_cast<const NPCDog*>(npc)) {
      Vec3 at = eyes->position();
      at.y = floor;
      Vec3 ahead = eyes->forward();
      ahead.y = 0;
      // Eyes turned straight up or down leave no horizontal direction, and normalizing that would
      // divide by zero. Only the cone is skipped then; the circles are still drawn.
      if (glm::length(ahead) > 1e-4f) {
        ahead = glm::normalize(ahead);
        const Color color = npc->_state == NPCHandle::State::Follow ? kSightChasing : kSight;
        // The angle counts to each side of the gaze: 60 draws a wedge 120 degrees wide.
        const float half = glm::radians(npc->_cullingAngle);
        // Turns `ahead` about the vertical axis. With ahead (0, 0, 1) and a = 90 degrees the
        // result points along (1, 0, 0), so positive angles go from +z towards +x.
        auto edge = [&](float a) {
          return at + kSightDrawn * Vec3(ahead.x * std::cos(a) + ahead.z * std::sin(a), 0,
                                         -ahead.x * std::sin(a) + ahead.z * std::cos(a));
        };
        lines.push_back({at, edge(-half), color});
        lines.push_back({at, edge(half), color});
        constexpr int kArc = 16;
        // Runs from -half to +half, so the arc meets both edges; with half = 60 degrees each piece
        // spans 7.5.
        for (int i = 0; i < kArc; ++i)
          lines.push_back(
              {edge(-half + 2 * half * i / kArc), edge(-half + 2 * half * (i + 1) / kArc), color});
      }
      Circle(lines, at, npc->_objectDistanceZoneStoop, kHearStoop);
      Circle(lines, at, npc->_objectDistanceZoneErect, kHearErect);
    }
    // The trail, from the NPC to the oldest point and on to the newest.
    Vec3 last = npc->transform()->position();
    last.y = floor;
    // Taken by value, so flattening the height leaves the NPC's queue as it was.
    for (Vec3 p : npc->positionsQueue) {
      p.y = floor;
      lines.push_back({last, p, kTrail});
      last = p;
    }
  }
}

}  // namespace sneakout
