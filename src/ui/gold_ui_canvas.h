#pragma once
// The gold counter: it counts up or down to the gold the player has, over a second, whenever that
// changes. Both counters start at 0, so a counter just shown counts up from 0.

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace sneakout {

class GoldUICanvas : public platform::Component {
 public:
  static constexpr float kCountSeconds = 1;

  platform::Handle<platform::Text> _TextGold;
  int NumberOfGold = 0;   // what the counter is heading for
  int _NumberOfGold = 0;  // what it last settled on

  template <class F>
  static void Reflect(F& f) {
    f.Field("_TextGold", &GoldUICanvas::_TextGold);
  }

  void Start() override;
  void Update() override;

 private:
  void Write(int gold);
  platform::Tween count_;
};

}  // namespace sneakout
