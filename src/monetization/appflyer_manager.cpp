/*
 * Sets up the attribution service from the singleton's owner and passes advert revenue on to it.
 */
#include "monetization/appflyer_manager.h"

#include "platform/engine.h"

namespace sneakout {

void AppflyerManager::Start() {
  if (!IsSingletonOwner()) return;
  platform::services::Attribution& attribution = platform::services::Of(platform::Current()).attribution();
  attribution.StartAdRevenue();
  attribution.SetDebug(debugAppflyerEvenet);
}

void AppflyerManager::logAdRevenue(const platform::services::AdValue& adValue) {
  platform::services::AdRevenue revenue;
  revenue.monetizationNetwork = "admob";
  revenue.mediationNetwork = "GoogleAdMob";
  // The value arrives in millionths of the currency unit: 12500 micros become 0.0125. The cast to
  // double keeps the fraction.
  revenue.revenue = static_cast<double>(adValue.valueMicros) / 1000000.0;
  revenue.currencyCode = adValue.currencyCode;
  platform::services::Of(platform::Current()).attribution().LogAdRevenue(revenue);
}

}  // namespace sneakout
