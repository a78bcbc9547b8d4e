#pragma once
// The implements (carried items) of the running scene: what the item bar shows and what doors and
// puzzles ask for. At most `maxImplements` kinds are carried at once.

#include <vector>

#include "core/mono_singleton.h"
#include "platform/object.h"
#include "pools/pool_name.h"

namespace sneakout {

class RuntimeData : public MonoSingleton<RuntimeData> {
 public:
  int maxImplements = 6;
  std::vector<PoolName> Implements;         // carried now, in the order taken
  std::vector<PoolName> ImplementUsingeds;  // used up, in order

  // Carries the kind of `implement` (its ObjectCore's `_ObjectID`) and raises OnGameTakeObject. With
  // the list full nothing happens at all: no entry, no event.
  void OnTakeImplementMethod(platform::GameObject* implement, bool isAnimation);
  // The first `id` leaves the list, OnGameThrowObject is raised, `id` is recorded as used up and every
  // saved item record of that kind says "Used". All of it happens even when `id` was not carried.
  void OnThrowImplementMethod(PoolName id);
  // Holding F on a keyboard makes every kind count as carried: a shortcut for trying the house out.
  bool IsImplements(PoolName id) const;
};

}  // namespace sneakout
