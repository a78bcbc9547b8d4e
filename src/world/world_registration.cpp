/*
 * Binds the world's component classes to text names in the registry it is handed, and keeps no
 * state itself. A new type needs its header included here and its own Add call.
 */
#include "world/world_registration.h"

#include "platform/registry.h"
#include "world/direction_arrow_handle.h"
#include "world/direction_system.h"
#include "world/enviroment_system.h"
#include "world/figure_pose.h"
#include "world/game_event_support.h"
#include "world/language_localization.h"
#include "world/language_localization_data.h"
#include "world/local_report.h"
#include "world/location_manager.h"
#include "world/minimap_manager.h"
#include "world/mission_door_support.h"
#include "world/mission_system.h"
#include "world/story_manager.h"
#include "world/tutorial_message.h"
#include "world/view_report.h"

namespace sneakout {

void RegisterWorldTypes(platform::Registry& r) {
  // The string is separate from the C++ identifier: if a class is renamed, scene files that use
  // the old string still need it here.
  r.Add<EnviromentSystem>("EnviromentSystem");
  r.Add<LocationManager>("LocationManager");
  r.Add<LocalReport>("LocalReport");
  r.Add<ViewReport>("ViewReport");
  r.Add<GameEventSupport>("GameEventSupport");
  r.Add<FigurePose>("FigurePose");
  r.Add<MissionSystem>("MissionSystem");
  r.Add<DirectionSystem>("DirectionSystem");
  r.Add<MissionDoorSupport>("MissionDoorSupport");
  r.Add<MinimapManager>("MinimapManager");
  r.Add<DirectionArrowHandle>("DirectionArrowHandle");
  r.Add<StoryManager>("StoryManager");
  r.Add<LanguageFlag>("LanguageFlag");
  r.Add<LanguageLocalizationData>("LanguageLocalizationData");
  r.Add<LanguageLocalization>("LanguageLocalization");
  // Declares no Reflect of its own, unlike ViewReport, which lists RoomId there.
  r.Add<TutorialMessage>("TutorialMessage");
}

}  // namespace sneakout
