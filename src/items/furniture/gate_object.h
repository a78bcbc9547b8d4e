#pragma once
// The garden gate, the last lock before the way out: shut until the gate key is used on it, after
// which each click swings both wings, each on its own. Unlocking is saved ([name, "Gate", "True"]).

#include "items/core/static_item_core.h"
#include "platform/object.h"

namespace sneakout {

class GateObject : public StaticItemCore {
 public:
  platform::Handle<platform::Transform> _rotationLeft;
  platform::Handle<platform::Transform> _rotationRight;
  platform::Handle<platform::GameObject> _lock;  // the lock on the gate, shown until it is unlocked
  bool _canOpen = false;                         // unlocked: only ever goes from false to true
  float _targetRotation = 40;                    // how far a wing swings open

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_rotationLeft", &GateObject::_rotationLeft);
    f.Field("_rotationRight", &GateObject::_rotationRight);
    f.Field("_lock", &GateObject::_lock);
    f.Field("_targetRotation", &GateObject::_targetRotation);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  void ImportData(const TextList& msg) override;

 private:
  // Each wing shuts when it stands open by more than a degree, and opens otherwise.
  void ToggleWings();
};

}  // namespace sneakout
