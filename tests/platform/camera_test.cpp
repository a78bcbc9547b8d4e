/*
 * Checks how Camera maps between world, screen and viewport coordinates, builds rays and matrices,
 * and picks the main camera. Most tests write points in the camera's own axes, carry them to the
 * world through the object's transform, and compare the camera's answer with pixels worked out by
 * hand. Conversions are run in both directions, so that an error in one cannot hide behind the
 * other.
 */
#include "platform/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"

namespace platform {
namespace {

// Tangent of half the 60-degree field of view, which gives half the view's height at distance 1.
constexpr float kTan30 = 0.57735027f;
// Has to match the screen size set in SetUp, or the edge cases no longer land on the edges.
constexpr float kAspect = 1280.0f / 720.0f;

// A camera at an awkward pose, so that a mix-up of axes, of rotation order or of the Z flip shows.
class CameraTest : public testing::Test {
 protected:
  void SetUp() override {
    ScreenOf(engine_) = Screen{1280, 720, 96};
    object_ = engine_.CreateObject("Eye");
    object_->transform()->SetPosition({1, 2, -3});
    object_->transform()->SetEulerAngles({20, 35, 10});
    camera_ = object_->AddComponent<Camera>();
  }
  // Turns a point in the camera's axes, with z pointing forward, into a world point, so expected
  // pixels do not depend on the pose.
  Vec3 FromLocal(const Vec3& local) const { return object_->transform()->TransformPoint(local); }

