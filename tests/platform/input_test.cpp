/*
 * Feeds host events into an input system, steps an engine in 0.02 s frames and checks what game
 * code can read in each one. Events sent between frames become visible in the next frame, so the
 * tests send, step and then read, in that order. The second half drives the same system from a
 * script: events are applied on their frame numbers, stored as JSON, and recorded from a live
 * session whose replay must produce identical text snapshots.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/scripted_input.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace platform {
namespace {

// Expected touch times below are multiples of this step.
constexpr float kDt = 0.02f;

// Whole floats print without decimals, so 50.0f reads "50"; the expected timeline strings depend
// on that. The time since the last change is left out and added by Snapshot.
std::string Describe(const Touch& t) {
  std::ostringstream s;
  s << "finger " << t.fingerId << ' ' << TouchPhaseName(t.phase) << " at (" << t.position.x << ", "
    << t.position.y << ") moved (" << t.deltaPosition.x << ", " << t.deltaPosition.y << ") taps "
    << t.tapCount;
  return s.str();
}

// Everything the game can read from the input, as one line: two runs that read the same lines saw the
// same input.
std::string Snapshot(const InputSystem& in) {
  std::ostringstream s;
  for (const Touch& t : in.touches()) s << '[' << Describe(t) << " dt " << t.deltaTime << "] ";
  s << "pointer (" << in.mousePosition().x << ", " << in.mousePosition().y << ")"
    << (in.pointerIsTouch() ? "t" : "m");
  // Three digits per button, for down, held and up: 110 in the frame of a press, 010 while held,
  // 001 on release.
  for (int b = 0; b < InputSystem::kMouseButtons; ++b)
    s << ' ' << in.GetMouseButtonDown(b) << in.GetMouseButton(b) << in.GetMouseButtonUp(b);
  // Value 0 is skipped. Keys without state are left out to keep the line short; one pressed and
  // released within a single frame prints 101.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    if (in.GetKey(key) || in.GetKeyDown(key) || in.GetKeyUp(key))
      s << ' ' << KeyName(key) << in.GetKeyDown(key) << in.GetKey(key) << in.GetKeyUp(key);
  }
  s << " text \"" << in.inputString() << "\" scroll (" << in.mouseScrollDelta().x << ", "
    << in.mouseScrollDelta().y << ") screen " << in.screenWidth() << 'x' << in.screenHeight();
  return s.str();
}

class InputTest : public testing::Test {
 protected:
  InputSystem& input() { return engine_.System<InputSystem>(); }
  void Frame() { engine_.Frame(kDt); }

  Engine engine_;
};

TEST_F(InputTest, TouchPhasesAdvanceAcrossFramesAndDriveThePointer) {
  // One frame of the scenario: host sends the events, the rest is what must be readable
  // afterwards. The last three fields describe mouse button 0, which the finger drives. With a
  // count of 0, phase and delta are filler and are not checked.
  struct Step {
    std::function<void(InputSystem&)> host;
    int count;
    TouchPhase phase;
    Vec2 delta;
    bool pressed, held, released;
  };
  // A frame without host events still changes state: a finger that stays down becomes Stationary,
  // and one that has ended disappears.
  const auto none = [](InputSystem&) {};
  const Step steps[] = {
      {[](InputSystem& in) {
         in.HostTouch(3, {100, 100}, TouchPhase::Began);
       },
       1,
       TouchPhase::Began,
       {0, 0},
       true,
       true,
       false},
      {none, 1, TouchPhase::Stationary, {0, 0}, false, true, false},
      {[](InputSystem& in) {
         // From (100, 100) to (130, 90), hence the expected delta (30, -10).
         in.HostTouch(3, {130, 90}, TouchPhase::Moved);
       },
       1,
       TouchPhase::Moved,
       {30, -10},
       false,
       true,
       false},
      // Two moves in one frame add up to one delta from where the frame started.
      {[](InputSystem& in) {
         // The frame starts from (130, 90) and ends at (150, 95), so the delta is (20, 5), not
         // just the (10, 5) of the second move.
         in.HostTouch(3, {140, 90}, TouchPhase::Moved);
         in.HostTouch(3, {150, 95}, TouchPhase::Moved);
       },
       1,
       TouchPhase::Moved,
       {20, 5},
       false,
       true,
       false},
      {[](InputSystem& in) {
         // Lifts where it last was, so the delta is zero. Held is already false in the frame that
         // reports the release.
         in.HostTouch(3, {150, 95}, TouchPhase::Ended);
       },
       1,
       TouchPhase::Ended,
       {0, 0},
       false,
       false,
       true},
      {none, 0, TouchPhase::Began, {0, 0}, false, false, false},
  };
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("frame " + std::to_string(frame++));
    step.host(input());
    Frame();
    // Asserts instead of expecting, since GetTouch(0) below needs a touch to exist.
    ASSERT_EQ(input().touchCount(), step.count);
    if (step.count > 0) {
      const Touch t = input().GetTouch(0);
      EXPECT_EQ(t.fingerId, 3);
      EXPECT_EQ(t.phase, step.phase);
      EXPECT_EQ(t.deltaPosition, step.delta);
      EXPECT_EQ(input().mousePosition(), t.position);
    }
    EXPECT_EQ(input().GetMouseButtonDown(0), step.pressed);
    EXPECT_EQ(input().GetMouseButton(0), step.held);
    EXPECT_EQ(input().GetMouseButtonUp(0), step.released);
  }
}

TEST_F(InputTest, TouchDeltaTimeCountsFromItsLastChange) {
  input().HostTouch(0, {10, 10}, TouchPhase::Began);
  Frame();
  EXPECT_FLOAT_EQ(input().GetTouch(0).deltaTime, 0);
  Frame();
  Frame();
  input().HostTouch(0, {20, 10}, TouchPhase::Moved);
  Frame();
  // Two idle frames and the frame of the move itself have passed since the landing: 3 x 0.02 =
  // 0.06 s. The idle frames do not reset the count, but a move does, so the next value is one
  // frame.
  EXPECT_NEAR(input().GetTouch(0).deltaTime, 3 * kDt, 1e-5);
  input().HostTouch(0, {30, 10}, TouchPhase::Moved);
  Frame();
  EXPECT_NEAR(input().GetTouch(0).deltaTime, kDt, 1e-5);
}

TEST_F(InputTest, ATouchShorterThanAFrameIsStillSeenBeganThenEnded) {
  input().HostTouch(1, {50, 50}, TouchPhase::Began);
  input().HostTouch(1, {55, 50}, TouchPhase::Ended);
  Frame();
  ASSERT_EQ(input().touchCount(), 1);
  // Both events arrived before this frame, but a touch reports one phase per frame. The end is
  // held back so that game code cannot miss the tap.
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input().GetMouseButtonDown(0));
  EXPECT_FALSE(input().GetMouseButtonUp(0));
  Frame();  // the host sends nothing: the held-over end arrives by itself
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input().GetTouch(0).position, Vec2(55, 50));
  EXPECT_TRUE(input().GetMouseButtonUp(0));
  // The same finger lifting and landing again between two frames: the landing waits one frame.
  input().HostTouch(1, {70, 70}, TouchPhase::Began);
  Frame();
  // This finger's landing was already reported in the previous frame, so its end can be shown at
  // once; the new landing at (90, 90) is what has to wait.
  input().HostTouch(1, {70, 70}, TouchPhase::Ended);
  input().HostTouch(1, {90, 90}, TouchPhase::Began);
  Frame();
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input().GetTouch(0).position, Vec2(90, 90));
}

TEST_F(InputTest, TheFirstFingerDrivesThePointerUntilItLifts) {
  input().HostTouch(7, {100, 200}, TouchPhase::Began);
  Frame();
  input().HostTouch(8, {500, 500}, TouchPhase::Began);
  input().HostTouch(8, {520, 500}, TouchPhase::Moved);
  Frame();
  EXPECT_EQ(input().mousePosition(), Vec2(100, 200));
  EXPECT_FALSE(input().GetMouseButtonDown(0)) << "a second finger is not a new press";
  input().HostTouch(7, {110, 200}, TouchPhase::Ended);
  Frame();
  EXPECT_TRUE(input().GetMouseButtonUp(0));
  // The finger keeps its claim on the pointer through the frame that reports its release, so code
  // handling the release can still ask which finger it was.
  EXPECT_EQ(input().pointerFingerId(), 7);
  Frame();
  EXPECT_EQ(input().touchCount(), 1);
  EXPECT_FALSE(input().GetMouseButton(0)) << "the finger still down does not take the pointer over";
  // A mouse press takes over the pointer although finger 8 is still down. From then on there is no
  // pointer finger, which reads as -1.
  input().HostPointer({5, 6}, true);
  Frame();
  EXPECT_FALSE(input().pointerIsTouch());
  EXPECT_TRUE(input().GetMouseButtonDown(0));
  EXPECT_EQ(input().mousePosition(), Vec2(5, 6));
  EXPECT_EQ(input().pointerFingerId(), -1);
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  struct Step {
    std::function<void(InputSystem&)> host;
    bool down, held, up;
  };
  const auto none = [](InputSystem&) {};
  const Step steps[] = {
      {[](InputSystem& in) { in.HostKey(Key::Space, true); }, true, true, false},
      {none, false, true, false},
      {[](InputSystem& in) { in.HostKey(Key::Space, true); }, false, true, false},  // auto-repeat
      {[](InputSystem& in) { in.HostKey(Key::Space, false); }, false, false, true},
      {none, false, false, false},
      {[](InputSystem& in) {
         // Both edges show in the same frame while held stays false. Unlike a short touch, a short
         // key press is not spread over two frames.
         in.HostKey(Key::Space, true);
         in.HostKey(Key::Space, false);
       },
       true, false, true},
      {none, false, false, false},
  };
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("frame " + std::to_string(frame++));
    step.host(input());
    Frame();
    EXPECT_EQ(input().GetKeyDown(Key::Space), step.down);
    EXPECT_EQ(input().GetKey(Key::Space), step.held);
    EXPECT_EQ(input().GetKeyUp(Key::Space), step.up);
    EXPECT_FALSE(input().GetKey(Key::Return)) << "other keys stay untouched";
    // Here input:: names the namespace, although the fixture has a member function of that name:
    // lookup before :: ignores functions.
    EXPECT_EQ(input::GetKeyDown(Key::Space), step.down) << "the free functions read the current engine";
  }
}

TEST_F(InputTest, TypedTextKeepsBackspaceAndReturnInOrderForOneFrame) {
  input().HostText("ab");
  input().HostKey(Key::Backspace, true);
  // No release came in between, so this is a repeat. It adds a second \b to the text even though
  // GetKeyDown reports a single edge.
  input().HostKey(Key::Backspace, true);  // a repeat deletes again
  input().HostText("c");
  input().HostKey(Key::Return, true);
  Frame();
  // Typed text and editing keys share one string in arrival order. Code that applies it from left
  // to right types "ab", deletes both letters, types "c" and submits.
  EXPECT_EQ(input().inputString(), "ab\b\bc\n");
  EXPECT_TRUE(input().GetKeyDown(Key::Backspace));
  Frame();
  EXPECT_EQ(input().inputString(), "");
}

TEST_F(InputTest, QuickTapsCloseTogetherCountUp) {
  struct TapAt {
    int frame;
    Vec2 at;
    int expected;
  };
  // Landings four frames apart are 0.08 s apart and count up while they stay close. The fourth is
  // just as soon but far away, so it starts again at 1. The last is at the same spot, but 88
  // frames (1.76 s) later, and also starts again.
  const TapAt taps[] = {
      {0, {100, 100}, 1},   {4, {110, 100}, 2},   // soon and near: a double tap
      {8, {112, 104}, 3},   {12, {600, 600}, 1},  // far away
      {100, {600, 600}, 1},                       // long after
  };
  int frame = 0;
  for (const TapAt& tap : taps) {
    // Idles up to the landing frame. The lift sent at the end of the previous round is delivered
    // by the first of these frames, so it does not share a frame with the next landing, which
    // would delay that landing.
    while (frame < tap.frame) {
      Frame();
      ++frame;
    }
    input().HostTouch(0, tap.at, TouchPhase::Began);
    Frame();
    ++frame;
    EXPECT_EQ(input().GetTouch(0).tapCount, tap.expected) << "tap at frame " << tap.frame;
    input().HostTouch(0, tap.at, TouchPhase::Ended);
  }
}

TEST_F(InputTest, BadHostInputIsRefusedWithAWarning) {
  // Has to exist before the bad calls, since their warnings are what the checks at the end look
  // for.
  log::Capture capture;
  input().HostKey(Key::None, true);
  // A value outside the key range gets the same warning as Key::None, which is why that text is
  // counted twice below.
  input().HostKey(static_cast<Key>(9999), true);
  input().HostMouseButton(7, true);
  input().HostScreenSize(0, 600);
  // The bytes FF and C0 cannot occur in valid UTF-8. They are dropped with a warning while the
  // letters around them are kept, giving "az". The second escape ends at z because z is not a hex
  // digit.
  input().HostText("a\xFF\xC0z");
  input().HostTouch(4, {1, 1}, TouchPhase::Ended);  // never landed
  Frame();
  EXPECT_EQ(input().inputString(), "az");
  EXPECT_FALSE(input().anyKey());
  EXPECT_EQ(input().touchCount(), 0);
  // The refused size 0x600 changes nothing, not even the height that would have been valid on its
  // own.
  EXPECT_EQ(input().screenWidth(), 1280);
  // There are no touches, so this index is out of range: it yields a default touch and logs the
  // warning checked next.
  EXPECT_EQ(input().GetTouch(2).fingerId, 0);
  EXPECT_TRUE(capture.Contains("GetTouch(2)"));
  EXPECT_TRUE(capture.Contains("not UTF-8"));
  EXPECT_TRUE(capture.Contains("mouse button 7"));
  EXPECT_TRUE(capture.Contains("screen size 0x600"));
  EXPECT_EQ(capture.Count("without a valid key"), 2u);
}

// --- Scripted input ------------------------------------------------------------------------------

// Logs in Update what game code would see each frame.
class InputProbe : public Component {
 public:
  void Update() override {
    const auto& in = gameObject()->engine()->System<InputSystem>();
    std::string line;
    for (const Touch& t : in.touches()) line += Describe(t) + "; ";
    if (in.GetKeyDown(Key::Space)) line += "space down; ";
    if (in.GetKey(Key::Space)) line += "space held; ";
    if (in.GetKeyUp(Key::Space)) line += "space up; ";
    // A finger also drives button 0, so the pointer's source is tested to keep taps from being
    // logged as clicks as well.
    if (in.GetMouseButtonDown(0) && !in.pointerIsTouch()) line += "click down; ";
    if (in.GetMouseButtonUp(0) && !in.pointerIsTouch()) line += "click up; ";
    if (!in.inputString().empty()) line += "typed " + in.inputString() + "; ";
    // Added even when empty, so that a line's index equals its frame number.
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

// Plays a script on a fresh engine and returns one line per frame. Events go in before the frame
// that must show them; the lines are copied out before the engine, which holds the probe, is
// destroyed.
std::vector<std::string> Play(const ScriptedInput& script, int frames) {
  Engine engine;
  auto* probe = engine.CreateObject("Probe")->AddComponent<InputProbe>();
  for (int i = 0; i < frames; ++i) {
    script.ApplyFor(engine);
    engine.Frame(kDt);
  }
  return probe->lines;
}

TEST(ScriptedInputTest, TheTimelineIsAppliedOnTheFramesItNames) {
  ScriptedInput script;
  // The end frames of HoldKey and Drag are inclusive: space is held in frames 3 to 5 and goes up
  // in 6, and the drag moves in 7 and 8 and lifts in 9. Tap and Click release one frame after they
  // press. The drag covers 30 units in two moves of 15.
  script.Tap(2, {50, 60})
      .HoldKey(3, 5, Key::Space)
      .Drag(6, 8, {0, 0}, {30, 0}, 1)
      .Click(10, {5, 5})
      .AddText(10, "hi");
  // The index in this list is the frame number. Frame 3 mixes the end of the tap with the key
  // press, and frame 6 the key release with the start of the drag.
  const std::vector<std::string> expected = {
      "",
      "",
      "finger 0 Began at (50, 60) moved (0, 0) taps 1; ",
      "finger 0 Ended at (50, 60) moved (0, 0) taps 1; space down; space held; ",
      "space held; ",
      "space held; ",
      "finger 1 Began at (0, 0) moved (0, 0) taps 1; space up; ",
      "finger 1 Moved at (15, 0) moved (15, 0) taps 1; ",
      "finger 1 Moved at (30, 0) moved (15, 0) taps 1; ",
      "finger 1 Ended at (30, 0) moved (0, 0) taps 1; ",
      "click down; typed hi; ",
      "click up; ",
      "",
  };
  EXPECT_EQ(Play(script, static_cast<int>(expected.size())), expected);
}

TEST(ScriptedInputTest, TheJournalRoundTripsThroughJson) {
  ScriptedInput script;
  script.AddScreenSize(0, 1920, 1080)
      .AddTouch(3, 2, TouchPhase::Began, {640.25f, 360.5f})
      .AddTouch(4, 2, TouchPhase::Canceled, {641, 361})
      .AddPointer(5, {0.1f, 0.2f}, true)
      .AddMouseButton(5, 1, true)
      .AddKey(6, Key::LeftShift, true)
      .AddText(6, "Größe ✓")
      .AddScroll(7, {0, -1})
      .AddKey(1, Key::F12, false);  // out of order: kept sorted by frame
  const std::string json = script.ToJson();
  std::string error;
  const auto parsed = ScriptedInput::FromJson(json, &error);
  ASSERT_TRUE(parsed) << error;
  // Needs exact equality, so floats such as 0.1f and the non-ASCII text have to survive being
  // written as text and read back.
  EXPECT_EQ(parsed->entries(), script.entries());
  // Writing the parsed script again must give the same bytes, so saving a loaded journal does not
  // alter it.
  EXPECT_EQ(parsed->ToJson(), json);
  // Added last but for frame 1, so it sorts in right after the screen size event of frame 0.
  EXPECT_EQ(script.entries()[1].event.key, Key::F12);
  // The highest frame in the script, not the frame of the event added last, which was 1.
  EXPECT_EQ(script.lastFrame(), 7);

  const auto file = std::filesystem::path(testing::TempDir()) / "scripted_input_journal.json";
  ASSERT_TRUE(script.Save(file, &error)) << error;
  const auto loaded = ScriptedInput::Load(file, &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->entries(), script.entries());
  std::filesystem::remove(file);
}

TEST(ScriptedInputTest, BrokenJournalsAreRefusedNamingTheEvent) {
  // Puts the events into an otherwise valid journal, so that the event is the sole reason for a
  // refusal.
  const auto wrap = [](const std::string& events) {
    return R"({"format": "sneakout-input", "version": 1, "events": [)" + events + "]}";
  };
  // says is a piece of the expected message, matched anywhere in it, so the wording around it may
  // change.
  struct Case {
    std::string text;
    const char* says;
  };
  // The oversized numbers are picked so that a careless conversion would pass: 4294967297 is 2^32
  // + 1 and cut to 32 bits becomes the valid version 1, and finger 4294967296 becomes 0. 1e300
  // fits a double but not a float, while 1.09e32 fits a float but not an int. 1e400 overflows even
  // a double and is refused while parsing.
  const Case cases[] = {
      {"{oops", "not JSON"},
      {R"({"format": "other", "version": 1, "events": []})", "\"format\""},
      {R"({"format": "sneakout-input", "version": 9, "events": []})", "version"},
      {wrap(R"({"frame": 1, "type": "key", "key": "Space", "down": true}, {"frame": 2, "type": "tuch"})"),
       "events[1]: unknown type \"tuch\""},
      {wrap(R"({"type": "text", "text": "a"})"), "events[0]: no \"frame\""},
      {wrap(R"({"frame": -3, "type": "text", "text": "a"})"), "events[0]: \"frame\""},
      {wrap(R"({"frame": 0, "type": "key", "key": "Spcae", "down": true})"), "not a key name"},
      {wrap(R"({"frame": 0, "type": "touch", "finger": 0, "phase": "Lifted", "pos": [1, 2]})"), "\"phase\""},
      {wrap(R"({"frame": 0, "type": "pointer", "down": true, "pos": [1]})"), "\"pos\" must be [x, y]"},
      {wrap(std::string(30000, '[') + std::string(30000, ']')), "nests deeper"},
      {wrap(R"({"frame": 0, "type": "stick", "move": [1e400, 0]})"), "not JSON"},
      // Numbers their fields cannot hold, which used to be cut, wrapped or turned into infinity.
      {R"({"format": "sneakout-input", "version": 4294967297, "events": []})", "version"},
      {wrap(R"({"frame": 0, "type": "screen", "size": [1.09e32, 720]})"), "\"size\" must be from [1, 1]"},
      {wrap(R"({"frame": 0, "type": "touch", "finger": 0, "phase": "Began", "pos": [1e300, 2]})"),
       "numbers a float can hold"},
      {wrap(R"({"frame": 0, "type": "touch", "finger": 4294967296, "phase": "Began", "pos": [1, 2]})"),
       "\"finger\" must be a whole number an int can hold"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::FromJson(c.text, &error)) << c.text;
    // Checks the message as well as the refusal, so a journal rejected for a different reason than
    // the one under test still fails.
    EXPECT_NE(error.find(c.says), std::string::npos) << "error: " << error << "\nfor: " << c.text;
  }
}

TEST(ScriptedInputTest, ARecordedSessionReplaysToTheSameInputEveryFrame) {
  // A live session with the awkward cases: a touch inside one frame, a finger that lifts and lands in
  // one frame, key repeats, typing with deletions, a resize and focus loss while things are held.
  const std::vector<std::function<void(InputSystem&)>> session = {
      [](InputSystem& in) {
        in.HostTouch(0, {10, 10}, TouchPhase::Began);
        // This end is held back and shows in the next frame, together with the landing of finger
        // 1. The recording has to reproduce that delay.
        in.HostTouch(0, {12, 10}, TouchPhase::Ended);
      },
      [](InputSystem& in) {
        in.HostTouch(1, {100, 100}, TouchPhase::Began);
        in.HostKey(Key::W, true);
      },
      [](InputSystem& in) {
        in.HostTouch(1, {120, 110}, TouchPhase::Moved);
        in.HostKey(Key::W, true);
        in.HostText("héllo");
        // Follows the typed text in the same frame, so the string must read "héllo" and then \b,
        // as the check on live[2] confirms.
        in.HostKey(Key::Backspace, true);
      },
      [](InputSystem& in) {
        in.HostTouch(1, {120, 110}, TouchPhase::Ended);
        // Held back until the following frame, whose step sends nothing. That empty step shows
        // whether the replay delivers the landing by itself.
        in.HostTouch(1, {300, 300}, TouchPhase::Began);
        in.HostScreenSize(1920, 1080);
      },
      [](InputSystem&) {},
      [](InputSystem& in) {
        in.HostPointer({40, 40}, false);
        in.HostScroll({0, 2});
        in.HostMouseButton(1, true);
      },
      [](InputSystem& in) { in.HostReleaseAll(); },
      [](InputSystem&) {},
  };
  std::vector<std::string> live;
  ScriptedInput recorded;
  {
    Engine engine;
    // Set before the recorder is created, so the session starts from a known size that the journal
    // can carry.
    ScreenOf(engine) = Screen{1280, 720, 96};
    // Declared after the engine and so destroyed before it. It must exist before the first host
    // call, or that event would be missing from the journal.
    InputRecorder recorder(engine);
    auto& input = engine.System<InputSystem>();
    for (const auto& frame : session) {
      input.HostBeginFrame();
      frame(input);
      engine.Frame(kDt);
      // Taken after the frame, when the events just sent have become readable; the replay loop
      // below samples at the same point.
      live.push_back(Snapshot(input));
    }
    // Copied to the outer scope because the recorder and its engine end with this block.
    recorded = recorder.script();
  }
  std::string error;
  // The replay uses the parsed JSON, not the recorded object, so a value lost in writing or
  // reading would also show up as a difference.
  const auto journal = ScriptedInput::FromJson(recorded.ToJson(), &error);
  ASSERT_TRUE(journal) << error;
  std::vector<std::string> replayed;
  {
    Engine engine;  // starts at the default screen size: the journal's first event sets it
    auto& input = engine.System<InputSystem>();
    for (size_t i = 0; i < session.size(); ++i) {
      journal->ApplyFor(engine);
      engine.Frame(kDt);
      replayed.push_back(Snapshot(input));
    }
  }
  EXPECT_EQ(replayed, live);
  // Equal snapshots alone would not show that the session hit its awkward cases, because both runs
  // could miss an event in the same way. These two checks pin down what the live run must have
  // seen.
  EXPECT_NE(live[2].find("text \"héllo\b\""), std::string::npos) << live[2];
  EXPECT_NE(live[6].find("Canceled"), std::string::npos) << "focus loss cancels the finger: " << live[6];
}

}  // namespace
}  // namespace platform
