#pragma once
// The study window, the only way into the locked room: shut fast until the crowbar forces it once,
// and from then on it opens and shuts like any window. The forcing is saved ([name, "Window",
// "True"]); whether it is open is not.

#include "items/core/static_item_core.h"
#include "platform/object.h"

namespace sneakout {

class WindowObject : public StaticItemCore {
 public:
  bool _active = false;  // forced open once: only ever goes from false to true
  platform::Handle<platform::Transform> _rotation1;
  platform::Handle<platform::Transform> _rotation2;

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_rotation1", &WindowObject::_rotation1);
    f.Field("_rotation2", &WindowObject::_rotation2);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  void ImportData(const TextList& msg) override;

  // Open when shut, shut when open.
  void changStateWindows();
};

}  // namespace sneakout
