/*
 * Registers the UI component types under their class names as strings, so renaming a class and
 * renaming its registered string are separate changes.
 */
#include "platform/ui.h"

#include "platform/registry.h"

namespace platform {

void RegisterUITypes(Registry& r) {
  r.Add<RectTransform>("RectTransform");
  r.Add<Canvas>("Canvas");
  r.Add<CanvasScaler>("CanvasScaler");
  r.Add<CanvasGroup>("CanvasGroup");
  r.Add<Image>("Image");
  r.Add<Text>("Text");
  r.Add<Button>("Button");
  r.Add<Slider>("Slider");
  r.Add<Toggle>("Toggle");
  r.Add<ToggleGroup>("ToggleGroup");
  r.Add<InputField>("InputField");
}

}  // namespace platform
