// Over the study window's sill and up and down the attic ladder in the real house, walked on the stick
// from every side, and the whole way out walked link by link, with nobody at home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/tom_spot.h"
#include "game/support/touch_player.h"
#include "items/core/item_core.h"
#include "items/core/restorable_door.h"
#include "items/furniture/gate_object.h"
#include "items/furniture/stair_object.h"
#include "items/furniture/window_object.h"
#include "ui/popup_ui_canvas.h"

using namespace sneakout;
using platform::Vec2;
using platform::Vec3;

namespace {

// The middle of the attic hatch, and the height of his body on the garret floor.
constexpr Vec3 kHatch{44, 0, -15};
constexpr float kOnGarretFloor = 14 + 4.05f;

class HouseClimbTest : public game_testing::TouchPlayerTest {
 protected:
  struct Seen {
    float lowest = 1e9f, highest = -1e9f;
    bool crouched = false, onStair = false;
  };

  void Put(Vec3 at, float yaw) {
    ASSERT_TRUE(PlaceTom({at, yaw}));
    Wait(0.3);
  }
  // The stick held at `push` until `done` or `seconds`, then let go; what his body did meanwhile.
  template <class Done>
  Seen Hold(Vec2 push, double seconds, Done done) {
    Seen seen;
    Frame(StickCentre(), std::nullopt);
    const double end = engine().time().time + seconds;
    while (engine().time().time < end && !done()) {
      Frame(StickCentre() + push * StickReach(), std::nullopt);
      const float y = Body().position().y;
      seen.lowest = std::min(seen.lowest, y);
      seen.highest = std::max(seen.highest, y);
      seen.crouched |= player_->bodyState == PlayerHandle::BodyState::Stoop;
      seen.onStair |= player_->_isStair;
    }
    Frame(std::nullopt, std::nullopt);
    Wait(0.3);
    return seen;
  }
  // Walks toward `goal` on the floor, steering like a thumb does, until within 0.5 of it.
  Seen WalkOver(Vec3 goal, double seconds) {
    Seen seen;
    Frame(StickCentre(), std::nullopt);
    const double end = engine().time().time + seconds;
    while (engine().time().time < end && game_testing::FlatDistance(Body().position(), goal) > 0.5f) {
      Vec3 local = Body().InverseTransformDirection(goal - Body().position());
      Vec2 push(local.x, local.z);
      push = glm::length(push) < 1e-3f ? Vec2(0) : glm::normalize(push);
      Frame(StickCentre() + push * StickReach(), std::nullopt);
      const float y = Body().position().y;
      seen.lowest = std::min(seen.lowest, y);
      seen.highest = std::max(seen.highest, y);
      seen.crouched |= player_->bodyState == PlayerHandle::BodyState::Stoop;
    }
    Frame(std::nullopt, std::nullopt);
    Wait(0.3);
    return seen;
  }
  Vec2 StickCentre() { return Ring().center(); }
  float StickReach() { return Ring().width * 0.45f; }
  platform::Rect Ring() {
    const platform::GameObject* ring = engine().FindByPath("HUD/Joystick/Background/Ring");
    return ring->GetComponent<platform::RectTransform>()->ScreenRect();
  }
};

}  // namespace

