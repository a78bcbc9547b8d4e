/*
 * Restarts a countdown whenever the object is enabled, writes the remaining time to the text and
 * queues the hiding at zero.
 */
#include "core/smart_string.h"

#include <algorithm>

#include "core/format_with_value.h"
#include "core/static_variable.h"
#include "platform/engine.h"

namespace sneakout {

void SmartString::OnEnable() {
  _time = _maxNumber;
}

void SmartString::Update() {
  if (_time <= 0) return;
  _time -= platform::Current().time().deltaTime;
  // Truncation makes a 5-second count show 4 from its first frame; the clamp stops an overshoot
  // going below 0.
  const int shown = std::clamp(static_cast<int>(_time), 0, static_cast<int>(_maxNumber));
  if (platform::Text* text = _uiText.Get()) text->text = FormatWithValue(_valueString, shown);
  if (_time <= 0) StaticVariable::Hide(gameObject());
}

}  // namespace sneakout
