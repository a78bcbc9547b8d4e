#include "platform/storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Every test gets a folder of its own, removed afterwards, and the write hook switched off however the
// test ends.
class StorageTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sneakout-storage-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    storage_testing::SetInterruptBeforeRename(false);
    fs::remove_all(folder_);
  }

  // Names of everything in `folder`, for checking that no temp file was left behind.
  static std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }

  // Writes a file without going through the code under test.
  static void Plant(const fs::path& file, const std::string& content) {
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(content.data(), 1, content.size(), out);
    std::fclose(out);
  }

  fs::path folder_;
};

TEST_F(StorageTest, WriteThenReadGivesTheSameBytes) {
  const std::vector<std::string> contents = {
      "", "one line\n", std::string("nul\0inside\r\nand crlf", 20),
      std::string(200000, 'x') + "\xff\xfe end",  // larger than one read buffer
  };
  const fs::path file = folder_ / "file.txt";
  for (const std::string& content : contents) {
    SCOPED_TRACE(content.substr(0, 20));
    std::string error;
    ASSERT_TRUE(WriteTextFile(file, content, &error)) << error;
    EXPECT_EQ(ReadTextFile(file), content);
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"file.txt"});
  }
}

TEST_F(StorageTest, ReadingAMissingFileNamesIt) {
  std::string error;
  EXPECT_EQ(ReadTextFile(folder_ / "absent.json", &error), std::nullopt);
  EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
}

