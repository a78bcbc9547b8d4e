#pragma once
// The player and sound records in memory for the whole process, and their files.
//
// Read once at start (LoadAllData, from the application manager), written whenever the application
// is paused, resumed or quits (SaveAllData). A file that is missing or cannot be read, deciphered,
// decoded or parsed gives the default record, with a log line, and is overwritten at the next save.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/player_serializable.h"
#include "persistence/sound_serializable.h"

namespace sneakout {

class RuntimeStorageData {
 public:
  // Read by the paused-state input pass; nothing sets Pause.
  enum class StatusGame { Playing = 0, Pause = 1 };
  // The zero value is called NONE here: NULL is taken by the C library.
  enum class DATATYPE { NONE = 0, SOUND = 1, PLAYER = 2 };

  static inline StatusGame _StatusGame = StatusGame::Playing;
  static inline std::shared_ptr<SoundSerializable> Sound;
  static inline std::shared_ptr<PlayerSerializable> Player;
  // The data folder followed by "/", and the two files in it. Empty while the engine has no data
  // folder: the records then live in memory only.
  static inline std::string _path;
  static inline std::string _dataSound;
  static inline std::string _dataPlayer;

  // Reads the files when the settings key "Data" says they were written before, else starts fresh;
  // then sets "Data" = 1.
  static void LoadAllData();
  static void ReadData();
  static void CreateData();
  static void SaveAllData();

  template <class T>
  static std::shared_ptr<T> ReadData(DATATYPE dataType);
  template <class T>
  static std::shared_ptr<T> ReadDataExist(const std::string& path, std::string* error = nullptr);
  template <class T>
  static std::shared_ptr<T> GetDataDefault(DATATYPE dataType);
  // Nothing for a missing record or one that serialises to nothing; otherwise replaces the file
  // without ever leaving it half-written. False when the write failed (logged).
  template <class T>
  static bool SaveData(const std::string& path, const std::shared_ptr<T>& data);
  static std::string GetPath(DATATYPE dataType);

  // The file content of a record's JSON text, and back; shared with the save inspector.
  static std::string EncodeRecordText(std::string_view json);
  static std::optional<std::string> DecodeRecordText(std::string_view file_text, std::string* error);

  // Recomputes the paths from the current engine's data folder.
  static void UpdatePaths();
};

}  // namespace sneakout
