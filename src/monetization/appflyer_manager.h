#pragma once
// The game's facade to the attribution service, used for the advert revenue only.

#include "core/mono_singleton.h"
#include "platform/services/services.h"

namespace sneakout {

class AppflyerManager : public MonoSingletonGlobal<AppflyerManager> {
 public:
  bool logAppflyerEvent = true;
  bool debugAppflyerEvenet = true;

  template <class F>
  static void Reflect(F& f) {
    f.Field("logAppflyerEvent", &AppflyerManager::logAppflyerEvent);
    f.Field("debugAppflyerEvenet", &AppflyerManager::debugAppflyerEvenet);
  }

  void Start() override;
  void logAdRevenue(const platform::services::AdValue& adValue);
};

}  // namespace sneakout
