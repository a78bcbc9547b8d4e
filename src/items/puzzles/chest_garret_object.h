#pragma once
// The chest in the garret, shut until both gems sit in its front: a click puts in every gem carried
// (each is used up), and the lid lifts once the second is in; after that each click opens or shuts
// it. The gate key lies inside. Saved after every counted click: [name, "ChestGarret", blue gem in,
// red gem in].

#include "items/core/static_item_core.h"
#include "platform/object.h"

namespace sneakout {

class ChestGarretObject : public StaticItemCore {
 public:
  bool _isRedGem = false;
  bool _isBlueGem = false;
  platform::Handle<platform::GameObject> _redGem;   // shown once the red gem is in
  platform::Handle<platform::GameObject> _blueGem;  // shown once the blue gem is in
  platform::Handle<platform::Transform> _rotation;  // the lid

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_redGem", &ChestGarretObject::_redGem);
    f.Field("_blueGem", &ChestGarretObject::_blueGem);
    f.Field("_rotation", &ChestGarretObject::_rotation);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  // A gem used on the chest from elsewhere than a click on it; the user has used it up.
  void OnUse(PoolName objectId) override;
  // Each "true" puts its gem back in; the lid stays shut, and a click opens it when both are in.
  void ImportData(const TextList& msg) override;

 private:
  // Puts the gem in; false when it was in already or is no gem.
  bool PutIn(PoolName gem);
  bool BothIn() const { return _isRedGem && _isBlueGem; }
  void LiftLid();
  void Save();
};

}  // namespace sneakout
