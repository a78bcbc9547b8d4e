/*
 * Fills one registry with the built-in component types by handing it to each module's own
 * registration function in turn, so callers need a single call.
 */
#include "platform/platform_registration.h"

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace platform {

void RegisterPlatformTypes(Registry& registry) {
  RegisterCameraTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterRenderTypes(registry);
  RegisterAnimatorTypes(registry);
  RegisterAudioTypes(registry);
  RegisterUITypes(registry);
}

}  // namespace platform
