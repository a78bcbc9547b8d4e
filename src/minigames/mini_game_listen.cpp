/*
 * Turns collider entries and exits into one message per arriving object, sent to the subscribers
 * with the volume's name. A count of colliders per object decides what is an arrival.
 */
#include "minigames/mini_game_listen.h"

#include <algorithm>

#include "platform/physics.h"

namespace sneakout {

void MiniGameListen::AddListener(const void* owner, Listener listener) {
  if (listener) _OnListenMessage.emplace_back(owner, std::move(listener));
}

void MiniGameListen::RemoveListener(const void* owner) {
  std::erase_if(_OnListenMessage, [owner](const auto& l) { return l.first == owner; });
}

void MiniGameListen::Trigger(const TextList& msg) {
  // A listener may remove itself while it hears the message.
  const auto listeners = _OnListenMessage;
  for (const auto& l : listeners) l.second(msg);
}

void MiniGameListen::OnTriggerEnter(platform::Collider& other) {
  // With two colliders the count goes 0 to 1 and sends, then 1 to 2 silently.
  if (inside_[other.gameObject()]++ > 0) return;
  Trigger({gameObject()->name()});
}

void MiniGameListen::OnTriggerExit(platform::Collider& other) {
  auto it = inside_.find(other.gameObject());
  // The entry goes with the last collider, so the object's next entry sends again.
  if (it != inside_.end() && --it->second <= 0) inside_.erase(it);
}

}  // namespace sneakout
