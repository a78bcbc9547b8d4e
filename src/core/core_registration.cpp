/*
 * Ties each core component class to the string that names it in the registry, all in one call.
 */
#include "core/core_registration.h"

#include "core/center_handle.h"
#include "core/display_text.h"
#include "core/game_manager.h"
#include "core/icon_scriptable_object.h"
#include "core/listen_event.h"
#include "core/listen_message.h"
#include "core/loading_canvas.h"
#include "core/manager.h"
#include "core/native_support.h"
#include "core/outline_support.h"
#include "core/routine_runner.h"
#include "core/screen_shot_manager.h"
#include "core/smart_process.h"
#include "core/smart_rotation.h"
#include "core/smart_string.h"
#include "platform/registry.h"

namespace sneakout {

// The strings are written out by hand, not derived from the classes, so a renamed class still
// matches existing scene files as long as its string stays the same. The entries go into the
// registry passed in and nothing is kept here, so a second registry needs its own call.
void RegisterCoreTypes(platform::Registry& r) {
  r.Add<Manager>("Manager");
  r.Add<LoadingCanvas>("LoadingCanvas");
  r.Add<GameManager>("GameManager");
  r.Add<ListenMessage>("ListenMessage");
  r.Add<ListenEvent>("ListenEvent");
  r.Add<RoutineRunner>("RoutineRunner");
  r.Add<SmartString>("SmartString");
  r.Add<SmartProcess>("SmartProcess");
  r.Add<SmartRotation>("SmartRotation");
  r.Add<NativeSupport>("NativeSupport");
  r.Add<OutlineSupport>("OutlineSupport");
  r.Add<IconScriptableObject>("IconScriptableObject");
  r.Add<ScreenShotManager>("ScreenShotManager");
  r.Add<CenterHandle>("CenterHandle");
  r.Add<DisplayText>("DisplayText");
}

}  // namespace sneakout