TEST_F(HouseClimbTest, TheStudySillIsClimbedFromTheYardAndFromTheStudy) {
  StartTheGame("Easy");
  auto* window = engine().FindByPath("House/Props/LockedRoom/Study Window")->GetComponent<WindowObject>();
  window->_active = true;  // forced with the crowbar
  window->changStateWindows();
  Wait(0.5);

  struct Approach {
    const char* from;
    Vec3 start;
    float yaw;  // he need not face the window square on: the stick steers him to the far side
    Vec3 goal;
  };
  const Approach approaches[] = {
      {"the yard, facing it", {35, 4.05f, 49}, 180, {35, 0, 36}},
      {"the yard, from the left", {32, 4.05f, 50}, 150, {35.5f, 0, 36}},
      {"the yard, from the right", {38, 4.05f, 50}, -150, {34.5f, 0, 36}},
      {"the study, facing it", {35, 4.05f, 35}, 0, {35, 0, 49}},
      {"the study, from the side", {32.5f, 4.05f, 35}, 30, {36, 0, 49}},
  };
  for (const Approach& a : approaches) {
    SCOPED_TRACE(a.from);
    Put(a.start, a.yaw);
    const Seen seen = WalkOver(a.goal, 4.0);
    EXPECT_LT(game_testing::FlatDistance(Body().position(), a.goal), 0.8f)
        << "held at " << Body().position().x << ", " << Body().position().y << ", " << Body().position().z;
    EXPECT_TRUE(seen.crouched) << "the sill makes him crouch";
    EXPECT_GT(seen.highest, 4.05f + 2) << "his feet went over the 2-high sill";
    EXPECT_LT(seen.highest + 1.01f, 8.5f) << "his head stays inside the opening";
    EXPECT_GT(seen.lowest, 3.5f);
    EXPECT_NEAR(Body().position().y, 4.05f, 0.1f) << "back on the floor beyond";
    EXPECT_FALSE(player_->_isWindows);
    EXPECT_EQ(player_->bodyState, PlayerHandle::BodyState::Erect) << "standing again once past the sill";
  }
}

TEST_F(HouseClimbTest, TheAtticLadderIsClimbedFromEverySideAndBackedDownAgain) {
  StartTheGame("Easy");
  engine().FindByPath("House/Props/Hall/Attic Stair")->GetComponent<StairObject>()->StairEnable();
  Wait(0.5);

  struct Approach {
    const char* from;
    Vec3 start;
    float yaw;  // facing the hatch
  };
  const Approach approaches[] = {
      {"north", kHatch + Vec3(0, 4.05f, 7), 180},
      {"south", kHatch + Vec3(0, 4.05f, -7), 0},
      {"east", kHatch + Vec3(4.5f, 4.05f, 0), -90},
      {"west", kHatch + Vec3(-7, 4.05f, 0), 90},
      {"north, off the middle", kHatch + Vec3(-1.8f, 4.05f, 7), 180},
      {"west, off the middle", kHatch + Vec3(-7, 4.05f, 1.8f), 90},
  };
  for (const Approach& a : approaches) {
    SCOPED_TRACE(a.from);
    Put(a.start, a.yaw);
    // Up: pushed on, he climbs and steps off onto the garret floor on the hatch's far side.
    const Seen up = Hold({0, 1}, 4.0, [&] {
      return !player_->_isStair && std::fabs(Body().position().y - kOnGarretFloor) < 0.1f &&
             game_testing::FlatDistance(Body().position(), kHatch) > 4;
    });
    EXPECT_TRUE(up.onStair);
    EXPECT_NEAR(Body().position().y, kOnGarretFloor, 0.15f)
        << "not on the garret floor: at " << Body().position().x << ", " << Body().position().y << ", "
        << Body().position().z;
    EXPECT_FALSE(player_->_isStair);

    // Down: pulled back, he backs onto the ladder and climbs down to the foyer floor.
    const Seen down = Hold({0, -1}, 4.0, [&] { return Body().position().y < 4.2f; });
    EXPECT_TRUE(down.onStair) << "down the ladder, not through the floor";
    EXPECT_NEAR(Body().position().y, 4.05f, 0.15f)
        << "not back in the foyer: at " << Body().position().x << ", " << Body().position().y << ", "
        << Body().position().z;
    EXPECT_LT(game_testing::FlatDistance(Body().position(), kHatch), 3) << "he came down through the hatch";
    // And he walks away from its foot.
    Hold({0, -1}, 1.0, [] { return false; });
    EXPECT_NEAR(Body().position().y, 4.05f, 0.15f);
    EXPECT_GT(game_testing::FlatDistance(Body().position(), kHatch), 4) << "held at the ladder's foot";
  }
}

