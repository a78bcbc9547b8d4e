#pragma once
// The toy cat in the garret: given the battery, it shows the blue gem, which is then taken like any
// gem. The battery's use button gives it (OnUse); the cat takes no clicks of its own.
//
// The battery is kept in a record of its own ([name, "Cat", has the battery]) and restored: the
// battery is used up on the cat, so a cat that forgot it on the next launch would hide the gem for
// good, and the chest would never open. A restored cat shows its gem only while it is still
// unclaimed.

#include "items/core/static_item_core.h"
#include "platform/object.h"

namespace sneakout {

class CatObject : public StaticItemCore {
 public:
  platform::Handle<platform::GameObject> _gem;  // the gem it shows

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_gem", &CatObject::_gem);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnUse(PoolName objectId) override;
  // Element 2 "true": it has had the battery.
  void ImportData(const TextList& msg) override;

  bool HasBattery() const { return _isBattery; }

 private:
  // The gem has a saved record of its own once it is claimed (and later used up).
  bool IsGemClaimed() const;
  void ShowGemIfUnclaimed();

  bool _isBattery = false;
};

}  // namespace sneakout
