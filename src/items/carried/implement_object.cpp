#include "items/carried/implement_object.h"

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "items/carried/claimable_item.h"
#include "items/core/item_messages.h"
#include "persistence/runtime_data.h"
#include "core/center_handle.h"
#include "pools/pool_manager.h"

namespace sneakout {
void ImplementObject::OnCreate() {
  DynamicItemCore::OnCreate();
  _Mechanism = Mechanism::Implement;
  RememberPose();
}

void ImplementObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

void ImplementObject::RememberPose() {
  _initalizedPosition = transform()->position();
  _initalizedRotation = transform()->eulerAngles();
}

void ImplementObject::OnListenMessage(const TextList& msg) {
  if (_State == State::Using || msg.size() <= ItemMessage::TapWord) return;
  SetJustLooksState(msg[ItemMessage::TapWord]);
  AddJustLooksEvent();
  ForEachPart(&ListenMessage::OnView);
}

void ImplementObject::Update() {
  if (_State == State::None) return;
  if (_Mechanism != Mechanism::JustLook && _Mechanism != Mechanism::Implement &&
      _Mechanism != Mechanism::CenterLook)
    return;
  if (const CenterHandle* center = CenterHandle::Existing())
    transform()->SetPosition(center->GetPosition(_offsetDistance));
}

void ImplementObject::JustLooksOnJoyStickRotationed(platform::Vec2 movement) {
  TurnWithJoystick(movement, _rotationSpeed);
}

void ImplementObject::JustLooksOnClaimButton() {
  if (ClaimableItem::IsBagFull()) {
    ClaimableItem::SayHandsFull();
  } else {
    RuntimeData::Instance()->OnTakeImplementMethod(gameObject(), true);
    PoolManager::Instance()->PushPool(gameObject(), _ObjectID, true);
  }
  ExitCloseUpView();
}

void ImplementObject::JustLooksOnDropButton() {
  RuntimeData::Instance()->OnThrowImplementMethod(_ObjectID);
  _JustLooksState = std::string(JustLooksWord::Exit);
  ExitCloseUpView();
}

void ImplementObject::JustLooksOnExitButton() {
  ForEachPart(&ListenMessage::OnBag);
  if (_JustLooksState == JustLooksWord::Drop) {
    PoolManager::Instance()->PushPool(gameObject(), _ObjectID, true);
  } else if (_JustLooksState == JustLooksWord::Exit) {
    _JustLooksState.clear();
    RememberPose();
  } else {
    GlideBack(_initalizedPosition);
  }
  DynamicItemCore::JustLooksOnExitButton();
}

void ImplementObject::JustLooksOnResetButton() {
  TurnBack(_initalizedRotation);
}

}  // namespace sneakout
