#pragma once
// An interactive object that stays where it is: doors, furniture, switches, the door bell.

#include "items/core/item_core.h"

namespace sneakout {

class StaticItemCore : public ItemCore {
 public:
  // Static, then creation (first time only), then the click and state subscriptions.
  void OnEnable() override;
};

}  // namespace sneakout
