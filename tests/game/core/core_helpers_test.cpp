/*
 * Checks the small helpers that game code leans on: singletons, deferred show and hide, number and
 * time texts, screenshots, random picks, child and list walks, and the routine runner. The tests
 * run inside the engine of the GameTest fixture and let time pass through RunFrames, so a check
 * before a frame and one after it tell an immediate effect from a queued one. Where an outcome is
 * mainly a message, a log capture made just before the step collects it. The order of steps
 * matters throughout: a capture made earlier, or one frame more, would change what is counted.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/format_with_value.h"
#include "core/linq_extensions.h"
#include "core/log_system.h"
#include "core/manager.h"
#include "core/mono_singleton.h"
#include "core/routine_runner.h"
#include "core/screen_shot_manager.h"
#include "core/static_timer_helper.h"
#include "core/static_variable.h"
#include "game/support/game_fixture.h"
#include "platform/log.h"
#include "platform/random.h"

using namespace sneakout;
using game_testing::GameTest;

namespace {

// Each class passes itself to its base, so Instance() returns the concrete type. The two differ
// only in the base, which decides whether an absent instance is made and whether a present one
// outlives a scene load.
class TestSceneSingleton : public MonoSingleton<TestSceneSingleton> {};
class TestGlobalSingleton : public MonoSingletonGlobal<TestGlobalSingleton> {};

class Singletons : public GameTest {};

// Leaves a mark when Awake runs, so a test can tell whether waking reached this object.
struct Woken : platform::Component {
  void Awake() override { woke = true; }
  bool woke = false;
};
class Helpers : public GameTest {};

}  // namespace

TEST_F(Singletons, AnAbsentSceneSingletonIsMadeOnceAndAnAbsentGlobalOneNever) {
  platform::log::Capture log;
  TestSceneSingleton* first = TestSceneSingleton::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "Temp Instance of TestSceneSingleton");
  EXPECT_EQ(TestSceneSingleton::Get(), first);
  // Two lookups have run by now, Instance() and Get(), but only the first found nothing, so the
  // message appears once.
  EXPECT_EQ(log.Count("No instance of TestSceneSingleton, a temporary one is created."), 1u);
  EXPECT_EQ(engine().FindObjectsOfType<TestSceneSingleton>().size(), 1u);

  EXPECT_EQ(TestGlobalSingleton::Instance(), nullptr);
  EXPECT_EQ(TestGlobalSingleton::Instance(), nullptr);
  // Nothing is kept from a failed lookup, so each of the two calls logs again. The object count
  // below stays at zero.
  EXPECT_EQ(log.Count("No instance of TestGlobalSingleton, a temporary one is created."), 2u);
  EXPECT_EQ(engine().FindObjectsOfType<TestGlobalSingleton>().size(), 0u);

  // A scene singleton ends with its scene; a global one survives the load.
  engine().CreateObject("Global")->AddComponent<TestGlobalSingleton>();
  ASSERT_TRUE(engine().LoadSceneNow(1));
  EXPECT_NE(TestGlobalSingleton::Instance(), nullptr);
  // Existing() looks without making anything. Instance() would make a new temporary object here
  // and hide that the old one went with its scene.
  EXPECT_EQ(TestSceneSingleton::Existing(), nullptr);
}

TEST_F(Singletons, ANewcomerIsDestroyedAtOnceAndTheFirstStays) {
  platform::GameObject* a = engine().CreateObject("A");
  auto* first = a->AddComponent<TestGlobalSingleton>();
  platform::log::Capture log;
  platform::GameObject* b = engine().CreateObject("B");
  b->AddComponent<TestGlobalSingleton>();
  // No frame has run since the component was added, so the newcomer goes within AddComponent
  // itself, and its whole object goes with it. Code that adds such a component must not count on
  // the object afterwards.
  EXPECT_TRUE(b->IsDestroyed());
  EXPECT_TRUE(log.Contains("Another instance of TestGlobalSingleton is already exist! Destroying self..."));
  EXPECT_EQ(TestGlobalSingleton::Instance(), first);
  EXPECT_TRUE(a->SurvivesSceneLoad());
}

// A global manager placed inside a level's tree (the missions sit in the house) is lifted to the top
// when it wakes, so the load that keeps it does not keep the level too; its siblings wake as usual.
TEST_F(Singletons, AGlobalOneInsideASceneTreeMovesToTheTopAndKeepsNothingElse) {
  platform::GameObject* level = engine().CreateObject("Level");
  // The level is off while its tree is built, so waking waits for SetActive(true) and then happens
  // in one pass over the children. Global leaves the tree in the middle of that pass, which makes
  // After, the next child, the one that a plain walk by index would skip.
  level->SetActive(false);
  platform::GameObject* global = engine().CreateObject("Global", level->transform());
  platform::GameObject* after = engine().CreateObject("After", level->transform());
  global->AddComponent<TestGlobalSingleton>();
  auto* woken = after->AddComponent<Woken>();
  level->SetActive(true);
  EXPECT_EQ(global->transform()->parent(), nullptr);
  EXPECT_TRUE(global->SurvivesSceneLoad());
  EXPECT_FALSE(level->SurvivesSceneLoad());
  EXPECT_FALSE(after->SurvivesSceneLoad());
  EXPECT_TRUE(woken->woke && woken->isActiveAndEnabled()) << "the sibling after it still wakes";
  EXPECT_EQ(TestGlobalSingleton::Instance(), global->GetComponent<TestGlobalSingleton>());
}

// Both objects still exist after Quit(), as the count of 1 shows, so the null results come from
// the quitting state and not from missing instances.
TEST_F(Singletons, AfterQuitEveryLookupReturnsNone) {
  engine().CreateObject("Scene one")->AddComponent<TestSceneSingleton>();
  engine().CreateObject("Global one")->AddComponent<TestGlobalSingleton>();
  ASSERT_NE(TestSceneSingleton::Instance(), nullptr);
  engine().Quit();
  platform::log::Capture log;
  EXPECT_EQ(TestSceneSingleton::Instance(), nullptr);
  EXPECT_EQ(TestGlobalSingleton::Instance(), nullptr);
  EXPECT_EQ(engine().FindObjectsOfType<TestSceneSingleton>().size(), 1u);  // nothing was made
  // The silence sets this path apart from an ordinary failed lookup, which logs a message for
  // either kind of singleton.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Helpers, HideIsSeenOnlyFromTheNextFrame) {
  platform::GameObject* o = engine().CreateObject("Target");
  StaticVariable::Hide(o);
  EXPECT_TRUE(StaticVariable::IsActive(o));
  EXPECT_TRUE(StaticVariable::IsActive(o->transform()));
  // Show and Hide only queue a task, and this frame carries it out. Code that hides an object and
  // asks at once still sees it active.
  RunFrames(1);
  EXPECT_FALSE(StaticVariable::IsActive(o));
  StaticVariable::Show(o->transform());
  StaticVariable::Hide(o);  // queued last, so it wins
  RunFrames(1);
  EXPECT_FALSE(StaticVariable::IsActive(o));
  // A task whose object is gone by then does nothing; a missing object is never active.
  StaticVariable::Show(o);
  engine().Destroy(o);
  RunFrames(1);
  // The cast picks the GameObject overload. A bare nullptr would fit the Transform one equally
  // well and not compile.
  EXPECT_FALSE(StaticVariable::IsActive(static_cast<platform::GameObject*>(nullptr)));
}

TEST_F(Helpers, NumberAndTimeTexts) {
  struct RoundCase {
    double in, out;
  };
  // A tie goes to the even last digit: 0.125 and 0.375 are exact in binary, so 12.5 hundredths
  // become 12 and 37.5 become 38. -1.005 is no tie, because the nearest double lies slightly
  // closer to zero, so it gives -1.0.
  for (const RoundCase& c : std::vector<RoundCase>{
           {0.125, 0.12}, {0.375, 0.38}, {-0.125, -0.12}, {0.126, 0.13}, {2.5, 2.5}, {-1.005, -1.0}}) {
    EXPECT_DOUBLE_EQ(StaticVariable::Round(c.in), c.out) << c.in;
  }
  struct TimeCase {
    int64_t seconds;
    const char* clock;
    const char* minutes;
  };
  // Minutes never roll over into hours: 6005 is 100 * 60 + 5 and reads 100:05. Two digits are the
  // least width of the clock's minutes, not a limit.
  for (const TimeCase& c : std::vector<TimeCase>{{59, "00:59", "0m 59s"},
                                                 {600, "10:00", "10m 0s"},
                                                 {0, "00:00", "0m 0s"},
                                                 {125, "02:05", "2m 5s"},
                                                 {6005, "100:05", "100m 5s"}}) {
    EXPECT_EQ(StaticTimerHelper::FormatTime(c.seconds), c.clock);
    EXPECT_EQ(StaticTimerHelper::ConvertSeconds(c.seconds), c.minutes);
  }
  // The designers' counter texts.
  struct FormatCase {
    const char* format;
    int value;
    const char* text;
  };
  // Text that cannot be filled in stays as written, such as the index {1} or the unclosed {0 at
  // the end. With D3 the minus sign comes on top of the three digits, and N2 leaves the plain
  // number.
  for (const FormatCase& c : std::vector<FormatCase>{{"Gas x{0}", 3, "Gas x3"},
                                                     {"{0:00} left, {0}!", 7, "07 left, 7!"},
                                                     {"{0:D3}", -4, "-004"},
                                                     {"{0:N2} {0", 5, "5 {0"},
                                                     {"{1} {0}", 2, "{1} 2"},
                                                     {"", 1, ""}}) {
    EXPECT_EQ(FormatWithValue(c.format, c.value), c.text) << c.format;
  }
  // -3.2 gives -1 and not -3, so callers get the sign of the value and not its nearest whole
  // number.
  EXPECT_EQ(StaticVariable::ConvertAndRount(-3.2), -1);
  EXPECT_EQ(StaticVariable::ConvertAndRount(0.0), 0);
  EXPECT_EQ(StaticVariable::AddSpaceBeforeUppercase("DogFood"), "Dog Food");
  EXPECT_EQ(StaticVariable::AddSpaceBeforeUppercase("keyGoldKey"), "key Gold Key");
  platform::log::Capture log;
  EXPECT_EQ(StaticVariable::toColor("zz"), platform::Color::White());
  EXPECT_TRUE(log.Contains("Invalid hexadecimal color value: zz"));
  LogSystem::LogSuccess("[Test] done");
  LogSystem::LogError("[Test] failed");
  // The next check counts back two lines from the end, which would run before the start of a
  // shorter list.
  ASSERT_GE(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[log.Lines().size() - 2],
            (std::pair{platform::log::Level::Success, std::string("[Test] done")}));
  EXPECT_EQ(log.Lines().back(), (std::pair{platform::log::Level::Error, std::string("[Test] failed")}));
  // Eight digits are read as red, green, blue and alpha: the last pair, 80, is 128 of 255.
  EXPECT_EQ(StaticVariable::toColor("FF000080"), (platform::Color{1, 0, 0, 128 / 255.0f}));

  // 2027-01-01 00:00:00 local plus 9 h 30 min 5 s.
  const auto t = StaticTimerHelper::ToLocalDateTime(1798761600 + 9 * 3600 + 30 * 60 + 5);
  // The seconds added past midnight come back as exactly 9, 30 and 5, so the count is taken as
  // local time already and no zone offset is added.
  EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}),
            (std::vector<int>{2027, 1, 1, 9, 30, 5}));
  // The year 2000 is divisible by 100 but also by 400, so it has a 29 February. A calendar that
  // knew only the rule for centuries would give 1 here.
  EXPECT_EQ(Manager::DayOfMonth(951782400), 29);  // 2000-02-29
}

// A screenshot is asked of the host for the frame it is taken in, named by the local time and put
// beside the data folder; a host that draws nothing lets it go at the next frame.
TEST_F(Helpers, AScreenshotIsAskedOfTheHostThatDrawsTheFrame) {
  engine().SetDataFolder(data() / "sneakout");
  auto* shots = engine().CreateObject("Shots")->AddComponent<ScreenShotManager>();
  platform::StartRoutine(shots, shots->TakeScreenShotCo());
  EXPECT_TRUE(engine().TakeFrameCaptures().empty()) << "the frame it is of has not been drawn yet";
  RunFrames(1);
  const auto captures = engine().TakeFrameCaptures();
  ASSERT_EQ(captures.size(), 1u);
  // The data folder was set to a folder inside data(), so the picture lands next to that folder
  // and not in it.
  EXPECT_EQ(captures[0].parent_path(), data());
  EXPECT_EQ(captures[0].filename().string(),
            ScreenShotManager::ScreenshotName(StaticTimerHelper::CurrentTimeInSecond()));

  platform::StartRoutine(shots, shots->TakeScreenShotCo());
  platform::log::Capture log;
  // The first frame files the request. Nobody collects it, so the second frame drops it and logs
  // that.
  RunFrames(2);
  EXPECT_TRUE(log.Contains("is dropped"));
  EXPECT_TRUE(engine().TakeFrameCaptures().empty());
}

TEST_F(Helpers, RamdomOfOneElementDrawsNothing) {
  // This generator is expected to match the engine's own at its start. If the next number of both
  // agrees after the two calls, neither call drew one; a stray draw would shift every later random
  // result.
  platform::Random untouched(7);
  EXPECT_EQ(StaticVariable::Ramdom(std::vector<int>{}), 0);
  EXPECT_EQ(StaticVariable::Ramdom(std::vector<int>{42}), 42);
  EXPECT_EQ(engine().random().NextU64(), untouched.NextU64());
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 300; ++i)
    ++seen[static_cast<size_t>(StaticVariable::Ramdom(std::vector<int>{0, 1, 2}))];
  // An even spread gives about 100 of each, and 60 lies nearly five standard deviations below
  // that, so the bound catches a lopsided pick without asking for exact counts.
  for (int count : seen) EXPECT_GT(count, 60);
}

TEST_F(Helpers, ChildWalksSeeTheChildrenAsTheyWereWhenTheWalkBegan) {
  platform::GameObject* parent = engine().CreateObject("Parent");
  for (const char* n : {"a", "b", "c"}) engine().CreateObject(n, parent->transform());
  std::string order;
  LinqExtensions::ForChild(parent->transform(), [&](platform::Transform* child) {
    order += child->gameObject()->name();
    child->SetParent(nullptr);  // moving children out must not skip any
  });
  EXPECT_EQ(order, "abc");
  // The walk moved all three children to the top level. The object named a still exists, but it is
  // no longer found under this parent.
  EXPECT_EQ(StaticVariable::FindChildByParent(parent, "a"), nullptr);

  for (const char* n : {"x", "y"}) engine().CreateObject(n, parent->transform());
  order.clear();
  LinqExtensions::ForChildReverse(parent->transform(), [&](int index, platform::Transform* child) {
    order += std::to_string(index) + child->gameObject()->name();
  });
  // The index passed along is the child's real position, not a count of steps, so the last child
  // comes first with 1.
  EXPECT_EQ(order, "1y0x");
  EXPECT_EQ(StaticVariable::FindChildByParent(parent, "y")->gameObject()->name(), "y");

  std::vector<platform::GameObject*> objects = {parent, nullptr, parent};
  int visits = 0;
  LinqExtensions::ForEach(objects, [&](platform::GameObject*) { ++visits; });
  EXPECT_EQ(visits, 2);
  // A missing action does nothing: the list is not even walked. The same list is walked once by an
  // action that is there, so the watch is known to see walks.
  struct WatchedList {
    std::vector<platform::GameObject*> items;
    int walks = 0;
    // A range-based for loop calls begin() once, so counting the calls counts the walks.
    auto begin() {
      ++walks;
      return items.begin();
    }
    auto end() { return items.end(); }
  } watched{objects};
  // An empty std::function throws when it is called, so the helpers have to test it before they
  // touch the list.
  std::function<void(platform::GameObject*)> missing;
  LinqExtensions::ForEach(watched, missing);
  LinqExtensions::SimpleForEach(watched, missing);
  EXPECT_EQ(watched.walks, 0);
  LinqExtensions::ForEach(watched, [](platform::GameObject*) {});
  EXPECT_EQ(watched.walks, 1);
  // A list hands over every element, missing ones too; an array skips them.
  visits = 0;
  LinqExtensions::SimpleForEach(objects, [&](platform::GameObject*) { ++visits; });
  EXPECT_EQ(visits, 3);
  std::array<platform::GameObject*, 3> array = {parent, nullptr, parent};
  visits = 0;
  // A missing element would add 100, so the sum of 2 proves both that the two present ones were
  // visited and that the null was never handed over.
  LinqExtensions::SimpleForEach(array, [&](platform::GameObject* o) { visits += o ? 1 : 100; });
  EXPECT_EQ(visits, 2);
}

TEST_F(Helpers, RoutineRunnerStopsEverythingWhenItsObjectIsDisabled) {
  int ticks = 0;
  // The counter comes in as a parameter because a coroutine copies its parameters into its own
  // frame. A capture would stay in the lambda object and dangle if that went first.
  auto counting = [](int* n) -> platform::Routine {
    for (;;) {
      ++*n;
      co_await platform::NextFrame();
    }
  };
  RoutineRunner* runner = RoutineRunner::Instance();
  ASSERT_NE(runner, nullptr);
  EXPECT_TRUE(runner->gameObject()->SurvivesSceneLoad());
  platform::Handle<RoutineRunner> old(runner);
  runner->StartRoutine(counting(&ticks));
  RunFrames(3);
  // The routine runs up to its first wait as soon as it is started, which counts 1, and the three
  // frames add one each.
  EXPECT_EQ(ticks, 4);
  runner->gameObject()->SetActive(false);
  RunFrames(3);
  EXPECT_EQ(ticks, 4);
  // Disabling ends the runner for good and not only its routines, so a kept raw pointer is no
  // longer valid. The handle notices this, and the next Instance() returns a fresh, enabled
  // runner.
  EXPECT_FALSE(old);
  RoutineRunner* next = RoutineRunner::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->isActiveAndEnabled());
}
