/*
 * Passes the first completion call on to the Manager's loading screen.
 */
#include "core/loading_scene_starter.h"

#include "core/manager.h"
#include "platform/log.h"

namespace sneakout {

void LoadingSceneStarter::CompleteLoading() {
  if (completed_) return;  // the house is asked for once
  // Set even when no Manager is found, so a later call does nothing.
  completed_ = true;
  platform::log::Info("[LoadingSceneStarter] Complete loading game");
  platform::log::Info("[LoadingSceneStarter] no opening story in this build: on to the house");
  if (Manager* manager = Manager::Instance()) manager->ShowLoading();
}

}  // namespace sneakout
