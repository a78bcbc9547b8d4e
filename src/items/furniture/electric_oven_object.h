#pragma once
// The electric oven: its door (the oven's second child) swings open and shut on a click.

#include "items/core/static_item_core.h"
#include "platform/object.h"

namespace sneakout {

class ElectricOvenObject : public StaticItemCore {
 public:
  platform::Handle<platform::Transform> _doorRotation;  // the second child, found on creation

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
};

}  // namespace sneakout
