/*
 * Turns its object at a steady rate per second while active.
 */
#include "core/smart_rotation.h"

#include "platform/engine.h"

namespace sneakout {

void SmartRotation::Init() {
  IsActive = true;
  transform()->SetLocalRotation(platform::QuatIdentity());
}

void SmartRotation::Update() {
  if (!IsActive) return;
  // With the default fields, (0, 0, 2) * -45 gives -90 about z per second.
  transform()->Rotate(directionRotation * speed * platform::Current().time().deltaTime);
}

}  // namespace sneakout
