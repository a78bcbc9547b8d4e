#include "ui/chosen_mark.h"

#include <string>

#include "platform/ui.h"

namespace sneakout {
namespace {

constexpr const char* kChosenBefore = "\u00BB ";
constexpr const char* kChosenAfter = " \u00AB";

}  // namespace

void ShowChosen(platform::GameObject& button, bool chosen) {
  platform::Transform* label = button.transform()->Find("Label");
  platform::Text* text = label ? label->gameObject()->GetComponent<platform::Text>() : nullptr;
  if (!text) return;
  std::string caption = text->text;
  const std::string before = kChosenBefore, after = kChosenAfter;
  if (caption.rfind(before, 0) == 0) caption.erase(0, before.size());
  if (caption.size() >= after.size() && caption.compare(caption.size() - after.size(), after.size(), after) == 0)
    caption.erase(caption.size() - after.size());
  text->text = chosen ? before + caption + after : caption;
}

}  // namespace sneakout
