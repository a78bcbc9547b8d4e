#pragma once
// The door bell in the foyer: a press rings it, its porch lamps shine green for two seconds, and two
// seconds later the mother goes to the front door to see who rang.

#include <vector>

#include "items/core/static_item_core.h"
#include "platform/object.h"

namespace sneakout {

class RingObject : public StaticItemCore {
 public:
  static constexpr float kLitSeconds = 2;

  float timer = 0;
  std::vector<platform::Handle<platform::Transform>> lights;
  bool _ringAfterCorotine = false;

  template <class F>
  static void Reflect(F& f) {
    StaticItemCore::Reflect(f);
    f.Field("lights", &RingObject::lights);
  }

  void OnCreate() override;
  void OnInitialized() override;
  void OnListenMessage(const TextList& msg) override;
  void Update() override;

  void sendMessgae();

 private:
  void Light(const platform::Color& color);
};

}  // namespace sneakout
