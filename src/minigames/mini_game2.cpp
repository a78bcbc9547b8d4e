/*
 * Runs a pick-up chore: Update carries the bin before the player and ends the chore near the
 * parent, while OnPress casts a ray from the pressed point and hides the piece it hits. isComplete
 * passes the result from the last pick to Update.
 */
#include "minigames/mini_game2.h"

#include "core/manager.h"
#include "core/static_variable.h"
#include "minigames/mini_game_system.h"
#include "platform/physics.h"

namespace sneakout {

void MiniGame2::Update() {
  const MiniGameSystem* system = MiniGameSystem::Existing();
  const platform::Transform* boy = system ? system->_PlayerObject.Get() : nullptr;
  if (platform::Transform* bin = _trashCan.Get(); bin && boy) {
    // A fixed rotation keeps the bin from turning with the boy; only its place follows him, half a
    // unit ahead.
    bin->SetRotation(platform::Quat(1, 0, 0, 0));
    bin->SetPosition(boy->position() + boy->forward() * 0.5f);
  }
  if (isComplete && NearParent() && Manager::Existing()) {
    // Cleared first so that Finish is not called again next frame.
    isComplete = false;
    Finish();
  }
}

void MiniGame2::OnPress(platform::Vec2 screenPoint) {
  const platform::Camera* eye = _playerCamera.Get();
  if (!eye) return;
  platform::RaycastHit hit;
  if (!platform::physics::Raycast(eye->ScreenPointToRay(screenPoint), hit, maxDistance,
                                  static_cast<uint32_t>(layerMask)) ||
      !hit.collider)
    return;
  platform::GameObject* piece = hit.collider->gameObject();
  if (!piece->activeSelf()) return;
  StaticVariable::Hide(piece);
  if (platform::Transform* bin = _trashCan.Get()) {
    for (int i = 0; i < bin->childCount(); ++i) {
      platform::Transform* inside = bin->GetChild(i);
      // One hidden child is shown per pick; if none is left, the pick still counts.
      if (inside && !inside->gameObject()->activeSelf()) {
        StaticVariable::Show(inside);
        break;
      }
    }
  }
  // Hides land at the frame's end, so the piece just picked still counts here: with fewer than two
  // left, it was the last.
  int left = 0;
  for (const auto& o : _objects)
    if (o && o->activeSelf()) ++left;
  // With three pieces, the second pick still counts 2 and the third counts 1, which completes the
  // chore.
  if (left < 2) {
    isComplete = true;
    ShowDoneLine();
  }
}

}  // namespace sneakout
