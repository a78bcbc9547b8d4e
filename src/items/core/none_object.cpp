/*
 * Each override runs the base class's step first and then sets its own value, so _Mechanism and
 * _State end as None.
 */
#include "items/core/none_object.h"

#include "core/static_variable.h"

namespace sneakout {

void NoneObject::OnCreate() {
  DynamicItemCore::OnCreate();
  _Mechanism = Mechanism::None;
}

void NoneObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

void NoneObject::OnUse(PoolName objectId) {
  if (objectId == PoolName::Wine) StaticVariable::Hide(gameObject());
}

}  // namespace sneakout
