#pragma once
// A process-wide owner for routines that belong to no scene object (delayed returns to the pools).

#include "platform/object.h"
#include "platform/routine.h"

namespace sneakout {

class RoutineRunner : public platform::Component {
 public:
  // Made on first use, on an object of its own that survives scene loads.
  static RoutineRunner* Instance();

  platform::RoutineId StartRoutine(platform::Routine routine);
  void StopRoutine(platform::RoutineId id);

  // Disabling the object stops every routine and destroys it; the next use makes a new runner.
  void OnDisable() override;
};

}  // namespace sneakout
