/*
 * Loads the sound and player records from their enciphered files and writes them back on request.
 * LoadAllData works out the two file paths, then fills Sound and Player from the files or with
 * defaults; SaveAllData turns each record into JSON, enciphers it and writes it to the same path.
 * Empty paths mean there is no data folder, and the records then live in memory only. A file that
 * could not be taken in whole has its path put in _keepBeforeWrite, and the next save keeps its
 * old content aside before replacing it.
 */
#include "persistence/runtime_storage_data.h"

#include <vector>

#include "core/static_variable.h"
#include "persistence/hash_lib.h"
#include "persistence/record_json.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/notice.h"
#include "platform/storage.h"

namespace sneakout {
namespace {

constexpr std::string_view kDataKey = "Data";

// Every type but PlayerSerializable counts as SOUND, so a third record type needs a branch of its
// own here and in RecordName.
template <class T>
constexpr RuntimeStorageData::DATATYPE KindOf() {
  if constexpr (std::is_same_v<T, PlayerSerializable>)
    return RuntimeStorageData::DATATYPE::PLAYER;
  else
    return RuntimeStorageData::DATATYPE::SOUND;
}

template <class T>
constexpr const char* RecordName() {
  if constexpr (std::is_same_v<T, PlayerSerializable>)
    return "player record";
  else
    return "sound record";
}

// A record file left from an earlier run, or one whose presence cannot even be checked (which the
// read then reports).
bool OnDisk(const std::string& path) {
  if (path.empty()) return false;
  // With an error_code the check reports a failure through ec instead of throwing; exists then
  // returns false, which is why ec is tested as well.
  std::error_code ec;
  return std::filesystem::exists(path, ec) || ec;
}

// The last part of a message "cannot write F: step: reason", for the player.
std::string ShortReason(const std::string& error) {
  // The search runs from the end, so a ": " earlier in the message does no harm: "cannot write F:
  // open: no space" gives "no space". A text without ": " is returned whole.
  const size_t colon = error.rfind(": ");
  return colon == std::string::npos ? error : error.substr(colon + 2);
}

// Keeps `path` as "<path>.broken" (replacing an older copy) before it is written over. A file that
// can be read is copied, so it stays in place until the new content replaces it whole; one that cannot
// be read is moved aside. A file gone meanwhile has nothing left to keep.
bool KeepAside(const std::string& path, std::string* error) {
  const std::string kept = path + ".broken";
  std::string why;
  if (const auto text = platform::ReadTextFile(path, &why)) {
    // When the copy fails, SaveData gives up its write, so the only copy of the old content is not
    // replaced.
    if (!platform::WriteTextFile(kept, *text, &why)) {
      *error = "cannot keep the unreadable " + path + " as " + kept + ": " + ShortReason(why);
      return false;
    }
  } else {
    std::error_code ec;
    std::filesystem::rename(path, kept, ec);
    // Success without the warning below, since no copy was made.
    if (ec == std::errc::no_such_file_or_directory) return true;
    if (ec) {
      *error = "cannot keep the unreadable " + path + " as " + kept + ": " + ec.message();
      return false;
    }
  }
  platform::log::Warning("[RuntimeStorageData] " + path +
                         " could not be read whole; its old content is kept in " + kept);
  return true;
}

}  // namespace

// Drops the records and paths without writing them, so unsaved changes are lost here. Clearing
// _saveFailureNoticed lets the next failed save show its notice again.
void RuntimeStorageData::ForgetProcessState() {
  _StatusGame = StatusGame::Playing;
  Player.reset();
  Sound.reset();
  _path.clear();
  _dataPlayer.clear();
  _dataSound.clear();
  _keepBeforeWrite.clear();
  _saveFailureNoticed = false;
}

// The file names depend on the pass phrase, so the phrase must be set before this runs. Without a
// folder, old paths are cleared too, so that no later save writes to a folder used before.
void RuntimeStorageData::UpdatePaths() {
  const std::filesystem::path folder =
      platform::HasCurrent() ? platform::Current().dataFolder() : std::filesystem::path();
  if (folder.empty()) {
    _path.clear();
    _dataPlayer.clear();
    _dataSound.clear();
    return;
  }
  _path = folder.string() + "/";
  _dataPlayer = _path + HashLib::GetHashStringAndDeviceID(StaticVariable::DATA_PLAYER);
  _dataSound = _path + HashLib::GetHashStringAndDeviceID(StaticVariable::DATA_SOUND);
}

// An engine must be running: unlike UpdatePaths, the settings lookup does not check for one. The
// paths come first because the presence checks and the reads use them. Marks from an earlier load
// are dropped, and the reads below set new ones where needed.
void RuntimeStorageData::LoadAllData() {
  UpdatePaths();
  _keepBeforeWrite.clear();
  platform::SettingsStore& settings = platform::Current().settings();
  if (settings.GetInt(kDataKey, 0) != 0) {
    ReadData();
  } else if (OnDisk(_dataPlayer) || OnDisk(_dataSound)) {
    // Only a lost or broken settings file leaves record files without the flag: the flags fall back,
    // the progress in the files must not.
    platform::log::Warning(
        "[RuntimeStorageData] the settings store has no \"Data\" flag, but saved records are in " + _path +
        "; reading them rather than starting fresh");
    ReadData();
  } else {
    CreateData();
  }
  // Set whichever branch ran, though no record has been written yet. If the process ends before
  // the first save, the next start finds the flag but no files, and ReadData falls back to the
  // defaults with a warning.
  settings.SetInt(kDataKey, 1);
}

void RuntimeStorageData::ReadData() {
  Sound = ReadData<SoundSerializable>(DATATYPE::SOUND);
  Player = ReadData<PlayerSerializable>(DATATYPE::PLAYER);
  platform::log::Info("Load all data in game");
}

void RuntimeStorageData::CreateData() {
  Sound = GetDataDefault<SoundSerializable>(DATATYPE::SOUND);
  Player = GetDataDefault<PlayerSerializable>(DATATYPE::PLAYER);
  platform::log::Info("Load all data in game");
}

// True only when both files were written. Both saves are tried in any case, so a failing sound
// record does not keep the progress from being saved.
bool RuntimeStorageData::SaveAllData() {
  std::string sound_error;
  std::string player_error;
  const SaveResult sound = SaveData(_dataSound, Sound, &sound_error);
  const SaveResult player = SaveData(_dataPlayer, Player, &player_error);
  if (sound == SaveResult::Written && player == SaveResult::Written) {
    platform::log::Info("Save all data in game");
    return true;
  }
  // Nothing failed, but at least one record had nothing to write, for lack of a folder or of a
  // loaded record. The other one may still have been written: a written sound record with no
  // player record ends here and returns false.
  if (sound != SaveResult::Failed && player != SaveResult::Failed) {
    if (_path.empty())
      platform::log::Debug("[RuntimeStorageData] no data folder: the records are kept in memory only");
    if (!_path.empty() && !Sound)
      platform::log::Warning("[RuntimeStorageData] no sound record is loaded; nothing saved for it");
    if (!_path.empty() && !Player)
      platform::log::Warning("[RuntimeStorageData] no player record is loaded; nothing saved for it");
    return false;
  }
  // Each failure is logged by SaveData; the player hears of the first one of the process only.
  if (!_saveFailureNoticed) {
    _saveFailureNoticed = true;
    // When both saves failed, the notice names the sound file; the log holds both reasons.
    const bool sound_failed = sound == SaveResult::Failed;
    const std::string& path = sound_failed ? _dataSound : _dataPlayer;
    const std::string& error = sound_failed ? sound_error : player_error;
    platform::PostNotice("Your progress could not be saved: " + path + ": " + ShortReason(error));
  }
  return false;
}

// Only sets a mark; the file itself is not touched until SaveData is about to replace it. The mark
// lasts until the content has been kept, or until LoadAllData or ForgetProcessState clears it.
// Marking the same path twice has no further effect.
void RuntimeStorageData::KeepBeforeNextWrite(DATATYPE dataType, std::string_view why) {
  const std::string path = GetPath(dataType);
  if (path.empty()) return;
  _keepBeforeWrite.insert(path);
  platform::log::Warning("[RuntimeStorageData] " + path + ": " + std::string(why) + "; the file is kept as " +
                         path + ".broken before it is next written");
}

// An unknown kind gives the empty path, which the callers here treat as having no file.
std::string RuntimeStorageData::GetPath(DATATYPE dataType) {
  switch (dataType) {
    case DATATYPE::PLAYER:
      return _dataPlayer;
    case DATATYPE::SOUND:
      return _dataSound;
    default:
      return {};
  }
}

// The order must mirror DecodeRecordText: Base64 first, then the cipher, which adds a Base64 layer
// of its own. A 7-byte JSON text becomes 12 characters, is padded to 16 bytes and ends as 24
// characters. An empty result means that the cipher failed, and SaveData checks for it.
std::string RuntimeStorageData::EncodeRecordText(std::string_view json) {
  return HashLib::EncryptAndDeviceID(HashLib::Base64Encode(json));
}

std::optional<std::string> RuntimeStorageData::DecodeRecordText(std::string_view file_text,
                                                                std::string* error) {
  auto inner = HashLib::DecryptAndDeviceID(file_text, error);
  if (!inner) return std::nullopt;
  std::string why;
  // The decoder's own reason goes into `why` and is dropped, so that `error` says which of the two
  // Base64 layers was bad.
  auto json = HashLib::Base64Decode(*inner, &why);
  if (!json && error) *error = "the deciphered text is not Base64";
  return json;
}

// A kind that does not belong to T gives nullptr rather than a record of the wrong type.
template <class T>
std::shared_ptr<T> RuntimeStorageData::GetDataDefault(DATATYPE dataType) {
  if (dataType != KindOf<T>()) return nullptr;
  return std::make_shared<T>(T::Fresh());
}

// Returns nullptr, with the reason in `error`, as soon as reading, deciphering or parsing fails.
// `partly` is set only on success, and is true when at least one value in the file was refused and
// its default stayed.
template <class T>
std::shared_ptr<T> RuntimeStorageData::ReadDataExist(const std::string& path, std::string* error,
                                                     bool* partly) {
  auto text = platform::ReadTextFile(path, error);
  if (!text) return nullptr;
  auto json = DecodeRecordText(*text, error);
  if (!json) return nullptr;
  // Keys missing from the file keep the defaults of a fresh record, the device id among them.
  auto record = std::make_shared<T>(T::Fresh());
  std::vector<std::string> problems;
  if (!RecordFromJson(*json, *record, error, &problems)) return nullptr;
  for (const auto& problem : problems)
    platform::log::Warning("[RuntimeStorageData] " + path + ": " + problem + "; the default is kept");
  if constexpr (std::is_same_v<T, SoundSerializable>) {
    // A volume is a fraction: an edited file's -5 or 3 would be played as silence or distortion.
    for (auto [key, volume] :
         {std::pair{"volumeSound", &record->volumeSound}, std::pair{"volumeMusic", &record->volumeMusic}}) {
      if (*volume >= 0 && *volume <= 1) continue;
      platform::log::Warning("[RuntimeStorageData] " + path + ": " + key + " " + std::to_string(*volume) +
                             " is outside 0..1; it is taken as " + (*volume < 0 ? "0" : "1"));
      *volume = *volume < 0 ? 0.0f : 1.0f;
    }
  }
  // A missing key or a volume moved to 0 or 1 is not among the problems, so neither causes the
  // file to be kept aside.
  if (partly) *partly = !problems.empty();
  return record;
}

// Gives a record in every case as long as dataType belongs to T: the file's content if it can be
// read, otherwise the defaults. Only a file that was found but not taken in whole is marked for
// keeping.
template <class T>
std::shared_ptr<T> RuntimeStorageData::ReadData(DATATYPE dataType) {
  const std::string path = GetPath(dataType);
  if (path.empty()) return GetDataDefault<T>(dataType);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    platform::log::Warning("[RuntimeStorageData] " + path + " is missing; using the defaults");
    return GetDataDefault<T>(dataType);
  }
  // What the record could not take in would be lost at the next save: the file is kept aside first.
  std::string error;
  bool partly = false;
  if (auto record = ReadDataExist<T>(path, &error, &partly)) {
    if (partly) _keepBeforeWrite.insert(path);
    return record;
  }
  _keepBeforeWrite.insert(path);
  if (error.empty()) error = "unreadable";
  platform::log::Warning("[RuntimeStorageData] cannot read " + path + ": " + error + "; using the defaults");
  return GetDataDefault<T>(dataType);
}

