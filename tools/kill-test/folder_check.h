#pragma once
// What a killed game left in its data folder, judged file by file against what was there before it
// started: each file is the old one byte for byte, a new one the game's own readers take whole, or
// absent because it never existed. The log only grows, and temp files of interrupted writes are
// allowed as long as the file they were meant to replace is intact.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace killtest {

enum class Role { PlayerRecord, SoundRecord, Settings, DeviceId, Log, Temp, Broken, Unknown };

// Which of the game's files `name` is (a temp file of any of them is Temp).
Role RoleOf(std::string_view name);
// "the player record", "settings.json", ... for the summary.
std::string Describe(std::string_view name);

using Snapshot = std::map<std::string, std::string>;  // file name -> bytes

// Every regular file of `folder`; anything else in it (a folder, a link) is named in `odd`.
Snapshot TakeSnapshot(const std::filesystem::path& folder, std::vector<std::string>* odd = nullptr);

struct FolderVerdict {
  int unchanged = 0;
  std::vector<std::string> replaced;  // new content that the game's readers accept whole
  std::vector<std::string> temp_left;
  std::vector<std::string> temp_cleaned;  // temp files of earlier kills that are gone now
  std::vector<std::string> corrupt;       // "name: why"
  std::vector<std::string> lost;
  std::vector<std::string> unknown;  // files the game does not write; listed, not judged
  // Lines of the log written during the run in which the game refused or failed a saved file.
  std::vector<std::string> refused;
  // Saves that failed because the disk was full: the files stay as they were (which the check above
  // sees), but nothing was saved in that run.
  std::vector<std::string> disk_full;
};

// Judges `after` against `before`. `scratch` is a folder the check may wipe and use to load copies
// of settings.json and device_id through the game's own code without touching the data folder.
FolderVerdict Judge(const Snapshot& before, const Snapshot& after, const std::filesystem::path& scratch);

}  // namespace killtest
