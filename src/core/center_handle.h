#pragma once
// The anchor in front of the camera, placed and turned like the camera every frame by the camera
// look. Items that the player holds or examines are put at it, turned like it or parented to it. It
// also shows two props over the view: the weapon of the ball-shooting event and the gas spray.

#include <string>

#include "core/bus_types.h"
#include "core/mono_singleton.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sneakout {

class CenterHandle : public MonoSingleton<CenterHandle> {
 public:
  // Direct children named "WEAPON" and "SPRAY", found on first use.
  platform::Handle<platform::Transform> _weapon;
  platform::Handle<platform::Transform> _spray;

  void SetPosition(platform::Vec3 position) { transform()->SetPosition(position); }
  void SetRotation(platform::Vec3 eulerAngles) { transform()->SetEulerAngles(eulerAngles); }
  void SetRotation(platform::Quat rotation) { transform()->SetRotation(rotation); }
  platform::Vec3 GetPosition() const { return transform()->position(); }
  // `distance` along the anchor's forward direction from it.
  platform::Vec3 GetPosition(float distance) const { return GetPosition() + GetDirection() * distance; }
  platform::Quat GetRotation() const { return transform()->rotation(); }
  // The anchor's Euler angles (each in 0..360) plus `offset`, as a rotation.
  platform::Quat GetRotation(platform::Vec3 offset) const;
  platform::Vec3 GetDirection() const { return transform()->forward(); }
  platform::Transform* GetTransform() const { return transform(); }
  // A direct child by name, or null.
  platform::Transform* GetObject(const std::string& name) const;
  void HideAllObject();

  void OnEnable() override;
  void OnDisable() override;
  void OnReciveMessage(const std::string& mesage, const TextList& args);

 private:
  platform::Transform* Weapon();
  platform::Transform* Spray();
};

}  // namespace sneakout
