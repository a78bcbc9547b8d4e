// The house's moving decoration, played in the real house: the fireplace's flames and sparks, the
// stove's burner, the balloons by Tom's desk, the flickering lamps and the shot's trail, each looked
// at where it stands while Tom is in its room.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/tom_spot.h"
#include "effects/animator_bool_shows.h"
#include "effects/balloon_movement.h"
#include "effects/billboard_plane.h"
#include "effects/fire_effect.h"
#include "effects/fireball.h"
#include "effects/light_flicker.h"
#include "effects/move_forward.h"
#include "effects/spawn_fireballs.h"
#include "effects/turn_fire_on_and_off.h"
#include "game/support/touch_player.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "pools/pool_by_id.h"

namespace {

using game_testing::TouchPlayerTest;
using platform::Vec3;
using platform::Vec4;

// Flame scrolling and billboard turning both sit on the kFire object, so the tests of either
// depend on this path.
constexpr const char* kFire = "House/Rooms/LivingRoom/Fireplace/Fire";
constexpr const char* kSparks = "House/Props/LivingRoom/Fireplace Sparks";
constexpr const char* kBurner = "House/Props/Kitchen/Stove Burner";

// Plays the real house on Easy, the mode that hides the parents. A test first stands Tom in the
// room of its effect, since the rooms switched on depend on what he sees, and then reads
// components found by scene path.
class HouseEffectsTest : public TouchPlayerTest {
 protected:
  void SetUp() override { StartTheGame("Easy"); }

