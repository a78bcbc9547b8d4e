#pragma once
// The living-room painting: each click swings it aside from the wall or back. The wall safe behind it
// is an object of its own. Each click saves [name, "Painting", state]; nothing restores it, so a new
// launch finds it hanging straight.

#include "items/core/dynamic_item_core.h"
#include "platform/object.h"

namespace sneakout {

class PaintingObject : public DynamicItemCore {
 public:
  platform::Handle<platform::Transform> _Object;  // the painting that swings

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_Object", &PaintingObject::_Object);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
};

}  // namespace sneakout
