#pragma once
// The pictures of carried items by kind, as a data object placed in the scene.

#include <memory>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace sneakout {

struct Ico {
  int _id = 0;  // a PoolName value
  std::shared_ptr<platform::Sprite> _ico;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_id", &Ico::_id);
    f.Field("_ico", &Ico::_ico);
  }
};

class IconScriptableObject : public platform::Component {
 public:
  std::vector<Ico> _icos;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_icos", &IconScriptableObject::_icos);
  }

  // The first record of that kind, or null.
  const Ico* FindIco(int id) const {
    for (const Ico& ico : _icos)
      if (ico._id == id) return &ico;
    return nullptr;
  }
};

}  // namespace sneakout
