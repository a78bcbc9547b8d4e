/*
 * Moves the object by speed times frame time, then counts towards its return to the pool.
 */
#include "effects/move_forward.h"

#include "platform/engine.h"
#include "pools/pool_by_id.h"

namespace sneakout {

void MoveForward::Update() {
  const float dt = platform::Current().time().deltaTime;
  transform()->SetPosition(transform()->position() + transform()->right() * (speed * dt));
  if (!automation) return;
  time += dt;
  if (time <= timer) return;
  // Cleared before the push, so the next wait starts from nothing.
  time = 0;
  if (PoolByID* pools = PoolByID::Instance()) pools->PushToPool(gameObject());
}

}  // namespace sneakout
