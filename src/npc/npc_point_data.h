#pragma once
// A list of points a designer keeps on an object; nothing in the game reads it.

#include <vector>

#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class NPCPointData : public platform::Component {
 public:
  std::vector<platform::Handle<platform::Transform>> datas;

  template <class F>
  static void Reflect(F& f) {
    f.Field("datas", &NPCPointData::datas);
  }
};

}  // namespace sneakout
