#include "house/house.h"

#include "house/builder.h"

namespace house {

House BuildHouse(platform::Engine& engine) {
  Builder b;
  BuildDoors(b);  // first: the walls are cut around its openings
  PrepareDoors(b, engine);
  BuildStructure(b);
  BuildObjects(b);
  BuildPeople(b);
  BuildEffects(b);
  BuildVolumes(b);
  BuildRoutes(b, engine);
  ApplyGameComponents(b);
  BuildWaypoints(b, engine);
  BuildManagers(b);
  BuildGuidance(b);
  b.FinishParts();
  House h;
  h.plan = std::move(b.plan);
  h.errors = std::move(b.errors);
  h.templates = std::move(b.templates);
  h.root = b.TakeRoot();
  return h;
}

}  // namespace house
