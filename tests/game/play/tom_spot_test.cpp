// --place-tom: four numbers put Tom at a spot once the run plays; anything else is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/tom_spot.h"
#include "game/support/touch_player.h"

using namespace sneakout;

// Exercises the parser on its own, then hands PlaceTom a spot built directly, before and after the
// game starts, and reads Tom's transform back after half a second of play.
TEST(TomSpot, TakesFourFiniteNumbersAndNothingElse) {
  const auto spot = ParseTomSpot("18,4.05,-3,-149");
  ASSERT_TRUE(spot);
  EXPECT_FLOAT_EQ(spot->at.x, 18);
  EXPECT_FLOAT_EQ(spot->at.y, 4.05f);
  EXPECT_FLOAT_EQ(spot->at.z, -3);
  EXPECT_FLOAT_EQ(spot->yaw, -149);
  // 1e39 is well formed but beyond the float maximum of about 3.4e38, so it is refused like nan
  // and inf; a trailing comma or an inner space also fails.
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,3,", "a,2,3,4", "1;2;3;4", "1, 2,3,4", "1e39,0,0,0",
                          "nan,0,0,0", "0,0,0,inf"})
    EXPECT_FALSE(ParseTomSpot(bad)) << '"' << bad << '"';
}

class TomSpotTest : public game_testing::TouchPlayerTest {};

TEST_F(TomSpotTest, PutsHimThereOnceTheRunPlays) {
  const TomSpot spot{{18, 4.05f, -3}, -149};
  EXPECT_FALSE(PlaceTom(spot)) << "nothing to place before the house has loaded";
  StartTheGame("Easy");
  ASSERT_TRUE(PlaceTom(spot));
  RunSeconds(0.5);
  const platform::Transform* tom = engine().FindByPath("House/Player")->transform();
  EXPECT_NEAR(tom->position().x, 18, 0.05);
  EXPECT_NEAR(tom->position().z, -3, 0.05);
  // The remainder folds the difference into -180 to 180, so a yaw read back as 211 still matches
  // -149: 211 + 149 = 360, which leaves 0.
  EXPECT_NEAR(std::remainder(tom->eulerAngles().y - (-149.0f), 360.0f), 0, 0.5) << "facing as asked";
}
