/*
 * Handles the bowl that medicine is mixed into. A click while the bag holds medicine sets the
 * flag, tints the food, takes the medicine from the bag, reports the mission act and saves "true".
 * ImportData redoes the flag and the tint alone, since the bag must not pay for the medicine a
 * second time.
 */
#include "items/carried/dog_food_object.h"

#include "core/event_bus.h"
#include "items/core/saved_record.h"
#include "items/core/furniture_moves.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_data.h"
#include "platform/render.h"

namespace sneakout {
namespace {

constexpr platform::Color kMixedFood{0.5f, 0.5f, 0.5f, 1};

}  // namespace

void DogFoodObject::OnCreate() {
  DynamicItemCore::OnCreate();
  _ObjectID = PoolName::DogFood;
  _Mechanism = Mechanism::Implement;
}

void DogFoodObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

void DogFoodObject::OnListenMessage(const TextList& msg) {
  if (furniture::IsJustLooks() || msg.empty()) return;
  CountItemClick("dog_food");
  RuntimeData* bag = RuntimeData::Instance();
  // Without medicine the click has been counted, but nothing else changes.
  if (!bag || !bag->IsImplements(PoolName::Medicine)) return;
  _isMedicine = true;
  TintFood();
  bag->OnThrowImplementMethod(PoolName::Medicine);
  InGameEvent::OnGameMissionMethod(PoolName::DogFood, {"import medicine"});
  if (GameRuntimeData* save = GameRuntimeData::Instance())
    save->RuntimeItemSave(SavedRecord::Of(*this, {SavedRecord::Flag(true)}));
}

void DogFoodObject::ImportData(const TextList& msg) {
  if (!SavedRecord::IsFor(msg, *this) || !SavedRecord::IsTrue(msg, SavedRecord::State)) return;
  _isMedicine = true;
  TintFood();
}

// If the holder or the food child is missing the tint is skipped; callers set _isMedicine first,
// so the mixing still counts.
void DogFoodObject::TintFood() {
  platform::Transform* holder = transform()->GetChild(0);
  platform::Transform* food = holder ? holder->GetChild(1) : nullptr;
  if (auto* renderer = food ? food->gameObject()->GetComponent<platform::MeshRenderer>() : nullptr)
    renderer->material()->color = kMixedFood;
}

}  // namespace sneakout
