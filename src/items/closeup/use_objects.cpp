/*
 * Lets a carried item be used on a target in the world. A click on the target switches the pooled
 * item on and opens its view; the use button then finds the focused target, calls its OnUse, takes
 * the item out of the bag and closes the view. The flags from_bag_ and used_ carry what happened
 * to the exit handler, which chooses between staying put, the pool and the ordinary exit. The
 * flashlight takes no part in this: it picks a merge, unmerge or tap word when tapped.
 */
#include "items/closeup/use_objects.h"

#include <utility>

#include "core/center_handle.h"
#include "core/game_manager.h"
#include "core/run_services.h"
#include "core/static_variable.h"
#include "items/core/furniture_moves.h"
#include "items/core/item_messages.h"
#include "persistence/runtime_data.h"
#include "pools/pool_manager.h"

namespace sneakout {
namespace {

constexpr const char* kUseObjectUseButton = "UseButton";
constexpr const char* kUseObjectMergeButton = "MergeButton";
constexpr const char* kUseObjectUnMergeButton = "UnMergeButton";

bool UseObjectCarries(PoolName kind) {
  const RuntimeData* data = RuntimeData::Instance();
  return data && data->IsImplements(kind);
}

void UseObjectUseUp(PoolName kind) {
  if (RuntimeData* data = RuntimeData::Instance()) data->OnThrowImplementMethod(kind);
}

}  // namespace

// --- UseObject ------------------------------------------------------------------------------------------

// The bag's use listens for clicks even while the item lies in its pool, switched off: it is the
// item in the bag that is being taken out.
void UseObject::OnEnable() {
  HandledObject::OnEnable();
  // Enabling can happen many times, as each use from the bag switches the object on again; the
  // flag keeps the handler from being added twice.
  if (!listening_) {
    ItemCore::OnInteract.Add(this, &UseObject::OnInteract);
    listening_ = true;
  }
}

void UseObject::OnDestroy() {
  HandledObject::OnDestroy();
  // The event is shared and outlives this object, so a handler left in it would be called on a
  // destroyed item.
  if (listening_) ItemCore::OnInteract.Remove(this, &UseObject::OnInteract);
  listening_ = false;
}

void UseObject::OnInteract(ItemCore* clicked) {
  if (!clicked || clicked->_ObjectID != Target() || _State != State::None || furniture::IsJustLooks()) return;
  // An item that is already switched on is not lying in the pool, so the click is not a request to
  // take it out of the bag.
  if (gameObject()->activeSelf() || !UseObjectCarries(_ObjectID)) return;
  gameObject()->SetActive(true);
  from_bag_ = true;
  OpenFromBag();
}

// Gives the target only if the game's focus is of this kind and its object still exists. On null
// the use buttons return early, and the item is not spent.
ItemCore* UseObject::Focused(PoolName kind) {
  const GameManager* game = GameManager::Instance();
  if (!game || game->_ObjectId != kind) return nullptr;
  platform::Transform* focused = game->_ObjectTransform.Get();
  return focused ? focused->gameObject()->GetComponent<ItemCore>() : nullptr;
}

void UseObject::OpenView(const std::string& word) {
  SetJustLooksState(word);
  AddJustLooksEvent();
  ForEachPart(&ListenMessage::OnView);
}

void UseObject::Update() {
  if (_State == State::None) return;
  if (const CenterHandle* center = CenterHandle::Existing()) transform()->SetPosition(center->GetPosition());
}

void UseObject::JustLooksOnExitButton() {
  ForEachPart(&ListenMessage::OnBag);
  // Both flags are read and cleared together, before any branch can return, so the next view
  // starts without them.
  const bool from_bag = std::exchange(from_bag_, false);
  const bool used = std::exchange(used_, false);
  // Tested before the pool branch, because a used item that came from the bag would match that one
  // as well.
  if (used && StaysWhereUsed()) {
    DynamicItemCore::JustLooksOnExitButton();
    return;
  }
  // Taken out of the bag: used up, or still carried, it leaves the world again.
  if (from_bag && (used || UseObjectCarries(_ObjectID))) {
    if (PoolManager* pools = PoolManager::Instance()) pools->PushPool(gameObject(), _ObjectID, true);
    DynamicItemCore::JustLooksOnExitButton();
    return;
  }
  // Reached by items tapped in the world and not used, and by those from the bag that are neither
  // used nor carried any longer.
  HandledObject::JustLooksOnExitButton();
}

// --- BatteryObject --------------------------------------------------------------------------------------

void BatteryObject::OnCreate() {
  UseObject::OnCreate();
  _ObjectID = PoolName::Battery;
  _Mechanism = Mechanism::Implement;
  RememberPose();
}

void BatteryObject::OnListenMessage(const TextList& msg) {
  if (_State == State::Using || msg.empty()) return;
  const GameManager* game = GameManager::Instance();
  // With the cat in focus a tap opens the view for use, even if the message holds no tap word;
  // otherwise the word is required.
  if (game && game->_ObjectId == PoolName::Cat) {
    OpenView(std::string(JustLooksWord::Use));
  } else if (msg.size() > ItemMessage::TapWord) {
    OpenView(msg[ItemMessage::TapWord]);
  }
}

void BatteryObject::OpenFromBag() {
  OpenView(std::string(JustLooksWord::Use));
}

void BatteryObject::onBehavierCanvas(const std::string& msg) {
  if (msg != kUseObjectUseButton) return;
  ItemCore* cat = Focused(PoolName::Cat);
  if (!cat) return;
  cat->OnUse(PoolName::Battery);
  UseObjectUseUp(PoolName::Battery);
  // Must be set before the view closes, since the exit handler reads it to tell a used battery
  // from one merely looked at.
  used_ = true;
  ExitCloseUpView();
}

// --- WineObject -----------------------------------------------------------------------------------------

void WineObject::OnCreate() {
  UseObject::OnCreate();
  _ObjectID = PoolName::Wine;
  _Mechanism = Mechanism::Implement;
  RememberPose();
}

void WineObject::OnListenMessage(const TextList& msg) {
  if (_State == State::Using || msg.size() <= ItemMessage::TapWord) return;
  OpenView(msg[ItemMessage::TapWord]);
  const GameManager* game = GameManager::Instance();
  // The focus overrides the word from the tap, which was needed only to open the view.
  if (game && game->_ObjectId == PoolName::Cocacola) SetJustLooksState(std::string(JustLooksWord::Use));
}

void WineObject::OpenFromBag() {
  OpenView(std::string(JustLooksWord::Use));
}

void WineObject::onBehavierCanvas(const std::string& msg) {
  if (msg != kUseObjectUseButton) return;
  ItemCore* cola = Focused(PoolName::Cocacola);
  if (!cola) return;
  // Read before OnUse, so nothing that call does to the cola can change the spot where the wine
  // will stand.
  const platform::Vec3 at = cola->GetCenter();
  cola->OnUse(PoolName::Wine);
  UseObjectUseUp(PoolName::Wine);
  used_ = true;
  ExitCloseUpView();
  // The word "Use" keeps it where the exit found it; it stands in the cola's place.
  platform::tween::Kill(gameObject());
  // Only x and z come from the cola: a centre of (3, 1.2, 5) with _placeHeight 0.9 puts the wine
  // at (3, 0.9, 5). Any tween still running on it would move it away again, hence the Kill first.
  transform()->SetPosition(platform::Vec3(at.x, _placeHeight, at.z));
  transform()->SetEulerAngles(_initalizedRotation);
}

// --- FlashObject ----------------------------------------------------------------------------------------

void FlashObject::OnCreate() {
  HandledObject::OnCreate();
  _ObjectID = PoolName::Flash;
  _Mechanism = Mechanism::Implement;
  RememberPose();
}

void FlashObject::OnListenMessage(const TextList& msg) {
  if (_State == State::Using || msg.empty()) return;
  std::string word;
  // The order decides: a merged flashlight offers unmerging even if a battery is carried, and a
  // carried battery offers merging whatever the tap word says.
  if (_MergeId != PoolName::None)
    word = JustLooksWord::UnMerge;
  else if (UseObjectCarries(PoolName::Battery))
    word = JustLooksWord::Merge;
  else if (msg.size() > ItemMessage::TapWord)
    word = msg[ItemMessage::TapWord];
  else
    return;
  SetJustLooksState(word);
  AddJustLooksEvent();
}

void FlashObject::Update() {
  if (_State == State::None) return;
  if (const CenterHandle* center = CenterHandle::Existing()) transform()->SetPosition(center->GetPosition());
}

// A merge or unmerge view therefore also ends in the pool, unless the drop button has changed the
// word to "Exit" first.
bool FlashObject::ReturnsToPoolOn(const std::string& word) const {
  return word == JustLooksWord::Drop || word == JustLooksWord::Merge || word == JustLooksWord::UnMerge;
}

void FlashObject::onBehavierCanvas(const std::string& msg) {
  if (msg == kUseObjectMergeButton) {
    SetJustLooksState(_JustLooksState);
    NoOwnerYet("[FlashObject]", "ItemUICanvas: the Battery slots' images tinted FFFF00");
  } else if (msg == kUseObjectUnMergeButton && _MergeId != PoolName::None) {
    if (RuntimeData* data = RuntimeData::Instance()) data->OnTakeImplementMethod(gameObject(), true);
    // With the id cleared, a second press of this button does nothing and the next tap no longer
    // picks "UnMerge".
    _MergeId = PoolName::None;
    SetJustLooksState(std::string(JustLooksWord::Merge));
  }
}

}  // namespace sneakout
