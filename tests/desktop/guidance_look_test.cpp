// What the guidance looks like in the window: the way line on the hall floor, its chevrons moving, and
// the minimap's picture of the whole house from above, shown as the map shows it (an image of the
// render texture, by its name). Each test keeps its pictures in the build tree to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tom_spot.h"
#include "desk_player.h"
#include "picture.h"
#include "game/support/game_fixture.h"
#include "npc/pathfinding/a_star_pathfinder.h"
#include "npc/pathfinding/graph_manager.h"
#include "npc/pathfinding/path_drawer.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "platform/ui_widgets.h"
#include "world/minimap_manager.h"

using namespace desk_testing;
namespace fs = std::filesystem;

namespace {

float ColourDistance(platform::Color a, platform::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class GuidanceLook : public testing::Test {
 protected:
  GuidanceLook() : data_(game_testing::MakeTempFolder("guidance")), out_(fs::path(SNEAKOUT_DESKTOP_OUT)) {
    game_testing::ResetStorageStatics();
    fs::create_directories(out_);
  }
  ~GuidanceLook() override {
    game_testing::ResetStorageStatics();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }
  static DeskPlayer::Step Capture(fs::path file) {
    return DeskPlayer::Do([file](platform::Engine& engine) { engine.RequestFrameCapture(file); });
  }

  fs::path data_;
  fs::path out_;
};

}  // namespace

// Tom in the hall by his door asks the way to the bathroom: the line runs flat along the floor (every
// pixel it covers lies below the horizon, in a band no taller than a flat strip would make), and a
// quarter second later its chevrons have moved on.
TEST_F(GuidanceLook, TheWayLineLiesOnTheFloorAndItsChevronsMove) {
  const fs::path before = out_ / "way_line_before.png", drawn = out_ / "way_line.png",
                 later = out_ / "way_line_later.png";
  for (const fs::path& f : {before, drawn, later}) fs::remove(f);
  size_t route_points = 0;
  DeskPlayer desk(data_);
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Do([](platform::Engine&) { ASSERT_TRUE(sneakout::PlaceTom({{12, 4.05f, 6}, -90})); }),
                DeskPlayer::Wait(0.3),
                DeskPlayer::LookAt([] { return Vec3(-4, 0, 6); }),
                DeskPlayer::Wait(0.3),
                // Only the world is compared: the HUD's translucent buttons change with the view.
                DeskPlayer::Do([](platform::Engine& engine) { engine.FindByPath("HUD/GameUICanvas")->SetActive(false); }),
                Capture(before),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do([&](platform::Engine&) {
                  auto* graph = sneakout::GraphManager::Instance();
                  sneakout::PointNode* end = graph->FindEndPoint("cua1");
                  sneakout::PointNode* start = graph->FindStartPoint();
                  ASSERT_TRUE(end && start);
                  const auto* route = sneakout::AStarPathfinder::Instance()->FindPath(start, end);
                  ASSERT_NE(route, nullptr);
                  route_points = route->size();
                  sneakout::PathDrawer::Instance()->DrawPath(route);
                }),
                DeskPlayer::Wait(0.2),
                Capture(drawn),
                DeskPlayer::Wait(0.25),
                Capture(later),
                DeskPlayer::Wait(0.1),
            }),
            0);
  ASSERT_GT(route_points, 4u);
  const Picture a = Read(before), b = Read(drawn), c = Read(later);
  ASSERT_EQ(a.width, kWidth);
  ASSERT_EQ(b.width, kWidth);
  ASSERT_EQ(c.width, kWidth);
  // The line's pixels: what turned yellow once it was drawn (its tint over the floor).
  auto yellow = [](platform::Color k) { return k.r - k.b > 0.3f && k.g - k.b > 0.15f; };
  int line = 0, above_horizon = 0, moved = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!a.Differs(b, x, y) || !yellow(b.At(x, y))) continue;
      ++line;
      // The hall floor meets the far wall at about a third of the way down the view.
      if (y < kHeight / 4) ++above_horizon;
      if (b.Differs(c, x, y)) ++moved;
    }
  EXPECT_GT(line, 20000) << "a line 1.6 wide along the hall covers a good part of the view";
  EXPECT_EQ(above_horizon, 0) << "none of it above the floor";
  EXPECT_GT(moved, line / 10) << "its chevrons scroll";
}

