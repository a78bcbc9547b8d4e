/*
 * Runs small scenes through the engine and checks what the physics world reports: ray, sphere and
 * overlap queries, trigger and collision callbacks, the motion of bodies, and colliders read from
 * scene files. Where motion matters, scenes are stepped in frames of 0.02 seconds, each holding
 * one fixed step. ContactLog records callbacks as text, so a test can compare whole sequences and
 * the order of reports; Driver and Glider move bodies from FixedUpdate. Expected distances follow
 * from the sizes and positions in each scene, with tolerances for solver and mesh error.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "support/engine_fixture.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

// Every report a component receives, as "Kind:other collider's object".
class ContactLog : public Component {
 public:
  // events and frames grow together: entry i of frames is the frame count at which entry i of
  // events came in. A test may clear events alone, and from then on the two no longer match.
  std::vector<std::string> events;
  std::vector<int64_t> frames;
  // A copy, so the contacts can be examined after the callback has returned; exits leave it as it
  // was.
  Collision last_enter;
  void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
  // For collisions only enter and exit are recorded, so a resting body adds nothing to the log
  // after its enter.
  void OnCollisionEnter(const Collision& c) override {
    Add("CollisionEnter", *c.collider);
    last_enter = c;
  }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }

 private:
  void Add(const char* kind, const Collider& other) {
    events.push_back(std::string(kind) + ":" + other.name());
    frames.push_back(Current().time().frameCount);
  }
};

// Sets the horizontal velocity every fixed step, as a player controller does, and keeps the fall.
class Driver : public Component {
 public:
  Vec3 velocity{0, 0, 0};
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    // Only x and z of the wanted velocity are used; y comes from the body at each step, so gravity
    // keeps adding up.
    rb->SetVelocity({velocity.x, rb->velocity().y, velocity.z});
  }
};

// Moves a kinematic body to start + k * step at the k-th fixed step.
class Glider : public Component {
 public:
  Vec3 start{0, 0, 0}, step{0, 0, 0};
  int steps = 0;
  void FixedUpdate() override {
    // The counter goes up first, so the first step already moves to start + step. Computing from
    // start each time keeps rounding errors from adding up.
    GetComponent<Rigidbody>()->MovePosition(start + step * static_cast<float>(++steps));
  }
};

// size gives full edge lengths before scaling: {2, 2, 2} at z = 10 has its near face at z = 9.
// Unless a Rigidbody is added later, the box is a static collider.
GameObject* Box(Engine& e, const std::string& name, Vec3 position, Vec3 size, int layer = 0,
                bool trigger = false) {
  GameObject* o = e.CreateObject(name);
  o->SetLayer(layer);
  o->transform()->SetPosition(position);
  auto* box = o->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return o;
}

std::vector<std::string> Repeat(const std::string& event, int n) {
  return std::vector<std::string>(n, event);
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// These suites use the engine that EngineTest keeps, reached through engine() and RunFrames. Tests
// that run a scene more than once build an Engine of their own in each round with plain TEST, and
// need other suite names, because GoogleTest does not let TEST and TEST_F share a suite.
class PhysicsStatics : public EngineTest {};
class PhysicsTriggerOrder : public EngineTest {};
class PhysicsContacts : public EngineTest {};

// --- Queries -----------------------------------------------------------------------------------------

class PhysicsQueries : public EngineTest {
 protected:
  void SetUp() override {
    Box(engine(), "Trigger", {0, 0, 5}, {2, 2, 2}, 0, true);
    Box(engine(), "Near", {0, 0, 10}, {2, 2, 2});
    Box(engine(), "Far", {0, 0, 20}, {2, 2, 2}, 8);

    GameObject* ball = engine().CreateObject("Ball");
    ball->SetLayer(3);
    ball->transform()->SetPosition({5, 0, 0});
    ball->AddComponent<SphereCollider>()->radius = 1;

    GameObject* pill = engine().CreateObject("Pill");
    pill->transform()->SetPosition({0, 0, -10});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3;
    // Direction 0 lays the capsule along x. Its height includes the caps, so it reaches from x =
    // -1.5 to 1.5, and its side faces the origin at z = -9.5.
    capsule->direction = 0;

    // Four long along X before the turn: only the turn puts its face at x = -9 rather than -8.
    GameObject* turned = Box(engine(), "Turned", {-10, 0, 0}, {4, 2, 2});
    turned->transform()->SetEulerAngles({0, 90, 0});

    GameObject* plate = engine().CreateObject("Plate");
    plate->SetLayer(4);
    plate->transform()->SetPosition({0, -3, 0});
    // Only the plane's upper side stops a ray: one from above hits at y = -3, one from below
    // passes through.
    plate->AddComponent<MeshCollider>()->mesh = PrimitiveMesh::Plane;

    GameObject* dome = engine().CreateObject("Dome");
    dome->SetLayer(5);
    dome->transform()->SetPosition({0, 10, 0});
    // The scaled sphere has a radius of 2, so its underside is at y = 8. A ray from its centre
    // meets only the backs of its faces and finds nothing.
    dome->transform()->SetLocalScale({4, 4, 4});
    dome->AddComponent<MeshCollider>()->mesh = PrimitiveMesh::Sphere;

    RunFrames(1);
  }
};

// Each row casts one ray at the same scene. A ray ignores a shape it starts inside, so the one
// from z = 10 leaves Near and hits Far at 19, a distance of 9.
TEST_F(PhysicsQueries, RaycastTable) {
  struct Case {
    const char* what;
    Vec3 origin, direction;
    float max_distance;
    uint32_t mask;
    QueryTriggers triggers;
    const char* expected;  // "" for no hit
    float distance;
    Vec3 normal;
  };
  const QueryTriggers kIgnore = QueryTriggers::Ignore, kCollide = QueryTriggers::Collide;
  const Case cases[] = {
      {"nearest solid", {0, 0, 0}, {0, 0, 1}, kInfinity, kAllLayers, kIgnore, "Near", 9, {0, 0, -1}},
      {"a trigger counts when asked",
       {0, 0, 0},
       {0, 0, 1},
       kInfinity,
       kAllLayers,
       kCollide,
       "Trigger",
       4,
       {0, 0, -1}},
      {"the mask skips layer 0",
       {0, 0, 0},
       {0, 0, 1},
       kInfinity,
       LayerBit(8),
       kIgnore,
       "Far",
       19,
       {0, 0, -1}},
      {"stops short of the target", {0, 0, 0}, {0, 0, 1}, 8.9f, kAllLayers, kIgnore, "", 0, {}},
      {"just reaches the target", {0, 0, 0}, {0, 0, 1}, 9.05f, kAllLayers, kIgnore, "Near", 9, {0, 0, -1}},
      {"direction need not be unit", {0, 0, 0}, {0, 0, 7}, 9.05f, kAllLayers, kIgnore, "Near", 9, {0, 0, -1}},
      {"starts inside a box", {0, 0, 10}, {0, 0, 1}, kInfinity, kAllLayers, kIgnore, "Far", 9, {0, 0, -1}},
      {"starts inside the trigger",
       {0, 0, 5},
       {0, 0, 1},
       kInfinity,
       kAllLayers,
       kCollide,
       "Near",
       4,
       {0, 0, -1}},
      {"empty mask", {0, 0, 0}, {0, 0, 1}, kInfinity, 0, kCollide, "", 0, {}},
      {"sphere", {0, 0, 0}, {1, 0, 0}, kInfinity, kAllLayers, kIgnore, "Ball", 4, {-1, 0, 0}},
      {"sphere masked out", {0, 0, 0}, {1, 0, 0}, kInfinity, ~LayerBit(3), kIgnore, "", 0, {}},
      {"capsule side", {0, 0, 0}, {0, 0, -1}, kInfinity, kAllLayers, kIgnore, "Pill", 9.5f, {0, 0, 1}},
      {"capsule end", {-10, 0, -10}, {1, 0, 0}, kInfinity, kAllLayers, kIgnore, "Pill", 8.5f, {-1, 0, 0}},
      {"turned box", {0, 0, 0}, {-1, 0, 0}, kInfinity, kAllLayers, kIgnore, "Turned", 9, {1, 0, 0}},
      {"mesh from its front", {0, 0, 0}, {0, -1, 0}, kInfinity, kAllLayers, kIgnore, "Plate", 3, {0, 1, 0}},
      {"mesh from behind", {0, -6, 0}, {0, 1, 0}, kInfinity, LayerBit(4), kIgnore, "", 0, {}},
      {"scaled mesh sphere",
       {0.05f, 0, 0.03f},
       {0, 1, 0},
       kInfinity,
       kAllLayers,
       kIgnore,
       "Dome",
       8,
       {0, -1, 0}},
      {"inside a mesh sphere", {0, 10, 0}, {0, 1, 0}, kInfinity, LayerBit(5), kIgnore, "", 0, {}},
      {"no direction", {0, 0, 0}, {0, 0, 0}, kInfinity, kAllLayers, kIgnore, "", 0, {}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = physics::Raycast(c.origin, c.direction, hit, c.max_distance, c.mask, c.triggers);
    if (std::string(c.expected).empty()) {
      EXPECT_FALSE(found) << c.what << ": hit " << (found ? hit.collider->name() : "");
      continue;
    }
    ASSERT_TRUE(found) << c.what;
    EXPECT_EQ(hit.collider->name(), c.expected) << c.what;
    EXPECT_EQ(hit.transform, hit.collider->transform()) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
    // The normal only has to lie within about 11 degrees of the expected one, which leaves room
    // for the flat faces of the mesh sphere.
    EXPECT_GT(glm::dot(hit.normal, c.normal), 0.98f) << c.what << ": normal " << ToString(hit.normal);
    // Distance counts world units along the unit direction, so the row with {0, 0, 7} still
    // reports 9, and its limit of 9.05 is not multiplied by 7.
    const Vec3 expected_point = c.origin + glm::normalize(c.direction) * hit.distance;
    EXPECT_LT(glm::length(hit.point - expected_point), 1e-3f) << c.what;
  }
}

TEST_F(PhysicsQueries, RaycastAllAndLinecast) {
  std::vector<std::string> names;
  for (const RaycastHit& h :
       physics::RaycastAll({0, 0, 0}, {0, 0, 1}, kInfinity, kAllLayers, QueryTriggers::Collide))
    names.push_back(h.collider->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Near", "Far"}));

  RaycastHit hit;
  // The segment's own length is the limit: the face at z = 9 lies beyond an end at 8.5 and within
  // one at 9.5.
  EXPECT_FALSE(physics::Linecast({0, 0, 0}, {0, 0, 8.5f}, hit));
  ASSERT_TRUE(physics::Linecast({0, 0, 0}, {0, 0, 9.5f}, hit));
  EXPECT_EQ(hit.collider->name(), "Near");
  EXPECT_NEAR(hit.distance, 9, 1e-4f);
}

// Distance is how far the sphere's centre travels before contact. With radius 0.5 and a face at 9
// that is 8.5; from z = 9.7 the sphere already overlaps Near, which is skipped, and meets Far
// after 19 - 0.5 - 9.7 = 8.8.
TEST_F(PhysicsQueries, SphereCastTable) {
  struct Case {
    const char* what;
    Vec3 origin, direction;
    float radius;
    const char* expected;
    float distance;
    Vec3 normal;
  };
  const Case cases[] = {
      {"box face", {0, 0, 0}, {0, 0, 1}, 0.5f, "Near", 8.5f, {0, 0, -1}},
      // The centre passes 0.3 beside the box: the sphere meets its edge, 0.4 before the face.
      {"box edge", {1.3f, 0, 0}, {0, 0, 1}, 0.5f, "Near", 8.6f, {0.6f, 0, -0.8f}},
      {"starts overlapping a box", {0, 0, 9.7f}, {0, 0, 1}, 0.5f, "Far", 8.8f, {0, 0, -1}},
      {"sphere", {0, 0, 0}, {1, 0, 0}, 0.5f, "Ball", 3.5f, {-1, 0, 0}},
      {"capsule side", {0, 0, 0}, {0, 0, -1}, 0.25f, "Pill", 9.25f, {0, 0, 1}},
      {"mesh", {0, 0, 0}, {0, -1, 0}, 1, "Plate", 2, {0, 1, 0}},
      {"passes beside", {2.6f, 0, 0}, {0, 0, 1}, 0.5f, "", 0, {}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = physics::SphereCast(c.origin, c.radius, c.direction, hit);
    if (std::string(c.expected).empty()) {
      EXPECT_FALSE(found) << c.what << ": hit " << (found ? hit.collider->name() : "");
      continue;
    }
    ASSERT_TRUE(found) << c.what;
    EXPECT_EQ(hit.collider->name(), c.expected) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 0.01f) << c.what;
    // In the edge case the normal runs from the edge at x = 1, z = 9 to the centre at x = 1.3, z =
    // 8.6: {0.3, 0, -0.4} over 0.5 gives {0.6, 0, -0.8}.
    EXPECT_GT(glm::dot(hit.normal, glm::normalize(c.normal)), 0.99f)
        << c.what << ": normal " << ToString(hit.normal);
    // The contact point is where the swept sphere touches, one radius back along the normal.
    const Vec3 centre = c.origin + c.direction * hit.distance;
    EXPECT_LT(glm::length(hit.point - (centre - hit.normal * c.radius)), 0.01f) << c.what;
  }
}

TEST_F(PhysicsQueries, OverlapSphere) {
  auto names = [](const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->name());
    return out;
  };
  // Near begins at z = 9: a sphere at 8.5 reaches 9.1 with radius 0.6 but only 8.9 with 0.4.
  EXPECT_EQ(names(physics::OverlapSphere({0, 0, 8.5f}, 0.6f)), (std::vector<std::string>{"Near"}));
  EXPECT_EQ(names(physics::OverlapSphere({0, 0, 8.5f}, 0.4f)), (std::vector<std::string>{}));
  EXPECT_EQ(names(physics::OverlapSphere({0, 0, 7.5f}, 1.6f, kAllLayers, QueryTriggers::Collide)),
            (std::vector<std::string>{"Trigger", "Near"}));
  // The centre is below the plane, on the side from which rays pass through, yet the overlap is
  // still found.
  EXPECT_EQ(names(physics::OverlapSphere({0, -3.5f, 0}, 0.6f)), (std::vector<std::string>{"Plate"}));
}

// A static collider follows its parent: position, rotation and scale.
TEST_F(PhysicsStatics, MovingAParentMovesWhereRaysHit) {
  GameObject* room = engine().CreateObject("Room");
  GameObject* shelf = Box(engine(), "Shelf", {0, 0, 5}, {2, 2, 2});
  shelf->transform()->SetParent(room->transform());
  RunFrames(1);
  RaycastHit hit;
  ASSERT_TRUE(physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4, 1e-4f);

  room->transform()->SetPosition({10, 0, 0});
  // Scaling the parent doubles the shelf's offset as well as its size, which moves its centre from
  // z = 5 to z = 10.
  room->transform()->SetLocalScale({2, 2, 2});
  RunFrames(1);
  EXPECT_FALSE(physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The shelf is now at z = 10 and two units thick: its face is at z = 8.
  ASSERT_TRUE(physics::Raycast({10, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "Shelf");
  EXPECT_NEAR(hit.distance, 8, 1e-3f);

  room->transform()->SetEulerAngles({0, 90, 0});  // +Z turns to +X
  RunFrames(1);
  EXPECT_FALSE(physics::Raycast({10, 0, 0}, {0, 0, 1}, hit));
  // The turn about the room at x = 10 carries the shelf to x = 20, with its near face at 18, so
  // the distance is 8 again.
  ASSERT_TRUE(physics::Raycast({10, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
}

// Sizes and places no level holds are left out of the world, with a warning, before they reach Bullet
// (whose broadphase corrupts its heap on boxes about 1e13 across); the rest of the world works on.
TEST_F(PhysicsStatics, AbsurdSizesAndPlacesAreLeftOut) {
  for (int i = 0; i < 40; ++i) Box(engine(), "Crate " + std::to_string(i), {static_cast<float>(i * 3), 0, 5}, {2, 2, 2});
  struct Case {
    const char* name;
    Vec3 position, scale;
  } cases[] = {
      {"Huge", {0, 0, 30}, {1e13f, 1e13f, 1e13f}},
      {"Flat and huge", {0, 0, 30}, {1, 1, 1e14f}},
      {"Far away", {1e30f, 0, 0}, {1, 1, 1}},
  };
  log::Capture capture;
  for (const Case& c : cases) {
    GameObject* o = Box(engine(), c.name, c.position, {2, 2, 2});
    o->transform()->SetLocalScale(c.scale);
  }
  RunFrames(3);
  for (const Case& c : cases) EXPECT_TRUE(capture.Contains(std::string("the collider on ") + c.name)) << c.name;
  RaycastHit hit;
  ASSERT_TRUE(physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "Crate 1");
  EXPECT_FALSE(physics::Raycast({200, 0, 0}, {0, 0, 1}, hit)) << "the huge boxes are not there";
}

// --- Triggers ----------------------------------------------------------------------------------------

// A body whose collider sits on a child object, so reports must reach both objects.
struct Mover {
  GameObject* body;
  GameObject* shape;
  // Both logs are components on the two objects above, so these pointers must not be used once
  // body has been destroyed.
  ContactLog* body_log;
  ContactLog* shape_log;
};

Mover MakeMover(Engine& e, bool kinematic, Vec3 start) {
  GameObject* body = e.CreateObject("Mover");
  body->transform()->SetPosition(start);
  auto* rb = body->AddComponent<Rigidbody>();
  rb->isKinematic = kinematic;
  rb->useGravity = false;
  GameObject* shape = Box(e, "MoverShape", start, {0.5f, 0.5f, 0.5f});
  // The shape was placed at start in world space and keeps that place when parented, so it
  // coincides with the body instead of being offset by start twice.
  shape->transform()->SetParent(body->transform());
  return {body, shape, body->AddComponent<ContactLog>(), shape->AddComponent<ContactLog>()};
}

TEST(PhysicsTriggers, ReportsAsABodyPassesThrough) {
  for (const bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    Engine e;
    GameObject* zone = Box(e, "Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* zone_log = zone->AddComponent<ContactLog>();
    Mover m = MakeMover(e, kinematic, {-3, 0, 0});
    // Both kinds cover 0.1 per step: the glider by setting positions, the driver by 5 m/s times
    // 0.02 s. That lets one expected list serve both.
    if (kinematic) {
      auto* g = m.body->AddComponent<Glider>();
      g->start = {-3, 0, 0};
      g->step = {0.1f, 0, 0};
    } else {
      m.body->AddComponent<Driver>()->velocity = {5, 0, 0};  // 0.1 per step
    }
    for (int i = 0; i < 70; ++i) e.Frame(0.02f);

    // Half sizes 1 and 0.25 overlap while |x| < 1.25: the 25 steps from x = -1.2 to x = 1.2.
    const auto expected =
        Concat({{"TriggerEnter:Zone"}, Repeat("TriggerStay:Zone", 24), {"TriggerExit:Zone"}});
    // The first of the 25 overlapping steps sends the enter, which leaves 24 stays; the exit comes
    // in the first step without overlap.
    EXPECT_EQ(m.shape_log->events, expected);
    EXPECT_EQ(m.body_log->events, expected);
    EXPECT_EQ(zone_log->events, Concat({{"TriggerEnter:MoverShape"},
                                        Repeat("TriggerStay:MoverShape", 24),
                                        {"TriggerExit:MoverShape"}}));
  }
}

TEST_F(PhysicsTriggerOrder, OneStepSendsExitsThenEntersThenStays) {
  // B is made before A, so B's pairs sort first.
  Box(engine(), "B", {2, 0, 0}, {2, 2, 2}, 0, true);
  Box(engine(), "A", {0, 0, 0}, {2, 2, 2}, 0, true);
  Box(engine(), "C", {4, 0, 0}, {2, 2, 2}, 0, true);
  Mover m = MakeMover(engine(), true, {1, 0, 0});  // on the A/B boundary: inside both
  RunFrames(1);
  EXPECT_EQ(m.shape_log->events, (std::vector<std::string>{"TriggerEnter:B", "TriggerEnter:A"}));

  m.body->GetComponent<Rigidbody>()->MovePosition({3, 0, 0});  // leaves A, stays in B, enters C
  // MovePosition takes effect in the next step, so clearing the log after the call loses nothing.
  // At x = 3 the mover spans 2.75 to 3.25, which is out of A, still in B and newly in C.
  m.shape_log->events.clear();
  RunFrames(1);
  // B sorts first, yet its stay comes last: the kind of report decides the order before the pair
  // does.
  EXPECT_EQ(m.shape_log->events,
            (std::vector<std::string>{"TriggerExit:A", "TriggerEnter:C", "TriggerStay:B"}));
}

// Ends an overlap in five ways and checks that exactly one exit follows, in the right frame. The
// mover has no Glider or Driver, so it stays inside the zone until the case acts.
TEST(PhysicsTriggers, ALeavingColliderSendsExit) {
  // Stops a trigger from the inside of an update, as game code does.
  class Stopper : public Component {
   public:
    GameObject* target = nullptr;
    int64_t at_frame = -1;
    void Update() override {
      if (Current().time().frameCount == at_frame) Current().Destroy(target);
    }
  };
  enum class How {
    DisableCollider,
    DeactivateObject,
    DestroyBetweenFrames,
    DestroyInUpdate,
    DestroyTheVisitor
  };
  struct Case {
    const char* what;
    How how;
  };
  const Case cases[] = {
      {"collider disabled", How::DisableCollider},
      {"object deactivated", How::DeactivateObject},
      {"destroyed between frames", How::DestroyBetweenFrames},
      {"destroyed in an update", How::DestroyInUpdate},
      {"the visitor destroyed", How::DestroyTheVisitor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    GameObject* zone = Box(e, "Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* zone_log = zone->AddComponent<ContactLog>();
    Mover m = MakeMover(e, true, {0, 0, 0});
    auto* stopper = e.CreateObject("Stopper")->AddComponent<Stopper>();
    for (int i = 0; i < 3; ++i) e.Frame(0.02f);
    ASSERT_EQ(m.shape_log->events.size(), 3u);
    const int64_t frame = e.time().frameCount;
    int64_t expected_frame = frame + 1;  // the next step reports it
    switch (c.how) {
      case How::DisableCollider:
        zone->GetComponent<BoxCollider>()->SetEnabled(false);
        break;
      case How::DeactivateObject:
        zone->SetActive(false);
        break;
      case How::DestroyBetweenFrames:
        e.Destroy(zone);
        break;
      case How::DestroyInUpdate:
        stopper->target = zone;
        stopper->at_frame = frame + 1;  // after that frame's step: the frame's end reports it
        break;
      case How::DestroyTheVisitor:
        e.Destroy(m.body);
        break;
    }
    for (int i = 0; i < 3; ++i) e.Frame(0.02f);
    // The mover's own logs went with it, so this case reads the zone's log: one enter, two stays
    // and the exit.
    if (c.how == How::DestroyTheVisitor) {
      ASSERT_EQ(zone_log->events.size(), 4u);
      EXPECT_EQ(zone_log->events.back(), "TriggerExit:MoverShape");
      EXPECT_EQ(zone_log->frames.back(), expected_frame);
      continue;
    }
    // An update runs after its frame's step, so destroying there lets that step send a third stay
    // before the exit. The comparison adds 1 for that case.
    const auto expected = Concat({{"TriggerEnter:Zone"},
                                  Repeat("TriggerStay:Zone", 2 + (c.how == How::DestroyInUpdate)),
                                  {"TriggerExit:Zone"}});
    EXPECT_EQ(m.shape_log->events, expected);
    EXPECT_EQ(m.shape_log->frames.back(), expected_frame);
  }
}

// A pickup zone that destroys whatever enters it, while the same step still has reports to send.
TEST_F(PhysicsTriggerOrder, HandlersMayDestroyWhatTheyTouch) {
  class Eater : public Component {
   public:
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& other) override {
      events.push_back("Enter:" + other.name());
      // The collider sits on the child, so the handler goes to its body and destroys that, taking
      // the shape along. A collider without a body is left alone.
      if (Rigidbody* rb = other.attachedRigidbody()) Current().Destroy(rb->gameObject());
    }
    void OnTriggerExit(Collider& other) override { events.push_back("Exit:" + other.name()); }
  };
  auto* eater = Box(engine(), "Zone", {0, 0, 0}, {4, 2, 2}, 0, true)->AddComponent<Eater>();
  Mover first = MakeMover(engine(), true, {-1, 0, 0});
  Mover second = MakeMover(engine(), true, {1, 0, 0});
  second.shape->SetName("SecondShape");
  // A handle turns false when its object is gone, which a raw pointer to a destroyed object could
  // not show.
  const Handle<GameObject> first_alive = first.body, second_alive = second.body;
  RunFrames(1);
  // Both enters were due in that step and both were sent; each exit follows at the frame's end.
  EXPECT_EQ(eater->events, (std::vector<std::string>{"Enter:MoverShape", "Enter:SecondShape",
                                                     "Exit:MoverShape", "Exit:SecondShape"}));
  EXPECT_FALSE(first_alive);
  EXPECT_FALSE(second_alive);
  RunFrames(2);
  EXPECT_EQ(eater->events.size(), 4u);
}

TEST_F(PhysicsTriggerOrder, TriggersNeedABodyOnOneSide) {
  Box(engine(), "Zone", {0, 0, 0}, {2, 2, 2}, 0, true)->AddComponent<ContactLog>();
  // The wall lies wholly inside the zone, but neither has a Rigidbody, so the pair is not
  // reported.
  auto* wall_log = Box(engine(), "Wall", {0, 0, 0}, {1, 1, 1})->AddComponent<ContactLog>();
  RunFrames(3);
  EXPECT_TRUE(wall_log->events.empty());
  Mover m = MakeMover(engine(), true, {0, 0, 0});
  RunFrames(1);
  EXPECT_EQ(m.shape_log->events, (std::vector<std::string>{"TriggerEnter:Zone"}));
  EXPECT_TRUE(wall_log->events.empty());  // a kinematic body does not collide with static walls
}

// --- Bodies ------------------------------------------------------------------------------------------

TEST(PhysicsBodies, DrivenIntoAWallTheyStopThere) {
  struct Case {
    const char* what;
    bool capsule;
    float radius;
    float speed;
    float wall;
  };
  const Case cases[] = {
      {"walking capsule, thick wall", true, 0.4f, 4, 1.0f},
      {"walking capsule, thin wall", true, 0.4f, 4, 0.2f},
      {"running capsule, thin wall", true, 0.4f, 16, 0.2f},
      {"thin capsule, thin wall", true, 0.1f, 16, 0.2f},
      {"small ball, thin wall", false, 0.1f, 16, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    Box(e, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    Box(e, "Wall", {3 + c.wall / 2, 1.5f, 0}, {c.wall, 3, 10});  // near face at x = 3
    GameObject* body = e.CreateObject("Body");
    const float half_height = c.capsule ? 0.9f : c.radius;
    body->transform()->SetPosition({0, half_height, 0});
    if (c.capsule) {
      auto* capsule = body->AddComponent<CapsuleCollider>();
      capsule->radius = c.radius;
      capsule->height = 1.8f;
    } else {
      body->AddComponent<SphereCollider>()->radius = c.radius;
    }
    auto* rb = body->AddComponent<Rigidbody>();
    rb->mass = 70;
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    body->AddComponent<Driver>()->velocity = {c.speed, 0, 0};

    float furthest = -1;
    // Starting values outside the reachable range make the first frame set both. The extremes are
    // kept per frame, because a body that sank in and came back would look right at the end.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 100; ++i) {
      e.Frame(0.02f);
      const Vec3 p = body->transform()->position();
      furthest = std::max(furthest, p.x);
      lowest = std::min(lowest, p.y);
      highest = std::max(highest, p.y);
    }
    // A body touches the wall with its centre one radius before x = 3: at 2.6 for radius 0.4. The
    // second check makes sure it got there and did not stop early.
    const float contact_x = 3 - c.radius;
    EXPECT_LT(furthest, contact_x + 0.03f);
    EXPECT_GT(body->transform()->position().x, contact_x - 0.03f);
    // Neither bounced off the floor nor climbed the wall.
    EXPECT_GT(lowest, half_height - 0.03f);
    EXPECT_LT(highest, half_height + 0.03f);
    EXPECT_LT(QuatAngle(body->transform()->rotation(), QuatIdentity()), 0.01f);
    // The driver asks for full speed at each step, so a small value here shows the wall took it
    // away within the step.
    EXPECT_LT(std::fabs(rb->velocity().x), 0.5f);
  }
}

TEST(PhysicsBodies, LayerMatrixDecidesWhetherBodiesMeet) {
  for (const bool collide : {true, false}) {
    SCOPED_TRACE(collide ? "layers collide" : "layers ignore each other");
    Engine e;
    e.System<PhysicsWorld>().SetLayerCollision(9, 10, collide);
    Box(e, "Floor", {0, -0.5f, 0}, {10, 1, 10}, 9);
    GameObject* ball = e.CreateObject("Ball");
    ball->SetLayer(10);
    ball->transform()->SetPosition({0, 1, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.25f;
    ball->AddComponent<Rigidbody>();
    auto* log = ball->AddComponent<ContactLog>();
    // In 1.2 seconds a ball with nothing below it falls about 7 m, far past the -1 asked for; one
    // that lands rests at its radius, 0.25.
    for (int i = 0; i < 60; ++i) e.Frame(0.02f);
    if (collide) {
      EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f);
      EXPECT_EQ(log->events, (std::vector<std::string>{"CollisionEnter:Floor"}));
    } else {
      EXPECT_LT(ball->transform()->position().y, -1.0f);
      EXPECT_TRUE(log->events.empty());
    }
    // Queries do not look at the matrix.
    EXPECT_TRUE(physics::Raycast({0, 5, 0}, {0, -1, 0}, kInfinity, LayerBit(9)));
  }
}

TEST_F(PhysicsContacts, ALandingBodyReportsOneEnterAndLeavingReportsExit) {
  auto* floor_log = Box(engine(), "Floor", {0, -0.5f, 0}, {10, 1, 10})->AddComponent<ContactLog>();
  GameObject* ball = engine().CreateObject("Ball");
  ball->transform()->SetPosition({0, 1, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.25f;
  auto* rb = ball->AddComponent<Rigidbody>();
  auto* ball_log = ball->AddComponent<ContactLog>();
  RunFrames(60);  // falls 0.75, lands, rests: no bounce, so no second enter

  ASSERT_EQ(ball_log->events, (std::vector<std::string>{"CollisionEnter:Floor"}));
  ASSERT_EQ(floor_log->events, (std::vector<std::string>{"CollisionEnter:Ball"}));
  const Collision& seen_by_ball = ball_log->last_enter;
  EXPECT_EQ(seen_by_ball.rigidbody, nullptr);
  ASSERT_GT(seen_by_ball.contactCount(), 0);
  EXPECT_GT(seen_by_ball.contacts[0].normal.y, 0.99f);  // from the floor towards the ball
  EXPECT_NEAR(seen_by_ball.contacts[0].point.y, 0, 0.02f);
  // A fall of 0.75 gives sqrt(2 * 9.81 * 0.75), about 3.8. The value is the speed before the
  // contact took it away; a ball at rest would give about 0.
  EXPECT_LT(seen_by_ball.relativeVelocity.y, -3.0f);  // it hit the floor at about 3.8 m/s
  // The floor gets the same contact mirrored: the normal points down, and relativeVelocity, its
  // own velocity minus the other's, changes sign.
  const Collision& seen_by_floor = floor_log->last_enter;
  EXPECT_EQ(seen_by_floor.rigidbody, rb);
  ASSERT_GT(seen_by_floor.contactCount(), 0);
  EXPECT_LT(seen_by_floor.contacts[0].normal.y, -0.99f);
  EXPECT_GT(seen_by_floor.relativeVelocity.y, 3.0f);

  ball->transform()->SetPosition({0, 3, 0});  // a teleport
  RunFrames(1);
  EXPECT_EQ(ball_log->events.back(), "CollisionExit:Floor");
  EXPECT_EQ(floor_log->events.back(), "CollisionExit:Ball");
}

TEST_F(PhysicsContacts, KinematicBodyFollowsMovePositionAndPushes) {
  Box(engine(), "Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = Box(engine(), "Crate", {0, 0.5f, 0}, {1, 1, 1});
  crate->AddComponent<Rigidbody>()->mass = 5;
  GameObject* pusher = Box(engine(), "Pusher", {-2, 0.5f, 0}, {1, 1, 1});
  pusher->AddComponent<Rigidbody>()->isKinematic = true;
  auto* glider = pusher->AddComponent<Glider>();
  glider->start = {-2, 0.5f, 0};
  glider->step = {0.04f, 0, 0};  // 2 m/s
  RunFrames(100);
  // The pusher went where it was told; the crate was pushed ahead of it, not through.
  EXPECT_NEAR(pusher->transform()->position().x, 2, 1e-4f);
  // The test never sets this velocity: it follows from the moves, 0.04 in 0.02 s.
  EXPECT_NEAR(pusher->GetComponent<Rigidbody>()->velocity().x, 2, 0.01f);
  // With the pusher at 2 and half sizes of 0.5 each, the crate cannot be nearer than 3 unless they
  // overlap; 2.9 allows for a little of that.
  EXPECT_GT(crate->transform()->position().x, 2.9f);
}

TEST_F(PhysicsContacts, WithoutItsRigidbodyAColliderStaysStatic) {
  GameObject* crate = Box(engine(), "Crate", {0, 5, 0}, {1, 1, 1});
  auto* rb = crate->AddComponent<Rigidbody>();
  RunFrames(10);
  const float fallen = crate->transform()->position().y;
  EXPECT_LT(fallen, 4.9f);
  EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  engine().Destroy(rb);
  RunFrames(10);
  // Compared exactly: a static collider must not drift at all, not even by the speed the body had.
  EXPECT_EQ(crate->transform()->position().y, fallen);
  EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  RaycastHit hit;
  ASSERT_TRUE(physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, fallen - 0.5f, 1e-4f);
}

TEST_F(PhysicsContacts, ConstraintsFreezeAxes) {
  GameObject* o = engine().CreateObject("Floater");
  o->transform()->SetPosition({0, 5, 0});
  o->AddComponent<BoxCollider>();
  auto* rb = o->AddComponent<Rigidbody>();
  rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  rb->SetVelocity({1, 3, 0});
  rb->SetAngularVelocity({0, 2, 0});
  // Frozen parts are dropped on setting, before any step runs: {1, 3, 0} becomes {1, 0, 0}.
  EXPECT_EQ(rb->velocity(), Vec3(1, 0, 0));
  RunFrames(50);
  // Exact, since neither gravity nor the requested 3 may reach a frozen axis. The free x axis
  // moves at 1 m/s for 50 steps of 0.02 s, which is 1.
  EXPECT_EQ(o->transform()->position().y, 5.0f);
  EXPECT_NEAR(o->transform()->position().x, 1, 1e-3f);
  EXPECT_EQ(o->transform()->rotation(), QuatIdentity());
}

// The same scene run twice gives the same poses, bit for bit.
TEST(PhysicsBodies, SameSceneTwiceGivesTheSamePoses) {
  auto run = [] {
    Engine e;
    Box(e, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<GameObject*> crates;
    for (int i = 0; i < 6; ++i) {
      GameObject* c =
          Box(e, "Crate", {0.1f * static_cast<float>(i), 0.5f + 1.01f * static_cast<float>(i), 0}, {1, 1, 1});
      c->AddComponent<Rigidbody>()->mass = 1 + static_cast<float>(i);
      crates.push_back(c);
    }
    GameObject* ball = e.CreateObject("Ball");
    ball->transform()->SetPosition({-4, 1, 0.2f});
    ball->AddComponent<SphereCollider>()->radius = 0.3f;
    ball->AddComponent<Rigidbody>()->SetVelocity({12, 2, 0});
    crates.push_back(ball);
    for (int i = 0; i < 150; ++i) e.Frame(0.02f);
    std::vector<float> state;
    for (GameObject* c : crates) {
      const Vec3 p = c->transform()->position();
      const Quat q = c->transform()->rotation();
      // Seven floats per body, the six crates first and the ball last, so first[0] is the x of the
      // lowest crate, which began at 0.
      state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
  };
  const auto first = run();
  EXPECT_EQ(first, run());
  EXPECT_NE(first[0], 0.0f);  // the stack was knocked over, so the comparison means something
}

// --- Scene files -------------------------------------------------------------------------------------

class PhysicsSceneFile : public EngineTest {
 protected:
  void SetUp() override {
    // The loader looks component types up by name, so they have to be registered before a test
    // loads a scene.
    RegisterPhysicsTypes(engine().registry());
    dir_ = std::filesystem::temp_directory_path() / ("sneakout_physics_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path Write(const std::string& text) {
    const auto p = dir_ / "scene.json";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the path is returned. Each call replaces the previous scene.
    std::ofstream(p) << text;
    return p;
  }
  std::filesystem::path dir_;
};

TEST_F(PhysicsSceneFile, ComponentsLoadWithTheirFields) {
  ASSERT_TRUE(engine().LoadSceneFile(Write(R"({"objects": [
    {"name": "Crate", "position": [0, 0, 5], "components": [
      {"type": "BoxCollider", "size": [2, 2, 2], "center": [0, 0, 0.5], "isTrigger": false},
      {"type": "Rigidbody", "mass": 3, "isKinematic": true,
       "constraints": ["FreezePositionY", "FreezeRotation"]}]},
    {"name": "Pipe", "components": [
      {"type": "CapsuleCollider", "radius": 0.25, "height": 2, "direction": 2}]},
    {"name": "Ground", "components": [{"type": "MeshCollider", "mesh": "Plane"}]}
  ]})")));
  GameObject* crate = engine().Find("Crate");
  ASSERT_NE(crate, nullptr);
  auto* rb = crate->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_EQ(engine().Find("Pipe")->GetComponent<CapsuleCollider>()->direction, 2);
  RaycastHit hit;
  // No frame runs between the load and this query, so the loaded colliders must be found at once.
  // The pipe lies along z with ends at -1 and 1.
  ASSERT_TRUE(physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, kInfinity, kAllLayers));
  EXPECT_EQ(hit.collider->name(), "Pipe");  // its end cap, at z = -1
  EXPECT_NEAR(hit.distance, 4, 1e-4f);
  // The ray starts at z = 2, beyond the pipe. The crate's center of 0.5 shifts its box to 4.5 to
  // 6.5, hence 2.5.
  ASSERT_TRUE(physics::Raycast({0, 0, 2}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->name(), "Crate");
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);  // centred at z = 5.5
}

// A name, a list of names and a number are all accepted, but an unknown name, the number 1 and a
// boolean are refused. The number 116 is the same set as the names expected in its row.
TEST_F(PhysicsSceneFile, ConstraintsAreReadAsNamesListsOrNumbers) {
  struct Case {
    const char* text;
    bool ok;
    RigidbodyConstraints expected;
  };
  const Case cases[] = {
      {R"("FreezeRotation")", true, RigidbodyConstraints::FreezeRotation},
      {R"(["FreezePositionX", "FreezePositionZ"])", true,
       RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ},
      {"116", true, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation},
      {R"("FreezeEverything")", false, {}},
      {"1", false, {}},
      {"true", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    // All rows load into one engine, so Find below must return the body from the latest load, not
    // one left from an earlier row.
    const bool loaded = engine().LoadSceneFile(
        Write(std::string(
                  R"({"objects": [{"name": "Body", "components": [{"type": "Rigidbody", "constraints": )") +
              c.text + "}]}]}"),
        &error);
    EXPECT_EQ(loaded, c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find("constraints"), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(engine().Find("Body")->GetComponent<Rigidbody>()->constraints, c.expected);
  }
}

}  // namespace
