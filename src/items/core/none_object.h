#pragma once
// A placeholder object whose kind is set in the scene (the cola can, for one). Its only behaviour:
// the wine used on it hides it.

#include "items/core/dynamic_item_core.h"

namespace sneakout {

class NoneObject : public DynamicItemCore {
 public:
  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_ObjectID", &NoneObject::_ObjectID);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnUse(PoolName objectId) override;
};

}  // namespace sneakout
