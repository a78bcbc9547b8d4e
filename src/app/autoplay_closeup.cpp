#include "app/autoplay_closeup.h"

#include <glm/glm.hpp>
#include <string>

#include "core/game_manager.h"
#include "core/listen_message.h"
#include "items/carried/claimable_item.h"
#include "items/closeup/phone_object.h"
#include "items/closeup/use_objects.h"
#include "items/core/item_messages.h"
#include "items/furniture/medicine_cabinet_object.h"
#include "items/locks/padlock_object.h"
#include "items/locks/safe_bed_room_object.h"
#include "items/locks/safe_object.h"
#include "items/puzzles/cat_object.h"
#include "items/puzzles/painting_object.h"
#include "persistence/runtime_data.h"
#include "platform/engine.h"
#include "pools/object_core.h"
#include "world/mission_system.h"

namespace sneakout {
namespace {

constexpr double kKeyGap = 0.15;      // a padlock wheel snaps in 0.1 s; keys meanwhile are not heard
constexpr double kTapGap = 0.3;       // between two keys of the safe's keypad
constexpr double kWaitGap = 0.2;      // looking on while something moves
constexpr float kPaintingReach = 6;   // the painting that hides a safe hangs this near it
constexpr float kAnchorAhead = 2;     // the view's centre anchor in front of the eyes
constexpr float kFloorAbove = 6;      // this much higher than his eyes is a floor up (the garret)
constexpr const char* kSafePanel = "Panel";
constexpr const char* kPadlockCase = "Case";
constexpr float kCaseBelowWheels = 0.25f;  // the wheels cover the case's middle, down to 0.2 below it

// The tappable part of `item` named `name`, or its first one when none is; only parts a tap meets now.
platform::Collider* PartOf(const ItemCore& item, const std::string& name = {}) {
  platform::Collider* first = nullptr;
  for (const auto& handle : item._ListenMessages) {
    ListenMessage* listen = handle.Get();
    if (!listen || !listen->gameObject()->activeInHierarchy()) continue;
    auto* c = listen->gameObject()->GetComponent<platform::Collider>();
    if (!c || !c->enabled()) continue;
    if (!name.empty() && listen->gameObject()->name() == name) return c;
    if (!first) first = c;
  }
  return first;
}

// The nearest component of type T at or above `object`.
template <class T>
T* Above(platform::GameObject& object) {
  for (platform::Transform* t = object.transform(); t; t = t->parent())
    if (T* found = t->gameObject()->GetComponent<T>()) return found;
  return nullptr;
}

bool Carries(PoolName kind) {
  const RuntimeData* data = RuntimeData::Instance();
  return data && data->IsImplements(kind);
}

std::optional<AutoplayCloseUp::Step> StepOn(ItemCore& item, const std::string& part_name = {}) {
  platform::Collider* part = PartOf(item, part_name);
  if (!part) return std::nullopt;
  return AutoplayCloseUp::Step{item.gameObject(), part};
}

// The medicine cabinet's wings do not move while its padlock is shut: the padlock's case first.
std::optional<AutoplayCloseUp::Step> PadlockFirst(platform::GameObject& object) {
  const MedicineCabinetObject* cabinet = Above<MedicineCabinetObject>(object);
  platform::GameObject* padlock = cabinet ? cabinet->_require.Get() : nullptr;
  auto* lock = padlock ? padlock->GetComponent<PadlockObject>() : nullptr;
  if (!lock || !lock->IsLocked()) return std::nullopt;
  return StepOn(*lock, kPadlockCase);
}

// The wall safe hides behind the living-room painting: swung aside first, then the keypad's panel,
// which takes the safe up into its view.
std::optional<AutoplayCloseUp::Step> SafeFirst(platform::GameObject& object) {
  SafeObject* safe = Above<SafeObject>(object);
  if (!safe || safe->_isOpen) return std::nullopt;
  const platform::Vec3 at = safe->transform()->position();
  for (PaintingObject* painting : platform::Current().FindObjectsOfType<PaintingObject>())
    if (painting->_State != ItemCore::State::Using &&
        glm::distance(painting->transform()->position(), at) < kPaintingReach)
      return StepOn(*painting);
  return StepOn(*safe, kSafePanel);
}

// The bedroom safe's door opens to a click with both keys in, each key going in at a click while he
// carries it.
std::optional<AutoplayCloseUp::Step> BedroomSafeFirst(platform::GameObject& object) {
  SafeBedRoomObject* safe = Above<SafeBedRoomObject>(object);
  if (!safe || safe->_State == ItemCore::State::Using) return std::nullopt;
  return StepOn(*safe, kSafePanel);
}

// The toy cat shows its gem once it has the battery: the battery from the kitchen drawer first, then
// the cat, the battery given from the view its tap opens.
std::optional<AutoplayCloseUp::Step> CatFirst(const Mission& mission) {
  for (CatObject* cat : platform::Current().FindObjectsOfType<CatObject>()) {
    const platform::GameObject* gem = cat->_gem.Get();
    const auto* core = gem ? gem->GetComponent<ObjectCore>() : nullptr;
    if (!core || core->_ObjectID != mission.MissionTarget || cat->HasBattery()) continue;
    if (Carries(PoolName::Battery)) {
      if (auto step = StepOn(*cat)) return step;
      for (auto* c : cat->gameObject()->GetComponentsInChildren<platform::Collider>())
        if (c->enabled() && !c->isTrigger) return AutoplayCloseUp::Step{cat->gameObject(), c};
      return std::nullopt;
    }
    for (BatteryObject* battery : platform::Current().FindObjectsOfType<BatteryObject>())
      if (auto step = StepOn(*battery)) return step;
  }
  return std::nullopt;
}

// The battery, when the toy cat still waits for it, he does not carry it, and he is about to go up to
// the garret for `object`, where the cat sits: fetched first, so that the ladder is climbed once.
std::optional<AutoplayCloseUp::Step> BatteryBeforeTheClimb(const platform::GameObject& object) {
  const GameManager* game = GameManager::Instance();
  const platform::Transform* body = game ? game->_PlayerTransform.Get() : nullptr;
  if (!body || Carries(PoolName::Battery) || ClaimableItem::IsBagFull()) return std::nullopt;
  const float here = body->position().y;
  if (object.transform()->position().y < here + kFloorAbove) return std::nullopt;
  for (const CatObject* cat : platform::Current().FindObjectsOfType<CatObject>()) {
    if (cat->HasBattery() || cat->transform()->position().y < here + kFloorAbove) continue;
    for (BatteryObject* battery : platform::Current().FindObjectsOfType<BatteryObject>())
      if (battery->transform()->position().y < here + kFloorAbove)
        if (auto step = StepOn(*battery)) return step;
  }
  return std::nullopt;
}

}  // namespace

std::optional<AutoplayCloseUp::Step> AutoplayCloseUp::InTheWay(const Mission& mission,
                                                               platform::GameObject* object) {
  if (!object) return CatFirst(mission);
  if (auto step = BatteryBeforeTheClimb(*object)) return step;
  if (auto step = PadlockFirst(*object)) return step;
  if (auto step = SafeFirst(*object)) return step;
  if (auto step = BedroomSafeFirst(*object)) return step;
  return std::nullopt;
}

namespace {

// The padlock's case, when `part` is it.
const PadlockObject* CaseOf(const platform::Collider& part) {
  const platform::Transform* lock = part.transform()->parent();
  if (!lock || part.gameObject()->name() != kPadlockCase) return nullptr;
  return lock->gameObject()->GetComponent<PadlockObject>();
}

}  // namespace

std::optional<platform::Vec3> AutoplayCloseUp::AimPoint(const platform::Collider& part) {
  const PadlockObject* lock = CaseOf(part);
  if (!lock) return std::nullopt;
  // The strip of the case below the row of wheels, in the middle.
  return lock->transform()->position() - glm::normalize(lock->transform()->up()) * kCaseBelowWheels;
}

bool AutoplayCloseUp::Taps(const platform::Collider& part) {
  return CaseOf(part) != nullptr;
}

float AutoplayCloseUp::ViewRoom(const platform::GameObject& owner) {
  if (const auto* safe = owner.GetComponent<SafeObject>()) return kAnchorAhead + safe->_offSetDistance + 0.5f;
  return 0;
}

void AutoplayCloseUp::ViewOpened() {
  wheel_ = -1;
  lefts_ = 0;
}

std::optional<double> AutoplayCloseUp::Work(DynamicItemCore& viewed, const Hands& hands) {
  if (const auto* lock = dynamic_cast<const PadlockObject*>(&viewed)) return TurnWheels(*lock, hands);
  if (const auto* safe = dynamic_cast<const SafeObject*>(&viewed)) return TypeCode(*safe, hands);
  if (const auto* phone = dynamic_cast<const PhoneObject*>(&viewed)) return Dial(*phone, hands);
  if (const auto* battery = dynamic_cast<const BatteryObject*>(&viewed)) return TakeOrUse(*battery, hands);
  return std::nullopt;
}

// The arrows: left to the first wheel (the one they turn is not shown), then each wheel up or down
// the shorter way round to its digit of the code, right to the next.
double AutoplayCloseUp::TurnWheels(const PadlockObject& lock, const Hands& hands) {
  const int wheels = static_cast<int>(lock._gears.size());
  const std::string& code = lock._requirePasswordConvert;
  // Open (the view closes by itself), or a wheel still snapping.
  if (!lock._isLock || lock._gearSelected.Get()) return kWaitGap / 2;
  if (wheel_ < 0) {
    if (lefts_ < wheels - 1) {
      hands.press(platform::Key::LeftArrow);
      ++lefts_;
      return kKeyGap;
    }
    wheel_ = 0;
  }
  for (int i = 0; i < wheels && i < static_cast<int>(code.size()); ++i) {
    const std::string shown = lock.getPassFromIndex(i);
    if (shown.empty() || shown[0] == code[static_cast<size_t>(i)]) continue;
    if (i != wheel_) {
      hands.press(i > wheel_ ? platform::Key::RightArrow : platform::Key::LeftArrow);
      wheel_ += i > wheel_ ? 1 : -1;
      return kKeyGap;
    }
    const int up = ((code[static_cast<size_t>(i)] - shown[0]) % 10 + 10) % 10;
    hands.press(up <= 5 ? platform::Key::UpArrow : platform::Key::DownArrow);
    return kKeyGap;
  }
  return kWaitGap;  // every digit right: the lock opens after the last snap
}

// Each key of the code in turn, tapped where it shows; a wrong code clears itself after a second.
// The pizza's number after the dial tone the display shows, a key at a time; calling (or a wrong
// number) the view closes by itself.
double AutoplayCloseUp::Dial(const PhoneObject& phone, const Hands& hands) {
  const std::string shown = phone.Display();
  const std::string& number = phone._require;
  if (shown.size() >= number.size() || number.compare(0, shown.size(), shown) != 0) return kWaitGap;
  platform::Collider* key = PartOf(phone, std::string(1, number[shown.size()]));
  if (!key || key->gameObject()->name() != std::string(1, number[shown.size()])) return kWaitGap;
  hands.tap(*key);
  return kTapGap;
}

double AutoplayCloseUp::TypeCode(const SafeObject& safe, const Hands& hands) {
  const std::string& typed = safe._passwordInput;
  if (safe._isOpen || typed.size() >= safe._password.size()) return kWaitGap;
  if (typed != safe._password.substr(0, typed.size())) {
    if (platform::Collider* clear = PartOf(safe, "Clear")) hands.tap(*clear);
    return kTapGap;
  }
  const std::string digit(1, safe._password[typed.size()]);
  platform::Collider* key = PartOf(safe, digit);
  if (!key || key->gameObject()->name() != digit) return kWaitGap;
  hands.tap(*key);
  return kTapGap;
}

// Taken up where it lies, the view's take key puts it in the bag; taken out of the bag over its
// target (the word "Use"), the use key gives it.
double AutoplayCloseUp::TakeOrUse(const UseObject& item, const Hands& hands) {
  hands.press(item._JustLooksState == JustLooksWord::Use ? platform::Key::U : platform::Key::T);
  return 1.0;
}

}  // namespace sneakout
