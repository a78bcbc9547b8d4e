/*
 * Assembles the house in one Builder, bakes its light and moves the results into a House; the
 * steps keep their order because later ones look up objects and components that earlier ones made.
 */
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
  // Needs the item components from ApplyGameComponents: each owner's part list is stored in one of
  // them.
  b.FinishParts();
  ApplySurfaces(b.root());
  LightBake light = BakeLight(b.root(), kHouseLightImage);
  b.root().Child("Light Volume").Add("LightVolume", light.component);
  House h;
  h.light_image = std::move(light.png);
  h.plan = std::move(b.plan);
  h.errors = std::move(b.errors);
  h.templates = std::move(b.templates);
  h.root = b.TakeRoot();
  return h;
}

}  // namespace house
