/*
 * After a lock pick claim, sets the bedroom tutorial hint unless a settings flag says it was
 * already done.
 */
#include "items/carried/carried_items.h"

#include "items/core/tutorial_hint.h"
#include "persistence/settings_override.h"

namespace sneakout {

void LockPickObject::AfterClaim() {
  constexpr const char* kFlag = "parent_bedroom_tutorial";
  if (SettingsOverride::GetBool(kFlag)) return;
  SettingsOverride::SetBool(kFlag, true);
  TutorialHint::SetTutorialBedroom();
}

}  // namespace sneakout
