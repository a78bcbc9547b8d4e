#pragma once
// The weapon of the ball-shooting event: on the "Attack" scene button it plays its attack, fires a
// trail, whose copy goes back to the pool a second later, and shoots a ray from the main camera at the
// event's targets (layer 9).

#include <memory>
#include <string>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace sneakout {

class GameEventSupport : public platform::Component {
 public:
  platform::Handle<platform::Transform> trail;     // its object is the shot's trail template
  std::shared_ptr<platform::Sprite> icon;          // for the item bar
  platform::Handle<platform::Animator> _animator;  // the first child's, found on first use

  template <class F>
  static void Reflect(F& f) {
    f.Field("trail", &GameEventSupport::trail);
    f.Field("icon", &GameEventSupport::icon);
    f.Field("_animator", &GameEventSupport::_animator);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnSceneButton(const std::string& msg);

 private:
  platform::Animator* AnimatorOfFirstChild();
  void CheckShot();
};

}  // namespace sneakout
