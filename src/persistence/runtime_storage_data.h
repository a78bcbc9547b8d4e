#pragma once
// The player and sound records in memory for the whole process, and their files.
//
// Read once at start (LoadAllData, from the application manager), written whenever the application
// is paused, resumed or quits (SaveAllData). A file that is missing or cannot be read, deciphered,
// decoded or parsed gives the default record, with a log line. Before the next save writes over a
// file that could not be read whole, the file is kept beside itself as "<file>.broken" (the newest
// such copy only), so what was in it is never destroyed. A save that fails is logged with the file
// and the reason, and the first one of the process is told to the player (platform/notice.h).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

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
  // Files that held something their record could not take in (unreadable, undecodable, or with
  // values of the wrong kind): each is kept as "<file>.broken" before the first write over it.
  static inline std::unordered_set<std::string> _keepBeforeWrite;
  // Set by the first failed save of the process, which tells the player; later failures only log.
  static inline bool _saveFailureNoticed = false;

  // Reads the files when the settings key "Data" says they were written before, or when the key is
  // missing but a record file is on disk (the settings file was lost or broken: its flags fall back,
  // the progress must not); otherwise starts fresh. Then sets "Data" = 1.
  static void LoadAllData();
  static void ReadData();
  static void CreateData();
  // Writes both files. True, with the log line "Save all data in game", only when both were written;
  // otherwise each failure is logged with its file and reason, and the first failure of the process
  // posts a notice for the player.
  static bool SaveAllData();

  template <class T>
  static std::shared_ptr<T> ReadData(DATATYPE dataType);
  // `partly` (when given) is set when the record was read but some values were of the wrong kind and
  // kept their defaults.
  template <class T>
  static std::shared_ptr<T> ReadDataExist(const std::string& path, std::string* error = nullptr,
                                          bool* partly = nullptr);
  template <class T>
  static std::shared_ptr<T> GetDataDefault(DATATYPE dataType);
  enum class SaveResult {
    Written,         // the file now holds the record
    NothingToWrite,  // no record in memory, or no data folder (memory-only runs): not a failure
    Failed,          // the record did not reach the file; the reason is in `error` and in the log
  };
  // Replaces the file without ever leaving it half-written; a file marked in _keepBeforeWrite is
  // first kept as "<file>.broken", and is not written over when that fails. A record that serialises
  // to nothing is not written (the file stays) and counts as a failure.
  template <class T>
  static SaveResult SaveData(const std::string& path, const std::shared_ptr<T>& data,
                             std::string* error = nullptr);
  static std::string GetPath(DATATYPE dataType);
  // Marks the file of `dataType` to be kept as "<file>.broken" before the next write over it, for a
  // reader who found part of it unusable (the progress save embedded in the player record). Logged.
  static void KeepBeforeNextWrite(DATATYPE dataType, std::string_view why);

  // The file content of a record's JSON text, and back; shared with the save inspector.
  static std::string EncodeRecordText(std::string_view json);
  static std::optional<std::string> DecodeRecordText(std::string_view file_text, std::string* error);

  // Recomputes the paths from the current engine's data folder.
  static void UpdatePaths();
  // Back to what a new process starts with: no records, no paths, nothing marked or noticed. For
  // tests and soak runs that start the game again inside one process.
  static void ForgetProcessState();
};

}  // namespace sneakout
