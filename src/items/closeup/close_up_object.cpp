/*
 * Carries out what the close-up view's buttons do to the object. Claim and drop change the bag
 * first and then close the view; the exit handler reads the word in _JustLooksState to choose
 * between the pool, a new home pose and the glide home.
 */
#include "items/closeup/close_up_object.h"

#include "items/carried/claimable_item.h"
#include "items/core/item_messages.h"
#include "persistence/runtime_data.h"
#include "pools/pool_manager.h"

namespace sneakout {

void CloseUpObject::OnInitialized() {
  DynamicItemCore::OnInitialized();
  _State = State::None;
}

void CloseUpObject::RememberPose() {
  _initalizedPosition = transform()->position();
  _initalizedRotation = transform()->eulerAngles();
}

void CloseUpObject::GlideHomeAndExit() {
  GlideBack(_initalizedPosition);
  DynamicItemCore::JustLooksOnExitButton();
}

void CloseUpObject::JustLooksOnExitButton() {
  GlideHomeAndExit();
}

void CloseUpObject::JustLooksOnResetButton() {
  TurnBack(_initalizedRotation);
}

void CloseUpObject::JustLooksOnJoyStickRotationed(platform::Vec2 movement) {
  TurnWithJoystick(movement, _rotationSpeed);
}

void HandledObject::JustLooksOnClaimButton() {
  // A refused claim changes neither bag nor pool, but the view closes all the same.
  if (ClaimableItem::IsBagFull()) {
    ClaimableItem::SayHandsFull();
  } else if (RuntimeData* data = RuntimeData::Instance()) {
    data->OnTakeImplementMethod(gameObject(), true);
    if (PoolManager* pools = PoolManager::Instance()) pools->PushPool(gameObject(), _ObjectID, true);
  }
  ExitCloseUpView();
}

void HandledObject::JustLooksOnDropButton() {
  if (RuntimeData* data = RuntimeData::Instance()) data->OnThrowImplementMethod(_ObjectID);
  // Replaces the word the view was opened with, so an object opened with "Drop" stays in the world
  // instead of going to the pool.
  _JustLooksState = std::string(JustLooksWord::Exit);
  ExitCloseUpView();
}

bool HandledObject::ReturnsToPoolOn(const std::string& word) const {
  return word == JustLooksWord::Drop;
}

void HandledObject::JustLooksOnExitButton() {
  if (ReturnsToPoolOn(_JustLooksState)) {
    if (PoolManager* pools = PoolManager::Instance()) pools->PushPool(gameObject(), _ObjectID, true);
  } else if (_JustLooksState == JustLooksWord::Exit) {
    // The word is spent here; left in place, it would make a later exit take a new home pose too.
    _JustLooksState.clear();
    RememberPose();
  } else {
    GlideBack(_initalizedPosition);
  }
  DynamicItemCore::JustLooksOnExitButton();
}

}  // namespace sneakout
