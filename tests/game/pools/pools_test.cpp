/*
 * Drives the two object pools through a small JSON scene: items are pushed and popped, frames are
 * run, and the tests read back parent, name, pose, active flag, raised events and log lines. The
 * fixture loads the same scene into a fresh engine for each test, then adds a listener component
 * that gathers the object events. Pooling itself takes effect at once, but hiding a pushed item
 * and showing a reused one waits for a frame, so many checks sit on both sides of a RunFrames or
 * RunSeconds call.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/event_bus.h"
#include "game/support/game_fixture.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "pools/pool_by_id.h"
#include "pools/pool_manager.h"

using namespace sneakout;
using game_testing::GameTest;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

namespace {

// Knife is an ordinary kind with a template, Flash an effect with one, Apple an ordinary kind without.
constexpr const char* kPoolScene = R"({
  "templates": {
    "Knife": { "name": "Knife Model", "components": [ { "type": "AudioSource", "playOnAwake": false } ] },
    "Spark": { "name": "Spark" }
  },
  "objects": [
    {
      "name": "Pools",
      "components": [
        {
          "type": "PoolManager",
          "effectObjects": [ { "poolName": "Flash", "poolRef": "Spark" } ],
          "otherObjects": [ { "poolName": "Knife", "poolRef": "Knife" } ]
        },
        { "type": "PoolByID" }
      ]
    },
    { "name": "Kitchen", "position": [5, 0, 0] },
    { "name": "Table", "position": [3, 1, 2] }
  ]
})";

// Counts the object events the pools raise.
class ObjectEvents : public platform::Component {
 public:
  // Raw pointers in the order the events were raised; tests compare them with the object they
  // pushed and clear the lists between steps.
  std::vector<GameObject*> created, removed;
  void OnEnable() override {
    // Each Add here has a matching Remove in OnDisable, so the bus stops calling this component
    // once it is switched off.
    GameEvent::OnCreateObject.Add(this, &ObjectEvents::OnCreate);
    GameEvent::OnRemoveObject.Add(this, &ObjectEvents::OnRemove);
  }
  void OnDisable() override {
    GameEvent::OnCreateObject.Remove(this, &ObjectEvents::OnCreate);
    GameEvent::OnRemoveObject.Remove(this, &ObjectEvents::OnRemove);
  }
  void OnCreate(GameObject* o) { created.push_back(o); }
  void OnRemove(GameObject* o) { removed.push_back(o); }
};

// Puts kPoolScene into the engine of GameTest and keeps plain pointers to both pools and the
// listener. The engine owns all three, so nothing is deleted here.
class Pools : public GameTest {
 protected:
  void SetUp() override {
    const auto file = data() / "pools.json";
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before LoadSceneFile reads it.
    std::ofstream(file) << kPoolScene;
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFile(file, &error)) << error;
    // Looked up after the load because both pools are components of the scene's "Pools" object.
    pool_ = PoolManager::Existing();
    by_id_ = PoolByID::Existing();
    ASSERT_NE(pool_, nullptr);
    ASSERT_NE(by_id_, nullptr);
    events_ = engine().CreateObject("Events")->AddComponent<ObjectEvents>();
  }

  // Makes a bare object without going through a pool, so a test can push something no template
  // produced. A null parent leaves it at the scene root.
  GameObject* Item(const std::string& name, GameObject* parent) {
    return engine().CreateObject(name, parent ? parent->transform() : nullptr);
  }
  // Compares by distance, since float rounding can leave a placed object slightly off the
  // requested point.
  static bool Near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; }

  PoolManager* pool_ = nullptr;
  PoolByID* by_id_ = nullptr;
  ObjectEvents* events_ = nullptr;
};

}  // namespace

TEST_F(Pools, PushedItemsLeaveTheWorldAfterTheFrameAndComeBackOldestFirst) {
  GameObject* kitchen = engine().FindByPath("Kitchen");
  GameObject* a = Item("Knife A", kitchen);
  GameObject* b = Item("Knife B", kitchen);

  // The last argument decides the parent: false moves the item under the pool within the call,
  // true leaves it where it hangs. Only the active flag waits for the frame.
  pool_->PushPool(a, PoolName::Knife, false);
  pool_->PushPool(b, PoolName::Knife, true);  // an item that keeps its parent
  EXPECT_TRUE(a->activeSelf()) << "hiding waits for the task queue";
  EXPECT_EQ(a->transform()->parent(), pool_->transform());
  EXPECT_EQ(b->transform()->parent(), kitchen->transform());
  RunFrames(1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());

  const Quat turned = platform::QuatFromEuler(Vec3(0, 90, 0));
  // The pool is a queue: a went in before b, so a comes out first, even though they now have
  // different parents.
  GameObject* first = pool_->PopPool(PoolName::Knife, Vec3(1, 2, 3), turned, false);
  GameObject* second = pool_->PopPool(PoolName::Knife, Vec3(4, 5, 6), turned, false);
  EXPECT_EQ(first, a);
  EXPECT_EQ(second, b);
  EXPECT_FALSE(first->activeSelf()) << "showing waits for the task queue";
  RunFrames(1);
  for (GameObject* o : {first, second}) {
    EXPECT_TRUE(o->activeSelf());
    // Popping renames the item from "Knife A" or "Knife B" to its kind, the name that PushPool
    // without a kind relies on.
    EXPECT_EQ(o->name(), "Knife");
    EXPECT_EQ(o->transform()->parent(), nullptr);
  }
  EXPECT_TRUE(Near(first->transform()->position(), Vec3(1, 2, 3)));
  EXPECT_TRUE(Near(second->transform()->position(), Vec3(4, 5, 6)));
  // Both items are out, and this lookup gives null on an empty pool where PopPool would make a new
  // instance.
  EXPECT_EQ(pool_->ActiveObjectInPools(PoolName::Knife), nullptr);
}

TEST_F(Pools, AnEmptyPoolMakesANamedInstanceAtThePose) {
  platform::log::Capture log;
  const Quat turned = platform::QuatFromEuler(Vec3(0, 45, 0));
  GameObject* made = pool_->PopPool(PoolName::Knife, Vec3(2, 1, -3), turned, false);
  ASSERT_NE(made, nullptr);
  // The template calls itself "Knife Model"; the instance must carry the kind's name instead.
  EXPECT_EQ(made->name(), "Knife");
  EXPECT_TRUE(Near(made->transform()->position(), Vec3(2, 1, -3)));
  EXPECT_NEAR(made->transform()->eulerAngles().y, 45, 1e-3);
  EXPECT_EQ(log.Count("Spawn new item"), 1u);

  // Under a parent: placed there, world pose as asked, and no log line.
  GameObject* table = engine().FindByPath("Table");
  // The first knife was never pushed back, so this is another new instance. Table stands at (3, 1,
  // 2); a pose wrongly taken as local would end up at (6, 3, 4) instead of (3, 2, 2).
  auto* source = pool_->PopPoolWithComponent<platform::AudioSource>(PoolName::Knife, table->transform(),
                                                                    Vec3(3, 2, 2), platform::QuatIdentity());
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->transform()->parent(), table->transform());
  EXPECT_TRUE(Near(source->transform()->position(), Vec3(3, 2, 2)));
  EXPECT_EQ(source->gameObject()->name(), "Knife");
  EXPECT_EQ(log.Count("Spawn new item"), 1u);
}

TEST_F(Pools, OnlyKindsThatAreNotEffectsAnnounceTheirComingAndGoing) {
  // The expected count holds for each direction: 0 for Flash, listed under effectObjects, and 1
  // for Knife, listed under otherObjects.
  struct Case {
    PoolName id;
    size_t events;
  };
  for (const Case& c : {Case{PoolName::Flash, 0}, Case{PoolName::Knife, 1}}) {
    SCOPED_TRACE(std::string(platform::EnumToString(c.id)));
    // One listener serves both rounds, so the lists must start empty for the sizes to be per kind.
    events_->created.clear();
    events_->removed.clear();
    GameObject* o = Item("Thing", nullptr);
    pool_->PushPool(o, c.id, false);
    RunFrames(1);
    EXPECT_EQ(events_->removed.size(), c.events);
    GameObject* back = pool_->PopPool(c.id, Vec3(0), platform::QuatIdentity(), false);
    EXPECT_EQ(back, o);
    // No frame has run since the pop, so the created event is raised inside PopPool itself.
    EXPECT_EQ(events_->created.size(), c.events);
    if (c.events) {
      EXPECT_EQ(events_->removed.front(), o);
    }
    // Taken out quietly: no event, whatever the kind.
    pool_->PushPool(o, c.id, false);
    // Drops the entry left by the PopPool above, so the check below sees only what
    // ActiveObjectInPools raises.
    events_->created.clear();
    EXPECT_EQ(pool_->ActiveObjectInPools(c.id), o);
    EXPECT_TRUE(events_->created.empty());
  }
  EXPECT_TRUE(pool_->IsEffect(PoolName::Flash));
  EXPECT_FALSE(pool_->IsEffect(PoolName::Knife));
}

TEST_F(Pools, ADelayedPushWithACallbackCallsBackThenPushesOneSecondLater) {
  GameObject* knife = Item("Knife", nullptr);
  int called = 0;
  // Counted from this call, the callback is due at 2 s and the push at 3 s. The checks fall at
  // about 1.9, 2.1, 2.9 and 3.2 s, on either side of each moment. The lambda holds a reference to
  // called, which outlives the wait because the frames run inside this test.
  pool_->PushToPushAfter(knife, PoolName::Knife, 2.0f, [&called] { ++called; });
  // The pool's own object going dark does not stop it: the wait runs elsewhere.
  pool_->gameObject()->SetActive(false);

  RunSeconds(1.9);
  EXPECT_EQ(called, 0);
  RunSeconds(0.2);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(events_->removed.empty());
  EXPECT_TRUE(knife->activeSelf());
  RunSeconds(0.8);
  EXPECT_TRUE(events_->removed.empty());
  RunSeconds(0.3);
  EXPECT_EQ(called, 1);
  ASSERT_EQ(events_->removed.size(), 1u);
  EXPECT_EQ(events_->removed.front(), knife);
  EXPECT_FALSE(knife->activeSelf());
  EXPECT_EQ(knife->transform()->parent(), pool_->transform());

  // Game time drives it: paused, nothing happens.
  GameObject* fork = Item("Fork", nullptr);
  // Without a callback there is no extra second: the item is gone after 0.6 s of game time, well
  // before 0.5 + 1 s.
  pool_->PushToPushAfter(fork, PoolName::Knife, 0.5f);
  engine().time().timeScale = 0;
  // RunFrames is needed here: RunSeconds loops until game time has advanced, which would never
  // happen at a time scale of 0.
  RunFrames(120);  // two seconds of frames; game time stands still
  EXPECT_TRUE(fork->activeSelf());
  engine().time().timeScale = 1;
  RunSeconds(0.6);
  EXPECT_FALSE(fork->activeSelf());
}

TEST_F(Pools, KindsWithoutATemplateOrAPoolNameAreRefusedWithALogLine) {
  platform::log::Capture log;
  EXPECT_FALSE(pool_->IsTemplateByName(PoolName::Apple));
  EXPECT_EQ(pool_->PopPool(PoolName::Apple, Vec3(0), platform::QuatIdentity(), false), nullptr);
  EXPECT_EQ(pool_->PopPool(PoolName::Apple, engine().FindByPath("Table")->transform(), Vec3(0),
                           platform::QuatIdentity()),
            nullptr);
  EXPECT_EQ(
      pool_->PopPoolWithComponent<platform::AudioSource>(PoolName::Apple, Vec3(0), platform::QuatIdentity()),
      nullptr);
  // One line for each of the three pops above; IsTemplateByName answers without logging.
  EXPECT_EQ(log.Count("Apple"), 3u);
  EXPECT_EQ(log.Count("Spawn new item"), 0u);

  // Pushed by name: only a name the pool gave works.
  GameObject* stray = Item("Kitchen Knife", nullptr);
  // The whole name has to match a kind, so "Kitchen Knife" is refused although it contains
  // "Knife".
  pool_->PushPool(stray);
  EXPECT_EQ(log.Count("Kitchen Knife"), 1u);
  EXPECT_TRUE(events_->removed.empty());
  GameObject* named = Item("Knife", nullptr);
  pool_->PushPool(named);
  EXPECT_EQ(pool_->ActiveObjectInPools(PoolName::Knife), named);
}

TEST_F(Pools, TemplatePoolReusesInactiveInstancesInCreationOrder) {
  const auto dir = data() / "assets" / "fx";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Trail.json")
      << R"({ "name": "Trail", "components": [ { "type": "AudioSource", "playOnAwake": false } ] })";
  // This is a copy, so the changed asset folder takes effect only through SetSceneCatalog.
  auto catalog = engine().sceneCatalog();
  catalog.asset_dir = data() / "assets";
  engine().SetSceneCatalog(catalog);

  // The path is relative to the asset folder and leaves out ".json".
  GameObject* a = by_id_->GetTemplate(std::string("fx/Trail"));
  GameObject* b = by_id_->GetTemplate(std::string("fx/Trail"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b) << "both are in use";
  EXPECT_EQ(a->name(), "Trail");
  // Both requests share one entry, keyed by the path.
  EXPECT_EQ(by_id_->poolTemplates.size(), 1u);

  by_id_->PushToPool(a);
  by_id_->PushToPool(b);
  RunFrames(1);
  // Two requests in one frame: the first inactive instance, then the next, never the same one twice.
  const PoolByID::Template trail = by_id_->poolTemplates.at("fx/Trail");
  // Asking by Template and asking by path draw on the same instances, so the two calls can be
  // mixed.
  GameObject* again = by_id_->GetTemplate(trail, Vec3(1, 0, 0), platform::QuatIdentity());
  GameObject* next = by_id_->GetTemplate(std::string("fx/Trail"));
  EXPECT_EQ(again, a);
  EXPECT_EQ(next, b);
  EXPECT_TRUE(Near(again->transform()->position(), Vec3(1, 0, 0)));
  RunFrames(1);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  // With a and b both active again, the pool has nothing to reuse and must make a third instance.
  GameObject* third = by_id_->GetTemplate(std::string("fx/Trail"));
  EXPECT_NE(third, a);
  EXPECT_NE(third, b);
  EXPECT_EQ(third->name(), "Trail");

  // A delayed return counts real time: it lands while the game is paused.
  engine().time().timeScale = 0;
  by_id_->PushToPool(third, 0.5f);
  RunFrames(27);  // 0.45 s
  EXPECT_TRUE(third->activeSelf());
  // That makes 33 frames, or 0.55 s, just past the half second.
  RunFrames(6);
  EXPECT_FALSE(third->activeSelf());

  // A path that is not there is reported once and gives nothing.
  platform::log::Capture log;
  EXPECT_EQ(by_id_->GetTemplate(std::string("fx/Nothing")), nullptr);
  // The repeat also gives null but adds no line, so a missing path does not fill the log.
  EXPECT_EQ(by_id_->GetTemplate(std::string("fx/Nothing")), nullptr);
  EXPECT_EQ(log.Count("fx/Nothing"), 1u);
}

TEST_F(Pools, ALiveObjectIsATemplateToo) {
  GameObject* original = engine().CreateObject("Trail");
  original->SetActive(false);  // a template waiting in the scene
  GameObject* a = by_id_->GetTemplate(original, Vec3(1, 2, 3), platform::QuatIdentity());
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, original);
  EXPECT_EQ(a->name(), "Trail");
  // A newly made copy is active at once, although its original is inactive; no frame is needed as
  // it is for a reused one.
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(Near(a->transform()->position(), Vec3(1, 2, 3)));
  GameObject* b = by_id_->GetTemplate(original, Vec3(0, 0, 0), platform::QuatIdentity());
  EXPECT_NE(b, a) << "the first is in use";

  by_id_->PushToPool(a);
  RunFrames(1);
  // Only a is free, since b is still out. The original is inactive too, yet it is not handed out
  // as an instance. The new position is set within the call.
  EXPECT_EQ(by_id_->GetTemplate(original, Vec3(4, 0, 0), platform::QuatIdentity()), a);
  EXPECT_TRUE(Near(a->transform()->position(), Vec3(4, 0, 0)));
  EXPECT_EQ(by_id_->GetTemplate(nullptr, Vec3(0), platform::QuatIdentity()), nullptr);
}
