/*
 * Opens the close-up view on a tap and, while the state is not None, moves the item to the centre
 * anchor on each update. Claiming, dropping and the choice of where it ends up are left to
 * HandledObject.
 */
#include "items/carried/implement_object.h"

#include "core/center_handle.h"
#include "items/core/item_messages.h"

namespace sneakout {

void ImplementObject::OnCreate() {
  HandledObject::OnCreate();
  _Mechanism = Mechanism::Implement;
  RememberPose();
}

void ImplementObject::OnListenMessage(const TextList& msg) {
  // A second tap during use, or a message too short to hold the tap word, is ignored.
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

void ImplementObject::JustLooksOnExitButton() {
  ForEachPart(&ListenMessage::OnBag);
  HandledObject::JustLooksOnExitButton();
}

}  // namespace sneakout
