/*
 * Switches the outline component found on its object on or off, and does nothing without one.
 */
#include "core/outline_support.h"

#include "platform/render.h"

namespace sneakout {

void OutlineSupport::AddOutline() {
  if (auto* outline = GetComponent<platform::Outline>()) outline->SetEnabled(true);
}

void OutlineSupport::RemoveOutline() {
  if (auto* outline = GetComponent<platform::Outline>()) outline->SetEnabled(false);
}

}  // namespace sneakout
