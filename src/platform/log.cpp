#include "platform/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace platform::log {
namespace {

// One lock for the sinks and for every capture's lines: a line reaches stderr, the file and the
// captures in the same order, and no reader sees a capture half-appended. The lock and the sinks are
// never destroyed, so a service thread that logs while the program exits finds them still there.
std::mutex& Lock() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// Guarded by Lock().
struct Sinks {
  Level stderr_minimum = Level::Info;
  std::FILE* file = nullptr;
  std::vector<Capture*> captures;
};

Sinks& TheSinks() {
  static auto* sinks = new Sinks;
  return *sinks;
}

char Letter(Level level) {
  switch (level) {
    case Level::Debug:
      return 'D';
    case Level::Info:
      return 'I';
    case Level::Success:
      return 'S';
    case Level::Warning:
      return 'W';
    case Level::Error:
      return 'E';
  }
  return '?';
}

// "X text\n" for every line of `text`; a trailing newline does not make an empty last line.
std::string Format(Level level, std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  do {
    const size_t end = std::min(text.find('\n'), text.size());
    out += Letter(level);
    out += ' ';
    out += text.substr(0, end);
    out += '\n';
    text.remove_prefix(std::min(end + 1, text.size()));
  } while (!text.empty());
  return out;
}

}  // namespace

void Write(Level level, std::string_view text) {
  const std::string formatted = Format(level, text);
  std::lock_guard guard(Lock());
  Sinks& sinks = TheSinks();
  if (level >= sinks.stderr_minimum) {
    std::fwrite(formatted.data(), 1, formatted.size(), stderr);
  }
  if (sinks.file != nullptr) {
    std::fwrite(formatted.data(), 1, formatted.size(), sinks.file);
    std::fflush(sinks.file);
  }
  for (Capture* capture : sinks.captures) {
    capture->lines_.emplace_back(level, std::string(text));
  }
}

void Debug(std::string_view text) {
  Write(Level::Debug, text);
}
void Info(std::string_view text) {
  Write(Level::Info, text);
}

void Success(std::string_view text) {
  Write(Level::Success, text);
}
void Warning(std::string_view text) {
  Write(Level::Warning, text);
}
void Error(std::string_view text) {
  Write(Level::Error, text);
}

void SetStderrLevel(Level minimum) {
  std::lock_guard guard(Lock());
  TheSinks().stderr_minimum = minimum;
}

bool OpenFile(const std::filesystem::path& file) {
  CloseFile();
  std::FILE* opened = std::fopen(file.c_str(), "ae");
  if (opened == nullptr) {
    const int reason = errno;
    Error("[Log] cannot open log file " + file.string() + ": " + std::strerror(reason));
    return false;
  }
  std::lock_guard guard(Lock());
  TheSinks().file = opened;
  return true;
}

void CloseFile() {
  std::lock_guard guard(Lock());
  Sinks& sinks = TheSinks();
  if (sinks.file != nullptr) {
    std::fclose(sinks.file);
    sinks.file = nullptr;
  }
}

Capture::Capture() {
  std::lock_guard guard(Lock());
  TheSinks().captures.push_back(this);
}

Capture::~Capture() {
  std::lock_guard guard(Lock());
  std::erase(TheSinks().captures, this);
}

std::vector<std::pair<Level, std::string>> Capture::Lines() const {
  std::lock_guard guard(Lock());
  return lines_;
}

bool Capture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

size_t Capture::Count(std::string_view fragment) const {
  std::lock_guard guard(Lock());
  return std::count_if(lines_.begin(), lines_.end(), [fragment](const auto& line) {
    return line.second.find(fragment) != std::string::npos;
  });
}

}  // namespace platform::log
