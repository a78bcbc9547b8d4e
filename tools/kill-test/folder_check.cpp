#include "kill-test/folder_check.h"

#include <optional>
#include <system_error>

#include "core/static_variable.h"
#include "persistence/game_save.h"
#include "persistence/hash_lib.h"
#include "persistence/player_serializable.h"
#include "persistence/record_json.h"
#include "persistence/runtime_storage_data.h"
#include "persistence/sound_serializable.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace killtest {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::string_view kBrokenSuffix = ".broken";

std::string PlayerFile() {
  return sneakout::HashLib::GetHashStringAndDeviceID(sneakout::StaticVariable::DATA_PLAYER);
}
std::string SoundFile() {
  return sneakout::HashLib::GetHashStringAndDeviceID(sneakout::StaticVariable::DATA_SOUND);
}

// "<file>.tmp-<digits>", the name WriteTextFile writes before its rename.
bool IsTempName(std::string_view name) {
  const size_t at = name.rfind(kTempMarker);
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view pid = name.substr(at + kTempMarker.size());
  if (pid.empty()) return false;
  for (char c : pid)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string TempTarget(std::string_view name) {
  return std::string(name.substr(0, name.rfind(kTempMarker)));
}

// The warnings and errors the game's loaders log for one read, joined; empty when the read was clean.
std::string Complaints(const platform::log::Capture& capture) {
  std::string out;
  for (const auto& [level, text] : capture.Lines()) {
    if (level != platform::log::Level::Warning && level != platform::log::Level::Error) continue;
    if (!out.empty()) out += "; ";
    out += text;
  }
  return out;
}

// Reads a record file the way the game does at start, the progress save inside the player record
// included; the reason when any part of it would not be taken whole.
template <class T>
std::optional<std::string> RecordProblem(const fs::path& file) {
  platform::log::Capture capture;
  std::string error;
  bool partly = false;
  const auto record = sneakout::RuntimeStorageData::ReadDataExist<T>(file.string(), &error, &partly);
  if (!record) return error.empty() ? "unreadable" : error;
  if (partly) return "some values were of the wrong kind: " + Complaints(capture);
  if constexpr (std::is_same_v<T, sneakout::PlayerSerializable>) {
    if (!record->GameData.empty()) {
      sneakout::AllOfGameSave save;
      std::vector<std::string> problems;
      if (!sneakout::RecordFromJson(record->GameData, save, &error, &problems))
        return "the progress save inside cannot be read: " + error;
      if (!problems.empty()) return "the progress save inside is damaged: " + problems.front();
    }
  }
  if (std::string said = Complaints(capture); !said.empty()) return said;
  return std::nullopt;
}

// Each check reads a copy in `scratch`: the settings store and the device id repair what they read,
// and the copy holds exactly the bytes the snapshot took.
std::optional<std::string> Problem(const fs::path& scratch, const std::string& name,
                                   const std::string& bytes) {
  std::error_code ec;
  fs::remove_all(scratch, ec);
  std::string error;
  const fs::path copy = scratch / name;
  if (!platform::EnsureFolder(scratch, &error) || !platform::WriteTextFile(copy, bytes, &error))
    return "cannot check it: " + error;
  platform::log::Capture capture;
  switch (RoleOf(name)) {
    case Role::PlayerRecord:
      return RecordProblem<sneakout::PlayerSerializable>(copy);
    case Role::SoundRecord:
      return RecordProblem<sneakout::SoundSerializable>(copy);
    case Role::Settings:
      // The game writes this flag before anything else it keeps; a settings file without it lost it.
      if (!platform::SettingsStore(copy).HasKey("Data")) return "it has no \"Data\" flag";
      break;
    case Role::DeviceId: {
      const std::string id = platform::DeviceId(scratch);
      const auto kept = platform::ReadTextFile(copy);
      if (!kept || *kept != bytes) return "the game replaced it with a new id (" + id + ")";
      break;
    }
    case Role::Broken:
      // Only a file the game could not read is kept aside.
      return "the game found a damaged file and kept it aside";
    default:
      return std::nullopt;
  }
  if (std::string said = Complaints(capture); !said.empty()) return said;
  return std::nullopt;
}

// A line the game logs when it refuses, repairs or fails to write one of its files. A record that is
// simply missing is not one: the lost-file check knows whether it ever existed.
bool IsRefusal(std::string_view line) {
  if (!line.starts_with("W ") && !line.starts_with("E ")) return false;
  static constexpr std::string_view kTags[] = {"[RuntimeStorageData]", "[Settings]", "[Storage]",
                                               "[GameRuntimeData]"};
  bool tagged = false;
  for (std::string_view tag : kTags) tagged = tagged || line.find(tag) != std::string_view::npos;
  return tagged && line.find(" is missing; using the defaults") == std::string_view::npos;
}

bool IsDiskFull(std::string_view line) {
  return line.find("No space left on device") != std::string_view::npos ||
         line.find("Disk quota exceeded") != std::string_view::npos;
}

bool IsFailedWrite(std::string_view line) {
  static constexpr std::string_view kFailures[] = {" was not saved: ", "] cannot save ", "] cannot write ",
                                                   "] cannot keep the device id"};
  for (std::string_view failure : kFailures)
    if (line.find(failure) != std::string_view::npos) return true;
  return IsDiskFull(line);
}

}  // namespace

