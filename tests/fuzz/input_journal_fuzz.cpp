// Input journals (`--replay FILE`) from arbitrary text. A journal that is accepted must write back to
// a journal that reads as the same timeline, and its events must be playable: they are fed to the
// input system of one engine kept for the whole run, frame by frame, as a replay feeds them.

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/headless/scripted_input.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace {

// Enough frames to see touches begin, move and end; a journal may name frames far apart.
constexpr int kMaxFramesPlayed = 64;

platform::Engine& TheEngine() {
  static platform::Engine* engine = new platform::Engine(7);
  return *engine;
}

void Play(const platform::ScriptedInput& script) {
  platform::Engine& engine = TheEngine();
  platform::InputSystem& input = engine.System<platform::InputSystem>();
  int played = 0;
  int64_t last = -1;
  for (const auto& entry : script.entries()) {
    if (entry.frame == last) continue;
    last = entry.frame;
    if (++played > kMaxFramesPlayed) break;
    script.Apply(entry.frame, input);
    engine.Frame(1.0f / 60.0f);
    // What the game reads every frame.
    for (int i = 0; i < input.touchCount(); ++i) (void)input.GetTouch(i);
    (void)input.mousePosition();
    (void)input.stick();
    (void)input.inputString();
  }
  // The next journal starts from rest.
  input.HostReleaseAll();
  input.HostStick({0, 0});
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  std::string error;
  const auto script = platform::ScriptedInput::FromJson(fuzz_support::Text(data, size), &error);
  if (!script) {
    if (error.empty()) fuzz_support::Fail("a journal was refused without a reason", "");
    return 0;
  }
  const std::string written = script->ToJson();
  const auto again = platform::ScriptedInput::FromJson(written, &error);
  if (!again) fuzz_support::Fail("a written journal is refused when read back", written + "\n" + error);
  if (again->entries() != script->entries())
    fuzz_support::Fail("a written journal reads back as another timeline", written);
  Play(*script);
  return 0;
}
