#include "items/core/tutorial_hint.h"

#include "core/run_services.h"
#include "platform/log.h"

namespace sneakout {
namespace {

void Skipped(std::string_view what) {
  NoOwnerYet("[TutorialHint]", what);
}

}  // namespace

void TutorialHint::ShowMessage(std::string_view msg) {
  Skipped("TutorialSystem.ShowMessage " + std::string(msg));
}

void TutorialHint::SetTutorialBedroom() {
  Skipped("TutorialSystem.SetTutorialBedroom");
}

}  // namespace sneakout
