/*
 * Enters ten puzzle and hiding-place component types in the registry, each under a string equal to
 * its class name.
 */
#include "items/puzzles/puzzles_registration.h"

#include "items/puzzles/candle_sort_object.h"
#include "items/puzzles/cat_object.h"
#include "items/puzzles/chest_garret_object.h"
#include "items/puzzles/painting_kitchen_object.h"
#include "items/puzzles/painting_object.h"
#include "items/puzzles/paper_box_object.h"
#include "items/puzzles/pendulum_object.h"
#include "items/puzzles/puzzle_cabinet_handle.h"
#include "items/puzzles/sort_kitchen_object.h"
#include "items/puzzles/wooden_box_object.h"
#include "platform/registry.h"

namespace sneakout {

void RegisterPuzzleTypes(platform::Registry& r) {
  // The string is the key and is independent of the C++ type, so a class can be renamed freely
  // while its string stays; a changed string no longer matches scene files that use the old one.
  r.Add<PaperBoxObject>("PaperBoxObject");
  r.Add<CatObject>("CatObject");
  r.Add<ChestGarretObject>("ChestGarretObject");
  r.Add<PaintingObject>("PaintingObject");
  r.Add<PaintingKitchenObject>("PaintingKitchenObject");
  r.Add<SortKitchenObject>("SortKitchenObject");
  r.Add<CandleSortObject>("CandleSortObject");
  r.Add<WoodenBoxObject>("WoodenBoxObject");
  r.Add<PuzzleCabinetHandle>("PuzzleCabinetHandle");
  r.Add<PendulumObject>("PendulumObject");
}

}  // namespace sneakout
