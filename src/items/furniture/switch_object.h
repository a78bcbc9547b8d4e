#pragma once
// A light switch: on, it shows its objects (the garage lamps); off, it hides them.

#include <vector>

#include "items/core/static_item_core.h"
#include "platform/object.h"

namespace sneakout {

class SwitchObject : public StaticItemCore {
 public:
  std::vector<platform::Handle<platform::GameObject>> _actives;

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_actives", &SwitchObject::_actives);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
};

}  // namespace sneakout
