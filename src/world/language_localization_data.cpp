/*
 * Loads the translation fragments into one table, answers text lookups in the player's language
 * and switches that language. LoadFolder passes each file to ReadFragment, which keeps the valid
 * entries, and Shared holds the finished table for the whole process. GetText finds an entry in
 * the table, copies its record into the instance's own map under the default text, and Lookup
 * picks the language from there. ChangeLanguage stores the choice before it raises the event,
 * since listeners read the language back from the player record.
 */
#include "world/language_localization_data.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

#include "core/event_bus.h"
#include "persistence/runtime_storage_data.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace sneakout {

namespace {

// A template so that one list of names serves both reading and writing: a const record yields a
// pointer to const text, a mutable one a pointer that can be assigned through. A name outside the
// six yields null.
template <class Record>
auto LanguageSlot(Record& record, std::string_view language) -> decltype(&record.English) {
  if (language == "English") return &record.English;
  if (language == "China") return &record.China;
  if (language == "France") return &record.France;
  if (language == "Japan") return &record.Japan;
  if (language == "Portuguese") return &record.Portuguese;
  if (language == "Spanish") return &record.Spanish;
  return nullptr;
}

void LanguageProblem(std::vector<std::string>* problems, const std::string& line) {
  platform::log::Error("[LanguageLocalizationData] " + line);
  if (problems) problems->push_back(line);
}

}  // namespace

void LanguageTranslate::ReadFragment(const std::string& text, const std::string& source, LanguageTranslate& into,
                                     std::vector<std::string>* problems) {
  // With exceptions turned off, a syntax error comes back as a discarded value, so one bad
  // fragment does not stop the others from loading.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    LanguageProblem(problems, source + ": not JSON; its texts are left out");
    return;
  }
  const nlohmann::json* entries = &doc;
  // The entries may be the whole document or sit under "translates" in an object.
  if (doc.is_object() && doc.contains("translates")) entries = &doc["translates"];
  if (!entries->is_array()) {
    LanguageProblem(problems, source + ": not a list of entries; its texts are left out");
    return;
  }
  for (size_t i = 0; i < entries->size(); ++i) {
    const nlohmann::json& e = (*entries)[i];
    const std::string where = source + ": entry " + std::to_string(i);
    if (!e.is_object()) {
      LanguageProblem(problems, where + " is not an object");
      continue;
    }
    Translate t;
    // A bad field clears this flag instead of leaving the loop, so one pass reports each faulty
    // field of the entry before the entry is dropped.
    bool ok = true;
    if (auto id = e.find("ID"); id == e.end() || !id->is_number_integer()) {
      LanguageProblem(problems, where + ", field ID: missing or not a whole number");
      ok = false;
    } else {
      // Read as 64 bits so the range is checked before narrowing: 5000000000 is refused here
      // rather than cut down to some other int.
      const auto value = id->get<int64_t>();
      if (value < 0 || value > 1'000'000) {
        LanguageProblem(problems, where + ", field ID: " + std::to_string(value) + " is not from 0 to 1000000");
        ok = false;
      }
      t.ID = static_cast<int>(value);
    }
    if (auto d = e.find("defaultText"); d == e.end() || !d->is_string()) {
      LanguageProblem(problems, where + ", field defaultText: missing or not a text");
      ok = false;
    } else {
      t.defaultText = d->get<std::string>();
    }
    // These names are the ones LanguageSlot knows, so its result can be dereferenced below without
    // a null check.
    for (const char* language : kLanguageNames) {
      auto v = e.find(language);
      if (v == e.end()) continue;  // an entry may wait for a translation: that language shows it empty
      if (!v->is_string()) {
        LanguageProblem(problems, where + ", field " + language + ": not a text");
        ok = false;
        continue;
      }
      *LanguageSlot(t.Lanaguage, language) = v->get<std::string>();
    }
    if (ok) into.translates.push_back(std::move(t));
  }
}

LanguageTranslate LanguageTranslate::LoadFolder(const std::filesystem::path& folder, std::vector<std::string>* problems) {
  LanguageTranslate table;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error_code forms report a failure instead of throwing. If listing breaks off partway, the
  // files gathered so far are still read.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  if (ec) LanguageProblem(problems, folder.string() + ": cannot be listed (" + ec.message() + ")");
  // Directory order is unspecified, and lookups take the first match, so sorting makes the winner
  // among duplicate entries the same on every machine.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    std::string why;
    const auto text = platform::ReadTextFile(file, &why);
    if (!text) {
      LanguageProblem(problems, file.string() + ": cannot be read (" + why + ")");
      continue;
    }
    ReadFragment(*text, file.string(), table, problems);
  }
  return table;
}

