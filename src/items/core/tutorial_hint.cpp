/*
 * Both methods pass NoOwnerYet a tag and the tutorial call's name; ShowMessage appends its text as
 * a std::string copy.
 */
#include "items/core/tutorial_hint.h"

#include "core/run_services.h"
#include "platform/log.h"

namespace sneakout {

void TutorialHint::ShowMessage(std::string_view msg) {
  NoOwnerYet("[TutorialHint]", "TutorialSystem.ShowMessage " + std::string(msg));
}

void TutorialHint::SetTutorialBedroom() {
  NoOwnerYet("[TutorialHint]", "TutorialSystem.SetTutorialBedroom");
}

}  // namespace sneakout
