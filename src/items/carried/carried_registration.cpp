/*
 * Binds the classes of the carried items to text names in the platform registry, in a single call,
 * so that scene data can refer to them by name.
 */
#include "items/carried/carried_registration.h"

#include "items/carried/carried_items.h"
#include "items/carried/dog_food_object.h"
#include "items/carried/implement_object.h"
#include "platform/registry.h"

namespace sneakout {

void RegisterCarriedTypes(platform::Registry& r) {
  // The names are strings written beside the types, so renaming a class leaves its entry as it
  // was.
  r.Add<KnifeObject>("KnifeObject");
  r.Add<CrowBarObject>("CrowBarObject");
  r.Add<ScrewDriverObject>("ScrewDriverObject");
  r.Add<LighterObject>("LighterObject");
  r.Add<ChiliPowderObject>("ChiliPowderObject");
  r.Add<MedicineObject>("MedicineObject");
  r.Add<ChargerObject>("ChargerObject");
  r.Add<PaintingPieceObject>("PaintingPieceObject");
  r.Add<KeyAndTagObject>("KeyAndTagObject");
  r.Add<LockPickObject>("LockPickObject");
  r.Add<GemObject>("GemObject");
  r.Add<KeyObject>("KeyObject");
  r.Add<DogFoodObject>("DogFoodObject");
  r.Add<ImplementObject>("ImplementObject");
}

}  // namespace sneakout
