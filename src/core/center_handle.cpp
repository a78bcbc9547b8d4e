/*
 * Finds the two props by name under the anchor and shows or hides them in answer to bus messages.
 * The subscription lasts only while the component is enabled, so a disabled anchor ignores
 * messages. Showing the spray also schedules its own hiding.
 */
#include "core/center_handle.h"

#include "core/event_bus.h"
#include "core/static_variable.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace sneakout {
namespace {

constexpr float kSpraySeconds = 1.0f;

}  // namespace

platform::Quat CenterHandle::GetRotation(platform::Vec3 offset) const {
  return platform::QuatFromEuler(transform()->eulerAngles() + offset);
}

platform::Transform* CenterHandle::GetObject(const std::string& name) const {
  return StaticVariable::FindChildByParent(transform(), name);
}

// The search runs again whenever the handle is empty, so a missing child costs a search per call
// and yields null.
platform::Transform* CenterHandle::Weapon() {
  if (!_weapon) _weapon = GetObject("WEAPON");
  return _weapon.Get();
}

platform::Transform* CenterHandle::Spray() {
  if (!_spray) _spray = GetObject("SPRAY");
  return _spray.Get();
}

void CenterHandle::HideAllObject() {
  platform::log::Info("Hide spray");
  StaticVariable::Hide(Weapon());
  StaticVariable::Hide(Spray());
}

void CenterHandle::OnEnable() {
  GameEvent::OnReciveMessage.Add(this, &CenterHandle::OnReciveMessage);
}

void CenterHandle::OnDisable() {
  GameEvent::OnReciveMessage.Remove(this, &CenterHandle::OnReciveMessage);
}

void CenterHandle::OnReciveMessage(const std::string& mesage, const TextList& args) {
  // Both branches below read the first argument, so an empty list must leave here.
  if (args.empty()) return;
  if (mesage == "Event") {
    if (args[0] == "Ball Shoot")
      StaticVariable::Show(Weapon());
    else if (args[0] == "Default Game")
      StaticVariable::Hide(Weapon());
  } else if (mesage == "PLAYER" && args[0] == "Gas Injection") {
    platform::log::Info("Show spray");
    StaticVariable::Show(Spray());
    // The handle lets the delayed hide cope with a spray destroyed in the meantime.
    platform::Handle<platform::Transform> spray(Spray());
    platform::tween::DelayedCall(kSpraySeconds, [spray] { StaticVariable::Hide(spray.Get()); }, true)
        .SetTarget(this);
  }
}

}  // namespace sneakout
