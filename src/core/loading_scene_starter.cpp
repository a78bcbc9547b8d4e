/*
 * Hands the scene's start to the manager; without one, nothing is loaded.
 */
#include "core/loading_scene_starter.h"

#include "core/manager.h"

namespace sneakout {

void LoadingSceneStarter::Start() {
  if (Manager* manager = Manager::Instance()) manager->ShowLoading();
}

}  // namespace sneakout
