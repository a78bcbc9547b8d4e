#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/center_handle.h"
#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/listen_message.h"
#include "game/support/clicks_heard.h"
#include "game/support/game_fixture.h"
#include "game/support/object_scene.h"
#include "items/carried/carried_items.h"
#include "items/carried/implement_object.h"
#include "items/core/none_object.h"
#include "items/core/static_item_core.h"
#include "persistence/runtime_data.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "pools/pool_manager.h"

using namespace sneakout;
using game_testing::GameTest;
using platform::Vec3;
using object_testing::ExpectNear;
using GameStateOf = GameManager::GameState;
using ItemState = ItemCore::State;

namespace {

// An owner of independently opened parts that keeps every click it hears: a probe of the core's
// routing and per-part outline refusal, not a stand-in for the house's cabinet, whose parts move.
class TestCabinet : public StaticItemCore {
 public:
  std::vector<std::string> openParts;
  std::vector<TextList> heard;

  ItemState GetState(const std::string& name) const override {
    for (const auto& part : openParts)
      if (part == name) return ItemState::Using;
    return ItemState::None;
  }
  void OnListenMessage(const TextList& msg) override { heard.push_back(msg); }
};

class ItemCoreTest : public GameTest {
 protected:
  ItemCoreTest() {
    engine().registry().Add<TestCabinet>("TestCabinet");
    std::string error;
    EXPECT_TRUE(engine().LoadSceneFile(SNEAKOUT_TEST_DATA "/items/closeup_room.json", &error)) << error;
    RunFrames(1);  // the game manager starts play
  }

