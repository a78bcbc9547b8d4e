#pragma once
// What the game expects of its levels, and the checks that hold a scene to it. Every name, prefix,
// layer and reference the game looks up is listed in level_rules.cpp beside the code that checks it.

#include <filesystem>
#include <string>
#include <vector>

#include "validate-level/level_view.h"

namespace level {

struct Problem {
  std::string object;   // the object's path, or the file when the problem is the file's
  std::string message;  // what is wrong with it
};

struct Report {
  std::vector<Problem> problems;
  std::vector<std::string> chain;  // an order in which the escape can be played, when it was checked
};

// Checks a loaded scene. `house` asks for the checks of a scene that plays the house (the Ingame scene):
// the names, rooms, routes, waypoint graph, missions and the escape chain.
void CheckScene(const LevelView& view, bool house, Report& report);

// The chore scene's chores: ids, markers, and what each chore's rays and counts must find (chore_rules.cpp).
void CheckChores(const LevelView& view, Report& report);

// The escape chain alone: from the player's room to the way out, every lock after the item it takes.
void CheckEscapeChain(const LevelView& view, Report& report);

// What a standing boy sees of the house: every carried item kept in furniture shows, and his centre ray
// and taps reach it, once the furniture is open (sight_rules.cpp).
void CheckItemsInSight(const LevelView& view, Report& report);

// No two drawn faces lie in one plane, closed or with the furniture open: they would flicker.
void CheckCoplanarFaces(const LevelView& view, Report& report);

// Loads one scene file from `assets` with every registered type, adds the pending components of the
// templates, and checks it. `index` is its load index (1 is the Ingame scene), or -1.
Report ValidateScene(const std::filesystem::path& assets, const std::filesystem::path& scene, int index);

// The scene files of assets/scenes/index.json, by load index; an unreadable index is a problem.
std::vector<std::filesystem::path> ShippedScenes(const std::filesystem::path& assets,
                                                 std::vector<Problem>& problems);

}  // namespace level
