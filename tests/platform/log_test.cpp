/*
 * Checks the process-wide log through its three outputs: stderr, which has a minimum level, and a
 * file and Capture objects, which take lines of every level. Tests write through the level
 * functions and then compare what each output received. On stderr and in the file a line starts
 * with the level's first letter and a space, while a Capture holds level and text apart. File
 * tests close the file before they read it back, and the fixture resets both global settings after
 * each test.
 */
#include "platform/log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace platform::log {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::pair<Level, std::string>>;

// The log is process-wide: each test gets its own folder for log files and leaves the stderr level and
// the file as it found them.
class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs this
    // writable string rather than a literal, and the string then holds the folder's real path.
    std::string pattern = (fs::temp_directory_path() / "sneakout-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // The file closes first, so the log no longer writes into the folder that is about to be
    // removed, even when a test stopped at a failed ASSERT.
    CloseFile();
    SetStderrLevel(Level::Info);
    fs::remove_all(folder_);
  }

  // Binary mode keeps newlines as written, so the tests can compare exact bytes. A file that
  // cannot be opened reads as an empty string.
  static std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
};

void WriteOneOfEach() {
  Debug("[Test] debug");
  Info("[Test] info");
  Success("[Test] success");
  Warning("[Test] warning");
  Error("[Test] error");
}

TEST_F(LogTest, CaptureRecordsEveryLevelWhateverStderrShows) {
  SetStderrLevel(Level::Error);
  Capture capture;
  WriteOneOfEach();
  Write(Level::Warning, "[AdManager] Loading Rewarded Ad...");
  const Lines expected = {
      {Level::Debug, "[Test] debug"},     {Level::Info, "[Test] info"},
      {Level::Success, "[Test] success"}, {Level::Warning, "[Test] warning"},
      {Level::Error, "[Test] error"},     {Level::Warning, "[AdManager] Loading Rewarded Ad..."},
  };
  EXPECT_EQ(capture.Lines(), expected);
}

TEST_F(LogTest, StderrShowsLinesFromItsMinimumLevelUp) {
  struct Case {
    Level minimum;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {Level::Debug, "D [Test] debug\nI [Test] info\nS [Test] success\nW [Test] warning\nE [Test] error\n"},
      {Level::Info, "I [Test] info\nS [Test] success\nW [Test] warning\nE [Test] error\n"},
      {Level::Success, "S [Test] success\nW [Test] warning\nE [Test] error\n"},
      {Level::Warning, "W [Test] warning\nE [Test] error\n"},
      {Level::Error, "E [Test] error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.minimum));
    SetStderrLevel(c.minimum);
    testing::internal::CaptureStderr();
    WriteOneOfEach();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
  }
}

TEST_F(LogTest, FileReceivesEveryLevelAndIsAppendedTo) {
  SetStderrLevel(Level::Error);
  const fs::path file = folder_ / "game.log";
  ASSERT_TRUE(OpenFile(file));
  WriteOneOfEach();
  CloseFile();
  Info("[Test] after close");
  EXPECT_EQ(ReadAll(file),
            "D [Test] debug\nI [Test] info\nS [Test] success\nW [Test] warning\nE [Test] error\n");

  // A second open of the same path must keep the five lines already there: the text expected below
  // is the old content plus one line.
  ASSERT_TRUE(OpenFile(file));
  Warning("[Test] second run");
  CloseFile();
  EXPECT_EQ(ReadAll(file),
            "D [Test] debug\nI [Test] info\nS [Test] success\nW [Test] warning\nE [Test] error\nW [Test] "
            "second run\n");
}

TEST_F(LogTest, EveryLineOfMultiLineTextCarriesTheLevel) {
  const fs::path file = folder_ / "game.log";
  ASSERT_TRUE(OpenFile(file));
  Capture capture;
  // The closing newline ends the second line and starts no third one, yet an empty text still
  // makes one line, "D ". The capture keeps each text unsplit, so it has two entries for three
  // lines in the file.
  Warning("[Save] first\nsecond\n");
  Debug("");
  CloseFile();
  EXPECT_EQ(ReadAll(file), "W [Save] first\nW second\nD \n");
  EXPECT_EQ(capture.Lines(), (Lines{{Level::Warning, "[Save] first\nsecond\n"}, {Level::Debug, ""}}));
}

TEST_F(LogTest, OpeningAFileInAMissingFolderFailsAndSaysWhich) {
  const fs::path file = folder_ / "missing" / "game.log";
  Capture capture;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(OpenFile(file));
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("E [Log] cannot open log file " + file.string()), std::string::npos) << shown;
  EXPECT_EQ(capture.Count(file.string()), 1u);

  // Logging still works without a file.
  Info("[Test] still here");
  EXPECT_TRUE(capture.Contains("still here"));
}

TEST_F(LogTest, NestedCapturesSeeTheirOwnLifetime) {
  SetStderrLevel(Level::Error);
  Capture outer;
  Info("[Test] before");
  {
    Capture inner;
    // The word appears twice here so that the outer Count("during") of 1 tells lines counted from
    // matches counted.
    Info("[Test] during, during");
    EXPECT_EQ(inner.Lines(), (Lines{{Level::Info, "[Test] during, during"}}));
  }
  Info("[Test] after");
  EXPECT_EQ(outer.Lines().size(), 3u);
  EXPECT_EQ(outer.Count("[Test]"), 3u);
  EXPECT_EQ(outer.Count("during"), 1u);  // a line counts once
  EXPECT_TRUE(outer.Contains("after"));
  EXPECT_FALSE(outer.Contains("absent"));
}

TEST_F(LogTest, LinesFromManyThreadsArriveWhole) {
  SetStderrLevel(Level::Error);
  const fs::path file = folder_ / "game.log";
  ASSERT_TRUE(OpenFile(file));
  constexpr int kThreads = 8;
  constexpr int kLinesEach = 500;
  Capture capture;
  {
    // A jthread joins in its destructor, so the end of this block waits for all 4000 lines before
    // the file is closed.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([t] {
        for (int i = 0; i < kLinesEach; ++i) {
          Info("[Thread] " + std::to_string(t) + " line " + std::to_string(i) +
               " of a line long enough to tear");
        }
      });
    }
  }
  CloseFile();

  EXPECT_EQ(capture.Lines().size(), static_cast<size_t>(kThreads * kLinesEach));
  std::set<std::string> seen;
  std::istringstream lines(ReadAll(file));
  for (std::string line; std::getline(lines, line);) seen.insert(line);
  // Thread and line numbers make each text unique, so 4000 distinct lines that include all the
  // expected ones leave no room for a lost or torn line.
  ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads * kLinesEach));
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kLinesEach; ++i) {
      const std::string line =
          "I [Thread] " + std::to_string(t) + " line " + std::to_string(i) + " of a line long enough to tear";
      ASSERT_TRUE(seen.count(line)) << line;
    }
  }
}

}  // namespace
}  // namespace platform::log
