// Level preparation: the tool that gives raw door models and bathroom furniture the hinges and clickable
// parts the game's objects expect (tests/data/rooms/raw_doors.json).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/listen_message.h"
#include "game/support/game_fixture.h"
#include "items/core/none_object.h"
#include "items/furniture/door_object.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "world/enviroment_handle.h"

using namespace sneakout;
using game_testing::GameTest;
using platform::Vec3;

namespace {

class LevelPreparationTest : public GameTest {
 protected:
  // The handle's type is registered before the scene loads, because the handle is then looked up
  // on the scene's own Preparation object and must already be known by name.
  void SetUp() override {
    engine().registry().Add<EnviromentHandle>("EnviromentHandle");
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFile(SNEAKOUT_TEST_DATA "/rooms/raw_doors.json", &error)) << error;
    handle_ = engine().FindByPath("Preparation")->GetComponent<EnviromentHandle>();
  }
  platform::GameObject* Find(const std::string& path) { return engine().FindByPath(path); }

  // A prepared clickable part: one of each piece, listed once by its owner.
  void ExpectClickable(const std::string& path, const ItemCore& owner) {
    // The helper runs for several parts, so the path is added to each failure message. A failed
    // ASSERT in here leaves only the helper, and the calling test goes on.
    SCOPED_TRACE(path);
    platform::GameObject* part = Find(path);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetComponents<platform::MeshCollider>().size(), 1u);
    ASSERT_EQ(part->GetComponents<ListenMessage>().size(), 1u);
    ListenMessage* message = part->GetComponent<ListenMessage>();
    EXPECT_EQ(message->_meshRenderer.Get(), part->GetComponent<platform::MeshRenderer>());
    // Counting the pointer in the owner's list catches both a part that was never registered (0)
    // and one that a repeated run registered again (2).
    EXPECT_EQ(std::count(owner._ListenMessages.begin(), owner._ListenMessages.end(), message), 1);
    EXPECT_EQ(part->layer(), 8);
    EXPECT_EQ(part->tag(), "Static Object");
    ASSERT_EQ(part->GetComponents<platform::Outline>().size(), 1u);
    EXPECT_FALSE(part->GetComponent<platform::Outline>()->enabled()) << "lit only while aimed at";
  }

  // Points into the scene loaded by SetUp. The tests only borrow it and start the preparation
  // through it.
  EnviromentHandle* handle_ = nullptr;
};

TEST_F(LevelPreparationTest, GivesARawDoorItsHingeAndClickableLeafOnceHoweverOftenItRuns) {
  // The capture starts before the first run, so the count after the loop covers both runs.
  platform::log::Capture log;
  // Both runs must pass the same checks. The second meets a door that is already prepared, so a
  // second hinge, item or list entry would show up in the counts.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "second run");
    handle_->EditDoor();
    platform::Transform* door = Find("Doors/cua9")->transform();
    EXPECT_EQ(door->localScale(), Vec3(1, 1, 1));
    const ItemCore* owner = door->gameObject()->GetComponent<ItemCore>();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(door->gameObject()->GetComponents<ItemCore>().size(), 1u);
    ASSERT_EQ(owner->_ListenMessages.size(), 1u);

    platform::Transform* hinge = Find("Doors/cua9/Rotation")->transform();
    EXPECT_EQ(door->childCount(), 2) << "the hinge and the frame";
    // The leaf is centred on (10, 5.19, 0) and measures 4 by 10.38 by 0.25. Its low-x edge is at
    // 10 - 4/2 = 8 and its foot at 5.19 - 10.38/2 = 0, which gives (8, 0, 0).
    EXPECT_NEAR(glm::distance(hinge->position(), Vec3(8, 0, 0)), 0, 1e-4)
        << "the leaf's low-x edge, at its foot";
    EXPECT_EQ(hinge->localScale(), Vec3(1, 1, 1));
    platform::Transform* leaf = Find("Doors/cua9/Rotation/Leaf")->transform();
    ASSERT_NE(leaf, nullptr);
    EXPECT_NEAR(glm::distance(leaf->position(), Vec3(10, 5.19f, 0)), 0, 1e-4)
        << "the leaf stays where it stood";
    ExpectClickable("Doors/cua9/Rotation/Leaf", *owner);
    EXPECT_EQ(Find("Doors/cua9/Frame")->GetComponent<ListenMessage>(), nullptr) << "not 10.38 high";
  }
  // One report in two runs means that the second run does not log the leaf's measurements again.
  // Half the depth, 0.125, appears as 0.12 at two decimals.
  EXPECT_EQ(log.Count("Leaf center:(10.00, 5.19, 0.00), size:(4.00, 10.38, 0.25), min:(8.00, 0.00, -0.12), "
                      "max:(12.00, 10.38, 0.12)"),
            1u);
  // Only doors whose names begin with "cua" are prepared.
  EXPECT_EQ(Find("Doors/Front Door")->transform()->localScale(), Vec3(1.5f, 1.5f, 1.5f));
  EXPECT_EQ(Find("Doors/Front Door")->GetComponent<ItemCore>(), nullptr);
}