// Serialising, enciphering and creating the folder come before the existing file is touched, so a
// failure in one of them leaves the last save in place.
template <class T>
RuntimeStorageData::SaveResult RuntimeStorageData::SaveData(const std::string& path,
                                                            const std::shared_ptr<T>& data,
                                                            std::string* error) {
  if (!data || path.empty()) return SaveResult::NothingToWrite;
  // All failures leave through here, so the log and `error` carry the same text; SaveAllData cuts
  // the player's notice from it.
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    platform::log::Error(std::string("[RuntimeStorageData] the ") + RecordName<T>() +
                         " was not saved: " + why);
    return SaveResult::Failed;
  };
  const std::string json = RecordToJson(*data);
  // The file is kept as it was: better the last save than nothing.
  if (json.empty() || json == "{}")
    return fail("cannot write " + path + ": the record serialises to nothing");
  const std::string content = EncodeRecordText(json);
  if (content.empty()) return fail("cannot write " + path + ": the cipher refused to run");
  std::string why;
  const std::filesystem::path file(path);
  if (!platform::EnsureFolder(file.parent_path(), &why)) return fail(why);
  if (_keepBeforeWrite.contains(path)) {
    if (!KeepAside(path, &why)) return fail(why);
    // The mark goes only after the old content has been kept, so a failed attempt is repeated at
    // the next save. If the write below fails, the kept copy remains and is not made again.
    _keepBeforeWrite.erase(path);
  }
  if (!platform::WriteTextFile(file, content, &why)) return fail(why);
  return SaveResult::Written;
}

