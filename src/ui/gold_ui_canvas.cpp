/*
 * Watches the saved gold and animates the label towards it: each frame compares the stored amount
 * with the current target, and a difference starts a tween that writes its rounded steps.
 */
#include "ui/gold_ui_canvas.h"

#include <cmath>

#include "persistence/runtime_storage_data.h"

namespace sneakout {
namespace {

int GoldStored() {
  const PlayerSerializable* player = RuntimeStorageData::Player.get();
  return player ? player->Gold : 0;
}

}  // namespace

void GoldUICanvas::Write(int gold) {
  if (platform::Text* label = _TextGold.Get()) label->text = std::to_string(gold) + " +";
}

void GoldUICanvas::Start() {
  Write(GoldStored());
}

void GoldUICanvas::Update() {
  const int gold = GoldStored();
  if (NumberOfGold == gold) return;
  // A change while counting starts over from the value last settled on, as a new count does.
  count_.Kill();
  const int from = _NumberOfGold;
  auto value = std::make_shared<float>(static_cast<float>(from));
  count_ = platform::tween::To(
               this, [value] { return *value; },
               [this, value](float v) {
                 *value = v;
                 // Rounds to the nearest whole number: 9.6 shows as 10, where a plain cast would
                 // show 9.
                 Write(static_cast<int>(std::lround(v)));
               },
               static_cast<float>(gold), kCountSeconds)
               .OnComplete([this] {
                 _NumberOfGold = NumberOfGold;
                 Write(GoldStored());
               });
  // Set as the count starts, not when it ends, or the next frame would see the difference again
  // and restart the count.
  NumberOfGold = gold;
}

}  // namespace sneakout
