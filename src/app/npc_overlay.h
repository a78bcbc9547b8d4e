#pragma once
// What the developer overlay shows of the people of the house: a line of facts for each (state, route,
// point) and lines on the floor for the parents: the cone of sight from the eyes, the two hearing
// circles, and the trail of the boy's positions a chase runs along.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace sneakout {

struct WorldLine {
  platform::Vec3 from, to;
  platform::Color color;
};

// "NPC_Mother": "Move, route 4, point 12 of 30".
void AddNpcFacts(platform::GameEngine& engine, std::vector<std::pair<std::string, std::string>>& facts);
// Appends to `lines` (the overlay keeps it from frame to frame).
void AddNpcLines(platform::GameEngine& engine, std::vector<WorldLine>& lines);

}  // namespace sneakout
