#pragma once
// The MiniGame scene as data: the five chore spaces side by side (the bathroom's stains, the kitchen's
// trash, the gate to repaint, the house to run round, the shelf to pack), the boy, the parents' figures,
// the controls and the chore's canvas. docs/minigame.md is its design note; this is where the numbers live.

#include <string>
#include <vector>

#include "house/scene_tree.h"

namespace platform {
class Registry;
}

namespace minigame {

struct Scene {
  house::Json json;  // the scene file: {"name": "MiniGame", "objects": [...]}
  std::vector<std::string> errors;
};

Scene BuildScene(const platform::Registry& registry);

}  // namespace minigame
