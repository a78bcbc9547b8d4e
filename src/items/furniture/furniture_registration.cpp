/*
 * Ties each door and furniture class to the text name that scene files use for it.
 */
#include "items/furniture/furniture_registration.h"

#include "items/furniture/cabinet_object.h"
#include "items/furniture/door_object.h"
#include "items/furniture/electric_oven_object.h"
#include "items/furniture/fridge_object.h"
#include "items/furniture/gate_object.h"
#include "items/furniture/interact_object.h"
#include "items/furniture/medicine_cabinet_object.h"
#include "items/furniture/slander_object.h"
#include "items/furniture/stair_object.h"
#include "items/furniture/switch_object.h"
#include "items/furniture/washing_machine_object.h"
#include "items/furniture/window_object.h"
#include "platform/registry.h"

namespace sneakout {

// A new furniture component needs its own line here, DoorCloneObject included, although it derives
// from DoorObject. The names are plain strings apart from the classes, so changing one affects the
// scenes that use it. Entry structs such as CabinetInfo are left out because their owners' Reflect
// reaches them.
void RegisterFurnitureTypes(platform::Registry& r) {
  r.Add<DoorObject>("DoorObject");
  r.Add<DoorCloneObject>("DoorCloneObject");
  r.Add<InteractObject>("InteractObject");
  r.Add<CabinetObject>("CabinetObject");
  r.Add<FridgeObject>("FridgeObject");
  r.Add<ElectricOvenObject>("ElectricOvenObject");
  r.Add<WashingMachineObject>("WashingMachineObject");
  r.Add<WindowObject>("WindowObject");
  r.Add<GateObject>("GateObject");
  r.Add<MedicineCabinetObject>("MedicineCabinetObject");
  r.Add<SlanderObject>("SlanderObject");
  r.Add<SwitchObject>("SwitchObject");
  r.Add<StairObject>("StairObject");
}

}  // namespace sneakout
