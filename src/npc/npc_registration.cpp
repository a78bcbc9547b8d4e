#include "npc/npc_registration.h"

#include "npc/npc_dog.h"
#include "npc/npc_father.h"
#include "npc/npc_mother.h"
#include "npc/npc_point_data.h"
#include "platform/registry.h"

namespace sneakout {

void RegisterNpcTypes(platform::Registry& r) {
  r.Add<NPCMother>("NPCMother");
  r.Add<NPCFather>("NPCFather");
  r.Add<NPCDog>("NPCDog");
  r.Add<NPCPointData>("NPCPointData");
}

}  // namespace sneakout
