#include "ui/chosen_mark.h"

#include <string>

#include "platform/ui.h"
#include "world/language_localization.h"
#include "world/language_localization_data.h"

namespace sneakout {
namespace {

constexpr const char* kChosenBefore = "\u00BB ";
constexpr const char* kChosenAfter = " \u00AB";

}  // namespace

void ShowChosen(platform::GameObject& button, bool chosen) {
  platform::Transform* label = button.transform()->Find("Label");
  platform::Text* text = label ? label->gameObject()->GetComponent<platform::Text>() : nullptr;
  if (!text) return;
  const std::string before = kChosenBefore, after = kChosenAfter;
  std::string caption = text->text;
  // A translated caption is its key's text in the player's language, marked or not.
  const auto* localization = label->gameObject()->GetComponent<LanguageLocalization>();
  // Not shown yet, it has not read its key: a mark now would become part of the key. Whoever shows
  // it marks it then.
  if (localization && !label->gameObject()->activeInHierarchy()) return;
  if (localization && !localization->IdText.empty()) {
    caption = LanguageLocalizationData::Localize(localization->IdText);
  } else {
    if (caption.rfind(before, 0) == 0) caption.erase(0, before.size());
    if (caption.size() >= after.size() && caption.compare(caption.size() - after.size(), after.size(), after) == 0)
      caption.erase(caption.size() - after.size());
  }
  text->text = chosen ? before + caption + after : caption;
}

}  // namespace sneakout
