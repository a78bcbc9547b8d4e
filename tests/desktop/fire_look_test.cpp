// The fireplace in the window: its flames are drawn by the fire pass from what the fire effect sets on
// each flame (hot colours inside the firebox, moving from frame to frame), and a fire turned down to
// no opacity leaves only the soot behind it. The pictures stay in the build tree to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/tom_spot.h"
#include "desk_player.h"
#include "effects/fire_effect.h"
#include "game/support/game_fixture.h"
#include "picture.h"

using namespace desk_testing;
namespace fs = std::filesystem;

TEST(FireLook, TheFireplacesFlamesBurnAndMoveAndGoWithTheirOpacity) {
  const fs::path data = game_testing::MakeTempFolder("fire");
  const fs::path out(SNEAKOUT_DESKTOP_OUT);
  fs::create_directories(out);
  game_testing::ResetStorageStatics();
  const fs::path lit = out / "fire_lit.png", later = out / "fire_later.png", out_fire = out / "fire_out.png";
  for (const fs::path& f : {lit, later, out_fire}) fs::remove(f);
  auto capture = [](fs::path file) {
    return DeskPlayer::Do([file](platform::Engine& engine) { engine.RequestFrameCapture(file); });
  };
  {
    DeskPlayer desk(data);
    ASSERT_EQ(desk.Launch({
                  DeskPlayer::InGame(),
                  DeskPlayer::Do([](platform::Engine&) { ASSERT_TRUE(sneakout::PlaceTom({{-41.5f, 4.05f, -19}, 180})); }),
                  DeskPlayer::Wait(1.5),  // the loading screen's fade
                  DeskPlayer::Do([](platform::Engine& engine) { engine.FindByPath("HUD/GameUICanvas")->SetActive(false); }),
                  capture(lit),
                  DeskPlayer::Wait(0.3),
                  capture(later),
                  DeskPlayer::Wait(0.1),
                  DeskPlayer::Do([](platform::Engine& engine) {
                    engine.FindByPath("House/Rooms/LivingRoom/Fireplace/Fire")->GetComponent<sneakout::FireEffect>()->Opacity = 0;
                  }),
                  DeskPlayer::Wait(0.1),
                  capture(out_fire),
                  DeskPlayer::Wait(0.1),
              }),
              0);
  }
  const Picture a = Read(lit), b = Read(later), c = Read(out_fire);
  ASSERT_EQ(a.width, kWidth);
  ASSERT_EQ(b.width, kWidth);
  ASSERT_EQ(c.width, kWidth);
  // Flame: bright, red over green over blue. The firebox fills the middle of the view.
  auto hot = [](platform::Color k) { return k.r > 0.75f && k.r > k.g + 0.15f && k.g > k.b; };
  int burning = 0, gone = 0, moved = 0;
  for (int y = kHeight / 3; y < kHeight * 5 / 6; ++y)
    for (int x = kWidth / 3; x < kWidth * 2 / 3; ++x) {
      if (hot(a.At(x, y))) ++burning;
      if (hot(c.At(x, y))) ++gone;
      if (a.Differs(b, x, y)) ++moved;
    }
  EXPECT_GT(burning, 5000) << "the flames fill a good part of the firebox";
  EXPECT_GT(moved, 2000) << "they move";
  EXPECT_LT(gone, burning / 50) << "no flames at no opacity";
  game_testing::ResetStorageStatics();
  std::error_code ec;
  fs::remove_all(data, ec);
}