std::shared_ptr<const LanguageTranslate> LanguageTranslate::Shared(const std::filesystem::path& folder) {
  // The table never changes while the game runs: every scene (and every test's engine) shares one.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const LanguageTranslate>> tables;
  // Held through the load as well, so callers arriving together wait for one read of the folder
  // instead of each doing their own.
  const std::lock_guard lock(mutex);
  // The path is normalized first, so "assets/./lang" and "assets/lang" share a slot. A folder that
  // could not be read still fills its slot with an empty table and is not tried again.
  std::shared_ptr<const LanguageTranslate>& slot = tables[folder.lexically_normal().string()];
  if (!slot) slot = std::make_shared<const LanguageTranslate>(LoadFolder(folder));
  return slot;
}

// The pointer leads into Languages and holds only until that vector changes.
const Language* LanguageFlag::Find(const std::string& id) const {
  for (const Language& l : Languages)
    if (l.ID == id) return &l;
  return nullptr;
}

// Once table_ is set, a later change of translateFolder has no effect on this object.
const LanguageTranslate& LanguageLocalizationData::languageTranslate() {
  // Loaded on first use: a text may be enabled (and ask) before this object's own start-up.
  if (!table_) table_ = LanguageTranslate::Shared(platform::Current().assetFolder() / translateFolder);
  return *table_;
}

// An unknown language gives an empty string, just as a missing translation does; kMissingText is
// kept for keys that were not found.
std::string LanguageLocalizationData::GetTextIntoIDictionary(const Lanaguage& lanaguages, const std::string& language) {
  const std::string* text = LanguageSlot(lanaguages, language);
  return text ? *text : std::string();
}

std::string LanguageLocalizationData::GetLanguage() {
  const auto& player = RuntimeStorageData::Player;
  return player ? player->Language : std::string("English");
}

// Looks only in the instance's map, so both GetText forms must put the entry there first. Each
// record holds all six languages, so a change of language needs no clearing of the map.
std::string LanguageLocalizationData::Lookup(const std::string& key) {
  if (auto it = translate.find(key); it != translate.end()) return GetTextIntoIDictionary(it->second, GetLanguage());
  platform::log::Warning("convert " + key + " to language " + GetLanguage());
  return kMissingText;
}

std::string LanguageLocalizationData::GetText(int idText) {
  std::string key;
  for (const Translate& t : languageTranslate().translates)
    if (t.ID == idText) {
      key = t.defaultText;
      // Leaves a record already stored under this default text in place, so entries with the same
      // default text share the one that was asked for first.
      translate.try_emplace(key, t.Lanaguage);
      break;
    }
  return Lookup(key);
}

std::string LanguageLocalizationData::GetText(const std::string& IdText) {
  // The table is scanned only for a text not yet in the map. A text without an entry is not
  // remembered, so each request scans and logs again.
  if (!translate.count(IdText))
    for (const Translate& t : languageTranslate().translates)
      if (t.defaultText == IdText) {
        translate.emplace(IdText, t.Lanaguage);
        break;
      }
  return Lookup(IdText);
}

bool LanguageLocalizationData::ChangeLanguage(const std::string& language) {
  if (std::find(std::begin(kLanguageNames), std::end(kLanguageNames), language) == std::end(kLanguageNames)) {
    platform::log::Warning("[LanguageLocalizationData] no language " + language + "; the texts stay as they are");
    return false;
  }
  auto& player = RuntimeStorageData::Player;
  // Without a player record, a default one is obtained to hold the choice.
  if (!player) player = RuntimeStorageData::GetDataDefault<PlayerSerializable>(RuntimeStorageData::DATATYPE::PLAYER);
  if (player->Language != language) {
    player->Language = language;
    // Written now: a choice made in the settings must not wait for the next pause to be kept.
    RuntimeStorageData::SaveAllData();
  }
  platform::log::Info("[LanguageLocalizationData] language " + language);
  // Raised even when the language was already the chosen one, so the texts refresh either way.
  GameEvent::OnChangeLanguage.Raise();
  return true;
}

std::string LanguageLocalizationData::Localize(const std::string& text) {
  // Empty text comes straight back, so a blank label is never looked up or logged as missing.
  if (text.empty() || !platform::HasCurrent()) return text;
  LanguageLocalizationData* data = Instance();
  return data ? data->GetText(text) : text;
}

}  // namespace sneakout
