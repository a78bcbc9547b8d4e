#pragma once

// Files the game keeps between runs: the data folder, whole-file reads and writes, the settings store
// and the device id. The file functions that can fail return false or nullopt and, when `error` is
// given, put there a message that names the file; they leave logging to the caller, who knows how loud
// a failure should be.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// $XDG_DATA_HOME/sneakout, else $HOME/.local/share/sneakout, else ./sneakout-data. A relative
// XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
std::filesystem::path DefaultDataFolder();

// Creates `folder` and its parents as needed; true when it exists as a folder afterwards.
bool EnsureFolder(const std::filesystem::path& folder, std::string* error = nullptr);

// The whole file, byte for byte.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string* error = nullptr);

// Replaces the whole file, never leaving it half-written: the content goes to "<file>.tmp-<pid>" in the
// same folder, is flushed to disk, and the temp file is renamed over `file`. On failure the old file is
// untouched and false is returned. The folder must exist (see EnsureFolder). Temp files left by
// processes that died mid-write are removed by the next successful write of the same file.
bool WriteTextFile(const std::filesystem::path& file, std::string_view content, std::string* error = nullptr);

// A persistent store of named integers, in the manner of a phone's preference store, kept as a JSON
// object in one file. Every change is written at once: the file is small, and a crash must not lose a
// flag such as "tutorial seen". Keys stay in the order they were first set. Main thread only.
class SettingsStore {
 public:
  // Loads `file`. A missing or broken file gives an empty store and one warning naming the file; a
  // broken file is first copied to "<file>.broken" so the next save does not destroy what was in it.
  // Entries that are not integers in int range are dropped the same way, keeping the others. A file
  // that exists but cannot be read (or whose copy could not be made) is moved to "<file>.broken" by
  // the first save, which does not write over it when that move fails.
  // An empty path keeps the store in memory only (runs without a data folder).
  explicit SettingsStore(std::filesystem::path file);

  int GetInt(std::string_view key, int fallback = 0) const;
  bool HasKey(std::string_view key) const;
  // A key that is not valid UTF-8 cannot be written to JSON; it is refused with a warning rather than
  // stored, because it would make every later save fail.
  void SetInt(std::string_view key, int value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Every entry, in the order of the file.
  const std::vector<std::pair<std::string, int>>& entries() const { return values_; }

  // Writes the store through WriteTextFile, creating the folder if needed; logs a warning naming the
  // file when that fails. The changes above save by themselves; a failed save keeps the values in
  // memory, and the next change tries again.
  bool Save();

 private:
  void Load();
  // Called after every change: saves while memory and file differ, so a failed save is retried by the
  // next change even when that change alone would not alter anything.
  void SaveIfDirty();

  std::filesystem::path file_;
  std::vector<std::pair<std::string, int>> values_;  // in the order of the file
  bool dirty_ = false;
  bool keep_before_write_ = false;  // the file on disk holds what was not read: keep it before a save
};

// A random id for this installation: 32 lower-case hex characters, made once and kept in the file
// "device_id" in `data_folder` (created if missing). A file that does not hold 32 hex characters is
// replaced by a new id, with a warning. If the id cannot be written, a new one is returned for this
// call with a warning, so callers always get a usable id.
std::string DeviceId(const std::filesystem::path& data_folder);

}  // namespace platform

namespace platform::storage_testing {

// While set, WriteTextFile stops after the temp file is on disk and before the rename, and returns
// false as if the process had died there: the temp file stays behind and the old file is untouched.
void SetInterruptBeforeRename(bool interrupt);

}  // namespace platform::storage_testing
