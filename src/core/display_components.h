#pragma once
// Self-running display pieces placed in scenes: a counting-down text, a draining fill bar, a spinner,
// the skip countdown of the full-screen advert panel, and an outline switch for animations.

#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace sneakout {

// Shows `_valueString` with "{0}" replaced by the whole seconds left, then hides its object.
class SmartString : public platform::Component {
 public:
  platform::Handle<platform::Text> _uiText;
  std::string _valueString = "Smart String";
  float _maxNumber = 5;
  float _time = 0;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_uiText", &SmartString::_uiText);
    f.Field("_valueString", &SmartString::_valueString);
    f.Field("_maxNumber", &SmartString::_maxNumber);
  }

  void OnEnable() override;
  void Update() override;
};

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

class SmartRotation : public platform::Component {
 public:
  float speed = -45;
  bool IsActive = false;
  platform::Vec3 directionRotation{0, 0, 2};

  template <class F>
  static void Reflect(F& f) {
    f.Field("speed", &SmartRotation::speed);
    f.Field("IsActive", &SmartRotation::IsActive);
    f.Field("directionRotation", &SmartRotation::directionRotation);
  }

  // Starts the spin from the rest rotation.
  void Init();
  void Update() override;
};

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

class OutlineSupport : public platform::Component {
 public:
  void AddOutline();
  void RemoveOutline();
};

// Each "{0}" in `format` replaced by `value`, as the designers write these texts; "{0:00}" (or
// "{0:D2}") writes at least two digits. Any other format writes the plain number.
std::string FormatWithValue(const std::string& format, int value);

}  // namespace sneakout
