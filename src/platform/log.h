#pragma once

// The one log of the game and the platform. A line is a level letter, a space and the text, for
// example "W [AdManager] Loading Rewarded Ad...". Lines carry no timestamps, so two runs with the same
// seed and input write the same log and can be compared with diff.
//
// Every call here may come from any thread (service stand-ins answer from their own threads).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::log {

// Ordered: a minimum level lets through that level and everything after it. Success is news as
// plain as Info, marked so that a finished step stands out ("S").
enum class Level { Debug, Info, Success, Warning, Error };

// Text that spans several lines is written as several lines, each with the level letter, so every
// line of the file and of stderr starts with one.
void Write(Level level, std::string_view text);

void Debug(std::string_view text);
void Info(std::string_view text);
void Success(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

// Only stderr is filtered; the file and the captures receive every level. Default: Info.
void SetStderrLevel(Level minimum);

// Appends to `file`, flushed line by line so a crash keeps what was written before it. Opening a new
// file closes the previous one. Returns false, and says why on stderr, when the file cannot be opened.
bool OpenFile(const std::filesystem::path& file);
void CloseFile();

// For tests and tools: while alive, records every line written, of every level, from every thread.
// Captures nest; each sees the lines written during its own life.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  // The text of each Write call as given, without the level letter.
  std::vector<std::pair<Level, std::string>> Lines() const;
  bool Contains(std::string_view fragment) const;
  // How many recorded lines contain `fragment` (a line counts once however often it repeats it).
  size_t Count(std::string_view fragment) const;

 private:
  friend void Write(Level level, std::string_view text);
  std::vector<std::pair<Level, std::string>> lines_;
};

}  // namespace platform::log
