/*
 * Builds the full-screen panel that the consent form and the native overlay share: a dark shade, a
 * title, a body text and a row of buttons. MakePanel creates the root first and hangs the texts
 * and buttons under it, placing each by anchors. Nothing here takes the panel down, so the caller
 * keeps the root and destroys it.
 */
#include "host/services/service_panel.h"

namespace platform::local_services {
namespace {

constexpr int kPanelSortingOrder = 30000;  // above the game's canvases, the loading screen included

// Anchors are fractions of the parent. With a size of {0, 0} the object fills the box between them
// exactly. The object must already have a RectTransform, as it is used without a check.
RectTransform* PanelPlace(GameObject* object, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
  auto* rect = object->GetComponent<RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return rect;
}

Text* PanelText(Engine& engine, Transform* parent, const std::string& name, const std::string& text, int size,
              Vec2 anchorMin, Vec2 anchorMax) {
  GameObject* object = ui::CreateUIObject(engine, name, parent);
  PanelPlace(object, anchorMin, anchorMax, {0, 0}, {0, 0});
  auto* label = object->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleCenter;
  // Labels let touches through, so a press on a button's text reaches the button beneath.
  label->raycastTarget = false;
  return label;
}

}  // namespace

Panel MakePanel(Engine& engine, const std::string& name, const std::string& title, const std::string& body,
                std::vector<PanelButton> buttons) {
  Panel panel;
  panel.root = ui::CreateUIObject(engine, name);
  // The panel survives a scene change, so a form still waiting for its answer stays on screen.
  engine.DontDestroyOnLoad(panel.root);
  panel.root->AddComponent<Canvas>()->sortingOrder = kPanelSortingOrder;
  panel.root->AddComponent<CanvasScaler>()->referenceResolution = {1920, 1080};
  PanelPlace(panel.root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // The shade takes every touch, so the game underneath gets none while the panel is up.
  panel.root->AddComponent<Image>()->color = Color{0.05f, 0.05f, 0.08f, 0.94f};
  Transform* t = panel.root->transform();
  panel.title = PanelText(engine, t, "Title", title, 56, {0.1f, 0.62f}, {0.9f, 0.8f});
  panel.body = PanelText(engine, t, "Body", body, 32, {0.1f, 0.4f}, {0.9f, 0.62f});
  const float count = static_cast<float>(buttons.size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    GameObject* object = ui::CreateUIObject(engine, buttons[i].name, t);
    // Each button sits in the middle of an equal share of the width: two give 0.25 and 0.75, one
    // gives 0.5. With no buttons the loop is skipped, so there is no division by zero.
    const float x = (static_cast<float>(i) + 0.5f) / count;
    PanelPlace(object, {x, 0.22f}, {x, 0.22f}, {0, 0}, {360, 96});
    object->AddComponent<Image>()->color = Color{0.95f, 0.7f, 0.24f, 1};
    auto* button = object->AddComponent<Button>();
    if (buttons[i].onClick) button->onClick.AddListener(std::move(buttons[i].onClick));
    Text* label = PanelText(engine, object->transform(), "Label", buttons[i].label, 36, {0, 0}, {1, 1});
    label->color = Color{0.08f, 0.08f, 0.1f, 1};
    panel.buttons.push_back(button);
  }
  return panel;
}

}  // namespace platform::local_services
