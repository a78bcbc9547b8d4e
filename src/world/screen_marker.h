#pragma once
// What the guidance asks of a marker on the screen: point at an object, and let go of it once Tom
// has used it. The markers themselves are the HUD's (ui/marker_ui.h), a layer above the guidance, so
// the guidance knows them only through this.

#include <functional>

#include "platform/object.h"

namespace sneakout {

class ScreenMarker : public platform::Component {
 public:
  // Shows the marker over `target` (or at the screen's edge towards it); none does nothing.
  virtual void FindObject(platform::Transform* target) = 0;
  // Only when `target` is what the marker shows: it stops showing it, tells `callback`, and hides.
  virtual void DisableFindObject(platform::Transform* target,
                                 const std::function<void(platform::Transform*)>& callback = {}) = 0;
};

}  // namespace sneakout
