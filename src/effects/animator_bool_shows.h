#pragma once
// What an animation would do with one of an animator's booleans, for objects that have no animation of
// their own: while the boolean is on, the renderers of the listed objects (and of their children)
// draw; while it is off, they do not. The hob's burner uses it for the "Fire" that TurnFireOnAndOff
// flips.
//
// Only the renderers are switched, not the objects: the objects' own components (the flame's fire
// effect) keep running and keep their place in the frame while the fire is out.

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