  Engine engine_;
  GameObject* object_ = nullptr;
  Camera* camera_ = nullptr;
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct ScreenCase {
  const char* what;
  Vec3 local;   // in front of the camera, in its own axes
  Vec3 screen;  // pixels from the bottom-left, z = distance
};

// For the left edge at distance 10, half the height is 5.77 and half the width 5.77 * 1.778 =
// 10.26, so x = -10.26 must land on pixel 0.
TEST_F(CameraTest, PerspectivePointsLandWhereTheFrustumSaysAndComeBack) {
  // fieldOfView 60 is vertical: at distance d the view is 2 d tan30 high and aspect times as wide.
  const ScreenCase cases[] = {
      {"on the axis", {0, 0, 5}, {640, 360, 5}},
      {"top edge", {0, 5 * kTan30, 5}, {640, 720, 5}},
      {"left edge", {-10 * kTan30 * kAspect, 0, 10}, {0, 360, 10}},
      {"bottom-right corner", {2 * kTan30 * kAspect, -2 * kTan30, 2}, {1280, 0, 2}},
      {"quarter right, far", {400 * kTan30 * kAspect * 0.5f, 0, 400}, {960, 360, 400}},
      {"on the near plane", {0, 0.3f * kTan30 * 0.5f, 0.3f}, {640, 540, 0.3f}},
  };
  for (const auto& c : cases) {
    const Vec3 world = FromLocal(c.local);
    // A tiny error in pixels grows with distance when turned back into the world, so the allowance
    // does too: 0.001 up to distance 1, 0.4 at 400.
    const float tolerance = 1e-3f * std::max(1.0f, c.local.z);
    ExpectNear(camera_->WorldToScreenPoint(world), c.screen, 0.05f, c.what);
    ExpectNear(camera_->ScreenToWorldPoint(c.screen), world, tolerance, c.what);
    // Viewport coordinates are the pixels divided by the screen size; z stays the plain distance.
    ExpectNear(camera_->WorldToViewportPoint(world), {c.screen.x / 1280, c.screen.y / 720, c.screen.z}, 1e-4f,
               c.what);
  }
}

TEST_F(CameraTest, OrthographicPointsIgnoreDistanceAndComeBack) {
  camera_->orthographic = true;
  camera_->orthographicSize = 5;
  const ScreenCase cases[] = {
      {"on the axis", {0, 0, 5}, {640, 360, 5}},
      {"top edge near", {0, 5, 1}, {640, 720, 1}},
      {"top edge far", {0, 5, 900}, {640, 720, 900}},
      {"bottom-left corner", {-5 * kAspect, -5, 2}, {0, 0, 2}},
      {"right half", {2.5f * kAspect, 2.5f, 50}, {960, 540, 50}},
  };
  for (const auto& c : cases) {
    const Vec3 world = FromLocal(c.local);
    ExpectNear(camera_->WorldToScreenPoint(world), c.screen, 0.05f, c.what);
    ExpectNear(camera_->ScreenToWorldPoint(c.screen), world, 2e-3f, c.what);
  }
}

// The sign of z is what tells a point behind from one ahead, so it must not be clamped, even just
// behind the eye.
TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDistance) {
  for (bool ortho : {false, true}) {
    camera_->orthographic = ortho;
    EXPECT_NEAR(camera_->WorldToScreenPoint(FromLocal({0.5f, -0.2f, -4})).z, -4, 1e-4f) << "ortho " << ortho;
    EXPECT_NEAR(camera_->WorldToViewportPoint(FromLocal({0, 0, -0.01f})).z, -0.01f, 1e-5f)
        << "ortho " << ortho;
  }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheirPixel) {
  const Vec3 forward = object_->transform()->forward();
  const Vec3 eye = object_->transform()->position();

  const Ray centre = camera_->ScreenPointToRay({640, 360});
  ExpectNear(centre.direction, forward, 1e-5f, "centre direction");
  ExpectNear(centre.origin, eye + forward * 0.3f, 1e-5f, "centre origin");

  for (bool ortho : {false, true}) {
    camera_->orthographic = ortho;
    for (const Vec2 pixel : {Vec2(0, 0), Vec2(1280, 720), Vec2(100, 650), Vec2(1000, 40)}) {
      const Ray ray = camera_->ScreenPointToRay(pixel);
      // The target comes from ScreenToWorldPoint, so this also checks that the two methods agree
      // on where a pixel lies.
      const Vec3 target = camera_->ScreenToWorldPoint({pixel, 25});
      const Vec3 to_target = target - ray.origin;
      const std::string what = (ortho ? "ortho " : "perspective ") + ToString(Vec3(pixel, 0));
      EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f) << what;
      // With a unit direction, the length of the cross product is the target's distance from the
      // ray's line. It is zero for a ray pointing the opposite way as well, which the dot product
      // below rules out.
      EXPECT_NEAR(glm::length(glm::cross(to_target, ray.direction)), 0, 1e-3f)
          << what << ": misses its pixel";
      EXPECT_GT(glm::dot(to_target, ray.direction), 0) << what << ": points away";
      // The 0.3 is measured along the camera's forward axis, not along the ray: a corner pixel's
      // perspective ray starts about 0.46 from the eye.
      EXPECT_NEAR(camera_->WorldToScreenPoint(ray.origin).z, 0.3f, 1e-4f)
          << what << ": not on the near plane";
      if (ortho) ExpectNear(ray.direction, forward, 1e-5f, what);
    }
  }
}

// The host feeds ProjectionMatrix() * ViewMatrix() to OpenGL: depth must run -1 at the near plane to 1
// at the far one, and what is right of the camera must be right in NDC.
TEST_F(CameraTest, MatricesGiveOpenGlClipSpace) {
  camera_->farClipPlane = 100;
  for (bool ortho : {false, true}) {
    camera_->orthographic = ortho;
    // Vectors are columns, so the view matrix applies first and the projection second.
    const Mat4 clip_from_world = camera_->ProjectionMatrix() * camera_->ViewMatrix();
    auto ndc = [&](const Vec3& local) {
      const Vec4 c = clip_from_world * Vec4(FromLocal(local), 1);
      // The division by w makes distant things smaller in perspective; an orthographic projection
      // leaves w at 1.
      return Vec3(c) / c.w;
    };
    EXPECT_NEAR(ndc({0, 0, 0.3f}).z, -1, 1e-3f) << "ortho " << ortho;
    EXPECT_NEAR(ndc({0, 0, 100}).z, 1, 1e-3f) << "ortho " << ortho;
    EXPECT_GT(ndc({0.1f, 0, 5}).x, 0) << "ortho " << ortho;
    EXPECT_GT(ndc({0, 0.1f, 5}).y, 0) << "ortho " << ortho;
  }
}

// A target texture replaces the screen in the pixel sizes and in the conversions. Once it is
// released the screen counts again, and its width is read on each call, so the change to 800 shows
// at once.
TEST_F(CameraTest, TargetTextureSetsThePixelSize) {
  camera_->targetTexture = std::make_shared<RenderTexture>(256, 128, "Minimap");
  EXPECT_EQ(camera_->pixelWidth(), 256);
  EXPECT_EQ(camera_->pixelHeight(), 128);
  ExpectNear(camera_->WorldToScreenPoint(FromLocal({0, 0, 3})), {128, 64, 3}, 1e-3f, "centre of the texture");
  camera_->targetTexture.reset();
  ScreenOf(engine_).width = 800;
  EXPECT_EQ(camera_->pixelWidth(), 800);
}

// Covers each way to be passed over: no tag, a disabled component, an inactive object and a
// destroyed one. The untagged camera does not step in when no tagged one is left.
TEST(CameraMainTest, IsTheFirstEnabledCameraTaggedMainCamera) {
  Engine engine;
  EXPECT_EQ(Camera::main(), nullptr);

  GameObject* untagged = engine.CreateObject("Minimap");
  auto* minimap = untagged->AddComponent<Camera>();
  minimap->depth = 5;
  GameObject* off = engine.CreateObject("Off");
  off->SetTag("MainCamera");
  off->AddComponent<Camera>()->SetEnabled(false);
  GameObject* player = engine.CreateObject("PlayerEye");
  player->SetTag("MainCamera");
  auto* eye = player->AddComponent<Camera>();
  eye->depth = -1;

  EXPECT_EQ(Camera::main(), eye);
  const std::vector<Camera*> draw_order = Camera::AllCameras();
  ASSERT_EQ(draw_order.size(), 2u);
  // Lower depth comes first, so the eye at -1 precedes the minimap at 5 although it was created
  // later. The disabled camera is left out of the list.
  EXPECT_EQ(draw_order[0], eye);
  EXPECT_EQ(draw_order[1], minimap);

  player->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  off->GetComponent<Camera>()->SetEnabled(true);
  EXPECT_EQ(Camera::main(), off->GetComponent<Camera>());
  engine.Destroy(off);
  // No frame runs after Destroy, so a destroyed camera must stop being the main one immediately.
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace platform
