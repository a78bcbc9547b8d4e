// The house in its baked light, as the window draws it: what the generator baked is what the scene
// names (the volume's image, the lamps it took over, the surfaces' textures), the garage's switched
// lamps still light the baked garage, and a room keeps its light if the volume is taken away.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/tom_spot.h"
#include "core/event_bus.h"
#include "desk_player.h"
#include "game/support/game_fixture.h"
#include "picture.h"
#include "platform/render.h"

using namespace desk_testing;
namespace fs = std::filesystem;

namespace {

// The mean brightness (0..1) of a window rectangle.
float Brightness(const Picture& p, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const platform::Color c = p.At(x, y);
      sum += (c.r + c.g + c.b) / 3;
    }
  return n ? static_cast<float>(sum / n) : 0;
}

void Walk(platform::GameObject* o, const std::function<void(platform::GameObject*)>& f) {
  f(o);
  for (platform::Transform* c : o->transform()->children()) Walk(c->gameObject(), f);
}

class HouseLight : public testing::Test {
 protected:
  HouseLight() : data_(game_testing::MakeTempFolder("house_light")), out_(fs::path(SNEAKOUT_DESKTOP_OUT)) {
    game_testing::ResetStorageStatics();
    fs::create_directories(out_);
  }
  ~HouseLight() override {
    game_testing::ResetStorageStatics();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }
  static DeskPlayer::Step Capture(fs::path file) {
    return DeskPlayer::Do([file](platform::Engine& engine) { engine.RequestFrameCapture(file); });
  }
  static DeskPlayer::Step HideHud() {
    return DeskPlayer::Do([](platform::Engine& engine) { engine.FindByPath("HUD/GameUICanvas")->SetActive(false); });
  }

  fs::path data_;
  fs::path out_;
};

}  // namespace

// The scene as loaded: one light volume whose image is there at its grid's size; every lamp that is
// lit from the start is baked into it and the garage's switched lamps are not; every lit surface has
// a generated texture that exists.
TEST_F(HouseLight, TheSceneNamesWhatWasBaked) {
  DeskPlayer desk(data_);
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Do([](platform::Engine& engine) {
                  int volumes = 0, baked = 0, realtime = 0;
                  std::set<std::string> missing;
                  for (platform::GameObject* root : engine.Roots())
                    Walk(root, [&](platform::GameObject* o) {
                      for (const auto& c : o->components()) {
                        if (auto* v = dynamic_cast<const platform::LightVolume*>(c.get())) {
                          ++volumes;
                          int w = 0, h = 0, n = 0;
                          const fs::path image = fs::path(SNEAKOUT_ASSET_DIR) / v->image;
                          ASSERT_TRUE(stbi_info(image.string().c_str(), &w, &h, &n)) << image;
                          EXPECT_EQ(w, v->cellsX);
                          EXPECT_EQ(h, v->cellsY * v->cellsZ);
                        } else if (auto* l = dynamic_cast<const platform::Light*>(c.get())) {
                          const bool switched = o->transform()->parent() &&
                                                o->transform()->parent()->gameObject()->name() == "Garage Lamps";
                          EXPECT_EQ(l->lightmapBakeType == platform::LightmapBakeType::Realtime, switched)
                              << o->name();
                          (switched ? realtime : baked)++;
                        } else if (auto* r = dynamic_cast<const platform::MeshRenderer*>(c.get())) {
                          const platform::Material* m = r->sharedMaterial().get();
                          if (!m || m->GetFloat("_WorldTiling") == 0) continue;
                          if (!m->mainTexture || !fs::exists(fs::path(SNEAKOUT_ASSET_DIR) / m->mainTexture->path()))
                            missing.insert(m->name);
                        }
                      }
                    });
                  EXPECT_EQ(volumes, 1);
                  EXPECT_GT(baked, 15);
                  EXPECT_EQ(realtime, 2);
                  EXPECT_TRUE(missing.empty()) << *missing.begin();
                }),
            }),
            0);
}