TEST_F(StorageTest, FailedWriteLeavesNoTraceAndNamesTheFile) {
  fs::create_directories(folder_ / "a_folder" / "inside");
  struct Case {
    const char* name;
    fs::path file;
  };
  const std::vector<Case> cases = {
      {"folder missing", folder_ / "no_such_folder" / "file.json"},
      {"a folder is in the way", folder_ / "a_folder"},
      {"no file name", folder_ / "a_folder" / ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(WriteTextFile(c.file, "content", &error));
    EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
  }
  EXPECT_EQ(Entries(folder_), std::set<std::string>{"a_folder"});
  EXPECT_EQ(Entries(folder_ / "a_folder"), std::set<std::string>{"inside"});
}

// The crash this whole write scheme exists for: the process dies with the new content in the temp file
// and the rename not done.
TEST_F(StorageTest, WriteInterruptedBeforeRenameKeepsTheOldFile) {
  const fs::path file = folder_ / "save.json";
  ASSERT_TRUE(WriteTextFile(file, "old content"));

  storage_testing::SetInterruptBeforeRename(true);
  std::string error;
  EXPECT_FALSE(WriteTextFile(file, "new content", &error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  storage_testing::SetInterruptBeforeRename(false);

  EXPECT_EQ(ReadTextFile(file), "old content");
  const std::string temp_name = "save.json.tmp-" + std::to_string(getpid());
  EXPECT_EQ(Entries(folder_), (std::set<std::string>{"save.json", temp_name}));

  // The next run's write must not trip over the leftover.
  ASSERT_TRUE(WriteTextFile(file, "newer content"));
  EXPECT_EQ(ReadTextFile(file), "newer content");
  EXPECT_EQ(Entries(folder_), std::set<std::string>{"save.json"});
}

TEST_F(StorageTest, SuccessfulWriteRemovesTempFilesOfDeadProcessesOnly) {
  // No process has a pid this large (Linux caps them near 4 million); our parent is alive.
  const std::string dead = "save.json.tmp-999999999";
  const std::string alive = "save.json.tmp-" + std::to_string(getppid());
  const std::string other_file = "other.json.tmp-999999999";
  for (const std::string& name : {dead, alive, other_file}) Plant(folder_ / name, "partial");

  ASSERT_TRUE(WriteTextFile(folder_ / "save.json", "content"));
  EXPECT_EQ(Entries(folder_), (std::set<std::string>{"save.json", alive, other_file}));
}

TEST_F(StorageTest, EnsureFolderCreatesNestedFoldersAndRejectsAFile) {
  const fs::path nested = folder_ / "a" / "b" / "c";
  EXPECT_TRUE(EnsureFolder(nested));
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(EnsureFolder(nested));  // already there

  Plant(folder_ / "plain_file", "x");
  for (const fs::path& blocked : {folder_ / "plain_file", folder_ / "plain_file" / "below"}) {
    SCOPED_TRACE(blocked.string());
    std::string error;
    EXPECT_FALSE(EnsureFolder(blocked, &error));
    EXPECT_NE(error.find("plain_file"), std::string::npos) << error;
  }
}

// Puts the two variables back as they were, set or not.
class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~EnvironmentGuard() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  void Set(const char* value) {
    if (value != nullptr) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(DefaultDataFolderTest, FollowsXdgThenHomeThenCurrentFolder) {
  struct Case {
    const char* xdg_data_home;
    const char* home;
    fs::path expected;
  };
  const std::vector<Case> cases = {
      {"/xdg/data", "/home/player", "/xdg/data/sneakout"},
      {nullptr, "/home/player", "/home/player/.local/share/sneakout"},
      {"", "/home/player", "/home/player/.local/share/sneakout"},
      {"relative/data", "/home/player", "/home/player/.local/share/sneakout"},
      {nullptr, nullptr, "./sneakout-data"},
      {nullptr, "", "./sneakout-data"},
  };
  EnvironmentGuard xdg("XDG_DATA_HOME");
  EnvironmentGuard home("HOME");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "XDG_DATA_HOME=" << (c.xdg_data_home ? c.xdg_data_home : "(unset)")
                                    << " HOME=" << (c.home ? c.home : "(unset)"));
    xdg.Set(c.xdg_data_home);
    home.Set(c.home);
    EXPECT_EQ(DefaultDataFolder(), c.expected);
  }
}

TEST_F(StorageTest, SettingsSurviveARestartInInsertionOrder) {
  const fs::path file = folder_ / "settings.json";
  {
    SettingsStore store(file);
    store.SetInt("Sound", 1);
    store.SetInt("Level", 7);
    store.SetInt("Coins", -250);
    store.SetInt("Doomed", 3);
    store.SetInt("Sound", 0);  // keeps its place
    store.DeleteKey("Doomed");
  }  // no Save(): every change must already be on disk

  SettingsStore restarted(file);
  EXPECT_EQ(restarted.GetInt("Sound", 99), 0);
  EXPECT_EQ(restarted.GetInt("Level"), 7);
  EXPECT_EQ(restarted.GetInt("Coins"), -250);
  EXPECT_FALSE(restarted.HasKey("Doomed"));
  EXPECT_EQ(restarted.GetInt("Doomed", 42), 42);

  const auto saved = nlohmann::ordered_json::parse(*ReadTextFile(file));
  std::vector<std::string> keys;
  for (const auto& [key, value] : saved.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Sound", "Level", "Coins"}));

  restarted.DeleteAll();
  EXPECT_FALSE(SettingsStore(file).HasKey("Level"));
}

TEST_F(StorageTest, SettingsKeepTheExtremesOfInt) {
  const fs::path file = folder_ / "settings.json";
  {
    SettingsStore store(file);
    store.SetInt("min", std::numeric_limits<int>::min());
    store.SetInt("max", std::numeric_limits<int>::max());
  }
  SettingsStore restarted(file);
  EXPECT_EQ(restarted.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(restarted.GetInt("max"), std::numeric_limits<int>::max());
}

TEST_F(StorageTest, BrokenSettingsFileGivesWhatCanBeReadAndOneWarning) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::pair<std::string, int>> kept;
  };
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"cut short", R"({"Level": 3, "Coi)", {}},
      {"not json", "Level=3", {}},
      {"binary", std::string("\x00\xff\xfe{", 4), {}},
      {"array", "[1, 2]", {}},
      {"number", "12", {}},
      {"bad utf-8 key", "{\"\xc3\x28\": 1}", {}},
      {"text value", R"({"Level": 3, "Name": "Tom"})", {{"Level", 3}}},
      {"fraction", R"({"Volume": 0.5, "Level": 4})", {{"Level", 4}}},
      {"too large", R"({"Coins": 3000000000, "Low": -3000000000, "Level": 5})", {{"Level", 5}}},
      {"nested", R"({"Level": 6, "Extra": {"a": 1}, "Flag": true, "None": null})", {{"Level", 6}}},
      {"number beyond a double", R"({"Level": 7, "Huge": 1e400})", {}},
      {"nested thirty thousand deep", "{\"Level\": 8, \"Deep\": " + std::string(30000, '[') + std::string(30000, ']') + "}", {}},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder_ / ("settings" + std::to_string(row++) + ".json");
    Plant(file, c.content);

    log::Capture capture;
    SettingsStore store(file);
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Count(file.string()), 1u);
    ASSERT_FALSE(capture.Lines().empty());
    EXPECT_EQ(capture.Lines()[0].first, log::Level::Warning);

    for (const auto& [key, value] : c.kept) EXPECT_EQ(store.GetInt(key, -1), value) << key;
    EXPECT_FALSE(store.HasKey("Name"));
    EXPECT_FALSE(store.HasKey("Coins"));

    // What could not be read is kept aside, since the next change overwrites the file.
    fs::path kept_file = file;
    kept_file += ".broken";
    EXPECT_EQ(ReadTextFile(kept_file), c.content);

    store.SetInt("Fresh", 1);
    SettingsStore restarted(file);
    EXPECT_EQ(restarted.GetInt("Fresh"), 1);
    for (const auto& [key, value] : c.kept) EXPECT_EQ(restarted.GetInt(key, -1), value) << key;
  }
}

