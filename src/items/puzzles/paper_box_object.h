#pragma once
// The paper box in the drying room: taped shut until the knife cuts it, after which each click folds
// its four flaps open or shut. The crowbar lies inside, out of reach of a tap while the flaps are shut.
//
// Cutting is kept in a record of its own ([name, "PaperBox", needs knife]) and restored, so a box cut
// open stays cut over a restart: the knife is used up on it, and a box that locked itself again on
// the next launch would keep the crowbar, and the way out, for good.

#include <vector>

#include "items/core/static_item_core.h"
#include "platform/object.h"

namespace sneakout {

class PaperBoxObject : public StaticItemCore {
 public:
  std::vector<platform::Handle<platform::Transform>> _rotations;  // the four flaps
  bool _requireKnife = true;                                      // still taped shut

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("_rotations", &PaperBoxObject::_rotations);
  }

  void OnCreate() override;
  void OnInitialized() override;
  // With the knife carried, a click on the shut box cuts it (the knife is used up) and opens it.
  void OnListenMessage(const TextList& msg) override;
  void OnUse(PoolName objectId) override;
  // Element 2 "false": cut open before.
  void ImportData(const TextList& msg) override;

 private:
  void OpenFlaps();
  void CloseFlaps();
};

}  // namespace sneakout
