#pragma once
// One event of the bus: an ordered list of (receiver, operation) pairs.
//
// Raising walks the list as it stood when the raise began. Adding and removing build a new list and
// swap it in whole, so a handler that subscribes or unsubscribes during a raise changes only later
// raises, and the raiser never walks a list that is being edited.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace sneakout {

template <class... Args>
class Event {
 public:
  // Appends the pair; the same pair subscribed twice is called twice.
  template <class R, class C>
  requires std::is_base_of_v<C, R>
  void Add(R* receiver, void (C::*operation)(Args...)) {
    if (!receiver || !operation) return;
    C* target = receiver;
    Entry e{Key(target, operation), {}, false, [target, operation](Args... args) {
              (target->*operation)(std::forward<Args>(args)...);
            }};
    // A receiver that is a scene object or component is skipped once it is gone, even if it never
    // unsubscribed, so a forgotten removal cannot call into freed memory.
    if constexpr (std::is_base_of_v<platform::Object, C>) {
      e.life = target->LifeToken();
      e.tracked = true;
    }
    auto next = std::make_shared<std::vector<Entry>>(list_ ? *list_ : std::vector<Entry>{});
    next->push_back(std::move(e));
    list_ = std::move(next);
  }

  // Deletes the last pair equal to this one; nothing when there is none.
  template <class R, class C>
  requires std::is_base_of_v<C, R>
  void Remove(R* receiver, void (C::*operation)(Args...)) {
    if (!receiver || !operation || !list_) return;
    const PairKey key = Key(static_cast<C*>(receiver), operation);
    for (size_t i = list_->size(); i-- > 0;) {
      if (!((*list_)[i].key == key)) continue;
      auto next = std::make_shared<std::vector<Entry>>(*list_);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      list_ = std::move(next);
      return;
    }
  }

  void Raise(Args... args) const {
    const std::shared_ptr<const std::vector<Entry>> snapshot = list_;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) {
      if (e.tracked && e.life.expired()) continue;
      e.call(args...);
    }
  }

  size_t Count() const { return list_ ? list_->size() : 0; }
  void Clear() { list_.reset(); }

 private:
  struct PairKey {
    const void* receiver = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> operation{};
    bool operator==(const PairKey&) const = default;
  };
  struct Entry {
    PairKey key;
    std::weak_ptr<int> life;
    bool tracked = false;
    std::function<void(Args...)> call;
  };

  template <class C, class M>
  static PairKey Key(C* receiver, M operation) {
    static_assert(sizeof(M) <= 2 * sizeof(void*), "member function pointers are two words on this ABI");
    PairKey key;
    key.receiver = static_cast<const void*>(receiver);
    key.type = typeid(M);
    std::memcpy(key.operation.data(), &operation, sizeof(M));
    return key;
  }

  std::shared_ptr<const std::vector<Entry>> list_;
};

}  // namespace sneakout
