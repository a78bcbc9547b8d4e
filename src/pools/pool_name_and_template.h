#pragma once
// One row of the pool manager's template tables: a kind id and the template its objects are made from.

#include <memory>

#include "platform/registry.h"
#include "pools/pool_name.h"

namespace platform {
struct Prefab;
}

namespace sneakout {

struct PoolNameAndTemplate {
  PoolName poolName = PoolName::None;
  std::shared_ptr<const platform::Prefab> poolRef;

  template <class F>
  static void Reflect(F& f) {
    f.Field("poolName", &PoolNameAndTemplate::poolName);
    f.Field("poolRef", &PoolNameAndTemplate::poolRef);
  }
};

}  // namespace sneakout
