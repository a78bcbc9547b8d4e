#pragma once
// A trigger volume the chores listen to (the checkpoints around the house of the running chore). When
// something enters it, its subscribers hear a one-element list with the volume's own name.
//
// A body enters once however many colliders it carries (the boy has a capsule and a box): a second
// collider of an object already inside is not a second arrival, or one pass would count as two.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/bus_types.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace sneakout {

class MiniGameListen : public platform::Component {
 public:
  using Listener = std::function<void(const TextList&)>;

  template <class F>
  static void Reflect(F&) {}

  // `owner` names the subscription for its removal.
  void AddListener(const void* owner, Listener listener);
  void RemoveListener(const void* owner);
  void Trigger(const TextList& msg);

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void OnDisable() override { inside_.clear(); }

 private:
  std::vector<std::pair<const void*, Listener>> _OnListenMessage;
  std::map<const platform::GameObject*, int> inside_;  // colliders of each object now inside
};

}  // namespace sneakout