Role RoleOf(std::string_view name) {
  if (IsTempName(name)) return Role::Temp;
  if (name.ends_with(kBrokenSuffix)) return Role::Broken;
  if (name == "settings.json") return Role::Settings;
  if (name == "device_id") return Role::DeviceId;
  if (name == "sneakout.log") return Role::Log;
  if (name == PlayerFile()) return Role::PlayerRecord;
  if (name == SoundFile()) return Role::SoundRecord;
  return Role::Unknown;
}

std::string Describe(std::string_view name) {
  switch (RoleOf(name)) {
    case Role::PlayerRecord:
      return "the player record";
    case Role::SoundRecord:
      return "the sound record";
    case Role::Temp:
      return "the temp file of " + Describe(TempTarget(name));
    default:
      return std::string(name);
  }
}

Snapshot TakeSnapshot(const fs::path& folder, std::vector<std::string>* odd) {
  Snapshot files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec) || it->is_symlink(type_ec)) {
      if (odd) odd->push_back(name);
      continue;
    }
    // A temp file may vanish between the listing and the read (the game removes stale ones).
    if (auto bytes = platform::ReadTextFile(it->path())) files.emplace(name, std::move(*bytes));
  }
  return files;
}

FolderVerdict Judge(const Snapshot& before, const Snapshot& after, const fs::path& scratch) {
  FolderVerdict v;
  for (const auto& [name, bytes] : after) {
    const Role role = RoleOf(name);
    const auto old = before.find(name);
    if (role == Role::Log) {
      const std::string_view earlier =
          old == before.end() ? std::string_view() : std::string_view(old->second);
      if (!std::string_view(bytes).starts_with(earlier)) {
        v.corrupt.push_back(name + ": the log no longer starts with its earlier lines");
        continue;
      }
      std::string_view added = std::string_view(bytes).substr(earlier.size());
      std::vector<std::string_view> lines;
      bool disk_full = false;
      while (!added.empty()) {
        const size_t end = std::min(added.find('\n'), added.size());
        const std::string_view line = added.substr(0, end);
        if (IsRefusal(line)) lines.push_back(line);
        disk_full = disk_full || IsDiskFull(line);
        added.remove_prefix(std::min(end + 1, added.size()));
      }
      // A full disk cuts the log's own lines short too, reason and all: in such a run every failed
      // write, and every error (a failed save is one), is put down to the disk. A file refused on
      // reading is a warning, and still counts.
      for (std::string_view line : lines) {
        const bool disk = disk_full && (line.starts_with("E ") || IsFailedWrite(line));
        (disk ? v.disk_full : v.refused).emplace_back(line);
      }
      ++v.unchanged;
      continue;
    }
    if (role == Role::Temp) {
      v.temp_left.push_back(name);
      continue;
    }
    if (old != before.end() && old->second == bytes) {
      ++v.unchanged;
      continue;
    }
    if (role == Role::Unknown) {
      v.unknown.push_back(name);
      continue;
    }
    if (auto why = Problem(scratch, name, bytes)) {
      v.corrupt.push_back(Describe(name) + " (" + name + ", " + std::to_string(bytes.size()) +
                          " bytes): " + *why);
    } else {
      v.replaced.push_back(name);
    }
  }
  for (const auto& [name, bytes] : before) {
    if (after.contains(name)) continue;
    if (RoleOf(name) == Role::Temp)
      v.temp_cleaned.push_back(name);
    else
      v.lost.push_back(Describe(name) + " (" + name + ")");
  }
  std::error_code ec;
  fs::remove_all(scratch, ec);
  return v;
}

}  // namespace killtest
