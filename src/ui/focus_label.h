#pragma once
// The name of what Tom looks at, under the crosshair ("Bedroom Key"), while an object is in reach:
// the focus is told by words as well as by the object's outline and the crosshair's size. Shown in
// play only, and only while its `plate` (which keeps it readable over any wall) is there too.

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "pools/pool_name.h"

namespace sneakout {

class FocusLabel : public platform::Component {
 public:
  platform::Handle<platform::GameObject> plate;
  platform::Handle<platform::Text> label;

  template <class F>
  static void Reflect(F& f) {
    f.Field("plate", &FocusLabel::plate);
    f.Field("label", &FocusLabel::label);
  }

  void LateUpdate() override;

 private:
  PoolName shown_ = PoolName::None;
};

}  // namespace sneakout
