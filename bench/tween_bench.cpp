// The tween pass: what a screen full of moving, pulsing UI and props costs per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"
#include "platform/tween.h"

using namespace platform;

namespace {

// N objects, each with a looping move: the steady cost of the pass, creation excluded.
void BM_TweenPassMoves(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < state.range(0); ++i) {
    Transform* t = engine.CreateObject("Prop")->transform();
    tween::LocalMove(t, Vec3(1, 2, 3), 0.5f + 0.001f * static_cast<float>(i))
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) engine.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenPassMoves)->Arg(100)->Arg(1000)->Arg(10000);

// N looping sequences of three steps and a callback: the timeline walk.
void BM_TweenPassSequences(benchmark::State& state) {
  Engine engine;
  int calls = 0;
  for (int i = 0; i < state.range(0); ++i) {
    Transform* t = engine.CreateObject("Icon")->transform();
    tween::NewSequence()
        .Append(tween::Scale(t, 1.2f, 0.2f))
        .Append(tween::Scale(t, 1.0f, 0.2f))
        .Join(tween::LocalMoveY(t, 1, 0.2f))
        .AppendCallback([&calls] { ++calls; })
        .SetLoops(-1);
  }
  for (auto _ : state) engine.Frame(1.0f / 60);
  benchmark::DoNotOptimize(calls);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenPassSequences)->Arg(100)->Arg(1000);

// Short-lived tweens born and finished every frame (hit effects, delayed calls): creation and sweep.
void BM_TweenChurn(benchmark::State& state) {
  Engine engine;
  Transform* t = engine.CreateObject("Spark")->transform();
  int calls = 0;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) {
      tween::DelayedCall(0, [&calls] { ++calls; });
      tween::PunchScale(t, Vec3(0.1f), 0.01f);
    }
    engine.Frame(1.0f / 60);
  }
  benchmark::DoNotOptimize(calls);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_TweenChurn)->Arg(100);

// A dialogue line typed in with tags: one cut per frame while it types.
void BM_VisibleRichText(benchmark::State& state) {
  std::string line;
  for (int i = 0; i < 20; ++i) line += "You hear <color=#FF8800>steps</color> on the <b>stäirs</b>. ";
  const size_t length = tween::RichTextLength(line);
  size_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tween::VisibleRichText(line, n));
    n = (n + 7) % length;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_VisibleRichText);

}  // namespace
