#pragma once
// The objects announced as clicked (ItemCore::OnInteract, which the guidance hears), by name, while
// this lives.

#include <string>
#include <vector>

#include "items/core/item_core.h"

namespace game_testing {

struct ClicksHeard {
  ClicksHeard() { sneakout::ItemCore::OnInteract.Add(this, &ClicksHeard::On); }
  ~ClicksHeard() { sneakout::ItemCore::OnInteract.Remove(this, &ClicksHeard::On); }
  ClicksHeard(const ClicksHeard&) = delete;
  ClicksHeard& operator=(const ClicksHeard&) = delete;
  void On(sneakout::ItemCore* item) { names.push_back(item ? item->name() : std::string()); }
  std::vector<std::string> names;
};

}  // namespace game_testing
