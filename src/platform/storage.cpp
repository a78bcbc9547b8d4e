#include "platform/storage.h"

#include "platform/json_depth.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/json_depth.h"
#include "platform/log.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

std::atomic<bool> interrupt_before_rename{false};

constexpr std::string_view kTempMarker = ".tmp-";

// std::strerror is not thread-safe; the error category's message is.
std::string Reason(int code) {
  return std::generic_category().message(code);
}

bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

bool FailWrite(std::string* error, const fs::path& file, std::string_view step, int code) {
  return Fail(error, "cannot write " + file.string() + ": " + std::string(step) + ": " + Reason(code));
}

int WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    content.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

fs::path FolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// The pid in a name "<file name>.tmp-<pid>", or 0 when the name is not one of our temp files.
pid_t TempFilePid(std::string_view name, std::string_view file_name) {
  if (!name.starts_with(file_name)) return 0;
  name.remove_prefix(file_name.size());
  if (!name.starts_with(kTempMarker)) return 0;
  name.remove_prefix(kTempMarker.size());
  if (name.empty() || name.size() > 9) return 0;
  pid_t pid = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

// A process killed between writing its temp file and the rename leaves the temp file behind. Only
// temp files of processes that no longer exist are removed: a live one may be writing right now.
void RemoveTempFilesOfDeadProcesses(const fs::path& file) {
  const std::string file_name = file.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t pid = TempFilePid(it->path().filename().string(), file_name);
    if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

std::string NewDeviceId() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id(32, '0');
  for (char& c : id) c = kHex[digit(device)];
  return id;
}

// Accepts the id with surrounding whitespace (an editor may add a newline) and in either case.
std::optional<std::string> ParseDeviceId(std::string_view text) {
  const auto is_space = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  if (text.size() != 32) return std::nullopt;
  std::string id;
  for (unsigned char c : text) {
    if (std::isxdigit(c) == 0) return std::nullopt;
    id += static_cast<char>(std::tolower(c));
  }
  return id;
}

// nlohmann::json refuses to write a string that is not UTF-8; asking it is the surest check.
bool IsWritableKey(std::string_view key) {
  try {
    (void)nlohmann::json(key).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

fs::path DefaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / "sneakout";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "sneakout";
  return fs::path(".") / "sneakout-data";
}

bool EnsureFolder(const fs::path& folder, std::string* error) {
  if (folder.empty()) return Fail(error, "cannot create a folder with an empty name");
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::error_code ignored;
  if (fs::is_directory(folder, ignored)) return true;
  if (ec) return Fail(error, "cannot create folder " + folder.string() + ": " + ec.message());
  return Fail(error, "cannot create folder " + folder.string() + ": something else has that name");
}

std::optional<std::string> ReadTextFile(const fs::path& file, std::string* error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, "cannot read " + file.string() + ": " + Reason(errno));
    return std::nullopt;
  }
  std::string content;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) content.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      Fail(error, "cannot read " + file.string() + ": " + Reason(code));
      return std::nullopt;
    }
    content.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return content;
}

bool WriteTextFile(const fs::path& file, std::string_view content, std::string* error) {
  if (!file.has_filename()) return Fail(error, "cannot write " + file.string() + ": not a file name");
  fs::path temp = file;
  temp += std::string(kTempMarker) + std::to_string(::getpid());

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return FailWrite(error, file, "cannot create " + temp.filename().string(), errno);
  std::string_view step = "cannot write the temp file";
  int code = WriteAll(fd, content);
  // Without the fsync the rename can reach the disk before the data, and a power cut then leaves an
  // empty file where the old one was.
  if (code == 0 && ::fsync(fd) != 0) {
    code = errno;
    step = "cannot flush the temp file";
  }
  if (::close(fd) != 0 && code == 0) {
    code = errno;
    step = "cannot close the temp file";
  }
  if (code != 0) {
    ::unlink(temp.c_str());
    return FailWrite(error, file, step, code);
  }

  if (interrupt_before_rename.load()) {
    return Fail(error, "cannot write " + file.string() + ": interrupted before the rename (storage_testing)");
  }

  if (::rename(temp.c_str(), file.c_str()) != 0) {
    code = errno;
    ::unlink(temp.c_str());
    return FailWrite(error, file, "cannot replace it", code);
  }

  // The new content is in place whatever happens now; syncing the folder makes the rename itself
  // survive a power cut. Some file systems cannot sync a folder (EINVAL), which is not worth a word.
  const int folder_fd = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    if (::fsync(folder_fd) != 0 && errno != EINVAL) {
      log::Warning("[Storage] wrote " + file.string() + " but cannot flush its folder: " + Reason(errno));
    }
    ::close(folder_fd);
  }
  RemoveTempFilesOfDeadProcesses(file);
  return true;
}

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {
  Load();
}

