#pragma once
// The bathroom's medicine cabinet, held shut by the padlock hanging on it; once the padlock is open,
// each wing swings open and shut on its own. The lock pick and the medicine lie inside.

#include "items/core/dynamic_item_core.h"
#include "platform/object.h"

namespace sneakout {

class ICabinetLock;

class MedicineCabinetObject : public DynamicItemCore {
 public:
  platform::Handle<platform::Transform> _rotationLeft;
  platform::Handle<platform::Transform> _rotationRight;
  // The padlock. An object rather than its class, so that the cabinet loads while the padlock's
  // class does not exist; its lock is asked through ICabinetLock.
  platform::Handle<platform::GameObject> _require;

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_rotationLeft", &MedicineCabinetObject::_rotationLeft);
    f.Field("_rotationRight", &MedicineCabinetObject::_rotationRight);
    f.Field("_require", &MedicineCabinetObject::_require);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;

 private:
  bool IsHeldShut() const;
  void Swing(platform::Transform* wing, float openYaw);
};

}  // namespace sneakout
