/*
 * Keeps a text widget in step with the chosen language: enabling subscribes it, the first enabling
 * fixes its key, and each language change looks that key up again.
 */
#include "world/language_localization.h"

#include "core/event_bus.h"
#include "world/language_localization_data.h"

namespace sneakout {

void LanguageLocalization::OnEnable() {
  GameEvent::OnChangeLanguage.Add(this, &LanguageLocalization::OnChangeLanguage);
  if (IsInitialized) return;
  IsInitialized = true;
  textObject = gameObject()->GetComponent<platform::Text>();
  // Must run before OnChangeLanguage, which overwrites the widget's text with a translation.
  if (platform::Text* text = textObject.Get()) IdText = text->text;
  OnChangeLanguage();
}

void LanguageLocalization::OnDisable() {
  GameEvent::OnChangeLanguage.Remove(this, &LanguageLocalization::OnChangeLanguage);
}

void LanguageLocalization::OnChangeLanguage() {
  platform::Text* text = textObject.Get();
  LanguageLocalizationData* data = LanguageLocalizationData::Instance();
  if (!text || !data) return;
  text->text = IdInt == -1 ? data->GetText(IdText) : data->GetText(IdInt);
}

}  // namespace sneakout
