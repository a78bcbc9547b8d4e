#pragma once
// The focus: once a second, whatever lies at the centre of the view within the player's reach is told
// to show its outline, becomes the game manager's current object, and sets the crosshair's shape.
// Using it is not done here: the player's taps and interaction button send the clicks.

#include <vector>

#include "core/listen_event.h"
#include "core/listen_message.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class CenterRaycast : public platform::Component {
 public:
  // The crosshair's variants: 0 nothing focused; 1 a door, the medicine cabinet or an object of kind
  // None; 2 any other object.
  std::vector<platform::Handle<platform::Transform>> _Centers;
  int _centerIndex = 0;
  float _DelayCheckingRaycast = 1;  // seconds between focus checks
  float _delayRaycastTimer = 0;
  platform::Handle<platform::Transform> _ListenMessageTranform;  // what the last check hit
  platform::Handle<ListenMessage> _ListenMessageCore;            // the focused object's part
  platform::Handle<ListenEvent> _ListenEventCore;                // the focused level event

  template <class F>
  static void Reflect(F& f) {
    f.Field("_Centers", &CenterRaycast::_Centers);
    f.Field("_DelayCheckingRaycast", &CenterRaycast::_DelayCheckingRaycast);
  }

  // Shows crosshair `index` and hides the others.
  void Center(int index);
  // Releases the focus: outlines off, crosshair 0, nothing current in the game manager.
  void DisableOutline();

  void Update() override;

 private:
  void CheckFocus();
};

}  // namespace sneakout
