/*
 * Adds the monetization components to the registry, each under a string equal to its class name. A
 * renamed class needs its string checked too, since the compiler does not link them.
 */
#include "monetization/monetization_registration.h"

#include "monetization/ad_manager.h"
#include "monetization/ads_controller.h"
#include "monetization/appflyer_manager.h"
#include "monetization/firebase_manager.h"
#include "monetization/ump.h"
#include "platform/registry.h"

namespace sneakout {

void RegisterMonetizationTypes(platform::Registry& r) {
  r.Add<AdManager>("AdManager");
  r.Add<UMP>("UMP");
  r.Add<ATTHelper>("ATTHelper");
  r.Add<FirebaseManager>("FirebaseManager");
  r.Add<AppflyerManager>("AppflyerManager");
  r.Add<AdsController>("AdsController");
  r.Add<Example>("Example");
}

}  // namespace sneakout
