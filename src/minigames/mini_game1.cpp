/*
 * Runs a cleaning chore in which a press both plays a tool motion and marks whatever stain a
 * sphere cast along the view hits. OnPress counts the stain at once and starts its fade, whose
 * updates show the done line; Update watches the same count and finishes near the parent. The two
 * free functions also serve other chores.
 */
#include "minigames/mini_game1.h"

#include <algorithm>

#include "core/center_handle.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace sneakout {
namespace {

constexpr char kStainCleaned[] = "changeComplete";

}  // namespace

platform::GameObject* MiniGameCastAlongView(const platform::Transform* view, float radius, float distance,
                                            int layerMask) {
  if (!view) return nullptr;
  platform::RaycastHit hit;
  if (!platform::physics::SphereCast(view->position(), radius, view->forward(), hit, distance,
                                     static_cast<uint32_t>(layerMask)) ||
      !hit.collider)
    return nullptr;
  return hit.collider->gameObject();
}

// The local position is set last because it is measured from the new parent; set earlier, it would
// refer to the old one.
void MiniGameHoldAtAnchor(platform::Transform* tool, platform::Vec3 local) {
  CenterHandle* anchor = CenterHandle::Existing();
  if (!tool || !anchor) return;
  tool->SetRotation(anchor->GetRotation());
  tool->SetParent(anchor->GetTransform(), true);
  tool->SetLocalPosition(local);
}

void MiniGame1::OnChoreStart() {
  MiniGameHoldAtAnchor(_clearn.Get(), {-1.2f, 0, 0});
  MiniGameHoldAtAnchor(_noun.Get(), {1.2f, 0, 0});
}

void MiniGame1::OnPress(platform::Vec2 /*screenPoint*/) {
  platform::Transform* pivot = _nounRotation.Get();
  platform::Transform* moving = _nounObject.Get();
  // The flag blocks a second swing until the callback clears it, after 0.5 + 0.5 + 0.2 = 1.2
  // seconds.
  if (!animation && pivot && moving) {
    animation = true;
    moving->SetLocalPosition({0, 0.4f, 0});
    platform::tween::NewSequence()
        .Append(platform::tween::LocalRotate(pivot, {0, 0, 90}, 0.5f))
        .Append(platform::tween::LocalRotate(pivot, {0, 0, 0}, 0.5f))
        .Append(platform::tween::LocalMoveY(moving, 0.2f, 0.2f))
        .AppendCallback([this] { animation = false; })
        .SetTarget(this);
  }
  // A press during the scrub still cleans: only the motion waits for the last one to end.
  platform::GameObject* stain = MiniGameCastAlongView(playerView.Get(), sphereRadius, rayDistance, layerMask);
  // The new name marks a stain as counted, so pressing it again during its fade adds nothing.
  if (!stain || stain->name() == kStainCleaned) return;
  stain->SetName(kStainCleaned);
  ++NumberOfCleaned;
  auto* renderer = stain->GetComponent<platform::MeshRenderer>();
  platform::Handle<platform::MeshRenderer> fading(renderer);
  // The fade runs from 255 to 0 into the alpha as it is: the stain shows whole until the very end.
  float alpha = 255;
  platform::tween::To(
      renderer, [alpha]() mutable { return alpha; },
      [this, fading](float value) {
        // Clamping makes 128 an alpha of 1, while 0.4 stays 0.4. The handle is looked up on each
        // step, as the renderer may be gone before the two seconds are over.
        if (platform::MeshRenderer* r = fading.Get()) r->material()->color.a = std::clamp(value, 0.0f, 1.0f);
        if (NumberOfCleaned >= NumberOfStain && !done_line_shown_) {
          done_line_shown_ = true;
          ShowDoneLine();
        }
      },
      0.0f, 2.0f);
}

void MiniGame1::Update() {
  // The count rises on the press, so finishing need not wait for the fade. changeToGame lets
  // Finish run once.
  if (NumberOfCleaned >= NumberOfStain && !changeToGame && NearParent()) {
    changeToGame = true;
    Finish();
  }
}

}  // namespace sneakout
