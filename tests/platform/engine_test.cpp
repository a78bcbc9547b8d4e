/*
 * Checks the order in which an engine calls its components, systems, tasks and routines, along
 * with transforms, lookups and handles. Components made for the tests append to one shared event
 * list; a test builds objects, runs frames or changes a flag, and compares the list with the
 * expected sequence. AddComponent, SetActive and Destroy leave their events at once, while Start,
 * updates, tasks and waiting routines need a frame. Events from the setup have to be cleared
 * before the step under test.
 */
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/routine.h"
#include "support/engine_fixture.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

std::vector<std::string> g_events;

class Recorder : public Component {
 public:
  // Read when an event is written, so a label set after AddComponent comes too late for Awake and
  // OnEnable, which were logged as "r".
  std::string label = "r";
  void Awake() override { g_events.push_back(label + ".Awake"); }
  void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
  void Start() override { g_events.push_back(label + ".Start"); }
  void FixedUpdate() override { g_events.push_back(label + ".FixedUpdate"); }
  void Update() override { g_events.push_back(label + ".Update"); }
  void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
  void OnApplicationPause(bool paused) override { g_events.push_back(label + (paused ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { g_events.push_back(label + ".Quit"); }
};

class StepSystem : public EngineSystem {
 public:
  explicit StepSystem(Engine&) {}
  void BeginFrame() override { g_events.push_back("system.BeginFrame"); }
  void FixedStep(float) override { g_events.push_back("system.FixedStep"); }
  void EndFrame() override { g_events.push_back("system.EndFrame"); }
};

// Only Update: must not be walked by the fixed or late loops.
class UpdateOnly : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// Endless, so it stops when its owner goes away or it is stopped. The first mark is written while
// StartRoutine runs, the later ones once a frame.
Routine RecordEachFrame() {
  for (;;) {
    g_events.push_back("routine");
    co_await NextFrame();
  }
}

class RoutineOwner : public Component {
 public:
  void Start() override { StartRoutine(this, RecordEachFrame()); }
  void Update() override {
    // Queued during Update but run after LateUpdate of the same frame, which is what the "task"
    // entry shows.
    Current().tasks().Enqueue([] { g_events.push_back("task"); });
  }
};

class Order : public EngineTest {
 protected:
  void SetUp() override { g_events.clear(); }
};

}  // namespace

TEST_F(Order, OneFrameRunsInTheDocumentedOrder) {
  engine().System<StepSystem>();
  GameObject* o = engine().CreateObject("A");
  o->AddComponent<Recorder>();
  o->AddComponent<RoutineOwner>();
  EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_events.clear();

  // 0.02 s is exactly one fixed step.
  engine().Frame(0.02f);
  // In the first frame "routine" follows r.Start, because its first leg runs inside StartRoutine.
  // NextFrame then holds it until the second frame, where its place is between Update and
  // LateUpdate.
  const std::vector<std::string> first = {
      "system.BeginFrame", "r.Start",      "routine",       "r.FixedUpdate", "system.FixedStep", "r.Update",
      "r.LateUpdate",      "task",         "system.EndFrame"};
  EXPECT_EQ(g_events, first);

  g_events.clear();
  engine().Frame(0.02f);
  const std::vector<std::string> second = {"system.BeginFrame", "r.FixedUpdate", "system.FixedStep", "r.Update",
                                           "routine",           "r.LateUpdate",  "task",             "system.EndFrame"};
  EXPECT_EQ(g_events, second);
}

TEST_F(Order, FixedStepsFollowScaledTimeInWholeSteps) {
  GameObject* o = engine().CreateObject("A");
  o->AddComponent<Recorder>();
  auto count_fixed = [] {
    return std::count(g_events.begin(), g_events.end(), std::string("r.FixedUpdate"));
  };
  // A step is 0.02 s. A frame of 0.05 is two and a half steps, so ten steps from four frames need
  // the remainder carried over; dropping it would give eight. The long frame is cut to 1/3 s,
  // which is 16.7 steps and so 16 whole ones.
  struct Case {
    float time_scale;
    float frame;
    int frames;
    long expected_fixed;
  } cases[] = {
      {1.0f, 0.05f, 4, 10},  // 0.2 s of game time
      {0.5f, 0.04f, 5, 5},   // 0.1 s of game time
      {0.0f, 0.1f, 5, 0},    // paused game: no physics
      {1.0f, 1.0f, 1, 16},   // a long hitch counts as at most a third of a second
  };
  for (const auto& c : cases) {
    engine().time().timeScale = c.time_scale;
    g_events.clear();
    RunFrames(c.frames, c.frame);
    EXPECT_EQ(count_fixed(), c.expected_fixed) << "time scale " << c.time_scale << ", frame " << c.frame;
  }
}

TEST_F(Order, HidingAndShowingRunsDisableAndEnableThroughTheHierarchy) {
  GameObject* parent = engine().CreateObject("P");
  parent->AddComponent<Recorder>()->label = "p";
  GameObject* child = engine().CreateObject("C", parent->transform());
  child->AddComponent<Recorder>()->label = "c";
  GameObject* hidden = engine().CreateObject("H", parent->transform());
  // Hidden before the component is added, since adding to a shown object would run Awake at once.
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>()->label = "h";  // no Awake until it is first shown
  RunFrames(1);
  g_events.clear();

  parent->SetActive(false);
  // The parent reports before the child. h is absent: it was never enabled, so there is nothing to
  // disable.
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  g_events.clear();
  RunFrames(1);
  EXPECT_TRUE(g_events.empty()) << "inactive objects get no updates";

  // Turns on the object's own flag, but being active in the hierarchy needs the parent too, so no
  // event follows yet.
  hidden->SetActive(true);  // still under a hidden parent
  EXPECT_TRUE(g_events.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnEnable", "c.OnEnable", "h.Awake", "h.OnEnable"}));
  g_events.clear();
  RunFrames(1);
  // Only the newcomer starts; the others started long ago.
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), std::string("h.Start")), 1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), std::string("p.Start")), 0);
}

