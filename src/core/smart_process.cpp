#include "core/smart_process.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"

namespace sneakout {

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

}  // namespace sneakout