  template <class T>
  T* Item(const std::string& name) {
    platform::GameObject* o = engine().FindByPath(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  ListenMessage* Part(const std::string& path) { return Item<ListenMessage>(path); }
  bool Outlined(const std::string& path) { return Item<platform::Outline>(path)->enabled(); }
  // What the player sends on a tap (and the interaction button, without "Claim").
  static void Tap(ListenMessage* part) { part->SendMessage({"Click", part->name(), part->gameObject()->tag(), "Claim"}); }
  static void Press(ListenMessage* part) { part->SendMessage({"Click", part->name(), part->gameObject()->tag()}); }
  GameStateOf GameStateNow() { return GameManager::Instance()->_GameState; }
};

}  // namespace

TEST_F(ItemCoreTest, AClickOnAPartReachesItsObjectOnlyWhileTheObjectIsEnabled) {
  auto* knife = Item<KnifeObject>("Knife");
  ListenMessage* part = Part("Knife/Mesh");
  {
    game_testing::ClicksHeard heard;
    Tap(part);
    // The guidance hears of the click before the knife answers it.
    EXPECT_EQ(heard.names, (std::vector<std::string>{"Knife"}));
  }
  // The knife heard the tap and claimed itself: into the bag, and back to its pool at the next
  // task-queue run.
  EXPECT_EQ(RuntimeData::Instance()->Implements, (std::vector<PoolName>{PoolName::Knife}));
  EXPECT_TRUE(knife->gameObject()->activeSelf());
  RunFrames(1);
  EXPECT_FALSE(knife->gameObject()->activeSelf());
  Tap(part);  // a pooled object hears no clicks, so it is not carried twice
  EXPECT_EQ(RuntimeData::Instance()->Implements, (std::vector<PoolName>{PoolName::Knife}));

  // Parts are told apart by element 1; an object enabled again hears each click once.
  auto* cabinet = Item<TestCabinet>("Cabinet");
  cabinet->gameObject()->SetActive(false);
  Tap(Part("Cabinet/DoorRight"));
  cabinet->gameObject()->SetActive(true);
  Press(Part("Cabinet/DoorRight"));
  Tap(Part("Cabinet/DoorLeft"));
  ASSERT_EQ(cabinet->heard.size(), 2u);
  EXPECT_EQ(cabinet->heard[0], (TextList{"Click", "DoorRight", "Untagged"}));
  EXPECT_EQ(cabinet->heard[1], (TextList{"Click", "DoorLeft", "Untagged", "Claim"}));

  // The auto-walk's door click skips the guidance step.
  platform::log::Capture log;
  cabinet->OnListenParamsMessage({"Click", "DoorLeft", "Untagged", "Claim"});
  EXPECT_EQ(cabinet->heard.size(), 3u);
  EXPECT_FALSE(log.Contains("DirectionSystem"));
}

TEST_F(ItemCoreTest, OutlineIsRefusedForAPartItsOwnerReportsUsing) {
  auto* cabinet = Item<TestCabinet>("Cabinet");
  cabinet->openParts = {"DoorLeft"};
  Part("Cabinet/DoorLeft")->SendMessage({"Outline", "Enable"});
  Part("Cabinet/DoorRight")->SendMessage({"Outline", "Enable"});
  EXPECT_FALSE(Outlined("Cabinet/DoorLeft"));  // the open drawer stays plain
  EXPECT_TRUE(Outlined("Cabinet/DoorRight"));

  // An object with one state answers the same for every part.
  auto* lighter = Item<ImplementObject>("Lighter");
  lighter->_State = ItemState::Using;
  Part("Lighter/Mesh")->SendMessage({"Outline", "Enable"});
  EXPECT_FALSE(Outlined("Lighter/Mesh"));
  lighter->_State = ItemState::None;
  Part("Lighter/Mesh")->SendMessage({"Outline", "Enable"});
  EXPECT_TRUE(Outlined("Lighter/Mesh"));

  // The guidance's highlight switches every part, whatever the parts' states.
  cabinet->Outline(true);
  EXPECT_TRUE(Outlined("Cabinet/DoorLeft"));
  cabinet->Outline(false);
  EXPECT_FALSE(Outlined("Cabinet/DoorLeft"));
  EXPECT_FALSE(Outlined("Cabinet/DoorRight"));

  // Opening a close-up view: once the state is announced (a frame later), every object drops its
  // outline.
  cabinet->Outline(true);
  Tap(Part("Lighter/Mesh"));
  EXPECT_TRUE(Outlined("Cabinet/DoorRight"));
  RunFrames(1);
  EXPECT_FALSE(Outlined("Cabinet/DoorRight"));
  EXPECT_FALSE(Outlined("Lighter/Mesh"));
}

TEST_F(ItemCoreTest, AnObjectEnabledAgainIsCreatedOnceAndStartsIdle) {
  auto* lighter = Item<ImplementObject>("Lighter");
  auto* cola = Item<NoneObject>("Cola");
  EXPECT_EQ(lighter->_Interactive, ItemCore::Interactive::Dynamic);
  EXPECT_EQ(Item<TestCabinet>("Cabinet")->_Interactive, ItemCore::Interactive::Static);
  EXPECT_EQ(cola->_ObjectID, PoolName::Cocacola);  // a kind from the scene survives creation

  const size_t replays = InGameEvent::OnGameReplay.Count();
  const size_t states = InGameEvent::OnGameState.Count();
  for (int round = 0; round < 2; ++round) {
    for (ItemCore* item : std::vector<ItemCore*>{lighter, cola}) {
      item->_State = ItemState::Using;
      item->transform()->SetPosition(Vec3(9, 9, 9));
      item->gameObject()->SetActive(false);
      item->gameObject()->SetActive(true);
      EXPECT_TRUE(item->_IsCreated);
      EXPECT_EQ(item->_State, ItemState::None) << item->name();
    }
  }
  // Creation ran once: the pose remembered on creation is still the one the scene gave, not the one
  // it was enabled again at.
  ExpectNear(lighter->_initalizedPosition, Vec3(3, 1, 5));
  // Every disable took back what the enable subscribed.
  EXPECT_EQ(InGameEvent::OnGameReplay.Count(), replays);
  EXPECT_EQ(InGameEvent::OnGameState.Count(), states);
}

TEST_F(ItemCoreTest, TheCloseUpViewHoldsTheObjectAtTheAnchorAndItsSubscriptionsOutliveItsReturnToThePool) {
  auto* lighter = Item<ImplementObject>("Lighter");
  ListenMessage* part = Part("Lighter/Mesh");
  auto* collider = Item<platform::BoxCollider>("Lighter/Mesh");
  const Vec3 home = lighter->transform()->position();
  const platform::Quat homeTurn = lighter->transform()->rotation();
  const size_t buttons = InGameEvent::OnSceneButton.Count();
  const size_t looks = InGameEvent::OnJoyStickRotationed.Count();

  Press(part);  // the interaction button: this object answers taps only
  EXPECT_EQ(lighter->_State, ItemState::None);
  Tap(part);
  EXPECT_EQ(lighter->_State, ItemState::Using);
  EXPECT_EQ(lighter->_JustLooksState, "Claim");
  EXPECT_EQ(GameStateNow(), GameStateOf::JustLooks);
  EXPECT_FALSE(collider->enabled());
  Tap(part);  // already viewed: not opened again
  EXPECT_EQ(InGameEvent::OnSceneButton.Count(), buttons + 1);
  EXPECT_EQ(InGameEvent::OnJoyStickRotationed.Count(), looks + 1);

  // Held 1.5 in front of the anchor, which sits 2 in front of the camera and turns with it.
  RunFrames(1);
  ExpectNear(lighter->transform()->position(), Vec3(0, 4, 3.5f));
  engine().Find("Main Camera")->transform()->SetEulerAngles(Vec3(0, 90, 0));
  RunFrames(1);
  ExpectNear(lighter->transform()->position(), Vec3(3.5f, 4, 0));

  // The look drag turns it about the vertical; a drag shorter than 0.1 does not.
  const float yaw = lighter->transform()->eulerAngles().y;
  InGameEvent::OnJoyStickRotationedMethod({10, 3});
  EXPECT_NEAR(platform::DeltaAngle(yaw, lighter->transform()->eulerAngles().y), -5, 1e-3f);
  InGameEvent::OnJoyStickRotationedMethod({0.06f, 0.06f});
  EXPECT_NEAR(platform::DeltaAngle(yaw, lighter->transform()->eulerAngles().y), -5, 1e-3f);
  InGameEvent::OnSceneButtonMethod("Reset");
  RunSeconds(0.25);
  EXPECT_LT(platform::QuatAngle(lighter->transform()->rotation(), homeTurn), 0.1f);

  // Back in its pool while the view is open, as a claim puts it there before the view closes: it
  // still hears the view's buttons and the look drag.
  PoolManager::Instance()->PushPool(lighter->gameObject(), PoolName::Lighter, true);
  RunFrames(1);
  EXPECT_FALSE(lighter->gameObject()->activeSelf());
  EXPECT_EQ(lighter->_State, ItemState::Using);
  EXPECT_EQ(InGameEvent::OnSceneButton.Count(), buttons + 1);
  InGameEvent::OnJoyStickRotationedMethod({10, 0});
  EXPECT_GT(platform::QuatAngle(lighter->transform()->rotation(), homeTurn), 4.9f);

  // "Exit" ends the view: idle, deaf to scene buttons and drags, collider back, and home it goes,
  // first to its place and then to its turn, 0.2 s each.
  InGameEvent::OnSceneButtonMethod("Exit");
  EXPECT_EQ(lighter->_State, ItemState::None);
  EXPECT_FALSE(lighter->IsJustLooksSubscribed());
  EXPECT_EQ(InGameEvent::OnSceneButton.Count(), buttons);
  EXPECT_EQ(InGameEvent::OnJoyStickRotationed.Count(), looks);
  EXPECT_TRUE(collider->enabled());
  RunSeconds(0.21);
  ExpectNear(lighter->transform()->position(), home);
  RunSeconds(0.21);
  EXPECT_LT(platform::QuatAngle(lighter->transform()->rotation(), homeTurn), 0.1f);
  InGameEvent::OnJoyStickRotationedMethod({10, 0});
  InGameEvent::OnSceneButtonMethod("Reset");
  RunSeconds(0.25);
  EXPECT_LT(platform::QuatAngle(lighter->transform()->rotation(), homeTurn), 0.1f);
}

TEST_F(ItemCoreTest, AViewedObjectThatIsDestroyedStopsListening) {
  const size_t buttons = InGameEvent::OnSceneButton.Count();
  Tap(Part("Lighter/Mesh"));
  ASSERT_EQ(InGameEvent::OnSceneButton.Count(), buttons + 1);
  engine().Destroy(engine().Find("Lighter"));
  EXPECT_EQ(InGameEvent::OnSceneButton.Count(), buttons);
  InGameEvent::OnSceneButtonMethod("Exit");
}

TEST_F(ItemCoreTest, ThePlaceholderHidesItselfWhenTheWineIsUsedOnIt) {
  auto* cola = Item<NoneObject>("Cola");
  cola->OnUse(PoolName::Battery);
  RunFrames(1);
  EXPECT_TRUE(cola->gameObject()->activeSelf());
  cola->OnUse(PoolName::Wine);
  RunFrames(1);
  EXPECT_FALSE(cola->gameObject()->activeSelf());
}

TEST_F(ItemCoreTest, TheAnchorShowsTheWeaponForTheEventAndTheSprayForOneRealSecond) {
  CenterHandle* center = CenterHandle::Instance();
  platform::Transform* weapon = center->GetObject("WEAPON");
  platform::Transform* spray = center->GetObject("SPRAY");
  ASSERT_TRUE(weapon && spray);
  EXPECT_EQ(center->GetObject("weapon"), nullptr);

  GameEvent::OnSendMessageMethod("Event", {"Ball Shoot"});
  RunFrames(1);
  EXPECT_TRUE(weapon->gameObject()->activeSelf());
  GameEvent::OnSendMessageMethod("NPC", {"Default Game"});  // another channel: ignored
  RunFrames(1);
  EXPECT_TRUE(weapon->gameObject()->activeSelf());
  GameEvent::OnSendMessageMethod("Event", {"Default Game"});
  RunFrames(1);
  EXPECT_FALSE(weapon->gameObject()->activeSelf());

  // The spray's second is real time: it ends even while the game stands still.
  platform::log::Capture log;
  engine().time().timeScale = 0;
  GameEvent::OnSendMessageMethod("PLAYER", {"Gas Injection"});
  EXPECT_TRUE(log.Contains("Show spray"));
  RunFrames(1);
  EXPECT_TRUE(spray->gameObject()->activeSelf());
  RunFrames(50);
  EXPECT_TRUE(spray->gameObject()->activeSelf());
  RunFrames(12);
  EXPECT_FALSE(spray->gameObject()->activeSelf());

  // Turned like the camera; the offset is added to its Euler angles.
  engine().Find("Main Camera")->transform()->SetEulerAngles(Vec3(0, 350, 0));
  EXPECT_LT(platform::QuatAngle(center->GetRotation(Vec3(0, 20, 0)), platform::QuatFromEuler(Vec3(0, 10, 0))),
            0.01f);
}
