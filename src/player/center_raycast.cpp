/*
 * Casts a ray from the screen centre at intervals and holds what it hits as the focus: a
 * ListenMessage part, a ListenEvent, or both. Update times the checks, CheckFocus takes or drops
 * the focus, and DisableOutline releases it. The held handles carry the state between checks:
 * while one is set, its kind is not looked up again. The focused item's id and transform are
 * shared through GameManager, which may be absent.
 */
#include "player/center_raycast.h"

#include "core/game_manager.h"
#include "core/static_variable.h"
#include "items/core/item_core.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "player/player_physics.h"
#include "player/raycast_system.h"
#include "pools/pool_name.h"

namespace sneakout {
namespace {

const TextList kOutlineEnable = {"Outline", "Enable"};
const TextList kOutlineDisable = {"Outline", "Disable"};

bool IsJustLooks(const GameManager* gm) {
  return gm && gm->_GameState == GameManager::GameState::JustLooks;
}

// Doors and the like are used in place; everything else can be taken or looked at.
int CrosshairOf(PoolName id) {
  return id == PoolName::Door || id == PoolName::MedicineCabinet || id == PoolName::None ? 1 : 2;
}

}  // namespace

void CenterRaycast::Center(int index) {
  // The index starts at 0, so a first call with 0 leaves every crosshair's visibility as it was.
  if (index == _centerIndex) return;
  _centerIndex = index;
  for (size_t i = 0; i < _Centers.size(); ++i) {
    if (static_cast<int>(i) == index)
      StaticVariable::Show(_Centers[i].Get());
    else
      StaticVariable::Hide(_Centers[i].Get());
  }
}

void CenterRaycast::Update() {
  _delayRaycastTimer += platform::Current().time().deltaTime;
  if (_delayRaycastTimer <= _DelayCheckingRaycast) return;
  // Counting restarts from zero and the overshoot is dropped: with a delay of 1, firing at 1.02
  // does not shorten the next wait.
  _delayRaycastTimer = 0;
  CheckFocus();
}

void CenterRaycast::CheckFocus() {
  const platform::Vec2 centre = RaycastSystem::ScreenCentre();
  platform::RaycastHit hit;
  RaycastSystem* rays = RaycastSystem::Instance();
  if (!rays || !rays->PerformRaycast(hit, centre) || !hit.collider) {
    DisableOutline();
    return;
  }
  platform::Transform* hit_transform = hit.collider->transform();
  if (_ListenMessageTranform.Get() != hit_transform) {
    _ListenMessageTranform = hit_transform;
    DisableOutline();
  }
  GameManager* gm = GameManager::Instance();
  const float reach = gm ? gm->_distanceImplements : PlayerPhysics::DistanceImplements;
  // A hit exactly at the reach is already too far: with a reach of 3, 2.9 passes and 3 drops the
  // focus.
  if (!(hit.distance < reach)) {
    DisableOutline();
    return;
  }

  platform::GameObject* hit_object = hit.collider->gameObject();
  if (!_ListenMessageCore) {
    if (ListenMessage* listen = hit_object->GetComponent<ListenMessage>()) {
      _ListenMessageCore = listen;
      // During JustLooks the part still becomes the focus, but its outline is turned off.
      listen->SendMessage(IsJustLooks(gm) ? kOutlineDisable : kOutlineEnable);
      auto* core = dynamic_cast<ItemCore*>(listen->_Core());
      // A part without an item behind it takes the outline and nothing more.
      if (!core) return;
      if (gm) {
        gm->_ObjectId = core->_ObjectID;
        gm->_ObjectTransform = core->GetTransform();
      }
      Center(CrosshairOf(core->_ObjectID));
    }
  }
  if (!_ListenEventCore && !IsJustLooks(gm)) {
    if (ListenEvent* listen_event = hit_object->GetComponent<ListenEvent>()) {
      _ListenEventCore = listen_event;
      listen_event->SendMessage(kOutlineEnable);
    }
  }
}

void CenterRaycast::DisableOutline() {
  if (ListenMessage* listen = _ListenMessageCore.Get()) {
    listen->SendMessage(kOutlineDisable);
    _ListenMessageCore.Reset();
    _ListenMessageTranform.Reset();
    Center(0);
    if (GameManager* gm = GameManager::Instance()) {
      gm->_ObjectTransform.Reset();
      gm->_ObjectId = PoolName::None;
    }
  }
  // Tested separately because a ListenEvent can be focused alone; focusing one leaves the
  // crosshair unchanged, so none is reset here.
  if (ListenEvent* listen_event = _ListenEventCore.Get()) {
    listen_event->SendMessage(kOutlineDisable);
    _ListenEventCore.Reset();
  }
}

}  // namespace sneakout
