#pragma once
// An item looked at before it is taken (the apple): a tap lifts it into the close-up view in front of
// the camera, where the look drag turns it; the view's claim button puts it into the bag, its drop
// button leaves it where it now is. The interaction button (a click without "Claim") does nothing.

#include "items/core/dynamic_item_core.h"
#include "platform/math.h"

namespace sneakout {

class ImplementObject : public DynamicItemCore {
 public:
  platform::Vec3 _initalizedPosition{0, 0, 0};  // world pose it returns to, remembered on creation
  platform::Vec3 _initalizedRotation{0, 0, 0};
  float _offsetDistance = 0;  // how far beyond the centre anchor it is held
  float _rotationSpeed = 0.5f;

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_ObjectID", &ImplementObject::_ObjectID);
    f.Field("_offsetDistance", &ImplementObject::_offsetDistance);
    f.Field("_rotationSpeed", &ImplementObject::_rotationSpeed);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  // Nothing of it is saved.
  void ImportData(const TextList& /*msg*/) override {}
  void Update() override;

  // Into the bag and the pool, then the view closes. With the bag full it stays, and the view closes
  // with it gliding back to where it lay.
  void JustLooksOnClaimButton() override;
  void JustLooksOnDropButton() override;
  void JustLooksOnExitButton() override;
  void JustLooksOnResetButton() override;
  void JustLooksOnJoyStickRotationed(platform::Vec2 movement) override;

 private:
  void RememberPose();
};

}  // namespace sneakout
