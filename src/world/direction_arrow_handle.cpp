/*
 * Compares the arrow's distance to the player every frame and hides the arrow's object when he is
 * near.
 */
#include "world/direction_arrow_handle.h"

#include <glm/geometric.hpp>

#include "core/game_manager.h"
#include "core/static_variable.h"

namespace sneakout {

void DirectionArrowHandle::Update() {
  const GameManager* game = GameManager::Instance();
  const platform::Transform* player = game ? game->_PlayerTransform.Get() : nullptr;
  if (!player) return;
  // Strictly less: at exactly 3 units the arrow still shows.
  if (glm::distance(transform()->position(), player->position()) < kHideDistance)
    StaticVariable::Hide(gameObject());
}

}  // namespace sneakout