// Tom in the garage, facing the car: the switched lamps brighten the baked room, a piece that moves
// after it has rested (and so is drawn from the window's store of pieces at rest) is drawn where it
// now is, and with the volume taken away the lamps it held light the room again in its place
// (neither black nor blown out).
TEST_F(HouseLight, TheSwitchedLampsLightTheBakedGarage) {
  const fs::path dark = out_ / "garage_baked_dark.png", lit = out_ / "garage_baked_lit.png",
                 moved = out_ / "garage_car_moved.png", unbaked = out_ / "garage_unbaked.png";
  for (const fs::path& f : {dark, lit, moved, unbaked}) fs::remove(f);
  auto move_car = [](float dy) {
    return DeskPlayer::Do([dy](platform::Engine& engine) {
      platform::Transform* car = engine.FindByPath("House/Rooms/Garage/Furniture/Car Body")->transform();
      car->SetLocalPosition(car->localPosition() + platform::Vec3(0, dy, 0));
    });
  };
  DeskPlayer desk(data_);
  ASSERT_EQ(desk.Launch({
                DeskPlayer::InGame(),
                DeskPlayer::Wait(1.5),  // the loading screen has faded
                DeskPlayer::Do([](platform::Engine&) {
                  sneakout::InGameEvent::OnChangeModeMethod("Easy");  // nobody at home to come by
                  ASSERT_TRUE(sneakout::PlaceTom({{76, 4.05f, -3}, -135}));
                }),
                HideHud(),
                DeskPlayer::Wait(0.3),
                Capture(dark),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do([](platform::Engine& engine) { engine.Find("Garage Lamps", true)->SetActive(true); }),
                DeskPlayer::Wait(0.1),
                Capture(lit),
                DeskPlayer::Wait(0.3),  // the lit car has rested
                move_car(6),            // lifted over Tom's eyes
                DeskPlayer::Wait(0.05),
                Capture(moved),
                DeskPlayer::Wait(0.05),
                move_car(-6),
                DeskPlayer::Wait(0.1),
                DeskPlayer::Do([](platform::Engine& engine) { engine.Find("Light Volume", true)->SetActive(false); }),
                DeskPlayer::Wait(0.1),
                Capture(unbaked),
                DeskPlayer::Wait(0.1),
            }),
            0);
  const Picture a = Read(dark), b = Read(lit), c = Read(unbaked), gone = Read(moved);
  ASSERT_GT(a.width, 0);
  const int w = a.width, h = a.height;
  const float before = Brightness(a, 0, 0, w, h), after = Brightness(b, 0, 0, w, h),
              without = Brightness(c, 0, 0, w, h);
  EXPECT_GT(after, before * 1.25f) << "dark " << before << ", lit " << after;
  EXPECT_GT(without, after * 0.5f) << "lit " << after << ", without the volume " << without;
  EXPECT_LT(without, after * 2.0f) << "lit " << after << ", without the volume " << without;
  int changed = 0;
  for (int y = 0; y < h; y += 8)
    for (int x = 0; x < w; x += 8) changed += b.Differs(c, x, y) ? 1 : 0;
  EXPECT_GT(changed, (w / 8) * (h / 8) / 10) << "the volume changes how the room is lit";
  // The car's red body covers the middle of the picture; once it has moved away none of it is left.
  int red = 0, red_left = 0;
  for (int y = h / 2; y < h * 2 / 3; y += 4)
    for (int x = w * 2 / 5; x < w * 3 / 5; x += 4) {
      auto reddish = [](const platform::Color& p) { return p.r > p.g * 1.6f && p.r > p.b * 1.6f; };
      red += reddish(b.At(x, y)) ? 1 : 0;
      red_left += reddish(gone.At(x, y)) ? 1 : 0;
    }
  EXPECT_GT(red, 50) << "the car is in view";
  EXPECT_EQ(red_left, 0) << "a moved piece is still drawn where it rested";
}
