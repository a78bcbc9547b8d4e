#include "items/core/tutorial_hint.h"

#include "platform/log.h"

namespace sneakout {
namespace {

void Skipped(std::string_view what) {
  platform::log::Debug("[TutorialHint] skipped, no owner yet: " + std::string(what));
}

}  // namespace

void TutorialHint::ShowMessage(std::string_view msg) {
  Skipped("TutorialSystem.ShowMessage " + std::string(msg));
}

void TutorialHint::SetTutorialBedroom() {
  Skipped("TutorialSystem.SetTutorialBedroom");
}

}  // namespace sneakout
