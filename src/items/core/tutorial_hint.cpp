/*
 * Forwards the objects' hint requests to the installed run services, copying the text into an
 * owned string.
 */
#include "items/core/tutorial_hint.h"

#include "core/run_services.h"

namespace sneakout {

void TutorialHint::ShowMessage(std::string_view msg) {
  RunServices::Get().ShowTutorialMessage(std::string(msg));
}

void TutorialHint::SetTutorialBedroom() {
  RunServices::Get().SetTutorialBedroom();
}

}  // namespace sneakout
