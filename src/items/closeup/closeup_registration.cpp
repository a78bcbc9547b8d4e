/*
 * Ties each close-up component class to the name that scene files know it by. The strings stand
 * apart from the class names, so renaming a class must leave its string as it is, or existing
 * scenes no longer match.
 */
#include "items/closeup/closeup_registration.h"

#include "items/closeup/phone_object.h"
#include "items/closeup/ring_object.h"
#include "items/closeup/use_objects.h"
#include "items/closeup/view_objects.h"
#include "platform/registry.h"

namespace sneakout {

void RegisterCloseUpTypes(platform::Registry& r) {
  r.Add<ViewObject>("ViewObject");
  r.Add<AlarmObject>("AlarmObject");
  r.Add<PaperObject>("PaperObject");
  r.Add<RubixObject>("RubixObject");
  r.Add<TVRemoteObject>("TVRemoteObject");
  r.Add<TVObject>("TVObject");
  r.Add<BatteryObject>("BatteryObject");
  r.Add<FlashObject>("FlashObject");
  r.Add<WineObject>("WineObject");
  r.Add<PhoneObject>("PhoneObject");
  r.Add<RingObject>("RingObject");
}

}  // namespace sneakout