// A settings file that is there but cannot be read holds flags nobody has seen: the first save moves it
// aside instead of writing over it. (A folder in its place stands for any unreadable file: root can
// read whatever the permissions say.)
TEST_F(StorageTest, UnreadableSettingsFileIsKeptAsBrokenByTheFirstSave) {
  const fs::path file = folder_ / "settings.json";
  fs::path kept = file;
  kept += ".broken";
  fs::create_directory(file);
  Plant(file / "inside", "what was there");

  log::Capture capture;
  SettingsStore store(file);
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_TRUE(fs::is_directory(file));  // nothing moved before a save needs it
  store.SetInt("Level", 1);
  EXPECT_EQ(capture.Count(file.string() + " could not be read; its old content is kept in " + kept.string()),
            1u);
  EXPECT_EQ(ReadTextFile(kept / "inside"), "what was there");
  EXPECT_EQ(SettingsStore(file).GetInt("Level"), 1);
  store.SetInt("Level", 2);  // later saves write as usual
  EXPECT_EQ(SettingsStore(file).GetInt("Level"), 2);
  EXPECT_EQ(ReadTextFile(kept / "inside"), "what was there");
}

TEST_F(StorageTest, UnreadableSettingsFileThatCannotBeKeptIsNotWrittenOver) {
  const fs::path file = folder_ / "settings.json";
  fs::path kept = file;
  kept += ".broken";
  fs::create_directory(file);
  Plant(file / "inside", "what was there");
  fs::create_directory(kept);
  Plant(kept / "blocker", "a folder that a move cannot replace");

  SettingsStore store(file);
  log::Capture capture;
  store.SetInt("Level", 1);
  EXPECT_EQ(store.GetInt("Level"), 1);  // kept in memory
  EXPECT_TRUE(capture.Contains("cannot be kept as " + kept.string()));
  EXPECT_EQ(ReadTextFile(file / "inside"), "what was there");

  fs::remove_all(kept);
  store.SetInt("Level", 2);  // the next change tries again, and now can
  EXPECT_EQ(ReadTextFile(kept / "inside"), "what was there");
  EXPECT_EQ(SettingsStore(file).GetInt("Level"), 2);
}

// A first run has no settings file: that is normal, so it is noted at debug level, not warned about.
TEST_F(StorageTest, MissingSettingsFileGivesAnEmptyStoreAndOneDebugLine) {
  const fs::path file = folder_ / "settings.json";
  log::Capture capture;
  SettingsStore store(file);
  EXPECT_FALSE(store.HasKey("Level"));
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].first, log::Level::Debug);
  EXPECT_EQ(capture.Count(file.string()), 1u);
  EXPECT_EQ(Entries(folder_), std::set<std::string>{});  // nothing to keep aside, nothing written yet
}

