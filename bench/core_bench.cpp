// The frame loop and the scene loader, the two costs every scene pays.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/platform_registration.h"
#include "platform/registry.h"

using namespace platform;

namespace {

// Scene loads log a line each; keep the benchmark's own table readable.
const bool g_quiet = [] {
  log::SetStderrLevel(log::Level::Warning);
  return true;
}();

class Ticker : public Component {
 public:
  template <class F>
  static void Reflect(F& f) {
    f.Field("step", &Ticker::step);
    f.Field("target", &Ticker::target);
  }
  void Update() override { value += step; }
  void FixedUpdate() override { fixed += step; }
  float step = 1;
  float value = 0;
  float fixed = 0;
  Handle<GameObject> target;
};

void BM_FrameDispatch(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 2000; ++i) engine.CreateObject("Ticker " + std::to_string(i))->AddComponent<Ticker>();
  engine.Frame(0.02f);  // starts
  for (auto _ : state) {
    engine.Frame(0.02f);  // exactly one fixed step and one update each
  }
  state.counters["components"] = 2000;
}
BENCHMARK(BM_FrameDispatch);

std::string SceneText(int objects) {
  // Rooms of twenty objects, each with a component whose reference points at a sibling.
  std::string s = R"({"objects": [)";
  const int rooms = objects / 20;
  for (int r = 0; r < rooms; ++r) {
    if (r) s += ",";
    s += R"({"name": "Room)" + std::to_string(r) + R"(", "position": [)" + std::to_string(r) + R"(, 0, 0], "children": [)";
    for (int i = 0; i < 19; ++i) {
      if (i) s += ",";
      s += R"({"name": "Thing)" + std::to_string(i) + R"(", "position": [0, 1, )" + std::to_string(i) +
           R"(], "components": [{"type": "Ticker", "step": 0.5, "target": "Room)" + std::to_string(r) + "/Thing" +
           std::to_string((i + 1) % 19) + R"("}]})";
    }
    s += "]}";
  }
  return s + "]}";
}

void BM_SceneLoad(benchmark::State& state) {
  const auto file = std::filesystem::temp_directory_path() / "sneakout_bench_scene.json";
  std::ofstream(file) << SceneText(2000);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    engine->registry().Add<Ticker>("Ticker");
    state.ResumeTiming();
    const bool ok = engine->LoadSceneFile(file);
    benchmark::DoNotOptimize(ok);
    state.PauseTiming();
    if (!ok || engine->LiveObjectCount() != 2000) state.SkipWithError("scene did not load");
    engine.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove(file);
  state.counters["objects"] = 2000;
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
