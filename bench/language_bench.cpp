// What the six languages add to a start: reading the translation table's fragments, and (in the
// window) decoding the prepared Chinese and Japanese glyphs before the UI's font atlas is built.
#include <benchmark/benchmark.h>

#include "platform/log.h"
#include "world/language_localization_data.h"
#ifdef SNEAKOUT_BENCH_DESKTOP
#include "host/desktop/ui_glyphs.h"
#endif

namespace {

const bool g_language_quiet = [] {
  platform::log::SetStderrLevel(platform::log::Level::Warning);
  return true;
}();

void BM_LoadTranslationTable(benchmark::State& state) {
  size_t entries = 0;
  for (auto _ : state) {
    const sneakout::LanguageTranslate table =
        sneakout::LanguageTranslate::LoadFolder(std::filesystem::path(SNEAKOUT_ASSET_DIR) / "lang");
    entries = table.translates.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_LoadTranslationTable)->Unit(benchmark::kMillisecond);

#ifdef SNEAKOUT_BENCH_DESKTOP
void BM_LoadCjkGlyphs(benchmark::State& state) {
  size_t glyphs = 0;
  for (auto _ : state) {
    const auto extra = sneakout::desktop::LoadExtraGlyphs(SNEAKOUT_ASSET_DIR);
    glyphs = extra ? extra->sizes.size() * extra->sizes[0].glyphs.size() : 0;
    benchmark::DoNotOptimize(glyphs);
  }
  state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_LoadCjkGlyphs)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
