#pragma once
// A sliding shelf: its board slides out and back on a click.

#include "items/core/static_item_core.h"
#include "platform/object.h"

namespace sneakout {

class SlanderObject : public StaticItemCore {
 public:
  platform::Handle<platform::Transform> _slander;  // the part that slides

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_slander", &SlanderObject::_slander);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
};

}  // namespace sneakout
