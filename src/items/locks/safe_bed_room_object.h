#pragma once
// The parents' bedroom safe: it takes the silver and the gold key, each the first time Tom clicks it
// carrying that key, and with both keys in, each click swings its door. The lighter lies inside.

#include "items/core/dynamic_item_core.h"
#include "platform/object.h"

namespace sneakout {

class SafeBedRoomObject : public DynamicItemCore {
 public:
  platform::Handle<platform::Transform> _rotation;  // the door
  platform::Handle<platform::GameObject> _sliverKey;
  platform::Handle<platform::GameObject> _goldKey;
  bool _isSliverKey = false;
  bool _isGoldKey = false;

  template <class F>
  static void Reflect(F& f) {
    DynamicItemCore::Reflect(f);
    f.Field("_rotation", &SafeBedRoomObject::_rotation);
    f.Field("_sliverKey", &SafeBedRoomObject::_sliverKey);
    f.Field("_goldKey", &SafeBedRoomObject::_goldKey);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  // Element 2 "Open": both keys are in (the door stays shut).
  void ImportData(const TextList& msg) override;
};

}  // namespace sneakout
