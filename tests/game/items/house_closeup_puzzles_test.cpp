// The close-up puzzles of the real house, played through the player's input: a tap lifts each into
// its view, taps on its parts and the view's own controls (the clock's change buttons, by their keys)
// work it, and each is left unsolved and then solved, with a restart between where its record keeps
// something a player would lose: a used-up screwdriver or lighter, a solved clock or cabinet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "app/tom_spot.h"
#include "core/listen_message.h"
#include "core/manager.h"
#include "game/support/house_play.h"
#include "game/support/object_scene.h"
#include "game/support/touch_player.h"
#include "items/puzzles/candle_sort_object.h"
#include "items/puzzles/pendulum_object.h"
#include "items/puzzles/puzzle_cabinet_handle.h"
#include "items/puzzles/sort_kitchen_object.h"
#include "items/puzzles/wooden_box_object.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/physics.h"

using namespace sneakout;
using object_testing::BusWatcher;
using platform::Vec3;
using ViewState = GameManager::GameState;

namespace {

class HouseCloseUpPuzzlesTest : public game_testing::HousePlayTest {
 protected:
  // He stands at `at` facing `yaw`, looks level towards `target` (a close-up object comes up into
  // its view as it was built to be seen, head on) and taps it.
  void TapLevel(Vec3 at, float yaw, Vec3 target) {
    ASSERT_TRUE(PlaceTom({at, yaw}));
    Wait(0.3);
    LookAt(Vec3(target.x, Eye().transform()->position().y, target.z));
    TapOn(target);
    Wait(0.6);
  }
  // A tap on a part of the viewed object, where its collider shows, and time for what it starts.
  void TapPart(const std::string& path, double settle = 0.4) {
    TapOn(Centre(path));
    Wait(settle);
  }
  void PressKey(platform::Key key) {
    journal_.PressKey(Now(), key);
    Frame(std::nullopt, std::nullopt);
    Frame(std::nullopt, std::nullopt);
  }
  Vec3 Centre(const std::string& path) {
    platform::GameObject* object = engine().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    if (!object) return Vec3(0);
    const auto* c = object->GetComponent<platform::Collider>();
    return c ? object->transform()->TransformPoint(c->center) : object->transform()->position();
  }
  ViewState GameStateNow() { return GameManager::Instance()->_GameState; }
  float LocalAngle(const std::string& path, int axis) {
    return game_testing::Wrap180(engine().FindByPath(path)->transform()->localEulerAngles()[axis]);
  }
};

// --- The pendulum clock -----------------------------------------------------------------------------

constexpr const char* kViewedClock = "House/Props/LockedRoom/Pendulum Clock";
constexpr Vec3 kAtTheViewedClock{42, 4.05f, 28};

TEST_F(HouseCloseUpPuzzlesTest, TheClockStepsTenMinutesAPressAndOpensItsCompartmentOnlyAtHalfPastSeven) {
  Start();
  PendulumObject& clock = Object<PendulumObject>(kViewedClock);
  const std::string cover = std::string(kViewedClock) + "/Door Slot/Cover";
  const float shut_y = engine().FindByPath(cover)->transform()->localPosition().y;
  TapLevel(kAtTheViewedClock, 90, Centre(std::string(kViewedClock) + "/Face"));
  ASSERT_EQ(GameStateNow(), ViewState::JustLooks);
  ASSERT_TRUE(Shows("HUD/JustLooksUICanvas/Change")) << "the change buttons show for the clock";
  ASSERT_TRUE(Shows("HUD/JustLooksUICanvas/Quest"));

  // Back from midnight is ten to midnight; on again is midnight.
  PressKey(platform::Key::Alpha1);
  EXPECT_EQ(clock._timeHour, 23);
  EXPECT_EQ(clock._timeMinute, 50);
  PressKey(platform::Key::Alpha2);
  EXPECT_EQ(clock._timeHour, 0);
  EXPECT_EQ(clock._timeMinute, 0);

  // 44 presses on: twenty past seven opens nothing.
  for (int i = 0; i < 44; ++i) PressKey(platform::Key::Alpha2);
  Wait(0.5);
  EXPECT_EQ(clock._timeHour, 7);
  EXPECT_EQ(clock._timeMinute, 20);
  EXPECT_EQ(GameStateNow(), ViewState::JustLooks);
  EXPECT_NEAR(engine().FindByPath(cover)->transform()->localPosition().y, shut_y, 1e-3f);
  EXPECT_TRUE(Record("Pendulum Clock").empty());

  // The 45th: half past seven. The view closes, the cover slides down, the hands show the time.
  PressKey(platform::Key::Alpha2);
  Wait(0.6);
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
  EXPECT_NEAR(engine().FindByPath(cover)->transform()->localPosition().y, -1.2f, 1e-3f);
  EXPECT_NEAR(std::fabs(LocalAngle(std::string(kViewedClock) + "/Minute Hand", 2)), 180, 0.5f);
  EXPECT_NEAR(LocalAngle(std::string(kViewedClock) + "/Hour Hand", 2), 225 - 360, 0.5f);
  EXPECT_EQ(Record("Pendulum Clock"), (TextList{"Pendulum Clock", "Pendulum", "Open"}));

  // The key behind it can be taken now.
  TapLevel(kAtTheViewedClock, 90, Centre(std::string(kViewedClock) + "/Garage Key"));
  EXPECT_EQ(Carried(), std::vector<PoolName>{PoolName::KeyGarage});

  // A new launch finds it at half past seven and open, and a click opens no view.
  Restart();
  PendulumObject& again = Object<PendulumObject>(kViewedClock);
  EXPECT_TRUE(again.ShowsHalfPastSeven());
  Wait(0.5);
  EXPECT_NEAR(engine().FindByPath(cover)->transform()->localPosition().y, -1.2f, 1e-3f);
  TapLevel(kAtTheViewedClock, 90, Centre(std::string(kViewedClock) + "/Face"));
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
}

// --- The wooden box ---------------------------------------------------------------------------------

constexpr const char* kViewedWoodenBox = "House/Props/Garage/Wooden Box";
constexpr Vec3 kAtTheViewedWoodenBox{74, 4.05f, -10};

std::string ScrewHole(int n) {
  return std::string(kViewedWoodenBox) + "/Hole " + std::to_string(n) + "/_Position" + std::to_string(n);
}

bool BarHeld(platform::Engine& e, const char* bar) {
  return e.FindByPath(std::string(kViewedWoodenBox) + "/" + bar)
      ->GetComponent<platform::Rigidbody>()
      ->isKinematic;
}

TEST_F(HouseCloseUpPuzzlesTest, TheWoodenBoxNeedsTheScrewdriverOnceThenOpensWhenNoScrewHoldsABar) {
  Start();
  WoodenBoxObject& box = Object<WoodenBoxObject>(kViewedWoodenBox);
  const std::string lid = std::string(kViewedWoodenBox) + "/Lid";
  const Vec3 lid_top = Centre(lid + "/Panel");
  // Without the screwdriver it cannot be lifted.
  TapLevel(kAtTheViewedWoodenBox, 0, lid_top);
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
  EXPECT_TRUE(box._isRequireScrew);

  Take("House/Props/LockedRoom/Screwdriver");
  ASSERT_EQ(Carried(), std::vector<PoolName>{PoolName::ScrewDriver});
  TapLevel(kAtTheViewedWoodenBox, 0, lid_top);
  ASSERT_EQ(GameStateNow(), ViewState::JustLooks);
  EXPECT_TRUE(Carried().empty()) << "the screwdriver is used up";
  EXPECT_EQ(Record("Wooden Box"), (TextList{"Wooden Box", "WoodenBox", "False", "True"}));

  // The next launch lifts it without one.
  Restart();
  WoodenBoxObject& again = Object<WoodenBoxObject>(kViewedWoodenBox);
  EXPECT_FALSE(again._isRequireScrew);
  TapLevel(kAtTheViewedWoodenBox, 0, lid_top);
  ASSERT_EQ(GameStateNow(), ViewState::JustLooks);

  // A screw does not go into a hole that has one; the pick is dropped.
  TapPart(ScrewHole(1));
  TapPart(ScrewHole(3));
  EXPECT_EQ(engine().FindByPath(std::string(kViewedWoodenBox) + "/Hole 1")->transform()->childCount(), 2);
  EXPECT_EQ(again._startTransform.Get(), nullptr);
  // Both screws of bar A to the front: it falls off, and is gone a second later; the lid stays held.
  TapPart(ScrewHole(1));
  TapPart(ScrewHole(5));
  EXPECT_TRUE(BarHeld(engine(), "Bar A")) << "one screw still holds it";
  TapPart(ScrewHole(2));
  TapPart(ScrewHole(8));
  EXPECT_FALSE(BarHeld(engine(), "Bar A"));
  EXPECT_TRUE(BarHeld(engine(), "Bar B"));
  Wait(1.2);
  EXPECT_FALSE(Shows(std::string(kViewedWoodenBox) + "/Bar A"));
  EXPECT_EQ(GameStateNow(), ViewState::JustLooks);
  EXPECT_TRUE(again._isRequireOpen);

  // Bar B's screws go into bar A's holes, free now: the view closes and the lid opens.
  TapPart(ScrewHole(3));
  TapPart(ScrewHole(1));
  TapPart(ScrewHole(4));
  TapPart(ScrewHole(2), 0.8);
  EXPECT_FALSE(BarHeld(engine(), "Bar B"));
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
  EXPECT_NEAR(LocalAngle(lid, 0), -90, 1);
  EXPECT_EQ(Record("Wooden Box"), (TextList{"Wooden Box", "WoodenBox", "False", "False"}));
  watch_->Clear();
  TapLevel(kAtTheViewedWoodenBox, 0, Centre(std::string(kViewedWoodenBox) + "/Painting Piece"));
  EXPECT_EQ(Carried(), std::vector<PoolName>{PoolName::PaintingPiece});
  EXPECT_EQ(watch_->missions,
            (std::vector<std::pair<PoolName, TextList>>{{PoolName::PaintingPiece, {"claim"}}}));

  // Opened once, it opens and shuts on a click after a restart, its bars gone.
  Restart();
  EXPECT_FALSE(Shows(std::string(kViewedWoodenBox) + "/Bar A"));
  EXPECT_FALSE(Shows(std::string(kViewedWoodenBox) + "/Bar B"));
  TapLevel(kAtTheViewedWoodenBox, 0, lid_top);
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
  EXPECT_NEAR(LocalAngle(lid, 0), -90, 1);
}

// --- The puzzle cabinet -----------------------------------------------------------------------------

constexpr const char* kViewedCabinet = "House/Props/MasterBedroom/Puzzle Cabinet";
constexpr const char* kViewedCabinetGrid = "House/Props/MasterBedroom/Puzzle Cabinet/Door/xephinh";
constexpr Vec3 kAtTheViewedCabinet{-50, 4.05f, 23.5f};

// Position number -> tile number (0: empty), as the house has them now.
std::vector<int> TileLayout(platform::Engine& e) {
  std::vector<int> at(10, 0);
  for (int p = 1; p <= 9; ++p) {
    const platform::Transform* position =
        e.FindByPath(std::string(kViewedCabinetGrid) + "/" + std::to_string(p) + ".pos")->transform();
    if (position->childCount() > 0)
      at[static_cast<size_t>(p)] = std::stoi(position->GetChild(0)->gameObject()->name());
  }
  return at;
}

// The fewest taps that bring every tile home under the cabinet's own rule (a tile moves to the empty
// position whose number is three or one from its own, rows or no rows), and the tiles to tap.
std::vector<int> TilesHome(const std::vector<int>& start) {
  std::map<std::vector<int>, std::pair<std::vector<int>, int>> came_from;  // state -> (before, tile)
  std::queue<std::vector<int>> open;
  open.push(start);
  came_from[start] = {{}, 0};
  std::vector<int> home(10, 0);
  for (int p = 1; p <= 8; ++p) home[static_cast<size_t>(p)] = p;
  while (!open.empty()) {
    const std::vector<int> s = open.front();
    open.pop();
    if (s == home) {
      std::vector<int> taps;
      for (std::vector<int> at = s; at != start; at = came_from[at].first)
        taps.insert(taps.begin(), came_from[at].second);
      return taps;
    }
    int empty = 1;
    while (s[static_cast<size_t>(empty)] != 0) ++empty;
    for (int d : {-3, 3, -1, 1}) {
      const int from = empty + d;
      if (from < 1 || from > 9) continue;
      std::vector<int> next = s;
      next[static_cast<size_t>(empty)] = s[static_cast<size_t>(from)];
      next[static_cast<size_t>(from)] = 0;
      if (came_from.count(next)) continue;
      came_from[next] = {s, s[static_cast<size_t>(from)]};
      open.push(next);
    }
  }
  return {-1};
}

// The house's layout: 18 taps bring it home by the rule (the number is pinned so that a change to the
// layout is seen and stated again).
constexpr size_t kViewedCabinetMoves = 18;

TEST_F(HouseCloseUpPuzzlesTest, TheCabinetTilesSlideByNumberAndTheHouseLayoutIsSolvedInItsFewestTaps) {
  Start();
  PuzzleCabinetHandle& cabinet = Object<PuzzleCabinetHandle>(kViewedCabinet);
  const std::vector<int> taps = TilesHome(TileLayout(engine()));
  ASSERT_NE(taps, std::vector<int>{-1}) << "the house's tiles cannot be brought home by the rule";
  EXPECT_EQ(taps.size(), kViewedCabinetMoves);

  TapLevel(kAtTheViewedCabinet, 90, Centre(kViewedCabinet));
  ASSERT_EQ(GameStateNow(), ViewState::JustLooks);
  // A tile with no free position three or one from its own stays.
  const std::vector<int> before = TileLayout(engine());
  int empty = 1;
  while (before[static_cast<size_t>(empty)] != 0) ++empty;
  for (int p = 1; p <= 9; ++p) {
    const int d = std::abs(p - empty);
    if (before[static_cast<size_t>(p)] == 0 || d == 1 || d == 3) continue;
    TapPart(std::string(kViewedCabinetGrid) + "/" + std::to_string(p) + ".pos/" +
            std::to_string(before[static_cast<size_t>(p)]));
    EXPECT_EQ(TileLayout(engine()), before) << "the tile in " << p << " moved";
    break;
  }
  const std::string door = std::string(kViewedCabinet) + "/Door";
  for (size_t i = 0; i < taps.size(); ++i) {
    const std::vector<int> now = TileLayout(engine());
    int at = 1;
    while (now[static_cast<size_t>(at)] != taps[i]) ++at;
    TapPart(std::string(kViewedCabinetGrid) + "/" + std::to_string(at) + ".pos/" + std::to_string(taps[i]),
            0.3);
    if (i + 1 < taps.size()) {
      ASSERT_NE(TileLayout(engine()), now) << "tap " << i << " on tile " << taps[i] << " moved nothing";
      EXPECT_FALSE(cabinet.isComplete());
      EXPECT_NEAR(LocalAngle(door, 1), 0, 1);
    }
  }
  EXPECT_TRUE(cabinet.isComplete());
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
  EXPECT_NEAR(LocalAngle(door, 1), 90, 1);
  EXPECT_EQ(Record("Puzzle Cabinet"), (TextList{"Puzzle Cabinet", "PuzzleCabinet", "Open"}));

  // A new launch puts the tiles home and opens the door itself; a click shuts it.
  Restart();
  Wait(0.6);
  EXPECT_TRUE(Object<PuzzleCabinetHandle>(kViewedCabinet).isComplete());
  EXPECT_NEAR(LocalAngle(door, 1), 90, 1);
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
  TapLevel(kAtTheViewedCabinet, 90, Centre(kViewedCabinet));
  EXPECT_NEAR(LocalAngle(door, 1), 0, 1);
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
}

// The rule on the house's own positions: the ends of a row are not checked, and a tile is home in
// any position whose name begins with its own.
TEST_F(HouseCloseUpPuzzlesTest, TheCabinetRuleCrossesRowEndsAndCountsATileHomeByItsNamesPrefix) {
  Start();
  PuzzleCabinetHandle& cabinet = Object<PuzzleCabinetHandle>(kViewedCabinet);
  platform::Transform* grid = engine().FindByPath(kViewedCabinetGrid)->transform();
  // Every tile home, then the tile of 4 into 9: 4 is empty, and the tile in 3 may go there.
  cabinet.Skip();
  Wait(0.7);
  ASSERT_TRUE(cabinet.isComplete());
  platform::Transform* four = grid->Find("4.pos")->GetChild(0);
  four->SetParent(grid->Find("9.pos"), false);
  platform::Transform* target = nullptr;
  EXPECT_TRUE(cabinet.canMove(*grid->Find("3.pos")->GetChild(0), target));
  EXPECT_EQ(target, grid->Find("4.pos"));
  EXPECT_FALSE(cabinet.canMove(*grid->Find("2.pos")->GetChild(0), target)) << "2 is not next to 4 by number";
  four->SetParent(grid->Find("4.pos"), false);
  // Tile "1" sits home in a position named "12.pos", not in one named "21.pos".
  grid->Find("1.pos")->gameObject()->SetName("12.pos");
  EXPECT_TRUE(cabinet.isComplete());
  grid->Find("12.pos")->gameObject()->SetName("21.pos");
  EXPECT_FALSE(cabinet.isComplete());
}

// --- The candles ------------------------------------------------------------------------------------

constexpr const char* kViewedCandles = "House/Props/Garret/Candle Holders";
constexpr Vec3 kAtTheViewedCandles{34, 18.05f, -20};

std::string CandlePart(int holder, int size) {
  return std::string(kViewedCandles) + "/Holder " + std::to_string(holder) + "/" + std::to_string(size) +
         "/" + std::to_string(holder) + "-" + std::to_string(size) + ".candle";
}

TEST_F(HouseCloseUpPuzzlesTest, TheCandlesLightWithTheLighterAndTheGemShowsWhenEveryHolderMakesFive) {
  Start();
  CandleSortObject& candles = Object<CandleSortObject>(kViewedCandles);
  // A tap picks a candle by its part's name: no two are named alike.
  std::set<std::string> names;
  for (const auto& part : candles._ListenMessages)
    if (const std::string& n = part->gameObject()->name(); n.ends_with(".candle")) {
      EXPECT_TRUE(names.insert(n).second) << n;
    }
  EXPECT_EQ(names.size(), 6u);
  // Holders of 3, 7 and 5 stand lower, higher and level.
  Wait(0.3);
  const auto z = [&](int h) {
    return engine()
        .FindByPath(std::string(kViewedCandles) + "/Holder " + std::to_string(h))
        ->transform()
        ->localPosition()
        .z;
  };
  EXPECT_NEAR(z(1), -0.1f, 1e-4f);
  EXPECT_NEAR(z(2), 0.107f, 1e-4f);
  EXPECT_NEAR(z(3), 0, 1e-4f);

  const Vec3 plate = Centre(kViewedCandles);
  TapLevel(kAtTheViewedCandles, 180, plate);
  EXPECT_EQ(GameStateNow(), ViewState::InGame) << "no lighter, no view";
  EXPECT_FALSE(Shows(std::string(kViewedCandles) + "/Holder 1/1/Flame"));

  Take("House/Props/MasterBedroom/Bedroom Safe/Lighter");
  ASSERT_EQ(Carried(), std::vector<PoolName>{PoolName::Lighter});
  TapLevel(kAtTheViewedCandles, 180, plate);
  ASSERT_EQ(GameStateNow(), ViewState::JustLooks);
  EXPECT_TRUE(Carried().empty());
  EXPECT_TRUE(Shows(std::string(kViewedCandles) + "/Holder 3/1/Flame"));
  EXPECT_EQ(Record("Candle Holders"), (TextList{"Candle Holders", "CandleSort", "False", "False"}));

  // The same candle twice lets it go; two of one holder swap places there and its total stays.
  TapPart(CandlePart(1, 1));
  TapPart(CandlePart(1, 1));
  EXPECT_EQ(candles._startCandle.Get(), nullptr);
  EXPECT_NEAR(engine().FindByPath(std::string(kViewedCandles) + "/Holder 1/1")->transform()->localScale().x,
              1, 1e-3f);
  TapPart(CandlePart(2, 3), 0.2);
  TapPart(CandlePart(2, 4), 0.6);
  const platform::Transform* marker =
      engine().FindByPath(std::string(kViewedCandles) + "/Holder 2/0")->transform();
  for (int s : {3, 4})
    EXPECT_LT(glm::distance(engine()
                                .FindByPath(std::string(kViewedCandles) + "/Holder 2/" + std::to_string(s))
                                ->transform()
                                ->position(),
                            marker->position()),
              1e-3f);
  EXPECT_EQ(CandleSortObject::HolderTotal(*marker->parent()), 7);
  EXPECT_FALSE(Shows("House/Props/Garret/Red Gem"));

  // Lit, it stays lit over a restart and opens without a lighter.
  Restart();
  CandleSortObject& again = Object<CandleSortObject>(kViewedCandles);
  EXPECT_FALSE(again._isRequireLight);
  EXPECT_TRUE(Shows(std::string(kViewedCandles) + "/Holder 1/1/Flame"));
  TapLevel(kAtTheViewedCandles, 180, plate);
  ASSERT_EQ(GameStateNow(), ViewState::JustLooks);
  // The 1 of the first holder for the 3 of the second: 2 + 3, 1 + 4 and 4 + 1.
  TapPart(CandlePart(1, 1), 0.2);
  TapPart(CandlePart(2, 3), 0.8);
  EXPECT_TRUE(again._isComplete);
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
  EXPECT_TRUE(Shows("House/Props/Garret/Red Gem"));
  EXPECT_EQ(Record("Candle Holders"), (TextList{"Candle Holders", "CandleSort", "False", "True"}));

  // Solved, the next launch shows the gem and the candles ignore taps.
  Restart();
  EXPECT_TRUE(Shows("House/Props/Garret/Red Gem"));
  TapLevel(kAtTheViewedCandles, 180, Centre("House/Props/Garret/Red Gem") + Vec3(0, 1, -1));
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
}

// --- The spices -------------------------------------------------------------------------------------

constexpr const char* kViewedRack = "House/Props/Kitchen/Spice Rack";
constexpr Vec3 kAtTheViewedRack{13, 4.05f,
                                -23};  // off the island, the wall far enough behind the rack in view

using SpiceBottles = std::vector<std::vector<std::string>>;

SpiceBottles SpiceLayers(SortKitchenObject& rack) {
  SpiceBottles b;
  for (const auto& bottle : rack.bottles) {
    std::vector<std::string> layers;
    const platform::Transform* slots = SortKitchenObject::SlotsOf(*bottle.Get());
    for (int s = 0; s < slots->childCount(); ++s)
      if (slots->GetChild(s)->childCount() > 0)
        layers.push_back(slots->GetChild(s)->GetChild(0)->gameObject()->name());
    b.push_back(layers);
  }
  return b;
}

bool SortedBottle(const std::vector<std::string>& b) {
  return b.size() == 4 && std::count(b.begin(), b.end(), b[0]) == 4;
}

// Pours (from, to), bottles counted from 0, that sort every colour into a bottle of its own; one
// layer a pour, never from a sorted bottle, never into a full one.
bool SortSpices(SpiceBottles& b, std::set<SpiceBottles>& seen, std::vector<std::pair<int, int>>& pours) {
  if (std::count_if(b.begin(), b.end(), SortedBottle) == 5) return true;
  if (!seen.insert(b).second || pours.size() > 60) return false;
  for (size_t f = 0; f < b.size(); ++f) {
    if (b[f].empty() || SortedBottle(b[f])) continue;
    for (size_t t = 0; t < b.size(); ++t) {
      if (t == f || b[t].size() >= 4) continue;
      // Only onto its own colour or into an empty bottle: the short way.
      if (!b[t].empty() && b[t].back() != b[f].back()) continue;
      b[t].push_back(b[f].back());
      b[f].pop_back();
      pours.emplace_back(static_cast<int>(f), static_cast<int>(t));
      if (SortSpices(b, seen, pours)) return true;
      pours.pop_back();
      b[f].push_back(b[t].back());
      b[t].pop_back();
    }
  }
  return false;
}

TEST_F(HouseCloseUpPuzzlesTest, TheSpicesPourOneLayerOnAnyColourNotIntoAFullBottleAndSortedShowTheChili) {
  Start();
  SortKitchenObject& rack = Object<SortKitchenObject>(kViewedRack);
  const auto part = [](int n) {
    return std::string(kViewedRack) + "/Bottle_" + std::to_string(n) + "/" + std::to_string(n);
  };
  TapLevel(kAtTheViewedRack, 35, Centre(kViewedRack));
  ASSERT_EQ(GameStateNow(), ViewState::JustLooks);
  const SpiceBottles start = SpiceLayers(rack);
  // An empty bottle is not lifted; a pour into a full one puts the lifted bottle back untouched.
  TapPart(part(6));
  EXPECT_EQ(rack._firstBottle, -1);
  TapPart(part(1));
  EXPECT_EQ(rack._firstBottle, 0);
  TapPart(part(2), 0.8);
  EXPECT_EQ(rack._firstBottle, -1);
  EXPECT_EQ(SpiceLayers(rack), start);
  // Any colour goes onto any: the first bottle's top layer onto the second's, once the second has room.
  TapPart(part(2), 0.5);
  TapPart(part(6), 1.4);
  TapPart(part(1), 0.5);
  TapPart(part(2), 1.4);
  SpiceBottles expected = start;
  expected[5].push_back(expected[1].back());
  expected[1].pop_back();
  expected[1].push_back(expected[0].back());
  expected[0].pop_back();
  ASSERT_EQ(SpiceLayers(rack), expected);

  SpiceBottles b = SpiceLayers(rack);
  std::set<SpiceBottles> seen;
  std::vector<std::pair<int, int>> pours;
  ASSERT_TRUE(SortSpices(b, seen, pours));
  for (size_t i = 0; i < pours.size(); ++i) {
    EXPECT_FALSE(Shows("House/Props/Kitchen/Chili Powder"));
    TapPart(part(pours[i].first + 1), 0.5);
    TapPart(part(pours[i].second + 1), 1.4);
  }
  const SpiceBottles sorted = SpiceLayers(rack);
  EXPECT_EQ(std::count_if(sorted.begin(), sorted.end(), SortedBottle), 5)
      << "after " << pours.size() << " pours";
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
  EXPECT_TRUE(Shows("House/Props/Kitchen/Chili Powder"));
  EXPECT_EQ(Record("Spice Rack"), (TextList{"Spice Rack", "CandleSort", "Complete"}));

  // Sorted, it stays sorted over a restart: the chili is there, and a click slides the panel.
  Restart();
  EXPECT_TRUE(Shows("House/Props/Kitchen/Chili Powder"));
  const float panel_x =
      engine().FindByPath(std::string(kViewedRack) + "/Panel")->transform()->localPosition().x;
  TapLevel(kAtTheViewedRack, 35, Centre(kViewedRack));
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
  EXPECT_NE(engine().FindByPath(std::string(kViewedRack) + "/Panel")->transform()->localPosition().x,
            panel_x);
}

// A skip puts every colour into the bottle its name is given, whatever the bottles held before.
TEST_F(HouseCloseUpPuzzlesTest, TheSpiceSkipPutsEachColourInItsOwnBottle) {
  Start();
  SortKitchenObject& rack = Object<SortKitchenObject>(kViewedRack);
  TapLevel(kAtTheViewedRack, 35, Centre(kViewedRack));
  ASSERT_EQ(GameStateNow(), ViewState::JustLooks);
  rack.OnSceneButton("Skip");
  Wait(0.7);
  const SpiceBottles b = SpiceLayers(rack);
  const char* colours[] = {"Blue", "Green", "Orange", "Red", "Yellow"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b[static_cast<size_t>(i)], std::vector<std::string>(4, colours[i]));
  EXPECT_TRUE(b[5].empty() && b[6].empty());
  EXPECT_EQ(GameStateNow(), ViewState::InGame);
  EXPECT_TRUE(Shows("House/Props/Kitchen/Chili Powder"));
}

}  // namespace
