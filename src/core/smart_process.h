#pragma once
// A draining fill bar placed in scenes.

#include "platform/object.h"
#include "platform/ui.h"

namespace sneakout {

// Drains its fill image over `NumberOfTimer` seconds, then runs `onProcessComplete`.
class SmartProcess : public platform::Component {
 public:
  float NumberOfTimer = 5;
  platform::Handle<platform::Image> process;
  platform::Handle<platform::Text> processText;
  platform::UIEvent<> onProcess;
  platform::UIEvent<> onProcessComplete;

  template <class F>
  static void Reflect(F& f) {
    f.Field("NumberOfTimer", &SmartProcess::NumberOfTimer);
    f.Field("process", &SmartProcess::process);
    f.Field("processText", &SmartProcess::processText);
  }

  void OnEnable() override;
  void Update() override;
};

}  // namespace sneakout
