/*
 * Connects an object to its clickable parts and to the game state while it is enabled. A part's
 * message arrives at OnInteractObject, which raises OnInteract and then calls the concrete
 * object's OnListenMessage. Outlines go the other way, from the object to its parts through
 * ForEachPart.
 */
#include "items/core/item_core.h"

#include "core/event_bus.h"
#include "core/game_manager.h"
#include "core/run_services.h"
#include "core/static_variable.h"
#include "persistence/firebase_runtime_data.h"
#include "platform/log.h"

namespace sneakout {

ItemCore::State ItemCore::GetState(const std::string& /*name*/) const {
  return _State;
}

// Goes through the virtual GetState, so an object that answers per part there needs no override
// here.
bool ItemCore::IsUsingPart(const std::string& part_name) const {
  return GetState(part_name) == State::Using;
}

void ItemCore::OnEnable() {
  ObjectCore::OnEnable();
  // Parts are subscribed only at this moment: one added to _ListenMessages later is not heard
  // until the next enable.
  for (const auto& part : _ListenMessages)
    if (ListenMessage* listen = part.Get()) listen->_OnListenMessage.Add(this, &ItemCore::OnInteractObject);
  InGameEvent::OnGameState.Add(this, &ItemCore::_OnChangeGameState);
}

void ItemCore::OnDisable() {
  ObjectCore::OnDisable();
  Unsubscribe();
}

void ItemCore::OnDestroy() {
  ObjectCore::OnDestroy();
  Unsubscribe();
}

// Called from both OnDisable and OnDestroy, so it can run twice in a row.
void ItemCore::Unsubscribe() {
  for (const auto& part : _ListenMessages)
    if (ListenMessage* listen = part.Get()) listen->_OnListenMessage.Remove(this, &ItemCore::OnInteractObject);
  InGameEvent::OnGameState.Remove(this, &ItemCore::_OnChangeGameState);
}

void ItemCore::OnInteractObject(const TextList& msg) {
  OnInteract.Raise(this);
  OnListenMessage(msg);
}

// When a view opens, active objects drop their outlines.
void ItemCore::_OnChangeGameState(GameManager::GameState state) {
  if (state != GameManager::GameState::JustLooks || !StaticVariable::IsActive(gameObject())) return;
  ForEachPart(&ListenMessage::OnStandard);
}

void ItemCore::Outline(bool outline) {
  ForEachPart(outline ? &ListenMessage::OnOutline : &ListenMessage::OnStandard);
}

void ItemCore::ForEachPart(void (ListenMessage::*operation)()) {
  for (const auto& part : _ListenMessages)
    if (ListenMessage* listen = part.Get()) (listen->*operation)();
}

void ItemCore::CountItemClick(const std::string& id) {
  FirebaseRuntimeData* counters = FirebaseRuntimeData::Instance();
  if (!counters) return;
  const int count = counters->AddItemClick(id);
  // Sends the count AddItemClick has just returned, as text; without the counters no event goes
  // out either.
  RunServices::Get().EventClickItem(id, std::to_string(count));
}

}  // namespace sneakout
