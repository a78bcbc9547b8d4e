#pragma once
// Fire planes that turn to the camera. Seen from the side a plane faces the camera; seen steeply along
// its own up axis (from above a fireplace) it turns towards the camera's right-hand side instead, up
// to BillboardBlendMax of the way, so it does not fold flat into a line.

#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class BillboardPlane : public platform::Component {
 public:
  float BillboardBlendMax = 0.9f;
  std::vector<platform::Handle<platform::Transform>> Billboards;
  platform::Handle<platform::Transform> _CameraTransform;  // the main camera, found on the first frame
  std::vector<platform::Vec3> _StoredUp;                    // each billboard's up on the first frame

  template <class F>
  static void Reflect(F& f) {
    f.Field("BillboardBlendMax", &BillboardPlane::BillboardBlendMax);
    f.Field("Billboards", &BillboardPlane::Billboards);
  }

  void Start() override;
  void Update() override;

  // The rotation a billboard with up `up` at `position` takes for a camera at `eye` whose right-hand
  // side is `cameraRight`; `current` when the camera stands on the billboard.
  static platform::Quat Facing(const platform::Vec3& position, const platform::Vec3& up,
                               const platform::Vec3& eye, const platform::Vec3& cameraRight, float blendMax,
                               const platform::Quat& current);
};

}  // namespace sneakout
