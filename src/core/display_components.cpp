/*
 * Runs small timed displays from their per-frame updates and formats the numbers they show. The
 * countdown text and the advert panel reload their timers when enabled, whereas the draining bar
 * keeps its progress in the image's fill amount. Each timer returns early once it has run out, so
 * its final step happens once per run. The text helpers accept only a narrow set of placeholder
 * formats and copy the rest through unchanged.
 */
#include "core/display_components.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/run_services.h"
#include "core/static_variable.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace sneakout {

namespace {

// The digits of `value`, at least `width` of them (zero-padded after any minus sign).
std::string Padded(int value, size_t width) {
  // Widened before negating because the lowest int has no positive counterpart in int. The sign
  // goes on after the padding, so -5 at width 2 becomes "-05".
  std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// The width a placeholder's format asks for: "00" and "D2" both mean two digits; anything else none.
// A text is no place for more than a few dozen digits, whatever the format says.
size_t FormatWidth(std::string_view format) {
  constexpr size_t kMostDigits = 32;
  if (!format.empty() && format.find_first_not_of('0') == std::string_view::npos)
    return std::min(format.size(), kMostDigits);
  // At most three digits may follow the letter, which keeps the conversion within int; "D999" is
  // read as 999 and then capped at 32.
  if (format.size() >= 2 && format.size() <= 4 && (format[0] == 'D' || format[0] == 'd') &&
      format.find_first_not_of("0123456789", 1) == std::string_view::npos)
    return std::min(static_cast<size_t>(std::stoi(std::string(format.substr(1)))), kMostDigits);
  return 0;
}

}  // namespace

// Scans once from left to right, so inserted digits are never scanned again. With the value 7,
// "{0:00}" becomes "07", while "{01}" or an unclosed "{0" is copied as it stands.
std::string FormatWithValue(const std::string& format, int value) {
  std::string out;
  out.reserve(format.size() + 8);
  for (size_t i = 0; i < format.size();) {
    if (format.compare(i, 2, "{0") == 0) {
      const size_t close = format.find('}', i);
      const std::string_view inside = close == std::string::npos
                                          ? std::string_view()
                                          : std::string_view(format).substr(i + 2, close - i - 2);
      if (close != std::string::npos && (inside.empty() || inside[0] == ':')) {
        out += Padded(value, inside.empty() ? 0 : FormatWidth(inside.substr(1)));
        i = close + 1;
        continue;
      }
    }
    out += format[i++];
  }
  return out;
}

void SmartString::OnEnable() {
  _time = _maxNumber;
}

void SmartString::Update() {
  if (_time <= 0) return;
  _time -= platform::Current().time().deltaTime;
  // The fraction is cut off, so a 5-second text shows 4 as soon as the first frame's time is taken
  // off, and 0 during the last second.
  const int shown = std::clamp(static_cast<int>(_time), 0, static_cast<int>(_maxNumber));
  if (platform::Text* text = _uiText.Get()) text->text = FormatWithValue(_valueString, shown);
  if (_time <= 0) StaticVariable::Hide(gameObject());
}

void SmartProcess::OnEnable() {
  onProcess.Invoke();
}

void SmartProcess::Update() {
  platform::Image* image = process.Get();
  // The fill amount is the timer's only state. Nothing here refills it, so a drained bar stays
  // finished until something else raises it.
  if (!image || image->fillAmount <= 0) return;
  // A timer of zero or less drains at once instead of dividing by it.
  const float drain =
      NumberOfTimer > 0 ? platform::Current().time().deltaTime / NumberOfTimer : image->fillAmount;
  image->fillAmount = std::max(0.0f, image->fillAmount - drain);
  // The number shown never exceeds 3: with a 5-second timer and a fill of 0.9, 4.5 seconds are
  // left and the text reads 3.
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
  // The two fields multiply: the defaults of -45 and 2 on z turn it by -90 degrees a second.
  transform()->Rotate(directionRotation * speed * platform::Current().time().deltaTime);
}

void NativeSupport::OnEnable() {
  timer = 4;
  StaticVariable::Hide(btnClose.Get());
  NoOwnerYet("[NativeSupport]", "AdManager.IsNativeAd = true");
}

void NativeSupport::OnDisable() {
  NoOwnerYet("[NativeSupport]", "AdManager.IsNativeAd = false");
}

void NativeSupport::Update() {
  if (timer <= 0) return;
  // Unscaled time keeps the countdown going while game time is paused.
  timer -= platform::Current().time().unscaledDeltaTime;
  platform::Text* text = numberOfText.Get();
  if (timer > 0) {
    if (text)
      text->text =
          FormatWithValue("Skip ads after {0} seconds", std::min(4, static_cast<int>(timer)));
    return;
  }
  if (text) text->text = "Skip ads";
  StaticVariable::Show(btnClose.Get());
}

void OutlineSupport::AddOutline() {
  // An object without an outline component is left alone.
  if (auto* outline = GetComponent<platform::Outline>()) outline->SetEnabled(true);
}

void OutlineSupport::RemoveOutline() {
  if (auto* outline = GetComponent<platform::Outline>()) outline->SetEnabled(false);
}

}  // namespace sneakout
