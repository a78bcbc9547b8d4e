#pragma once
// The washing machine in the drying room. Its door opens and shuts on a click; clicked open while the
// player carries the chili powder, it takes the powder instead of shutting, and the drum turns red.
// The mother (walking into the machine's volume) opens the door, and when `_isChili` is set she stays
// there, clears it and later paints the drum white again; leaving, she shuts the door.

#include "items/core/static_item_core.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace sneakout {

class WashingMachineObject : public StaticItemCore {
 public:
  platform::Handle<platform::Transform> _rotationDoor;
  platform::Handle<platform::MeshRenderer> _washingDrum;  // the drum's clickable part; its colour is tinted
  bool _isChili = false;

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_rotationDoor", &WashingMachineObject::_rotationDoor);
    f.Field("_washingDrum", &WashingMachineObject::_washingDrum);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;

  // Only from None / only from Using: the same moves and sounds as a click.
  void openDoor();
  void closeDoor();
  // The drum's own colour (the first material of its renderer, copied for it alone).
  void changeColorDrum(const platform::Color& color);
};

}  // namespace sneakout
