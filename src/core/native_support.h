#pragma once
// The skip countdown of the full-screen advert panel.

#include "platform/object.h"
#include "platform/ui.h"

namespace sneakout {

// The full-screen advert panel's close button appears after a 4-second countdown (real time).
class NativeSupport : public platform::Component {
 public:
  platform::Handle<platform::Text> numberOfText;
  platform::Handle<platform::Transform> btnClose;
  float timer = 0;

  template <class F>
  static void Reflect(F& f) {
    f.Field("numberOfText", &NativeSupport::numberOfText);
    f.Field("btnClose", &NativeSupport::btnClose);
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace sneakout
