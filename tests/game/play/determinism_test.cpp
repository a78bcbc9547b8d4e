// Same seed, same input, same run: two scripted sessions of the real game end in the same state. (The
// same across two processes: tests/support/two_processes_check.cmake.)
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/run_report.h"
#include "game/support/game_fixture.h"
#include "host/headless/scripted_input.h"
#include "persistence/game_runtime_data.h"
#include "platform/camera.h"
#include "platform/engine.h"

namespace {

class Determinism : public game_testing::GameTest {
 protected:
  // Loading scene into the house, then the stick held forward while the view turns and a tap lands.
  uint64_t Session(std::string* save_text) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(data())) fs::remove_all(entry.path());
    NewEngine(42);
    EXPECT_TRUE(engine().LoadSceneNow(0));
    platform::ScriptedInput script;
    script
        .PressKey(1, platform::Key::Space)        // the opening story skipped
        .Drag(230, 290, {900, 360}, {1100, 380})  // look right across the look pad
        .Drag(330, 450, {260, 260}, {260, 400})   // the stick pushed up: forward
        .Tap(480, {640, 360});                    // a tap in the middle of the view
    for (int frame = 0; frame < 550; ++frame) {
      script.ApplyFor(engine());
      engine().Frame(1.0f / 60.0f);
    }
    const uint64_t h = sneakout::StateHash(engine());
    if (auto* save = sneakout::GameRuntimeData::Instance()) *save_text = save->GameDataText();
    return h;
  }
};

}  // namespace

TEST_F(Determinism, TwoRunsWithTheSameSeedAndInputEndAlike) {
  std::string first_save, second_save;
  const uint64_t first = Session(&first_save);
  ASSERT_EQ(engine().activeSceneIndex(), 1) << "the session reached the house";
  const uint64_t second = Session(&second_save);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first_save, second_save);
  EXPECT_FALSE(first_save.empty());
}
