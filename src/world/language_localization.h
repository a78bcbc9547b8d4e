#pragma once
// On a text widget: shows the widget's text in the player's language. The text written in the scene
// is the key (IdInt -1), or the entry with ID IdInt is; it is read once, at the first enabling, so a
// widget disabled and enabled again keeps translating what it first said. Every change of language
// (`OnChangeLanguage` on the bus) shows the new one at once.

#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace sneakout {

class LanguageLocalization : public platform::Component {
 public:
  bool IsFontDefault = true;  // kept for the scenes that set it; the window picks the face by glyph
  int IdInt = -1;
  std::string IdText;

  template <class F>
  static void Reflect(F& f) {
    f.Field("IsFontDefault", &LanguageLocalization::IsFontDefault);
    f.Field("IdInt", &LanguageLocalization::IdInt);
    f.Field("IdText", &LanguageLocalization::IdText);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnChangeLanguage();

 private:
  bool IsInitialized = false;
  platform::Handle<platform::Text> textObject;
};

}  // namespace sneakout
