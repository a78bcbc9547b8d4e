#pragma once
// The translated texts of the interface. The table (`LanguageTranslate`) is read from the fragment
// files under assets/lang/*.json, in name order, each an array of entries
//   {"ID": 1001, "defaultText": "USE", "English": "USE", "China": "使用", "France": "UTILISER", ...}
// (each fragment keeps to its own thousand of IDs: hud 1000s, popups 2000s, home 3000s, items 4000s,
// missions 5000s, chores 6000s, story 7000s, tutorial 8000s, captions 9000s). A widget's text, or a
// text the code shows, finds its entry by the English text as written in the scene (`defaultText`)
// or by its ID, and shows the entry's text in the player record's `Language`.
//
// A fragment that cannot be read, or an entry with a field of the wrong kind, is logged with the file,
// the entry and the field and left out; the texts it held show "Missing Text".
//
// Every glyph a fragment uses must be in the window's glyph atlas: after changing a fragment, run
// `cmake --build build/dev --target regenerate-glyphs` (test glyph_atlas_up_to_date).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_singleton.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace sneakout {

// One text in each language, in this order.
struct Lanaguage {
  std::string English;
  std::string China;
  std::string France;
  std::string Japan;
  std::string Portuguese;
  std::string Spanish;
};

struct Translate {
  int ID = 0;
  std::string defaultText;
  sneakout::Lanaguage Lanaguage;  // spelled so: the table's field name
};

struct LanguageTranslate {
  std::vector<Translate> translates;

  // The fragments of `folder` (*.json, in name order) as one table. Problems are logged and
  // described in `problems` (when given), one line each; what could be read is kept.
  static LanguageTranslate LoadFolder(const std::filesystem::path& folder, std::vector<std::string>* problems = nullptr);
  // One fragment's text; `source` names it in the problems.
  static void ReadFragment(const std::string& text, const std::string& source, LanguageTranslate& into,
                           std::vector<std::string>* problems = nullptr);
  // The table of the assets' lang folder, read once per process and shared.
  static std::shared_ptr<const LanguageTranslate> Shared(const std::filesystem::path& folder);
};

// The six language names the records know, in the record's order.
inline constexpr const char* kLanguageNames[] = {"English", "China", "France", "Japan", "Portuguese", "Spanish"};

// A language the chooser offers: its name in the player record, its own name, its flag.
struct Language {
  std::string ID;
  std::string Name;
  std::shared_ptr<platform::Sprite> Flag;

  template <class F>
  static void Reflect(F& f) {
    f.Field("ID", &Language::ID);
    f.Field("Name", &Language::Name);
    f.Field("Flag", &Language::Flag);
  }
};

// The chooser's table, as a data object placed in the scene.
class LanguageFlag : public platform::Component {
 public:
  std::vector<Language> Languages;

  template <class F>
  static void Reflect(F& f) {
    f.Field("Languages", &LanguageFlag::Languages);
  }
  // The record of that language, or null.
  const Language* Find(const std::string& id) const;
};

class LanguageLocalizationData : public MonoSingleton<LanguageLocalizationData> {
 public:
  static constexpr const char* kMissingText = "Missing Text";

  platform::Handle<LanguageFlag> languageFlag;
  // Under the assets: where the fragments are.
  std::string translateFolder = "lang";

  template <class F>
  static void Reflect(F& f) {
    f.Field("languageFlag", &LanguageLocalizationData::languageFlag);
    f.Field("translateFolder", &LanguageLocalizationData::translateFolder);
  }

  // By ID: the first entry with that ID gives the key (its default text); by text: the first entry
  // whose default text is that text. The text in the player's language, or "Missing Text" (logged).
  std::string GetText(int idText);
  std::string GetText(const std::string& IdText);
  std::string GetText(const char* IdText) { return GetText(std::string(IdText)); }
  static std::string GetTextIntoIDictionary(const Lanaguage& lanaguages, const std::string& language);
  // `Language` of the player record ("English" while there is none).
  static std::string GetLanguage();
  LanguageFlag* GetLanguageFlag() const { return languageFlag.Get(); }
  const LanguageTranslate& languageTranslate();

  // Sets the player record's language, writes the record, and tells every localized text at once.
  // A name outside the six is refused (logged) and changes nothing.
  static bool ChangeLanguage(const std::string& language);

  // The text through the scene's instance, or `text` itself when there is no scene (tools).
  static std::string Localize(const std::string& text);

 private:
  std::string Lookup(const std::string& key);

  std::shared_ptr<const LanguageTranslate> table_;
  std::map<std::string, Lanaguage> translate;
};

}  // namespace sneakout
