#pragma once
// A counting-down text placed in scenes.

#include <string>

#include "platform/object.h"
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

}  // namespace sneakout
