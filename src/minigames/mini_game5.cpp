/*
 * Runs a pick-up and put-down cycle driven by two inputs: presses change which object is held, and
 * the frame update moves that object to where the camera looks. The update also records whether a
 * board is under the view, and the next press reads that record to accept or refuse the spot. A
 * packed object is marked by its name, which both blocks taking it again and decides when the work
 * is complete.
 */
#include "minigames/mini_game5.h"

#include <cmath>

#include "core/center_handle.h"
#include "core/manager.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr char kPacked[] = "_complete";

// The height of what the object draws: the unit primitive (cylinders and capsules are two tall) at the
// object's scale.
float DrawnHeight(const platform::Transform* object) {
  const auto* renderer = object->gameObject()->GetComponent<platform::MeshRenderer>();
  const bool tall = renderer && (renderer->mesh == platform::PrimitiveMesh::Cylinder ||
                                 renderer->mesh == platform::PrimitiveMesh::Capsule);
  // A cylinder with a y scale of 0.5 is 1.0 tall, a cube of the same scale 0.5; fabs keeps a
  // mirrored object's height positive.
  return std::fabs(object->lossyScale().y) * (tall ? 2.0f : 1.0f);
}

}  // namespace

platform::Transform* MiniGame5::PointerHit(platform::Vec2 screenPoint) const {
  const platform::Camera* eye = playerCamera.Get();
  if (!eye) return nullptr;
  platform::RaycastHit hit;
  if (!platform::physics::Raycast(eye->ScreenPointToRay(screenPoint), hit, maxDistance,
                                  static_cast<uint32_t>(layerMask)) ||
      !hit.collider)
    return nullptr;
  return hit.collider->transform();
}

void MiniGame5::Outline(platform::Transform* object, bool on) {
  if (!object) return;
  if (auto* outline = object->gameObject()->GetComponent<platform::Outline>()) outline->SetEnabled(on);
}

bool MiniGame5::canChangePositionObject(const platform::Transform* selected) const {
  if (!selected) return false;
  const platform::Vec3 at = selected->position();
  for (const auto& o : _objects) {
    const platform::Transform* other = o.Get();
    if (!other || other == selected) continue;
    const platform::Vec3 there = other->position();
    // Centres 0.6 apart sideways and 0.5 in height are about 0.78 apart, so the spot is refused.
    if (glm::distance(at, there) < 1 && std::fabs(at.y - there.y) <= 1) return false;
  }
  return true;
}

void MiniGame5::Update() {
  if (platform::Transform* held = _target.Get()) {
    const platform::Camera* eye = playerCamera.Get();
    platform::RaycastHit hit;
    if (eye && platform::physics::Raycast(eye->transform()->position(), eye->transform()->forward(), hit,
                                          maxDistance, static_cast<uint32_t>(layerTarget))) {
      // The ray gives a point on the board's surface, so the centre is raised by half the height:
      // an object 1 tall sits 0.5 above the hit.
      held->SetPosition(hit.point + platform::Vec3(0, _targetHeight / 2, 0));
      _targetComplete = true;
    } else {
      if (const CenterHandle* anchor = CenterHandle::Existing()) held->SetPosition(anchor->GetPosition(1));
      _targetComplete = false;
    }
  }
  if (isComplete && NearParent() && Manager::Existing()) {
    isComplete = false;
    Finish();
  }
}

void MiniGame5::OnPress(platform::Vec2 screenPoint) {
  platform::Transform* hit = PointerHit(screenPoint);
  if (platform::Transform* held = _target.Get()) {
    // While something is held, a press elsewhere neither drops it nor swaps it for another object.
    if (hit != held) return;
    if (canChangePositionObject(held) && _targetComplete) {
      held->gameObject()->SetName(kPacked);
      isComplete = true;
      // Completion is worked out afresh from the names at each placing, and an empty entry counts
      // as unpacked.
      for (const auto& o : _objects)
        if (!o || o->gameObject()->name() != kPacked) isComplete = false;
      if (isComplete) ShowDoneLine();
    } else {
      platform::tween::Move(held, _targetPosition, 0.5f);
    }
    Outline(held, false);
    // Update sets the position of a held object each frame, so it must be let go for the tween to
    // carry it back.
    _target.Reset();
    return;
  }
  if (!hit || hit->gameObject()->name() == kPacked) return;
  _target = hit;
  _targetHeight = DrawnHeight(hit);
  // Read before Update starts moving the object, as this is the place a refused spot returns it
  // to.
  _targetPosition = hit->position();
  Outline(hit, true);
}

}  // namespace sneakout