TEST_F(Order, DisabledComponentStillAwakesButNeverStartsUntilEnabled) {
  GameObject* o = engine().CreateObject("A");
  auto* r = o->AddComponent<Recorder>();
  // Disabled before the first frame, so Start is still owed. Enabling runs OnEnable inside the
  // call, and Start comes in the frame after it.
  r->SetEnabled(false);
  g_events.clear();
  RunFrames(2);
  EXPECT_TRUE(g_events.empty());
  r->SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(g_events[0], "r.OnEnable");
  EXPECT_EQ(g_events[1], "r.Start");
}

TEST_F(Order, DestroyDisablesAndDestroysAtOnceAndHandlesTurnNull) {
  GameObject* parent = engine().CreateObject("P");
  parent->AddComponent<Recorder>()->label = "p";
  GameObject* child = engine().CreateObject("C", parent->transform());
  auto* c = child->AddComponent<Recorder>();
  c->label = "c";
  // Taken before the destruction, after which the raw pointers may no longer be used; a handle
  // turns false instead.
  Handle<GameObject> hp(parent);
  Handle<Transform> ht(child->transform());
  Handle<Recorder> hc(c);
  RunFrames(1);
  g_events.clear();

  engine().Destroy(parent);
  // The whole subtree is disabled before the first OnDestroy, so no component in it has been
  // destroyed yet when an OnDisable runs.
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_FALSE(hp);
  EXPECT_FALSE(ht);
  EXPECT_FALSE(hc);
  EXPECT_EQ(engine().Find("C", true), nullptr);
  EXPECT_EQ(engine().LiveObjectCount(), 0u);
  g_events.clear();
  RunFrames(2);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(Order, DispatchSkipsComponentsWithoutTheCall) {
  GameObject* o = engine().CreateObject("A");
  auto* u = o->AddComponent<UpdateOnly>();
  RunFrames(3);
  EXPECT_EQ(u->updates, 3);
}

TEST_F(Order, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawned : Recorder {
    // Set in the constructor, which runs before Awake, so the very first event already carries the
    // label.
    Spawned() { label = "s"; }
  };
  struct Spawner : Component {
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      Current().CreateObject("Spawned")->AddComponent<Spawned>();
    }
  };
  engine().CreateObject("A")->AddComponent<Spawner>();
  g_events.clear();
  RunFrames(1);
  // The newcomer is awake and enabled at once but gets no Start, Update or LateUpdate in the frame
  // that made it.
  EXPECT_EQ(g_events, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
  g_events.clear();
  RunFrames(1);
  EXPECT_EQ(g_events.front(), "s.Start");
}

TEST_F(Order, PauseResumeAndQuitReachEveryLiveComponentOnce) {
  GameObject* a = engine().CreateObject("A");
  a->AddComponent<Recorder>()->label = "a";
  GameObject* b = engine().CreateObject("B");
  b->AddComponent<Recorder>()->label = "b";
  b->SetActive(false);
  g_events.clear();
  engine().SendApplicationPause(true);
  engine().SendApplicationPause(false);
  engine().Quit();
  engine().Quit();
  // b is hidden and hears nothing, and the second Quit adds no event.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit"}));
}

// --- Task queue --------------------------------------------------------------------------------------

TEST_F(EngineTest, QueuedHideIsSeenOnlyAtTheQueuesNextRun) {
  GameObject* o = engine().CreateObject("Target");
  struct Hider : Component {
    Handle<GameObject> target;
    std::vector<bool> seen;
    int frame = 0;
    void Update() override {
      if (frame++ == 0) {
        GameObject* t = target.Get();
        // Holds a handle and not the pointer, because a target could be destroyed before the queue
        // runs.
        Current().tasks().Enqueue([h = Handle<GameObject>(t)] {
          if (h) h->SetActive(false);
        });
      }
      // Read after the task was queued: the first frame still sees true, since the queue runs
      // after the updates, and the second sees false.
      seen.push_back(target->activeSelf());
    }
  };
  auto* hider = engine().CreateObject("Hider")->AddComponent<Hider>();
  hider->target = o;
  RunFrames(2);
  EXPECT_EQ(hider->seen, (std::vector<bool>{true, false}));
}

TEST_F(EngineTest, TaskQueueTakesTasksFromOtherThreadsInOrder) {
  std::vector<int> ran;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) engine().tasks().Enqueue([&ran, i] { ran.push_back(i); });
  });
  // Joined before the check, so the hundred tasks are queued and none has run. They push to ran on
  // the thread that runs the frames, so the vector needs no lock.
  worker.join();
  EXPECT_TRUE(ran.empty());
  // A task queued by a task waits for the next run.
  engine().tasks().Enqueue([&] { engine().tasks().Enqueue([&] { ran.push_back(-1); }); });
  // Runs the hundred and the outer task, which puts the -1 task in the queue for the next frame;
  // the size stays at 100.
  RunFrames(1);
  ASSERT_EQ(ran.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
  RunFrames(1);
  EXPECT_EQ(ran.back(), -1);
}

