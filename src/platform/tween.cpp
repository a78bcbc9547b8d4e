#include "platform/tween.h"

namespace platform {
void TweenManager::Update(float, float) {}
void TweenManager::Clear() {}
}  // namespace platform