// Only a push on climbs: stepped into the ladder's foot sideways and left standing there, he walks on or
// backs away along the floor.
TEST_F(HouseClimbTest, AtTheLaddersFootHeIsHeldOnlyOnceHeClimbs) {
  StartTheGame("Easy");
  engine().FindByPath("House/Props/Hall/Attic Stair")->GetComponent<StairObject>()->StairEnable();
  Wait(0.5);
  struct Away {
    const char* how;
    Vec2 push;
  };
  const Away aways[] = {{"on sideways", {1, 0}}, {"back sideways", {-1, 0}}, {"backing away", {0, -1}}};
  for (const Away& a : aways) {
    SCOPED_TRACE(a.how);
    Put(kHatch + Vec3(-6, 4.05f, 0), 0);  // west of the hatch, facing north
    Hold({1, 0}, 0.75, [] { return false; });
    ASSERT_TRUE(player_->_isStair) << "he stands in the ladder's foot";
    EXPECT_NEAR(Body().position().y, 4.05f, 0.1f) << "a sideways step does not climb";
    const Vec3 there = Body().position();
    Hold(a.push, 1.0, [] { return false; });
    EXPECT_FALSE(player_->_isStair) << "held at " << Body().position().x << ", " << Body().position().z;
    EXPECT_GT(game_testing::FlatDistance(Body().position(), there), 3.5f);
    EXPECT_NEAR(Body().position().y, 4.05f, 0.1f);
  }
}

