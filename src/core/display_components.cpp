#include "core/display_components.h"

#include <algorithm>

#include "core/static_variable.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace sneakout {

std::string FormatWithValue(const std::string& format, const std::string& value) {
  std::string out;
  out.reserve(format.size() + value.size());
  for (size_t i = 0; i < format.size();) {
    if (format.compare(i, 3, "{0}") == 0) {
      out += value;
      i += 3;
    } else {
      out += format[i++];
    }
  }
  return out;
}

void SmartString::OnEnable() {
  _time = _maxNumber;
}

void SmartString::Update() {
  if (_time <= 0) return;
  _time -= platform::Current().time().deltaTime;
  const int shown = std::clamp(static_cast<int>(_time), 0, static_cast<int>(_maxNumber));
  if (platform::Text* text = _uiText.Get()) text->text = FormatWithValue(_valueString, std::to_string(shown));
  if (_time <= 0) StaticVariable::Hide(gameObject());
}

void SmartProcess::OnEnable() {
  onProcess.Invoke();
}

void SmartProcess::Update() {
  platform::Image* image = process.Get();
  if (!image || image->fillAmount <= 0) return;
  // A timer of zero or less drains at once instead of dividing by it.
  const float drain =
      NumberOfTimer > 0 ? platform::Current().time().deltaTime / NumberOfTimer : image->fillAmount;
  image->fillAmount = std::max(0.0f, image->fillAmount - drain);
  if (platform::Text* text = processText.Get())
    text->text = std::to_string(std::min(3, static_cast<int>(image->fillAmount * NumberOfTimer)));
  if (image->fillAmount <= 0) onProcessComplete.Invoke();
}

void SmartRotation::Init() {
  IsActive = true;
  transform()->SetLocalRotation(platform::QuatIdentity());
}

void SmartRotation::Update() {
  if (!IsActive) return;
  transform()->Rotate(directionRotation * speed * platform::Current().time().deltaTime);
}

void NativeSupport::OnEnable() {
  timer = 4;
  StaticVariable::Hide(btnClose.Get());
  platform::log::Debug("[NativeSupport] skipped, no owner yet: AdManager.IsNativeAd = true");
}

void NativeSupport::OnDisable() {
  platform::log::Debug("[NativeSupport] skipped, no owner yet: AdManager.IsNativeAd = false");
}

void NativeSupport::Update() {
  if (timer <= 0) return;
  timer -= platform::Current().time().unscaledDeltaTime;
  platform::Text* text = numberOfText.Get();
  if (timer > 0) {
    if (text)
      text->text =
          FormatWithValue("Skip ads after {0} seconds", std::to_string(std::min(4, static_cast<int>(timer))));
    return;
  }
  if (text) text->text = "Skip ads";
  StaticVariable::Show(btnClose.Get());
}

void OutlineSupport::AddOutline() {
  if (auto* outline = GetComponent<platform::Outline>()) outline->SetEnabled(true);
}

void OutlineSupport::RemoveOutline() {
  if (auto* outline = GetComponent<platform::Outline>()) outline->SetEnabled(false);
}

}  // namespace sneakout
