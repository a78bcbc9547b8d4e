// The developer overlay's world lines: what the game hands in is drawn where the main camera sees it
// while the overlay is open, and a line behind the camera is not folded back onto the screen.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <string>

#include "app/game_registry.h"
#include "game/support/game_fixture.h"
#include "host/desktop/desktop_host.h"
#include "platform/camera.h"
#include "platform/engine.h"

namespace fs = std::filesystem;
using platform::Vec3;

namespace {

constexpr int kOverlayWidth = 640, kOverlayHeight = 360;

struct Shot {
  int magenta = 0;  // pixels of the lines' colour
  int offRow = 0;   // of those, how many lie away from the row the front line projects to
  int row = -1;     // that row
};

Shot Take(bool overlay_open) {
  const fs::path dir = game_testing::MakeTempFolder("overlay-lines");
  sneakout::DesktopOptions o;
  o.seed = 7;
  o.scene_file = SNEAKOUT_TEST_DATA "/desktop/room.json";
  o.asset_dir = SNEAKOUT_ASSET_DIR;
  o.data_dir = dir;
  o.width = kOverlayWidth;
  o.height = kOverlayHeight;
  o.frames = 3;
  o.fixed_step = true;
  o.vsync = false;
  o.developer_overlay = overlay_open;
  o.screenshot = (dir / "shot.png").string();
  o.prepare = [](platform::Engine& engine) { sneakout::RegisterAllTypes(engine.registry()); };
  Shot shot;
  o.overlay_lines = [&shot](platform::Engine&, std::vector<sneakout::OverlayLine>& lines) {
    const platform::Camera* eye = platform::Camera::main();
    if (!eye) return;
    const platform::Transform& t = *eye->transform();
    const Vec3 p = t.position(), f = t.forward(), r = t.right(), u = t.up();
    const platform::Color magenta{1, 0, 1, 1};
    // Across the right of the view (the overlay's window covers the left), ten in front; and one behind
    // the eye, above it and to its left, which projected as it is would land mirrored, low on the right.
    lines.push_back({p + f * 10.0f + r * 5.5f, p + f * 10.0f + r * 9.5f, magenta});
    lines.push_back({p - f * 5.0f + u * 2.0f - r * 4.5f, p - f * 5.0f + u * 2.0f - r * 2.5f, magenta});
    shot.row = static_cast<int>(kOverlayHeight - 1 - eye->WorldToScreenPoint(p + f * 10.0f + r * 7.5f).y);
  };
  EXPECT_EQ(sneakout::RunDesktop(o), 0);
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(o.screenshot.c_str(), &w, &h, &n, 3);
  EXPECT_NE(px, nullptr) << o.screenshot;
  if (px) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char* c = px + 3 * (y * w + x);
        if (c[0] > 200 && c[1] < 70 && c[2] > 200) {
          ++shot.magenta;
          if (std::abs(y - shot.row) > 4) ++shot.offRow;
        }
      }
    stbi_image_free(px);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return shot;
}

TEST(OverlayLines, AreDrawnInTheWorldOnlyWhileTheOverlayIsOpenAndNeverFromBehindTheEye) {
  const Shot open = Take(true);
  EXPECT_GT(open.magenta, 60) << "the line in front crosses much of the picture";
  EXPECT_EQ(open.offRow, 0) << "nothing but the line in front, at row " << open.row;
  EXPECT_EQ(Take(false).magenta, 0);
}

}  // namespace
