#pragma once
// The fridge: doors that open independently, picked by the clicked part's name, each with its own
// state (which the outline asks per part).

#include <string>
#include <vector>

#include "items/core/static_item_core.h"
#include "platform/object.h"

namespace sneakout {

class FridgeObject : public StaticItemCore {
 public:
  struct DoorInfo {
    State _State = State::None;
    platform::Handle<platform::Transform> _DoorTarget;    // the clickable part, matched by name
    platform::Handle<platform::Transform> _DoorRotation;  // the door that turns

    template <class F>
    static void Reflect(F& f) {
      f.Field("_State", &DoorInfo::_State);
      f.Field("_DoorTarget", &DoorInfo::_DoorTarget);
      f.Field("_DoorRotation", &DoorInfo::_DoorRotation);
    }
  };

  std::vector<DoorInfo> _DoorInfos;

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_DoorInfos", &FridgeObject::_DoorInfos);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  State GetState(const std::string& name) const override;
};

}  // namespace sneakout
