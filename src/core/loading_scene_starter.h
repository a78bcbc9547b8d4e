#pragma once
// Asks for the Ingame scene on the Loading scene's first frame, behind the loading screen. The
// opening story takes this over when it is in the scene; then this component is left out of it.

#include "platform/object.h"

namespace sneakout {

class LoadingSceneStarter : public platform::Component {
 public:
  void Start() override;
};

}  // namespace sneakout