// This leaf is wide along z instead of x, so the hinge belongs on a z edge. With the centre at z 0
// and a width of 4, the high edge is at 0 + 4/2 = 2. The hinge must also end up directly under the
// door, unturned and unscaled.
TEST_F(LevelPreparationTest, MovesAStrayHingeToTheLeafsEdge) {
  handle_->EditDoor();
  platform::Transform* hinge = Find("Doors/cua11/Rotation")->transform();
  EXPECT_EQ(hinge->parent(), Find("Doors/cua11")->transform());
  EXPECT_NEAR(glm::distance(hinge->position(), Vec3(20, 0, 2)), 0, 1e-4)
      << "the leaf's high-z edge, at its foot";
  EXPECT_NEAR(platform::QuatAngle(hinge->localRotation(), platform::QuatIdentity()), 0, 1e-3);
  EXPECT_EQ(hinge->localScale(), Vec3(1, 1, 1));
  platform::GameObject* leaf = Find("Doors/cua11/Rotation/Leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_NEAR(glm::distance(leaf->transform()->position(), Vec3(20, 5.19f, 0)), 0, 1e-4);
  // The world scale is compared, not the local one, so the leaf must keep its full size whatever
  // its parents' scales are.
  EXPECT_NEAR(glm::distance(leaf->transform()->lossyScale(), Vec3(0.25f, 10.38f, 4)), 0, 1e-4);
}

TEST_F(LevelPreparationTest, AnotherItemOnABuiltDoorDoesNotStandInForItsDoorObject) {
  handle_->EditDoor();
  platform::GameObject* door = Find("Doors/cua12");
  // The door also carries a NoneObject, so the owner is fetched by its exact type. The leaf must
  // be in this object's list, while the NoneObject's list stays empty.
  const DoorObject* owner = door->GetComponent<DoorObject>();
  ASSERT_NE(owner, nullptr);
  ExpectClickable("Doors/cua12/Rotation/Leaf", *owner);
  EXPECT_TRUE(door->GetComponent<NoneObject>()->_ListenMessages.empty());
  EXPECT_EQ(Find("Doors/cua12/Rotation")->transform()->localPosition(), Vec3(-2, 0, 0))
      << "a built hinge stays";
}

TEST_F(LevelPreparationTest, PreparesTheBathroomFurnitureHingesAndWings) {
  // Run twice on purpose: the counts of two listeners and one mirror hinge below hold only if the
  // second run adds nothing.
  handle_->EditDoorBath();
  handle_->EditDoorBath();
  // Here the item sits on the Rotation object itself, with the wings as its children. On the doors
  // above it sits on the door, one level higher.
  const ItemCore* cabinet = Find("Bathroom/Cabinet/Rotation")->GetComponent<ItemCore>();
  ASSERT_NE(cabinet, nullptr);
  EXPECT_EQ(cabinet->_ListenMessages.size(), 2u);
  ExpectClickable("Bathroom/Cabinet/Rotation/Wing L", *cabinet);
  ExpectClickable("Bathroom/Cabinet/Rotation/Wing R", *cabinet);

  platform::Transform* mirror = Find("Bathroom/Mirror")->transform();
  // The mirror must have exactly one child before that child is fetched by index, and the same
  // check shows that the second run made no further hinge.
  ASSERT_EQ(mirror->childCount(), 1);
  platform::Transform* hinge = mirror->GetChild(0);
  EXPECT_EQ(hinge->gameObject()->name(), "Rotation");
  EXPECT_NEAR(glm::distance(hinge->position(), Vec3(-1, 3.5f, -12.1f)), 0, 1e-4)
      << "the mirror's lowest corner";
  EXPECT_EQ(hinge->localScale(), Vec3(1, 1, 1));
}

}  // namespace
