#include "persistence/runtime_storage_data.h"

#include <vector>

#include "core/static_variable.h"
#include "persistence/hash_lib.h"
#include "persistence/record_json.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace sneakout {
namespace {

constexpr std::string_view kDataKey = "Data";

template <class T>
constexpr RuntimeStorageData::DATATYPE KindOf() {
  if constexpr (std::is_same_v<T, PlayerSerializable>)
    return RuntimeStorageData::DATATYPE::PLAYER;
  else
    return RuntimeStorageData::DATATYPE::SOUND;
}

}  // namespace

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

void RuntimeStorageData::LoadAllData() {
  UpdatePaths();
  platform::SettingsStore& settings = platform::Current().settings();
  if (settings.GetInt(kDataKey, 0) != 0)
    ReadData();
  else
    CreateData();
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

void RuntimeStorageData::SaveAllData() {
  SaveData(_dataSound, Sound);
  SaveData(_dataPlayer, Player);
  platform::log::Info("Save all data in game");
}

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

std::string RuntimeStorageData::EncodeRecordText(std::string_view json) {
  return HashLib::EncryptAndDeviceID(HashLib::Base64Encode(json));
}

std::optional<std::string> RuntimeStorageData::DecodeRecordText(std::string_view file_text,
                                                                std::string* error) {
  auto inner = HashLib::DecryptAndDeviceID(file_text, error);
  if (!inner) return std::nullopt;
  std::string why;
  auto json = HashLib::Base64Decode(*inner, &why);
  if (!json && error) *error = "the deciphered text is not Base64";
  return json;
}

template <class T>
std::shared_ptr<T> RuntimeStorageData::GetDataDefault(DATATYPE dataType) {
  if (dataType != KindOf<T>()) return nullptr;
  return std::make_shared<T>(T::Fresh());
}

template <class T>
std::shared_ptr<T> RuntimeStorageData::ReadDataExist(const std::string& path, std::string* error) {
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
  return record;
}

template <class T>
std::shared_ptr<T> RuntimeStorageData::ReadData(DATATYPE dataType) {
  const std::string path = GetPath(dataType);
  if (path.empty()) return GetDataDefault<T>(dataType);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    platform::log::Warning("[RuntimeStorageData] " + path + " is missing; using the defaults");
    return GetDataDefault<T>(dataType);
  }
  std::string error;
  if (auto record = ReadDataExist<T>(path, &error)) return record;
  if (error.empty()) error = "unreadable";
  platform::log::Warning("[RuntimeStorageData] cannot read " + path + ": " + error + "; using the defaults");
  return GetDataDefault<T>(dataType);
}

template <class T>
bool RuntimeStorageData::SaveData(const std::string& path, const std::shared_ptr<T>& data) {
  if (!data || path.empty()) return false;
  const std::string json = RecordToJson(*data);
  if (json.empty() || json == "{}") return false;
  const std::string content = EncodeRecordText(json);
  if (content.empty()) return false;
  std::string error;
  const std::filesystem::path file(path);
  if (!platform::EnsureFolder(file.parent_path(), &error) ||
      !platform::WriteTextFile(file, content, &error)) {
    platform::log::Error("[RuntimeStorageData] " + error);
    return false;
  }
  return true;
}

template std::shared_ptr<PlayerSerializable> RuntimeStorageData::ReadData<PlayerSerializable>(DATATYPE);
template std::shared_ptr<SoundSerializable> RuntimeStorageData::ReadData<SoundSerializable>(DATATYPE);
template std::shared_ptr<PlayerSerializable> RuntimeStorageData::ReadDataExist<PlayerSerializable>(
    const std::string&, std::string*);
template std::shared_ptr<SoundSerializable> RuntimeStorageData::ReadDataExist<SoundSerializable>(
    const std::string&, std::string*);
template std::shared_ptr<PlayerSerializable> RuntimeStorageData::GetDataDefault<PlayerSerializable>(DATATYPE);
template std::shared_ptr<SoundSerializable> RuntimeStorageData::GetDataDefault<SoundSerializable>(DATATYPE);
template bool RuntimeStorageData::SaveData<PlayerSerializable>(const std::string&,
                                                               const std::shared_ptr<PlayerSerializable>&);
template bool RuntimeStorageData::SaveData<SoundSerializable>(const std::string&,
                                                              const std::shared_ptr<SoundSerializable>&);

}  // namespace sneakout