// Every link of the escape chain, walked as a player walks it: he turns to where he goes and pushes the
// stick on. The locks are opened as their items would leave them; only the walking is left to him.
TEST_F(HouseClimbTest, TheWayOutIsWalkedLinkByLinkFromTomsRoomToTheStreet) {
  StartTheGame("Easy");
  // The whole way takes longer than the timed offer waits; its popup would take the stick's touches.
  PopupUICanvas::Existing()->timerOfOffer = 1e9f;
  for (const char* door : {"cua10", "cua1", "cua2", "cua3", "cua4", "cua5", "cua6", "cua7", "cua8"}) {
    auto* d = dynamic_cast<IRestorableDoor*>(
        engine().FindByPath(std::string("House/Doors/") + door)->GetComponent<ItemCore>());
    ASSERT_NE(d, nullptr) << door;
    d->OpenDoor();
  }
  engine().FindByPath("House/Props/Hall/Attic Stair")->GetComponent<StairObject>()->StairEnable();
  auto* window = engine().FindByPath("House/Props/LockedRoom/Study Window")->GetComponent<WindowObject>();
  window->_active = true;
  window->changStateWindows();
  auto* gate = engine().FindByPath("House/Props/Yard/Garden Gate")->GetComponent<GateObject>();
  gate->_canOpen = true;
  gate->OnListenMessage({"Click", "RotationLeft", "Static Object"});
  Wait(1.0);

  // Walk: turned towards `to`, he walks there. Climb: facing `to`, he pushes on up the ladder until he
  // stands on the garret floor. Down: turned away from `to`, he backs onto the ladder, down it and out
  // of its foot.
  enum class Move { Walk, Climb, Down };
  struct Leg {
    const char* what;
    Move move;
    Vec3 to;  // its height is the floor's
  };
  const Leg legs[] = {
      {"to his door", Move::Walk, {8, 0, 16}},
      {"into the hall", Move::Walk, {8, 0, 6}},
      {"to the bathroom door", Move::Walk, {-25, 0, 6}},
      {"into the bathroom", Move::Walk, {-25, 0, 16}},
      {"back into the hall", Move::Walk, {-25, 0, 6}},
      {"to the parents' door", Move::Walk, {-55, 0, 6}},
      {"into the parents' bedroom", Move::Walk, {-55, 0, 16}},
      {"back into the hall", Move::Walk, {-55, 0, 6}},
      {"to the living-room door", Move::Walk, {-40, 0, 4}},
      {"into the living room", Move::Walk, {-40, 0, -4}},
      {"to the kitchen door", Move::Walk, {-14, 0, -15}},
      {"into the kitchen", Move::Walk, {-6, 0, -15}},
      {"to the kitchen's hall door", Move::Walk, {5, 0, -4}},
      {"into the hall", Move::Walk, {5, 0, 4}},
      {"along the hall", Move::Walk, {44, 0, 5}},
      {"into the foyer, before the ladder", Move::Walk, {44, 0, -8}},
      {"up the ladder", Move::Climb, {44, 14, -22}},
      {"to the candle table", Move::Walk, {34, 14, -21}},
      {"to the garret chest", Move::Walk, {24.5f, 14, -8}},
      {"to the toy cat", Move::Walk, {44, 14, -8}},
      {"down the ladder and back out of its foot", Move::Down, {44, 0, -15}},
      // Pushed on inside the ladder's volume he would climb again: round it, not through it.
      {"round the ladder", Move::Walk, {36, 0, -21}},
      {"past it", Move::Walk, {36, 0, -8}},
      {"to the foyer's mouth", Move::Walk, {42.5f, 0, -6}},
      {"back into the hall", Move::Walk, {44, 0, 5}},
      {"to the garage door", Move::Walk, {65, 0, 4}},
      {"into the garage", Move::Walk, {65, 0, -4}},
      {"back into the hall", Move::Walk, {65, 0, 4}},
      {"to the drying-room door", Move::Walk, {65, 0, 8}},
      {"into the drying room", Move::Walk, {65, 0, 16}},
      {"to the back door", Move::Walk, {70, 0, 38}},
      {"into the yard", Move::Walk, {70, 0, 46}},
      {"to the study window", Move::Walk, {35, 0, 48}},
      {"over the sill into the study", Move::Walk, {35, 0, 36}},
      {"back over it into the yard", Move::Walk, {35, 0, 48}},
      {"to the gate", Move::Walk, {-30, 0, 66}},
  };
  for (const Leg& leg : legs) {
    SCOPED_TRACE(leg.what);
    const float standing = leg.to.y + 4.05f;
    // Far along the way he goes (or comes from), level with his eyes.
    const Vec3 way = (leg.to - Body().position()) * Vec3(1, 0, 1);
    LookAt(Eye().transform()->position() + (leg.move == Move::Down ? -way : way) * 10.0f);
    Seen seen;
    if (leg.move == Move::Walk) {
      seen = WalkOver(leg.to, 12.0);
      EXPECT_LT(game_testing::FlatDistance(Body().position(), leg.to), 0.8f)
          << "held at " << Body().position().x << ", " << Body().position().y << ", " << Body().position().z;
    } else if (leg.move == Move::Climb) {
      seen = Hold({0, 1}, 4.0, [&] {
        return !player_->_isStair && std::fabs(Body().position().y - standing) < 0.1f &&
               game_testing::FlatDistance(Body().position(), kHatch) > 4;
      });
      EXPECT_TRUE(seen.onStair);
    } else {
      seen = Hold({0, -1}, 4.0, [&] {
        return !player_->_isStair && Body().position().y < standing + 0.15f &&
               game_testing::FlatDistance(Body().position(), kHatch) > 4;
      });
      EXPECT_TRUE(seen.onStair);
    }
    EXPECT_GT(seen.lowest, 3.5f) << "never through a floor";
    EXPECT_NEAR(Body().position().y, standing, 0.15f)
        << "not on the floor: at " << Body().position().x << ", " << Body().position().y << ", "
        << Body().position().z;
  }
  // Through the open gate: the street's way-out volume ends the run.
  LookAt(Vec3(-30, 4.05f, 100));
  WalkOver({-30, 0, 80}, 4.0);
  EXPECT_EQ(player_->_state, PlayerHandle::State::Complete) << "he never reached the street";
  EXPECT_GT(Body().position().z, 72) << "beyond the gate";
}

