// The chores played in the real chore scene: what each counts, when it ends, and the ways out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/chore_fixture.h"
#include "minigames/mini_game1.h"
#include "minigames/mini_game2.h"
#include "minigames/mini_game3.h"
#include "minigames/mini_game4.h"
#include "minigames/mini_game5.h"
#include "platform/log.h"
#include "platform/render.h"

namespace game_testing {
namespace {

using platform::Vec3;
using sneakout::Manager;

// Returns a copy of the text as it stands at the moment of the call, so each check has to call it
// again after the frames that may change the line.
std::string Line(sneakout::MiniGameSystem& system) {
  return system._textIngame->text;
}


// Presses follow one another without a pause written between them, so this leans on the rule that
// a running scrub does not block the next stain. Finishing takes two conditions together, all
// eight stains cleaned and Tom near the mother, and each is first tried without the other.
TEST_F(ChoreTest, StainsCountOnceAPressDuringTheScrubStillCleansAndTheMotherEndsIt) {
  // Capturing begins before the chore starts, so the count of one further down covers the whole
  // chore and not just its last frames.
  platform::log::Capture log;
  StartChore("Game1");
  auto& stains = Chore<sneakout::MiniGame1>();
  // Only the first ten characters, "Clean all ", are compared; whatever follows them in the shown
  // line is left open.
  EXPECT_EQ(Line(*system_).substr(0, 10), std::string("Clean all the stains").substr(0, 10));
  const std::string base = "MiniGame/Game1/Bathroom/Stains/";
  // An ASSERT, because the loop below addresses the stains by number up to 8 and would dereference
  // a null object if one were not there.
  ASSERT_EQ(stains.NumberOfStain, 8);
  // Only the mother stands in the bathroom.
  EXPECT_TRUE(system_->_MotherObject->gameObject()->activeSelf());
  EXPECT_FALSE(system_->_FatherObject->gameObject()->activeSelf()) << "no father marker: no father";

  const Vec3 stand{0, 0, -10};
  AimFrom(stand, Find(base + "Stain 1")->transform()->position());
  Press();
  EXPECT_EQ(stains.NumberOfCleaned, 1);
  EXPECT_TRUE(stains.animation) << "the scrub runs for a second";
  // The same stain again, while the scrub runs: cast, but not counted again.
  Press();
  EXPECT_EQ(stains.NumberOfCleaned, 1);
  // Another stain while the scrub still runs: it is cleaned.
  AimFrom(stand, Find(base + "Stain 2")->transform()->position());
  // Without this guard the next press could come after the scrub had ended, and the test would
  // pass without trying the overlapping case.
  ASSERT_TRUE(stains.animation);
  Press();
  EXPECT_EQ(stains.NumberOfCleaned, 2);
  // The rename means a path works only until its stain is cleaned, so each position has to be
  // looked up before the press that cleans it.
  EXPECT_EQ(Find(base + "Stain 2"), nullptr) << "a cleaned stain is renamed";

  // By the mother before the work is done: nothing ends.
  GoToParent(ParentAt(sneakout::MiniGameChore::Parent::Mother));
  RunSeconds(0.5);
  EXPECT_FALSE(stains.finished());
  EXPECT_FALSE(Manager::Existing()->IsLoading);

  // Starts at 3 because stains 1 and 2 no longer answer to their paths. Two already cleaned plus
  // these six make the eight asserted below.
  for (int i = 3; i <= 8; ++i) {
    AimFrom(stand, Find(base + "Stain " + std::to_string(i))->transform()->position());
    Press();
  }
  ASSERT_EQ(stains.NumberOfCleaned, 8);
  RunSeconds(0.6);
  EXPECT_EQ(Line(*system_), "Move to a position near the mother and complete the mission");
  EXPECT_FALSE(stains.finished()) << "done, but far from the mother";
  GoToParent(ParentAt(sneakout::MiniGameChore::Parent::Mother));
  RunFrames(2);
  EXPECT_TRUE(stains.changeToGame);
  EXPECT_TRUE(Manager::Existing()->IsLoading) << "on the way back to the house";
  // Exactly one event: the frames he spent beside the mother with two stains cleaned must not have
  // sent one already.
  EXPECT_EQ(log.Count("LogEvent complete_minigame1"), 1u);
  RunSeconds(3);
  EXPECT_EQ(engine().activeSceneIndex(), 1) << "back in the house";
}

TEST_F(ChoreTest, GateBarsPaintOnceAndAPressDuringTheStrokeStillPaints) {
  StartChore("Game3");
  auto& gate = Chore<sneakout::MiniGame3>();
  EXPECT_TRUE(gate.isMission);
  EXPECT_FALSE(system_->_MotherObject->gameObject()->activeSelf());
  const std::string base = "MiniGame/Game3/Front Yard/Gate/Bars/Bar ";
  const Vec3 stand{240, 0, -2};
  AimFrom(stand, Find(base + "3")->transform()->position());
  Press();
  ASSERT_EQ(gate._NumerOfColor, 1);
  ASSERT_TRUE(gate.animation);
  // Still aimed at bar 3, so this press meets a bar that is both painted and in mid-stroke, and
  // the count has to stay at 1.
  Press();
  EXPECT_EQ(gate._NumerOfColor, 1) << "a painted bar is not counted again";
  AimFrom(stand, Find(base + "4")->transform()->position());
  Press();
  EXPECT_EQ(gate._NumerOfColor, 2) << "the stroke was still running";
  // The count rises at the press, but the finished material is looked for only after this wait.
  RunSeconds(0.6);
  const auto* renderer = Find(base + "3")->GetComponent<platform::MeshRenderer>();
  EXPECT_EQ(renderer->sharedMaterial()->name, "material.ChangeComplete");
  EXPECT_EQ(renderer->sharedMaterial()->color, platform::Color::White());
  // Renderers can share one material. If the stroke changed the shared one instead of giving bar 3
  // its own, bar 5 would show the new name too.
  EXPECT_NE(Find(base + "5")->GetComponent<platform::MeshRenderer>()->sharedMaterial()->name,
            "material.ChangeComplete")
      << "the other bars keep their own paint";

  GoToParent(ParentAt(sneakout::MiniGameChore::Parent::Father));
  RunSeconds(0.3);
  EXPECT_FALSE(gate.finished()) << "by the father before the gate is painted";
  // Goes over all ten bars, with 3 and 4 among them. Unlike stains, painted bars keep their names
  // and can still be found; the two repeats add nothing, so 2 + 8 gives 10.
  for (int i = 1; i <= 10; ++i) {
    AimFrom(stand, Find(base + std::to_string(i))->transform()->position());
    Press();
  }
  EXPECT_EQ(gate._NumerOfColor, 10);
  RunSeconds(0.6);
  EXPECT_EQ(Line(*system_), "Move to a position near the father and complete the mission");
  GoToParent(ParentAt(sneakout::MiniGameChore::Parent::Father));
  RunFrames(2);
  EXPECT_TRUE(gate.finished());
}

TEST_F(ChoreTest, ALapIsThreeDifferentCheckpointsAndAFourthLapIsNotCounted) {
  StartChore("Game4");
  auto& laps = Chore<sneakout::MiniGame4>();
  const std::string base = "MiniGame/Game4/Garden/Checkpoints/Checker";
  // Through a checkpoint and out again, body and all (his capsule and his box both enter it).
  auto through = [&](int n) {
    const Vec3 at = Find(base + std::to_string(n))->transform()->position();
    // Keeps his present height and moves him only across the ground. The frames run after each
    // move let the physics notice first the entry and then the exit, so that a second visit is a
    // new entry.
    Body().SetPosition({at.x, Body().position().y, at.z});
    RunFrames(3);
    Body().SetPosition({340, Body().position().y, -15});  // on the track, far from the father
    RunFrames(3);
  };
  through(1);
  through(1);
  through(2);
  EXPECT_EQ(laps.NumberCricle, 0) << "the same checkpoint twice is one";
  // The visits were 1, 1, 2. The list holds each name once, in the order of first entry, so two
  // names are not yet a lap.
  EXPECT_EQ(laps.msgTrigger, (sneakout::TextList{"Checker1", "Checker2"}));
  through(3);
  EXPECT_EQ(laps.NumberCricle, 1);
  EXPECT_TRUE(laps.msgTrigger.empty());
  // In any order.
  for (int n : {3, 2, 1, 2, 1, 3}) through(n);
  // The six visits split into two laps, 3-2-1 and 2-1-3. The list empties after each third name,
  // which brings the count from 1 to 3.
  EXPECT_EQ(laps.NumberCricle, 3);
  RunSeconds(0.6);
  EXPECT_EQ(Line(*system_), "Move to a position near the father and complete the mission");
  for (int n : {1, 2, 3}) through(n);
  EXPECT_EQ(laps.NumberCricle, 3) << "a fourth lap is not counted";
  EXPECT_TRUE(laps.msgTrigger.empty());
  GoToParent(ParentAt(sneakout::MiniGameChore::Parent::Father));
  RunFrames(2);
  // Reaching the father raises the count to 4 although no further lap was run, so a value of 4
  // marks the finish and not four laps.
  EXPECT_EQ(laps.NumberCricle, 4);
  EXPECT_TRUE(laps.finished());
}

TEST_F(ChoreTest, TrashGoesIntoTheBinAndTheLastPieceEndsTheWork) {
  StartChore("Game2");
  auto& trash = Chore<sneakout::MiniGame2>();
  ASSERT_EQ(trash._objects.size(), 8u);
  platform::Transform* bin = trash._trashCan.Get();
  EXPECT_LT(glm::distance(bin->position(), Body().position() + Body().forward() * 0.5f), 1e-3f)
      << "the bin goes along in front of him";
  int shown = 0;
  for (size_t i = 0; i < trash._objects.size(); ++i) {
    platform::GameObject* piece = trash._objects[i].Get();
    const Vec3 at = piece->transform()->position();
    // Stands four units back along z at the piece's own x. The position was read before the press,
    // since the press hides the piece.
    AimFrom({at.x, 0, at.z - 4}, at);
    Press();
    EXPECT_FALSE(piece->activeSelf()) << piece->name();
    // True only on the last pass: with eight pieces, i is 7 and 8 == 8.
    EXPECT_EQ(trash.isComplete, i + 1 == trash._objects.size()) << "after " << i + 1 << " pieces";
    shown = 0;
    // Recounted from nothing for each piece. Only active children whose names start with "In "
    // count, so other children of the bin do not disturb the number.
    for (int c = 0; c < bin->childCount(); ++c)
      if (bin->GetChild(c)->gameObject()->name().starts_with("In ") && bin->GetChild(c)->gameObject()->activeSelf())
        ++shown;
    EXPECT_EQ(shown, static_cast<int>(i + 1)) << "one more piece in the bin";
  }
  RunSeconds(0.6);
  EXPECT_EQ(Line(*system_), "Move to the mother to complete the task.");
  GoToParent(ParentAt(sneakout::MiniGameChore::Parent::Mother));
  RunFrames(2);
  EXPECT_TRUE(trash.finished());
  // The flag that was set by the last piece is cleared again once the chore finishes, so it cannot
  // be read afterwards as a sign that the work was done.
  EXPECT_FALSE(trash.isComplete);
}

TEST_F(ChoreTest, APackedObjectOnNoBoardOrTooCloseToAnotherGoesBack) {
  StartChore("Game5");
  auto& packing = Chore<sneakout::MiniGame5>();
  platform::Transform* book = Find("MiniGame/Game5/Storeroom/Objects/Red Book")->transform();
  platform::Transform* globe = Find("MiniGame/Game5/Storeroom/Objects/Globe")->transform();
  const platform::Transform* board = Find("MiniGame/Game5/Storeroom/Shelf/Board 2")->transform();
  // Centre height plus half the scaled height gives the upper face, which holds for a shape one
  // unit high with its origin in the middle.
  const float top = board->position().y + board->lossyScale().y / 2;
  const Vec3 slot{board->position().x, top, board->position().z - 0.7f};
  const Vec3 from = book->position();

  auto take = [&](platform::Transform* o) {
    AimFrom({o->position().x, 0, o->position().z - 4}, o->position());
    Press();
    // A failed ASSERT here leaves only the lambda, not the test, so the lines after a failed take
    // still run.
    ASSERT_EQ(packing._target.Get(), o);
    EXPECT_TRUE(o->gameObject()->GetComponent<platform::Outline>()->enabled()) << "a held object is outlined";
  };
  // No board under the view (he looks at the ceiling): it goes back where it was taken from.
  take(book);
  // The view rises 20 units for 1 unit forward, almost straight up, so no board lies under it.
  AimFrom({480, 0, 0}, {480, 20, 1});
  EXPECT_FALSE(packing._targetComplete);
  // Looking down at it again, floating in front of him, and pressing on it: it is let go.
  AimFrom({480, 0, 0}, book->position());
  EXPECT_FALSE(packing._targetComplete);
  Press();
  EXPECT_EQ(packing._target.Get(), nullptr);
  RunSeconds(0.6);
  EXPECT_LT(glm::distance(book->position(), from), 1e-3f);
  EXPECT_EQ(book->gameObject()->name(), "Red Book");
  EXPECT_FALSE(book->gameObject()->GetComponent<platform::Outline>()->enabled());

  // On the board: packed.
  take(book);
  AimFrom({slot.x, 0, slot.z - 6}, slot);
  ASSERT_TRUE(packing._targetComplete);
  Press();
  // The new name marks it as packed. The pointer taken at the start still reaches it, while its
  // old path would not.
  EXPECT_EQ(book->gameObject()->name(), "_complete");
  const Vec3 packed = book->position();
  EXPECT_NEAR(packed.y, top + book->lossyScale().y / 2, 0.05f) << "it stands on the board";

  // The globe put down half a unit beside it, at the same height: back to the floor.
  const Vec3 globe_from = globe->position();
  take(globe);
  AimFrom({slot.x + 0.5f, 0, slot.z - 6}, slot + Vec3(0.5f, 0, 0));
  // The board itself accepts the spot, so the refusal checked next can come only from the packed
  // book half a unit away.
  ASSERT_TRUE(packing._targetComplete);
  EXPECT_FALSE(packing.canChangePositionObject(globe));
  Press();
  RunSeconds(0.6);
  EXPECT_LT(glm::distance(globe->position(), globe_from), 1e-3f);
  EXPECT_EQ(globe->gameObject()->name(), "Globe");
  // A packed object is not taken up again.
  AimFrom({packed.x, 0, packed.z - 5}, packed);
  Press();
  EXPECT_EQ(packing._target.Get(), nullptr);
  EXPECT_FALSE(packing.isComplete);
}

TEST_F(ChoreTest, OutOfTimeTheLineShowsOnceAndTheWayBackStarts2sLater) {
  platform::log::Capture log;
  StartChore("Game4");
  // Cuts the remaining time short. The waits below then end about 0.05, 0.55, 1.55 and 2.05
  // seconds after the time-out, which puts the last two on either side of the two-second delay.
  system_->timer = 0.5f;
  RunSeconds(0.55);
  EXPECT_EQ(log.Count("Show ad inter complete mini game"), 1u);
  RunSeconds(0.5);
  EXPECT_EQ(Line(*system_), "You have not completed the mission within the game time.");
  RunSeconds(1.0);
  EXPECT_FALSE(Manager::Existing()->IsLoading) << "1.5 s after the time-out";
  RunSeconds(0.5);
  EXPECT_TRUE(Manager::Existing()->IsLoading) << "2 s after it";
  EXPECT_EQ(log.Count("LogEvent complete_minigame_inter"), 1u);
  RunSeconds(3);
  EXPECT_EQ(engine().activeSceneIndex(), 1);
  EXPECT_EQ(log.Count("Show ad inter complete mini game"), 1u) << "once";
}

TEST_F(ChoreTest, AnUnknownIdHidesEveryChoreAndPlacesNobody) {
  ASSERT_TRUE(engine().LoadSceneNow(0));
  RunFrames(1);
  // Stops tweens already tied to the manager, so that they do not interfere with the load
  // requested on the next line.
  platform::tween::Kill(Manager::Existing());
  Manager::Existing()->ShowLoading("Game9");
  RunSeconds(1.2);
  // Fetched after the wait because the system belongs to the chore scene, which has to be loaded
  // first.
  system_ = sneakout::MiniGameSystem::Existing();
  ASSERT_NE(system_, nullptr);
  const Vec3 start = Body().position();  // no floor under him: he may fall, but stays where he is
  RunSeconds(3);
  EXPECT_EQ(system_->gameId(), "Game9");
  EXPECT_EQ(system_->chore(), nullptr);
  for (const auto& root : system_->GameIDs) EXPECT_FALSE(root->gameObject()->activeSelf()) << root->gameObject()->name();
  EXPECT_FALSE(system_->_MotherObject->gameObject()->activeSelf());
  EXPECT_FALSE(system_->_FatherObject->gameObject()->activeSelf());
  // Compares x and z only. Height is left out because he may fall, and a fall alone must not fail
  // the test.
  EXPECT_LT(glm::length(platform::Vec2(Body().position().x - start.x, Body().position().z - start.z)), 0.1f) << "he stays where the scene put him";
}

TEST_F(ChoreTest, TheSkipButtonAsksForTheAdvertAndStays) {
  platform::log::Capture log;
  StartChore("Game2");
  system_->_buttonSkip->Press();
  RunSeconds(1.5);
  EXPECT_EQ(log.Count("LogEvent complete_minigame_reward"), 1u);
  // Both the event and the refusal are logged once for one press: the request was really made, and
  // staying in scene 2 is the result of its being turned down.
  EXPECT_EQ(log.Count("[AdManager] no rewarded advert ready; the reward is withheld"), 1u);
  EXPECT_EQ(engine().activeSceneIndex(), 2) << "no advert, no reward: the chore goes on";
  EXPECT_FALSE(Manager::Existing()->IsLoading);
}

}  // namespace
}  // namespace game_testing
