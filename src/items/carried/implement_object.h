#pragma once
// An item looked at before it is taken (the apple): a tap lifts it into the close-up view in front of
// the camera, where the look drag turns it; the view's claim button puts it into the bag, its drop
// button leaves it where it now is. The interaction button (a click without "Claim") does nothing.

#include "items/closeup/close_up_object.h"

namespace sneakout {

class ImplementObject : public HandledObject {
 public:
  float _offsetDistance = 0;  // how far beyond the centre anchor it is held

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_ObjectID", &ImplementObject::_ObjectID);
    f.Field("_offsetDistance", &ImplementObject::_offsetDistance);
    f.Field("_rotationSpeed", &ImplementObject::_rotationSpeed);
  }

  void OnCreate() override;
  void OnListenMessage(const TextList& msg) override;
  // Nothing of it is saved.
  void ImportData(const TextList& /*msg*/) override {}
  void Update() override;
  // Its parts take rays again, then it leaves as the word says (HandledObject). With the bag full a
  // claim leaves it, and the view closes with it gliding back to where it lay.
  void JustLooksOnExitButton() override;
};

}  // namespace sneakout
