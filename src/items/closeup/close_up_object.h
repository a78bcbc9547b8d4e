#pragma once
// What the objects lifted into the close-up view share: the world pose they come back to, remembered
// when they are created, and how far in front of the camera and how fast they are held and turned.
// Leaving the view glides them back (move home in 0.2 s, then turn home in 0.2 s); reset is the turn
// alone; the look drag turns them about the world's vertical axis.

#include "items/core/dynamic_item_core.h"
#include "platform/math.h"

namespace sneakout {

class CloseUpObject : public DynamicItemCore {
 public:
  platform::Vec3 _initalizedPosition{0, 0, 0};
  platform::Vec3 _initalizedRotation{0, 0, 0};
  float _distanceFromCamera = 2;
  float _rotationSpeed = 0.5f;

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_distanceFromCamera", &CloseUpObject::_distanceFromCamera);
    f.Field("_rotationSpeed", &CloseUpObject::_rotationSpeed);
  }

  void OnInitialized() override;
  void JustLooksOnExitButton() override;
  void JustLooksOnResetButton() override;
  void JustLooksOnJoyStickRotationed(platform::Vec2 movement) override;

 protected:
  // Called by each object's OnCreate, after the kind and mechanism are set.
  void RememberPose();
  // The glide home and the base exit: what leaving the view does unless the word says otherwise.
  void GlideHomeAndExit();
};

// An object that can also be claimed or dropped from its view (the birthday card, the TV remote, the
// battery, the flashlight, the wine): the claim and drop buttons work as for the close-up implement,
// and the word the view was opened with decides what leaving it does ("Drop": back to the pool;
// "Exit": the current pose becomes the home pose; anything else: glide home).
class HandledObject : public CloseUpObject {
 public:
  void JustLooksOnClaimButton() override;
  void JustLooksOnDropButton() override;
  void JustLooksOnExitButton() override;

 protected:
  // Words besides "Drop" that send the object back to its pool on exit.
  virtual bool ReturnsToPoolOn(const std::string& word) const;
};

}  // namespace sneakout