// --- Scene graph -------------------------------------------------------------------------------------

TEST_F(EngineTest, TransformsComposeAndKeepWorldPoseWhenReparented) {
  GameObject* parent = engine().CreateObject("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = engine().CreateObject("Child", parent->transform());
  child->transform()->SetLocalPosition({0, 0, 1});

  // Turning right by 90 degrees sends forward (+Z) to +X.
  const Vec3 p = child->transform()->position();
  // The local (0, 0, 1) is scaled to 2, turned onto +X and moved by the parent's 10: 10 + 2 = 12.
  EXPECT_NEAR(p.x, 12.0f, 1e-4f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  EXPECT_NEAR(child->transform()->forward().x, 1.0f, 1e-4f);
  EXPECT_NEAR(parent->transform()->InverseTransformPoint(p).z, 1.0f, 1e-4f);

  // Detaching keeps the world pose, so the local values take over what came from the parent; the
  // child becomes the second root.
  child->transform()->SetParent(nullptr);
  EXPECT_NEAR(child->transform()->position().x, 12.0f, 1e-4f);
  EXPECT_NEAR(child->transform()->lossyScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(child->transform()->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(engine().Roots().size(), 2u);
}

TEST_F(EngineTest, EulerAnglesRoundTripInZeroTo360) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {-10, -90, 0}, {80, 190, 350}, {0, 270, 0}, {45, 0, 180}};
  for (const Vec3& e : cases) {
    const Quat q = QuatFromEuler(e);
    const Vec3 back = EulerFromQuat(q);
    // Compares rotations, not triples, because different Euler angles can mean the same turn: -90
    // comes back as 270.
    EXPECT_LT(QuatAngle(q, QuatFromEuler(back)), 0.01f) << ToString(e) << " -> " << ToString(back);
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
  }
  EXPECT_NEAR(EulerFromQuat(QuatFromEuler({0, -90, 0})).y, 270.0f, 1e-3f);
}

TEST_F(EngineTest, FindByNamePathAndComponentLookups) {
  GameObject* house = engine().CreateObject("House");
  GameObject* kitchen = engine().CreateObject("Kitchen", house->transform());
  GameObject* door = engine().CreateObject("Door", kitchen->transform());
  door->AddComponent<UpdateOnly>();
  // Hides the door too, through its parent. Path searches and lookups given true still find it;
  // the plain ones do not.
  kitchen->SetActive(false);

  EXPECT_EQ(engine().FindByPath("House/Kitchen/Door"), door);
  EXPECT_EQ(engine().FindByPath("House/Hall/Door"), nullptr);
  EXPECT_EQ(engine().Find("Door"), nullptr) << "a plain name search skips hidden objects";
  EXPECT_EQ(engine().Find("Door", true), door);
  EXPECT_EQ(house->transform()->Find("Kitchen/Door"), door->transform());
  EXPECT_EQ(door->GetComponentInParent<UpdateOnly>(), door->GetComponent<UpdateOnly>());
  EXPECT_EQ(house->GetComponentInChildren<UpdateOnly>(), nullptr);
  EXPECT_NE(house->GetComponentInChildren<UpdateOnly>(true), nullptr);
  EXPECT_EQ(engine().FindObjectOfType<UpdateOnly>(), nullptr) << "hidden components are not live singletons";
  kitchen->SetActive(true);
  EXPECT_EQ(engine().FindObjectOfType<UpdateOnly>(), door->GetComponent<UpdateOnly>());
}

// A lookup that found nothing is remembered; whatever could make the component findable since must
// make the next lookup see it.
TEST_F(EngineTest, AComponentLookupThatFoundNothingSeesWhatIsAddedEnabledOrShownSince) {
  struct Case {
    const char* what;
    std::function<UpdateOnly*(GameObject& shown, GameObject& hidden)> make_findable;
  };
  const Case cases[] = {
      {"added", [](GameObject& shown, GameObject&) { return shown.AddComponent<UpdateOnly>(); }},
      {"enabled",
       [this](GameObject& shown, GameObject&) {
         auto* u = shown.AddComponent<UpdateOnly>();
         u->SetEnabled(false);
         // This miss is on purpose: the component exists by now, so enabling it, not adding it,
         // has to undo the remembered result.
         EXPECT_EQ(engine().FindObjectOfType<UpdateOnly>(), nullptr);
         u->SetEnabled(true);
         return u;
       }},
      {"shown",
       [this](GameObject&, GameObject& hidden) {
         auto* u = hidden.AddComponent<UpdateOnly>();
         EXPECT_EQ(engine().FindObjectOfType<UpdateOnly>(), nullptr);
         hidden.transform()->parent()->gameObject()->SetActive(true);
         return u;
       }},
      {"moved out of a hidden parent",
       [this](GameObject& shown, GameObject& hidden) {
         auto* u = hidden.AddComponent<UpdateOnly>();
         EXPECT_EQ(engine().FindObjectOfType<UpdateOnly>(), nullptr);
         hidden.transform()->SetParent(shown.transform());
         return u;
       }},
      {"on a new object",
       [this](GameObject& shown, GameObject&) {
         return engine().CreateObject("New", shown.transform())->AddComponent<UpdateOnly>();
       }},
  };
  for (const Case& c : cases) {
    GameObject* shown = engine().CreateObject(std::string("Shown ") + c.what);
    GameObject* cover = engine().CreateObject(std::string("Cover ") + c.what);
    GameObject* hidden = engine().CreateObject("Hidden", cover->transform());
    cover->SetActive(false);
    // Primes the memory with a miss, so a change that failed to clear it would make the lookup
    // below return null.
    EXPECT_EQ(engine().FindObjectOfType<UpdateOnly>(), nullptr) << c.what;
    UpdateOnly* made = c.make_findable(*shown, *hidden);
    EXPECT_EQ(engine().FindObjectOfType<UpdateOnly>(), made) << c.what;
    // Both go, since the component may sit under either. The last lookup then shows that a found
    // one isn't handed out after its destruction.
    engine().Destroy(shown);
    engine().Destroy(cover);
    EXPECT_EQ(engine().FindObjectOfType<UpdateOnly>(), nullptr) << c.what;
  }
}

TEST_F(EngineTest, ParentingUnderOwnChildIsRefused) {
  GameObject* a = engine().CreateObject("A");
  GameObject* b = engine().CreateObject("B", a->transform());
  // This would close a loop in which a walk up the parents never ends; both links stay as they
  // were.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(b->transform()->parent(), a->transform());
}

// --- Routines ----------------------------------------------------------------------------------------

namespace {
// Name and unscaled time of each step. The routine writes through a pointer, so the timeline has
// to outlive it.
struct Timeline {
  std::vector<std::pair<std::string, double>> marks;
};

Routine WaitBoth(Timeline* t) {
  co_await WaitRealSeconds(0.5f);
  t->marks.emplace_back("real", Current().time().unscaledTime);
  co_await WaitSeconds(0.5f);
  t->marks.emplace_back("scaled", Current().time().unscaledTime);
}

class Host : public Component {};
}  // namespace

TEST_F(EngineTest, RoutinesWaitInRealTimeWhileTheGameIsPausedButNotInScaledTime) {
  Timeline t;
  auto* owner = engine().CreateObject("Owner")->AddComponent<Host>();
  engine().time().timeScale = 0;
  StartRoutine(owner, WaitBoth(&t));
  RunFrames(50, 0.02f);  // one second of wall time, no game time
  ASSERT_EQ(t.marks.size(), 1u);
  EXPECT_EQ(t.marks[0].first, "real");
  EXPECT_NEAR(t.marks[0].second, 0.5, 0.021);
  // The scaled wait began near 0.5 s but got nowhere while the scale was 0. It counts from 1.0,
  // where the game resumes, so it ends near 1.5; 30 frames of 0.02 s reach 1.6.
  engine().time().timeScale = 1;
  RunFrames(30, 0.02f);
  ASSERT_EQ(t.marks.size(), 2u);
  EXPECT_NEAR(t.marks[1].second - 1.0, 0.5, 0.021);
}

TEST_F(EngineTest, RoutinesStopWithTheirObjectButNotWithTheComponentsEnabledFlag) {
  int ticks = 0;
  // A lambda routine finds its captures in the lambda object, not in its own frame, so the lambda
  // is kept in a local that outlives the routine.
  auto counter = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  GameObject* o = engine().CreateObject("Owner");
  auto* owner = o->AddComponent<Host>();
  StartRoutine(owner, counter());
  EXPECT_EQ(ticks, 1) << "the first leg runs inside StartRoutine";
  RunFrames(2);
  EXPECT_EQ(ticks, 3);
  // The enabled flag doesn't hold a routine back, so the count goes on to 4; hiding the object is
  // what removes the routine.
  owner->SetEnabled(false);
  RunFrames(1);
  EXPECT_EQ(ticks, 4);
  o->SetActive(false);
  RunFrames(2);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(EngineTest, NestedRoutinesRunToTheEndBeforeTheirCaller) {
  std::vector<std::string> log;
  auto inner = [&]() -> Routine {
    log.push_back("inner start");
    co_await WaitSeconds(0.1f);
    log.push_back("inner end");
  };
  auto outer = [&]() -> Routine {
    log.push_back("outer start");
    // Starts inner at once, up to its first wait, and resumes outer after inner has finished.
    co_await inner();
    log.push_back("outer end");
  };
  auto* owner = engine().CreateObject("Owner")->AddComponent<Host>();
  StartRoutine(owner, outer());
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  RunFrames(10, 0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(EngineTest, ARoutineMayStopItselfAndWaitUntilAConditionHolds) {
  bool flag = false;
  int after = 0;
  // Captured by reference, because the id is known once StartRoutine has returned. The first leg
  // stops at WaitUntil with flag false, so self is set before it is used.
  RoutineId self = 0;
  auto r = [&]() -> Routine {
    co_await WaitUntil([&] { return flag; });
    ++after;
    // The stop takes effect at the next co_await at the latest, so the routine is not resumed for
    // the second increment.
    StopRoutine(self);
    co_await NextFrame();
    ++after;  // never reached
  };
  auto* owner = engine().CreateObject("Owner")->AddComponent<Host>();
  self = StartRoutine(owner, r());
  RunFrames(3);
  EXPECT_EQ(after, 0);
  flag = true;
  RunFrames(3);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(engine().routines().IsRunning(self));
}

// A condition that owns something (a handle, a shared pointer) is destroyed exactly once, however the
// routine ends: a double destruction here corrupts reference counts far from the routine.
TEST_F(EngineTest, ConditionsThatOwnStateAreReleasedOnce) {
  // The use count is the measure: the routine's parameter and both conditions hold copies, and a
  // count back at 1 means they were let go without one being released twice.
  auto token = std::make_shared<int>(0);
  auto r = [](std::shared_ptr<int> t) -> Routine {
    auto ready = [t] { return *t > 0; };
    co_await WaitUntil(ready);
    auto busy = [t] { return *t < 2; };
    co_await WaitWhile(busy);
  };
  auto* owner = engine().CreateObject("Owner")->AddComponent<Host>();
  StartRoutine(owner, r(token));
  RunFrames(2);
  EXPECT_GT(token.use_count(), 1);
  *token = 1;
  RunFrames(2);
  *token = 2;
  RunFrames(2);
  EXPECT_EQ(engine().routines().Count(), 0u);
  EXPECT_EQ(token.use_count(), 1);

  // Stopped while waiting: the frame and its condition go too.
  *token = 0;
  const RoutineId id = StartRoutine(owner, r(token));
  RunFrames(1);
  StopRoutine(id);
  // Checked without a frame in between, so StopRoutine has to free the waiting routine inside the
  // call.
  EXPECT_EQ(token.use_count(), 1);
}