  // Tom stands at `at` (his eyes) facing `yaw`, and the rooms he sees are switched on.
  void StandAt(Vec3 at, float yaw) {
    ASSERT_TRUE(sneakout::PlaceTom({at, yaw}));
    // Gives the switching of rooms time to happen before the test reads an effect.
    Wait(0.3);
  }
  // The reference points into the scene and is good only while the object lives; a test that
  // outlasts the object has to copy what it needs first.
  template <class T>
  T& Get(const std::string& path) {
    platform::GameObject* o = engine().FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  // Also false when a parent is switched off, not only the object itself.
  bool Shows(const std::string& path) {
    const platform::GameObject* o = engine().FindByPath(path);
    return o && o->activeInHierarchy();
  }
  // Every renderer under the object draws.
  bool Draws(const std::string& path) {
    const platform::GameObject* o = engine().FindByPath(path);
    if (!o || !o->activeInHierarchy()) return false;
    // Only direct children with a mesh renderer are counted. None at all gives false, and a
    // mixture of drawing and hidden ones fails the test, because the flame is meant to switch as a
    // whole.
    int drawn = 0, count = 0;
    for (const platform::Transform* child : o->transform()->children())
      if (const auto* r = child->gameObject()->GetComponent<platform::MeshRenderer>()) {
        ++count;
        drawn += r->enabled() ? 1 : 0;
      }
    EXPECT_TRUE(drawn == 0 || drawn == count) << path << ": all or none";
    return count > 0 && drawn == count;
  }
  // x and y hold the tiling, z and w the offset along the same two axes.
  static Vec4 ScrollOf(const platform::MeshRenderer& r) { return r.propertyBlock().GetVector("_ScrollTex_ST"); }
};

TEST_F(HouseEffectsTest, FireplaceFlamesScrollEachAtItsOwnSpeedAndADestroyedFlameIsSkipped) {
  StandAt({-41.5f, 4.05f, -19}, 180);
  sneakout::FireEffect& fire = Get<sneakout::FireEffect>(kFire);
  ASSERT_EQ(fire.Renderers.size(), 3u);
  // Both lists run in parallel: entry i of the data belongs to renderer i.
  ASSERT_EQ(fire._RendererData.size(), 3u);
  // The list the house wrote is the one the authoring step collects from the children.
  const auto written = fire.Renderers;
  fire.Reset();
  EXPECT_EQ(fire.Renderers, written);
  std::vector<float> before;
  std::set<float> speeds;
  for (size_t i = 0; i < 3; ++i) {
    const platform::MeshRenderer& r = *fire.Renderers[i];
    const Vec4 st = ScrollOf(r);
    EXPECT_FLOAT_EQ(st.x, 0.5f);
    EXPECT_FLOAT_EQ(st.y, 0.5f);
    EXPECT_FLOAT_EQ(st.z, 0.25f) << "centred across the scroll: 0.5 - 0.5 x 0.5";
    EXPECT_EQ(r.propertyBlock().GetFloat("_OpacityCoarse"), fire.Opacity);
    EXPECT_EQ(r.propertyBlock().GetFloat("_OpacityDetail"), 1.0f);
    EXPECT_EQ(r.propertyBlock().GetFloat("_TemperatureCoarse"), fire.TemperatureCoarse);
    EXPECT_EQ(r.propertyBlock().GetFloat("_TemperatureDetail"), fire.TemperatureDetail);
    // The speed is negative, so the offset falls as time passes.
    const float speed = fire._RendererData[i].ScrollSpeed;
    EXPECT_GE(speed, -1.0f);
    EXPECT_LE(speed, -0.5f);
    // Equal speeds would collapse into one entry of the set, so three entries prove three
    // different speeds.
    speeds.insert(speed);
    before.push_back(st.w);
  }
  EXPECT_EQ(speeds.size(), 3u) << "no two flames in step";

  const double start = engine().time().time;
  Wait(1.0);
  // Elapsed time is read from the engine's clock, as waiting advances in whole frames and may not
  // last exactly one second. A flame at -0.75 loses 0.75 of offset in a second; the plain
  // difference also shows that the offset is not wrapped back into 0 to 1 here.
  const float elapsed = static_cast<float>(engine().time().time - start);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(ScrollOf(*fire.Renderers[i]).w - before[i], fire._RendererData[i].ScrollSpeed * elapsed, 1e-3f)
        << "flame " << i;

  // One flame is destroyed: the other two keep scrolling, and nothing is set on the one gone.
  engine().Destroy(engine().FindByPath(std::string(kFire) + "/Flame 2"));
  // "Flame 2" is entry 1. Its slot stays in the list with an empty handle, so entry 2 keeps its
  // index and with it its own scroll data.
  const float w0 = ScrollOf(*fire.Renderers[0]).w, w2 = ScrollOf(*fire.Renderers[2]).w;
  Wait(0.5);
  EXPECT_FALSE(fire.Renderers[1]);
  EXPECT_LT(ScrollOf(*fire.Renderers[0]).w, w0);
  EXPECT_LT(ScrollOf(*fire.Renderers[2]).w, w2);
}

// Both cases change the same fire, so the second also proves that an offset scrolled by the first
// is put back to its centre.
TEST_F(HouseEffectsTest, AChangedFireStartsAfreshAlongItsAxisWithTheOtherOffsetCentred) {
  StandAt({-41.5f, 4.05f, -19}, 180);
  sneakout::FireEffect& fire = Get<sneakout::FireEffect>(kFire);
  struct Case {
    sneakout::FireEffect::Axis axis;
    float tilingX, tilingY, opacity;
  };
  const Case cases[] = {{sneakout::FireEffect::Axis::X, 0.8f, 0.3f, 0.4f},
                        {sneakout::FireEffect::Axis::Y, 0.2f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis == sneakout::FireEffect::Axis::X ? "X" : "Y");
    fire.ScrollAxis = c.axis;
    fire.TilingX = c.tilingX;
    fire.TilingY = c.tilingY;
    fire.Opacity = c.opacity;
    // Setting the fields is not enough for this check: this call brings the new values to the
    // renderers. For X the resting offset is w = 0.5 - 0.3 x 0.5 = 0.35; for Y it is z = 0.5 - 0.2
    // x 0.5 = 0.4.
    fire.OnValidate();
    const bool x = c.axis == sneakout::FireEffect::Axis::X;
    std::vector<float> along;
    for (const auto& r : fire.Renderers) {
      const Vec4 st = ScrollOf(*r);
      EXPECT_FLOAT_EQ(st.x, c.tilingX);
      EXPECT_FLOAT_EQ(st.y, c.tilingY);
      EXPECT_NEAR(x ? st.w : st.z, 0.5f - (x ? c.tilingY : c.tilingX) * 0.5f, 1e-6f);
      EXPECT_EQ(r->propertyBlock().GetFloat("_OpacityCoarse"), c.opacity);
      // The start along the scroll axis is only noted, not checked; what matters is that it falls
      // from here.
      along.push_back(x ? st.z : st.w);
    }
    Wait(0.5);
    for (size_t i = 0; i < fire.Renderers.size(); ++i) {
      const Vec4 st = ScrollOf(*fire.Renderers[i]);
      EXPECT_LT(x ? st.z : st.w, along[i]) << "scrolls along its axis";
      EXPECT_NEAR(x ? st.w : st.z, 0.5f - (x ? c.tilingY : c.tilingX) * 0.5f, 1e-6f) << "the other stays";
    }
  }
}

TEST_F(HouseEffectsTest, FlamesFaceTomFromTheSideAndTurnAsideWhenSeenFromAbove) {
  StandAt({-44, 4.05f, -20}, 170);
  const sneakout::BillboardPlane& planes = Get<sneakout::BillboardPlane>(kFire);
  ASSERT_EQ(planes.Billboards.size(), 3u);
  const Vec3 eye = platform::Camera::main()->transform()->position();
  for (const auto& b : planes.Billboards) {
    // Points from the eye to the flame, so a forward axis along it faces away from Tom. The limit
    // of 0.9999 allows a little under one degree.
    const Vec3 d = glm::normalize(b->position() - eye);
    EXPECT_GT(glm::dot(b->forward(), d), 0.9999f) << b->gameObject()->name() << " faces away from Tom";
    // The plane pitches with the line of sight, so its up axis leans by the same angle: a d.y of
    // 0.6 gives 0.8, a level look gives 1.
    EXPECT_NEAR(glm::dot(b->up(), Vec3(0, 1, 0)), std::sqrt(1 - d.y * d.y), 1e-3f) << "stays upright";
  }

  // Looked at from higher and higher: below 30 degrees the plane still faces the eye; above it turns
  // towards the eye's right-hand side, up to nine tenths of the way straight from above.
  const Vec3 up(0, 1, 0), right(1, 0, 0), side(0, 0, 1);  // side = right x up
  struct Case {
    float elevation;  // degrees above the plane
    float towardsSide;
  };
  // The expected share is 2 x (sin(elevation) - 0.5), held between 0 and 0.9. At 30 degrees it is
  // just 0, at 60 it is 2 x (0.866 - 0.5) = 0.73, and at 90 it would be 1 but is capped at 0.9.
  const Case cases[] = {{0, 0}, {29, 0}, {60, 2 * (std::sin(glm::radians(60.0f)) - 0.5f)}, {90, 0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elevation);
    const float e = glm::radians(c.elevation);
    // Puts the eye ten units away, above and behind the plane: at 60 degrees it is at (0, 8.66,
    // -5), at 90 straight overhead.
    const Vec3 at(0, 0, 0), eyeAt = at - Vec3(0, -std::sin(e), std::cos(e)) * 10.0f;
    const platform::Quat q = sneakout::BillboardPlane::Facing(at, up, eyeAt, right, 0.9f, platform::Quat(1, 0, 0, 0));
    const Vec3 forward = q * Vec3(0, 0, 1);
    const Vec3 d = glm::normalize(at - eyeAt);
    // Rounding can carry the dot product just past 1, where acos gives NaN; hence the clamp.
    const float toD = std::acos(std::clamp(glm::dot(forward, d), -1.0f, 1.0f));
    const float span = std::acos(std::clamp(glm::dot(side, d), -1.0f, 1.0f));
    // Measures the turn as a share of the whole angle from the line of sight to the side. Straight
    // from above that angle is 90 degrees, so 0.9 means 81. At elevation 0 the two directions
    // coincide and the span is 0, so the division is avoided and the share counts as 0.
    EXPECT_NEAR(span > 1e-4f ? toD / span : 0.0f, c.towardsSide, 0.08f);
  }
}

TEST_F(HouseEffectsTest, SparksRiseFromTheFireTheirDistanceLingerTwoSecondsAndGo) {
  StandAt({-41.5f, 4.05f, -19}, 180);
  platform::GameObject* spawner = engine().FindByPath(kSparks);
  ASSERT_NE(spawner, nullptr);
  const auto& settings = Get<sneakout::SpawnFireballs>(kSparks);
  ASSERT_EQ(settings.FireballTemplates.size(), 1u);
  // The next spark sent off: a child that was not there a frame before.
  std::set<const platform::GameObject*> known;
  for (const platform::Transform* child : spawner->transform()->children()) known.insert(child->gameObject());
  // A handle, not a pointer, because the test has to notice when the spark is destroyed.
  platform::Handle<platform::GameObject> spark;
  // Gives up after 60 frames, so a spawner that sends nothing fails the assertion below instead of
  // looping for good.
  for (int i = 0; i < 60 && !spark; ++i) {
    Frame(std::nullopt, std::nullopt);
    for (const platform::Transform* child : spawner->transform()->children())
      if (!known.count(child->gameObject())) spark = child->gameObject();
  }
  ASSERT_TRUE(spark) << "a spark every " << settings.Delay << " s";
  const sneakout::Fireball& flight = *spark->GetComponent<sneakout::Fireball>();
  // Taken now: the spark, and `flight` with it, is gone before the last check.
  const double life = flight.Distance / flight.Speed + 2;
  const Vec3 from = spark->transform()->position();
  // A spark may start up to one unit from the spawner, and it may have flown for a frame by the
  // time it is found.
  EXPECT_LE(glm::distance(from, spawner->transform()->position()), 1.0f + flight.Speed / 60 + 1e-3f);
  // The flight is over 0.2 s before this wait ends. The next wait reaches 1.8 s of lingering, when
  // the spark must still hang in the same place, and the last one 2.2 s, when it must be gone.
  Wait(flight.Distance / flight.Speed + 0.2);
  ASSERT_TRUE(spark);
  const Vec3 to = spark->transform()->position();
  EXPECT_NEAR(glm::distance(from, to), flight.Distance, 0.03f);
  EXPECT_GT(glm::dot(glm::normalize(to - from), Vec3(0, 1, 0)), 0.999f) << "straight up the chimney";
  Wait(1.6);
  EXPECT_TRUE(spark) << "lingers two seconds";
  EXPECT_EQ(spark->transform()->position(), to);
  Wait(0.4);
  EXPECT_FALSE(spark) << "gone after two seconds";
  // In step: one each Delay, each living its flight and two seconds.
  EXPECT_LE(spawner->transform()->childCount(), static_cast<int>(std::ceil(life / settings.Delay)) + 1);
  // About life / Delay sparks exist at once. With a life of 5 s and one every 0.5 s that is 10,
  // and the two bounds accept 9 to 11.
  EXPECT_GE(spawner->transform()->childCount(), static_cast<int>(life / settings.Delay) - 1);
}

TEST_F(HouseEffectsTest, StoveBurnerLightsAndGoesOutEveryTwoSeconds) {
  StandAt({6.5f, 4.05f, -23}, 190);
  const platform::Animator& animator = Get<platform::Animator>(kBurner);
  const std::string flame = std::string(kBurner) + "/Flame";
  auto lit = [&] { return animator.GetBool("Fire"); };
  // Wait for a flip, then time the next two.
  const bool first = lit();
  // 130 frames are about 2.17 s at 60 a second, just over one period, so a working burner must
  // flip within them.
  for (int i = 0; i < 130 && lit() == first; ++i) Frame(std::nullopt, std::nullopt);
  ASSERT_NE(lit(), first) << "flips within two seconds";
  std::vector<double> flips;
  bool state = lit();
  EXPECT_EQ(Draws(flame), state) << "the flame shows in the frame it is lit";
  // Counted from a flip, 4.2 s take in the flips at 2 and 4 s but not the one at 6, hence exactly
  // two below.
  const double end = engine().time().time + 4.2;
  while (engine().time().time < end) {
    Frame(std::nullopt, std::nullopt);
    // Checked in each frame, so a flame that followed the animator one frame late would fail.
    EXPECT_EQ(Draws(flame), lit());
    EXPECT_TRUE(Shows(flame)) << "the object stays on: only its renderers are switched";
    if (lit() != state) {
      flips.push_back(engine().time().time);
      state = lit();
    }
  }
  ASSERT_EQ(flips.size(), 2u);
  EXPECT_NEAR(flips[1] - flips[0], 2.0, 1.5 / 60);
}

TEST_F(HouseEffectsTest, LampsFlickerWithinTheirRangeAndHoldTheirLastIntensityWhenStopped) {
  struct Case {
    const char* path;
    Vec3 tom;
    float yaw, base, flicker;
  };
  // Flicker only dims: the garage lamp stays between 0.1 and 0.3, the fire's glow between 0.65 and
  // 1.0, and neither rises above its base.
  const Case cases[] = {{"House/Rooms/Garage/Lights/Garage Lamp 4", {65, 4.05f, -15}, 0, 0.3f, 0.2f},
                        {"House/Rooms/LivingRoom/Fireplace/Fire Glow", {-41.5f, 4.05f, -19}, 180, 1.0f, 0.35f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    StandAt(c.tom, c.yaw);
    sneakout::LightFlicker& flicker = Get<sneakout::LightFlicker>(c.path);
    const platform::Light& light = Get<platform::Light>(c.path);
    EXPECT_FLOAT_EQ(flicker.baseIntensity, c.base);
    EXPECT_FLOAT_EQ(flicker.flickerIntensity, c.flicker);
    std::set<float> seen;
    for (int i = 0; i < 120; ++i) {
      Frame(std::nullopt, std::nullopt);
      EXPECT_GE(light.intensity, c.base - c.flicker - 1e-6f);
      EXPECT_LE(light.intensity, c.base + 1e-6f);
      seen.insert(light.intensity);
    }
    // More than half of the 120 frames must bring a new intensity; some repeats are allowed, a
    // lamp that changes now and then is not.
    EXPECT_GT(seen.size(), 60u) << "flickers, frame by frame";
    // Switching off freezes the light where it is. It does not go back to the base intensity.
    flicker.flicker = false;
    const float last = light.intensity;
    Wait(1.0);
    EXPECT_EQ(light.intensity, last);
  }
}

TEST_F(HouseEffectsTest, BalloonsBobSmoothlyWithinTheirRangeOfWhereTheyWereTied) {
  StandAt({7, 4.05f, 22}, 25);
  const char* names[] = {"Balloon Red", "Balloon Yellow", "Balloon Blue"};
  std::vector<sneakout::BalloonMovement*> balloons;
  for (const char* name : names)
    balloons.push_back(&Get<sneakout::BalloonMovement>(std::string("House/Rooms/Bedroom/Birthday Balloons/") + name));
  // `last` holds each balloon's place one frame ago, `reach` the farthest it has been from its tie
  // on each axis.
  std::vector<Vec3> last, reach(3, Vec3(0));
  for (const auto* b : balloons) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(b->randomOffset[k], 0.0f);
      EXPECT_LT(b->randomOffset[k], 10.0f);
    }
    last.push_back(b->transform()->position());
  }
  // Balloons given one shared offset would fail here, even with each offset inside its range.
  EXPECT_NE(balloons[0]->randomOffset, balloons[1]->randomOffset);
  for (int i = 0; i < 600; ++i) {
    Frame(std::nullopt, std::nullopt);
    for (size_t n = 0; n < balloons.size(); ++n) {
      const sneakout::BalloonMovement& b = *balloons[n];
      const Vec3 p = b.transform()->position();
      const Vec3 off = glm::abs(p - b.initialPosition);
      // The range limits each axis by itself, so the straight distance from the tie may be larger
      // than moveRange.
      EXPECT_LE(std::max({off.x, off.y, off.z}), b.moveRange + 1e-4f) << names[n];
      // 0.05 in a frame is 3 units a second at 60 frames, the most that still counts as smooth.
      EXPECT_LT(glm::distance(p, last[n]), 0.05f) << names[n] << " jumps";
      reach[n] = glm::max(reach[n], off);
      last[n] = p;
    }
  }
  // Without a lower bound, a balloon that never moved would pass both checks above.
  for (size_t n = 0; n < balloons.size(); ++n)
    EXPECT_GT(std::min({reach[n].x, reach[n].y, reach[n].z}), 0.03f) << names[n] << " drifts on every axis";
}

TEST_F(HouseEffectsTest, TheShotsTrailDriftsAsideAndGoesBackToThePoolByItself) {
  platform::GameObject* trail = engine().FindByPath("House/Center Anchor/WEAPON/Trail");
  ASSERT_NE(trail, nullptr);
  sneakout::PoolByID& pools = *sneakout::PoolByID::Instance();
  const Vec3 at(0, 5, 0);
  // The trail in the scene serves as the template; the pool hands out a copy of it, and the copy
  // is what flies.
  platform::GameObject* copy = pools.GetTemplate(trail, at, platform::Quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  sneakout::MoveForward& mover = *copy->GetComponent<sneakout::MoveForward>();
  Frame(std::nullopt, std::nullopt);
  // The copy has already lived one frame when the clock is read; the tolerance of two frames on
  // the timer covers that.
  const double start = engine().time().time;
  Vec3 was = copy->transform()->position();
  while (copy->activeSelf() && engine().time().time - start < 1.0) {
    Frame(std::nullopt, std::nullopt);
    // The frame just run may have sent the copy back to the pool, and then its position is no
    // longer part of the flight.
    if (!copy->activeSelf()) break;
    const Vec3 now = copy->transform()->position();
    // The copy is not rotated, so its right-hand side is the world's x axis: x grows by speed / 60
    // in a frame while y stays.
    EXPECT_NEAR(now.x - was.x, mover.speed / 60, 1e-4f) << "along its right-hand side";
    EXPECT_EQ(now.y, was.y);
    was = now;
  }
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_NEAR(engine().time().time - start, mover.timer, 2.0 / 60);
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  // The clock has to be back at zero in the pool, or the next shot's trail would vanish early.
  EXPECT_EQ(mover.time, 0.0f);
  // The next shot takes the same copy; with automation off it keeps going and stays out.
  EXPECT_EQ(pools.GetTemplate(trail, at, platform::Quat(1, 0, 0, 0)), copy);
  // Set before the reused copy's first frame, so its timer never gets to send it back. The move is
  // then checked from `at`, where the pool placed it again, with a tenth to spare.
  mover.automation = false;
  Wait(1.0);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_GT(copy->transform()->position().x, at.x + mover.speed * 0.9f);
}

// Each effect with what it works on missing leaves its object as it was.
TEST_F(HouseEffectsTest, AnEffectWithNothingToWorkOnLeavesItsObjectAlone) {
  StandAt({-41.5f, 4.05f, -19}, 180);
  struct Case {
    const char* name;
    std::function<void(platform::GameObject&)> add;
    std::function<void(platform::GameObject&)> check;
  };
  // `add` runs before a second of play and `check` after it. Between them the loop below makes the
  // shared checks, that the object has neither moved nor turned, and each case adds its own.
  const Case cases[] = {
      {"a fire without renderers",
       [](platform::GameObject& o) { o.AddComponent<sneakout::FireEffect>(); },
       [](platform::GameObject& o) { EXPECT_TRUE(o.GetComponent<sneakout::FireEffect>()->_RendererData.empty()); }},
      {"the fire on and off without an animator",
       [](platform::GameObject& o) { o.AddComponent<sneakout::TurnFireOnAndOff>(); },
       [](platform::GameObject& o) { EXPECT_EQ(o.GetComponent<platform::Animator>(), nullptr); }},
      {"a flicker without a light",
       [](platform::GameObject& o) { o.AddComponent<sneakout::LightFlicker>(); },
       [](platform::GameObject& o) { EXPECT_FALSE(o.GetComponent<sneakout::LightFlicker>()->lightComp); }},
      {"billboards without a main camera",
       [&](platform::GameObject& o) {
         // The camera stays off for the whole second, and the case's `check` turns it on again so
         // that the cases after it have one. It is found by path there, as a camera that is
         // switched off may not be offered as the main one.
         platform::Camera::main()->gameObject()->SetActive(false);
         auto* b = o.AddComponent<sneakout::BillboardPlane>();
         b->Billboards.emplace_back(o.transform());
       },
       [&](platform::GameObject& o) {
         (void)o;
         engine().FindByPath("House/Player/Main Camera")->SetActive(true);
       }},
      {"a spawner without templates",
       [](platform::GameObject& o) { o.AddComponent<sneakout::SpawnFireballs>()->Delay = 0; },
       [](platform::GameObject& o) { EXPECT_EQ(o.transform()->childCount(), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::GameObject* o = engine().CreateObject(c.name);
    // A turn of 30 degrees makes a reset to the identity rotation visible, which an unturned
    // object would hide.
    o->transform()->SetPositionAndRotation({-41.5f, 2, -25}, platform::QuatFromEuler({0, 30, 0}));
    const platform::Quat turned = o->transform()->rotation();
    c.add(*o);
    Wait(1.0);
    EXPECT_EQ(o->transform()->position(), Vec3(-41.5f, 2, -25));
    EXPECT_EQ(o->transform()->rotation(), turned);
    c.check(*o);
  }
}

}  // namespace