// The template bodies are in this source file, so code elsewhere can link only to the instances
// named here. A new record type needs its own line for each of the four functions.
template std::shared_ptr<PlayerSerializable> RuntimeStorageData::ReadData<PlayerSerializable>(DATATYPE);
template std::shared_ptr<SoundSerializable> RuntimeStorageData::ReadData<SoundSerializable>(DATATYPE);
template std::shared_ptr<PlayerSerializable> RuntimeStorageData::ReadDataExist<PlayerSerializable>(
    const std::string&, std::string*, bool*);
template std::shared_ptr<SoundSerializable> RuntimeStorageData::ReadDataExist<SoundSerializable>(
    const std::string&, std::string*, bool*);
template std::shared_ptr<PlayerSerializable> RuntimeStorageData::GetDataDefault<PlayerSerializable>(DATATYPE);
template std::shared_ptr<SoundSerializable> RuntimeStorageData::GetDataDefault<SoundSerializable>(DATATYPE);
template RuntimeStorageData::SaveResult RuntimeStorageData::SaveData<PlayerSerializable>(
    const std::string&, const std::shared_ptr<PlayerSerializable>&, std::string*);
template RuntimeStorageData::SaveResult RuntimeStorageData::SaveData<SoundSerializable>(
    const std::string&, const std::shared_ptr<SoundSerializable>&, std::string*);

}  // namespace sneakout
