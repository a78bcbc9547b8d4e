#pragma once
// A fire that lights and goes out by turns: the animator's "Fire" is set on at the first frame and
// flipped every two seconds after, for as long as the object lives. Without an animator it does
// nothing.

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace sneakout {

class TurnFireOnAndOff : public platform::Component {
 public:
  template <class F>
  static void Reflect(F&) {}

  void Start() override;

 private:
  platform::Routine FlipForever(platform::Handle<platform::Animator> animator);
};

}  // namespace sneakout