TEST_F(StorageTest, SettingsSaveInterruptedBeforeRenameKeepsTheLastSavedValues) {
  const fs::path file = folder_ / "settings.json";
  SettingsStore store(file);
  store.SetInt("Level", 1);

  storage_testing::SetInterruptBeforeRename(true);
  log::Capture capture;
  store.SetInt("Level", 2);
  EXPECT_EQ(store.GetInt("Level"), 2);  // memory still has it
  EXPECT_TRUE(capture.Contains(file.string()));
  storage_testing::SetInterruptBeforeRename(false);

  // A restart now reads the old file whole and ignores the temp file beside it.
  EXPECT_EQ(SettingsStore(file).GetInt("Level"), 1);
  EXPECT_EQ(Entries(folder_).size(), 2u);

  // The failed change is written by the next one, even one that changes nothing by itself.
  store.DeleteKey("not there");
  EXPECT_EQ(SettingsStore(file).GetInt("Level"), 2);
}

TEST_F(StorageTest, SettingsStoreThatCannotSaveKeepsWorkingInMemory) {
  Plant(folder_ / "blocker", "a file where the folder should be");
  const fs::path file = folder_ / "blocker" / "settings.json";
  log::Capture capture;
  SettingsStore store(file);
  store.SetInt("Level", 3);
  EXPECT_EQ(store.GetInt("Level"), 3);
  EXPECT_FALSE(store.Save());
  // The failed load, the save made by SetInt and the explicit one: each names the file.
  EXPECT_EQ(capture.Count(file.string()), 3u);
}

TEST_F(StorageTest, SettingsRefuseAKeyThatJsonCannotHold) {
  const fs::path file = folder_ / "settings.json";
  SettingsStore store(file);
  log::Capture capture;
  store.SetInt("\xc3\x28", 1);
  store.SetInt("Level", 2);
  EXPECT_FALSE(store.HasKey("\xc3\x28"));
  EXPECT_EQ(capture.Count("UTF-8"), 1u);
  EXPECT_EQ(SettingsStore(file).GetInt("Level"), 2);  // later saves are not blocked by it
}

bool IsDeviceId(const std::string& id) {
  return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(StorageTest, DeviceIdIsMadeOnceAndKept) {
  const fs::path data = folder_ / "data";  // not there yet
  log::Capture capture;
  const std::string id = DeviceId(data);
  EXPECT_TRUE(IsDeviceId(id)) << id;
  EXPECT_EQ(DeviceId(data), id);
  EXPECT_EQ(ReadTextFile(data / "device_id"), id + "\n");
  EXPECT_TRUE(capture.Lines().empty());  // a first run is not worth a warning

  fs::remove(data / "device_id");
  const std::string second = DeviceId(data);
  EXPECT_TRUE(IsDeviceId(second));
  EXPECT_NE(second, id);
}

TEST_F(StorageTest, BrokenDeviceIdIsReplacedWithAWarning) {
  const std::vector<std::string> broken = {
      "",
      "not an id",
      std::string(31, 'a'),
      std::string(33, 'a'),
      std::string(31, 'a') + "g",
      std::string(16, 'a') + " " + std::string(15, 'a'),
      std::string("0123456789abcdef\0"
                  "123456789abcdef",
                  32),
  };
  for (const std::string& content : broken) {
    SCOPED_TRACE(testing::PrintToString(content));
    Plant(folder_ / "device_id", content);
    log::Capture capture;
    const std::string id = DeviceId(folder_);
    EXPECT_TRUE(IsDeviceId(id)) << id;
    EXPECT_EQ(capture.Count("device_id"), 1u);
    EXPECT_EQ(DeviceId(folder_), id);
  }
}

TEST_F(StorageTest, DeviceIdToleratesWhitespaceAndCapitals) {
  Plant(folder_ / "device_id", "  0123456789ABCDEF0123456789abcdef\r\n");
  log::Capture capture;
  EXPECT_EQ(DeviceId(folder_), "0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace platform
