/*
 * Marks the object static and initialises it before the base class's enabling step.
 */
#include "items/core/static_item_core.h"

namespace sneakout {

void StaticItemCore::OnEnable() {
  _Interactive = Interactive::Static;
  OnInitialized();
  ItemCore::OnEnable();
}

}  // namespace sneakout
