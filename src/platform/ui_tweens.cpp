/*
 * Builds tweens that animate one property of a UI object through a getter and a setter. Each
 * function first checks its target; a null one is logged and yields a default Tween, so nothing is
 * dereferenced. The callbacks capture the raw pointer, so the target must be alive whenever they
 * run.
 */
#include <algorithm>

#include "platform/log.h"
#include "platform/ui.h"

namespace platform::ui {

namespace {
bool Present(const void* target, const char* what) {
  if (target) return true;
  log::Warning(std::string("[UI] ") + what + " tween without a target");
  return false;
}
}  // namespace

Tween FadeAlpha(CanvasGroup* group, float to, float duration) {
  if (!Present(group, "FadeAlpha")) return {};
  return tween::To(
      group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, duration);
}

Tween FillAmount(Image* image, float to, float duration) {
  if (!Present(image, "FillAmount")) return {};
  // The end value is clamped as well as each step. With a target of 1.5 from 0, a linear run would
  // otherwise be full after two thirds of the duration and then stand still.
  return tween::To(
      image, [image] { return image->fillAmount; }, [image](float f) { image->fillAmount = Clamp01(f); },
      Clamp01(to), duration);
}

Tween ColorTo(Graphic* graphic, const Color& to, float duration) {
  if (!Present(graphic, "ColorTo")) return {};
  return tween::To(
      graphic, [graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; }, to,
      duration);
}

Tween FadeGraphic(Graphic* graphic, float alpha, float duration) {
  if (!Present(graphic, "FadeGraphic")) return {};
  // Touches alpha alone, so red, green and blue may change during the fade, whereas ColorTo
  // overwrites all four channels.
  return tween::To(
      graphic, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; }, alpha,
      duration);
}

Tween SizeTo(RectTransform* rect, Vec2 to, float duration) {
  if (!Present(rect, "SizeTo")) return {};
  return tween::To(
      rect, [rect] { return rect->sizeDelta; }, [rect](Vec2 v) { rect->sizeDelta = v; }, to, duration);
}

Tween AnchorMove(RectTransform* rect, Vec2 to, float duration) {
  if (!Present(rect, "AnchorMove")) return {};
  return tween::To(
      rect, [rect] { return rect->anchoredPosition; }, [rect](Vec2 v) { rect->anchoredPosition = v; }, to,
      duration);
}

Tween Type(Text* label, std::string text, float duration) {
  if (!Present(label, "Type")) return {};
  return tween::TypeText(
      label, [label](const std::string& s) { label->text = s; }, std::move(text), duration, label->richText);
}

}  // namespace platform::ui
