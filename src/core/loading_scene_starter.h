#pragma once
// Where the opening story will end the Loading scene: the ad manager calls CompleteLoading once the
// ad network has started, and this asks for the Ingame scene behind the loading screen. The opening
// story takes this over when it is in the scene; then this component is left out of it.

#include "platform/object.h"

namespace sneakout {

class LoadingSceneStarter : public platform::Component {
 public:
  void CompleteLoading();

 private:
  bool completed_ = false;
};

}  // namespace sneakout
