#pragma once
// The UI as the game sees it: layout (ui_layout.h), events (ui_events.h) and widgets (ui_widgets.h).
// Include this header, not those.
//
// A minimal screen, in code (scene files say the same with fields):
//
//   GameObject* root = ui::CreateUIObject(engine, "HUD");
//   root->AddComponent<Canvas>()->sortingOrder = 10;
//   root->AddComponent<CanvasScaler>()->referenceResolution = {1920, 1080};
//   GameObject* pause = ui::CreateUIObject(engine, "Pause", root->transform());
//   auto* rt = pause->GetComponent<RectTransform>();
//   rt->anchorMin = rt->anchorMax = {1, 1};    // top-right corner
//   rt->pivot = {1, 1};
//   rt->anchoredPosition = {-40, -40};
//   rt->sizeDelta = {120, 120};
//   pause->AddComponent<Image>();
//   pause->AddComponent<Button>()->onClick.AddListener([] { ... });
//
// The event system is an engine system made by the first canvas; hosts fill the InputSystem before
// each frame and the event system routes it when the frame begins.

#include <string>

#include "platform/tween.h"
#include "platform/ui_events.h"
#include "platform/ui_layout.h"
#include "platform/ui_widgets.h"

namespace platform {

class Registry;

// RectTransform, Canvas, CanvasScaler, CanvasGroup, Image, Text, Button, Slider, Toggle, ToggleGroup,
// InputField, with their designer fields.
void RegisterUITypes(Registry& r);

// Tween shortcuts for UI values, on top of tween::To. Each tween's target is the component, so it
// dies with it and tween::Kill(component) stops it. A null component gives an empty handle (which does
// nothing) and a warning.
namespace ui {
Tween FadeAlpha(CanvasGroup* group, float to, float duration);
Tween FillAmount(Image* image, float to, float duration);  // kept within 0..1
Tween ColorTo(Graphic* graphic, const Color& to, float duration);
Tween FadeGraphic(Graphic* graphic, float alpha, float duration);  // the colour's alpha only
Tween SizeTo(RectTransform* rect, Vec2 to, float duration);        // sizeDelta
Tween AnchorMove(RectTransform* rect, Vec2 to, float duration);    // anchoredPosition
// Types `text` into the Text from empty; rich-text tags stay whole when the Text reads rich text.
Tween Type(Text* label, std::string text, float duration);
}  // namespace ui

}  // namespace platform