void SettingsStore::Load() {
  if (file_.empty()) return;  // kept in memory only
  std::error_code ec;
  if (!fs::exists(file_, ec)) {
    // A first run has no settings yet; that is not worth a warning.
    log::Debug("[Settings] " + file_.string() + " does not exist yet; starting with no settings");
    return;
  }
  std::string error;
  const std::optional<std::string> text = ReadTextFile(file_, &error);
  if (!text) {
    // The next save would destroy what could not be read; it moves the file aside first.
    keep_before_write_ = true;
    log::Warning("[Settings] " + error + "; starting with no settings");
    return;
  }

  std::string broken;
  nlohmann::ordered_json parsed;
  try {
    if (JsonNestsTooDeep(*text))
      broken = "it nests deeper than " + std::to_string(kMaxJsonNesting) + " levels";
    else
      parsed = nlohmann::ordered_json::parse(*text);
    if (broken.empty() && !parsed.is_object()) broken = "it is not a JSON object";
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors, and numbers beyond a double's range (1e400), which the parser reports apart.
    broken = e.what();
  }

  size_t dropped = 0;
  if (broken.empty()) {
    for (const auto& [key, value] : parsed.items()) {
      // Unsigned and signed integers arrive as different JSON kinds; both are fine if they fit.
      if (value.is_number_unsigned() && value.get<uint64_t>() <= std::numeric_limits<int>::max()) {
        values_.emplace_back(key, static_cast<int>(value.get<uint64_t>()));
      } else if (value.is_number_integer() && !value.is_number_unsigned() &&
                 value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                 value.get<int64_t>() <= std::numeric_limits<int>::max()) {
        values_.emplace_back(key, static_cast<int>(value.get<int64_t>()));
      } else {
        ++dropped;
      }
    }
    if (dropped == 0) return;
  }

  // The next save overwrites the file, so what could not be read is kept beside it for a person to
  // look at.
  fs::path kept = file_;
  kept += ".broken";
  const std::string problem =
      broken.empty() ? "dropped " + std::to_string(dropped) +
                           (dropped == 1 ? " entry that is not an integer" : " entries that are not integers")
                     : "cannot parse it (" + broken + "); starting with no settings";
  const bool copied = WriteTextFile(kept, *text, &error);
  if (!copied) keep_before_write_ = true;
  const std::string where =
      copied ? "old content kept in " + kept.string() : "could not keep the old content: " + error;
  log::Warning("[Settings] " + file_.string() + ": " + problem + "; " + where);
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
  for (const auto& [name, value] : values_) {
    if (name == key) return value;
  }
  return fallback;
}

bool SettingsStore::HasKey(std::string_view key) const {
  return std::any_of(values_.begin(), values_.end(), [key](const auto& entry) { return entry.first == key; });
}

void SettingsStore::SetInt(std::string_view key, int value) {
  auto entry = std::find_if(values_.begin(), values_.end(), [key](const auto& e) { return e.first == key; });
  if (entry != values_.end()) {
    if (entry->second != value) {
      entry->second = value;
      dirty_ = true;
    }
  } else if (IsWritableKey(key)) {
    values_.emplace_back(key, value);
    dirty_ = true;
  } else {
    log::Warning("[Settings] refusing a key that is not valid UTF-8 (" + std::to_string(key.size()) +
                 " bytes) for " + file_.string());
  }
  SaveIfDirty();
}

void SettingsStore::DeleteKey(std::string_view key) {
  if (std::erase_if(values_, [key](const auto& entry) { return entry.first == key; }) > 0) dirty_ = true;
  SaveIfDirty();
}

void SettingsStore::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
  SaveIfDirty();
}

void SettingsStore::SaveIfDirty() {
  if (dirty_) Save();
}

bool SettingsStore::Save() {
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values_) object[key] = value;
  std::string error;
  const fs::path folder = file_.parent_path();
  if (!folder.empty() && !EnsureFolder(folder, &error)) {
    log::Warning("[Settings] cannot save " + file_.string() + ": " + error);
    return false;
  }
  if (keep_before_write_) {
    fs::path kept = file_;
    kept += ".broken";
    std::error_code ec;
    fs::rename(file_, kept, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
      log::Warning("[Settings] cannot save " + file_.string() +
                   ": it could not be read, and cannot be kept as " + kept.string() + ": " + ec.message());
      return false;
    }
    if (!ec)
      log::Warning("[Settings] " + file_.string() + " could not be read; its old content is kept in " +
                   kept.string());
    keep_before_write_ = false;
  }
  if (!WriteTextFile(file_, object.dump(2) + "\n", &error)) {
    log::Warning("[Settings] " + error);
    return false;
  }
  dirty_ = false;
  return true;
}

std::string DeviceId(const fs::path& data_folder) {
  const fs::path file = data_folder / "device_id";
  std::error_code ec;
  if (fs::exists(file, ec)) {
    std::string error;
    const std::optional<std::string> text = ReadTextFile(file, &error);
    if (text) {
      if (std::optional<std::string> id = ParseDeviceId(*text)) return *id;
      log::Warning("[Storage] " + file.string() + " does not hold a device id; making a new one");
    } else {
      log::Warning("[Storage] " + error + "; making a new device id");
    }
  }

  const std::string id = NewDeviceId();
  std::string error;
  if (!EnsureFolder(data_folder, &error) || !WriteTextFile(file, id + "\n", &error)) {
    log::Warning("[Storage] cannot keep the device id (" + error + "); this run uses one that will not last");
  }
  return id;
}

namespace storage_testing {

void SetInterruptBeforeRename(bool interrupt) {
  interrupt_before_rename.store(interrupt);
}

}  // namespace storage_testing
}  // namespace platform