// With the map open, the camera looks down on the middle of the house at size 100: every room shows,
// whether the room pass has it switched on or not, Tom's marker is where he is, and outside the walls
// there is only the dark of the picture's background.
TEST_F(GuidanceLook, TheMapShowsEveryRoomOfTheHouseFromAbove) {
  const fs::path file = out_ / "minimap.png";
  fs::remove(file);
  constexpr float kSide = 700;  // the image's size on screen, centred
  DeskPlayer desk(data_);
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Do([](platform::Engine& engine) {
                  sneakout::MinimapManager::Instance()->_State = sneakout::MinimapManager::MinimapState::Minimap;
                  platform::GameObject* canvas = platform::ui::CreateUIObject(engine, "Map Test Canvas");
                  canvas->AddComponent<platform::Canvas>()->sortingOrder = 100;
                  platform::GameObject* o = platform::ui::CreateUIObject(engine, "Map", canvas->transform());
                  auto* rt = o->GetComponent<platform::RectTransform>();
                  rt->anchorMin = rt->anchorMax = {0, 0};
                  rt->anchoredPosition = {kWidth / 2.0f, kHeight / 2.0f};
                  rt->sizeDelta = {kSide, kSide};
                  auto sprite = std::make_shared<platform::Sprite>();
                  sprite->texture = sneakout::MinimapManager::Instance()->renderTextures->name();
                  o->AddComponent<platform::Image>()->sprite = sprite;
                }),
                DeskPlayer::Wait(0.3),
                DeskPlayer::Do([&](platform::Engine&) {
                  const platform::Camera* eye = sneakout::MinimapManager::Instance()->camera();
                  ASSERT_NE(eye, nullptr);
                  ASSERT_NE(eye->targetTexture, nullptr);
                }),
                Capture(file),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do([&](platform::Engine&) {
                  const platform::Camera* eye = sneakout::MinimapManager::Instance()->camera();
                  EXPECT_FLOAT_EQ(eye->orthographicSize, 100);
                  EXPECT_NEAR(eye->transform()->position().x, 7.5f, 1e-4f);
                  EXPECT_NEAR(eye->transform()->position().z, 22, 1e-4f);
                }),
            }),
            0);
  const Picture p = Read(file);
  ASSERT_EQ(p.width, kWidth);
  // Straight down, north at the top, a square picture 2 x 100 a side centred on (7.5, 22).
  auto pixel = [&](float x, float z) {
    const float u = (x - 7.5f) / 200 + 0.5f, v = (z - 22) / 200 + 0.5f;
    const int sx = static_cast<int>(kWidth / 2.0f - kSide / 2 + u * kSide);
    const int sy = static_cast<int>(kHeight / 2.0f + kSide / 2 - v * kSide);
    return p.At(sx, sy);
  };
  const platform::Color background{0x1A / 255.0f, 0x1F / 255.0f, 0x24 / 255.0f, 1};
  struct Spot {
    const char* what;
    float x, z;
  };
  // A clear spot of each room's floor, away from its furniture and rugs.
  const Spot rooms[] = {{"living room", -40, -27},   {"kitchen", -2, -5},        {"garage", 54, -4},
                        {"parents' bedroom", -44, 14}, {"bathroom", -14, 15},    {"Tom's bedroom", 0, 15},
                        {"study", 35, 15},            {"drying room", 56, 16},    {"hall", -30, 2},
                        {"foyer", 35, -25},           {"yard", 0, 60}};
  for (const Spot& s : rooms)
    EXPECT_GT(ColourDistance(pixel(s.x, s.z), background), 0.15f) << s.what << " is missing from the map";
  for (const Spot& s : std::initializer_list<Spot>{{"west of the house", -85, 20}, {"east of it", 100, 20}})
    EXPECT_LT(ColourDistance(pixel(s.x, s.z), background), 0.05f) << s.what;
  const platform::Color tom = pixel(0, 26);  // where he starts, under his marker
  EXPECT_LT(ColourDistance(tom, {1, 0xE0 / 255.0f, 0x40 / 255.0f, 1}), 0.2f)
      << "Tom's marker " << tom.r << " " << tom.g << " " << tom.b;
}
