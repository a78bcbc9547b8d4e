#pragma once
// What an animation would do with one of an animator's booleans, for objects that have no animation of
// their own: while the boolean is on, the listed objects show; while it is off, they are hidden. The
// hob's burner uses it for the "Fire" that TurnFireOnAndOff flips.

#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class AnimatorBoolShows : public platform::Component {
 public:
  std::string parameter = "Fire";
  std::vector<platform::Handle<platform::GameObject>> objects;
  platform::Handle<platform::Animator> animator;  // its own object's when not set

  template <class F>
  static void Reflect(F& f) {
    f.Field("parameter", &AnimatorBoolShows::parameter);
    f.Field("objects", &AnimatorBoolShows::objects);
    f.Field("animator", &AnimatorBoolShows::animator);
  }

  void Awake() override;
  // After the updates, so a flip made in this frame shows in this frame.
  void LateUpdate() override;
};

}  // namespace sneakout
