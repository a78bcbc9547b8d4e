// What physics costs the game: a ray through the house (sight lines, clicks, footsteps) and one fixed
// step of a house with a few moving bodies and the trigger zones of rooms and doors.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

using namespace platform;

namespace {

const bool g_quiet = [] {
  log::SetStderrLevel(log::Level::Warning);
  return true;
}();

constexpr int kRoomsPerSide = 10;  // 100 rooms of a floor and four walls: 500 static boxes
constexpr float kRoomSize = 6;

void AddBox(Engine& e, Transform* room, Vec3 local, Vec3 size, bool trigger = false) {
  GameObject* o = e.CreateObject("Box", room);
  o->transform()->SetLocalPosition(local);
  auto* box = o->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
}

void BuildHouse(Engine& e, int triggers) {
  const float h = kRoomSize / 2;
  for (int i = 0; i < kRoomsPerSide * kRoomsPerSide; ++i) {
    GameObject* room = e.CreateObject("Room");
    room->transform()->SetPosition({static_cast<float>(i % kRoomsPerSide) * kRoomSize, 0,
                                    static_cast<float>(i / kRoomsPerSide) * kRoomSize});
    Transform* t = room->transform();
    AddBox(e, t, {0, -0.1f, 0}, {kRoomSize, 0.2f, kRoomSize});
    AddBox(e, t, {-h + 0.1f, 1.5f, 0}, {0.2f, 3, kRoomSize - 0.4f});
    AddBox(e, t, {h - 0.1f, 1.5f, 0}, {0.2f, 3, kRoomSize - 0.4f});
    AddBox(e, t, {0, 1.5f, -h + 0.1f}, {kRoomSize, 3, 0.2f});
    AddBox(e, t, {0, 1.5f, h - 0.1f}, {kRoomSize, 3, 0.2f});
    if (i < triggers) AddBox(e, t, {0, 1, 0}, {2, 2, 2}, true);
  }
}

// A fixed list of rays from points inside rooms, in every direction, a little downwards.
std::vector<std::pair<Vec3, Vec3>> Rays() {
  std::vector<std::pair<Vec3, Vec3>> rays;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  const float span = kRoomSize * kRoomsPerSide;
  for (int i = 0; i < 256; ++i) {
    const Vec3 origin(next() * span - kRoomSize / 2, 1.2f, next() * span - kRoomSize / 2);
    const float angle = next() * 6.2831853f;
    rays.emplace_back(origin, glm::normalize(Vec3(std::cos(angle), -0.1f, std::sin(angle))));
  }
  return rays;
}

void BM_Raycast(benchmark::State& state) {
  Engine engine;
  BuildHouse(engine, 0);
  engine.Frame(0.02f);
  const auto rays = Rays();
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    const auto& [origin, direction] = rays[i++ % rays.size()];
    RaycastHit hit;
    hits += physics::Raycast(origin, direction, hit);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["colliders"] = 5 * kRoomsPerSide * kRoomsPerSide;
  state.counters["hit_rate"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast);

// Walks in circles, as an NPC on patrol does.
class Walker : public Component {
 public:
  float phase = 0;
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    const float a = phase + static_cast<float>(Current().time().fixedTime);
    rb->SetVelocity({3 * std::cos(a), rb->velocity().y, 3 * std::sin(a)});
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Engine engine;
  BuildHouse(engine, 50);
  for (int i = 0; i < 4; ++i) {
    GameObject* o = engine.CreateObject("Walker");
    o->transform()->SetPosition(
        {kRoomSize * static_cast<float>(i * 2), 0.91f, kRoomSize * static_cast<float>(i)});
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    o->AddComponent<Walker>()->phase = static_cast<float>(i);
  }
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);  // settle on the floors
  for (auto _ : state) engine.Frame(0.02f);          // one fixed step a frame
  state.counters["static"] = 5 * kRoomsPerSide * kRoomsPerSide;
  state.counters["triggers"] = 50;
  state.counters["bodies"] = 4;
}
BENCHMARK(BM_PhysicsStep);

}  // namespace
