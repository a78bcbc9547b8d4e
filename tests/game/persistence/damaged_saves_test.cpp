// The player's saves against a damaged data folder, through the real game: started from the Loading
// scene as the executable starts it, paused, resumed and quit as a host does it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/manager.h"
#include "game/support/game_fixture.h"
#include "persistence/game_runtime_data.h"
#include "persistence/runtime_storage_data.h"
#include "persistence/settings_override.h"
#include "platform/log.h"
#include "platform/notice.h"
#include "platform/storage.h"
#include "support/test_files.h"

using namespace sneakout;
using game_testing::GameTest;
namespace fs = std::filesystem;

namespace {

using test_files::Plant;
using test_files::ReadAll;

// Names in the data folder that are neither the game's files nor their ".broken" copies: leftovers.
std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".tmp-") != std::string::npos || name.find(".broken.") != std::string::npos)
      names.push_back(name);
  }
  return names;
}

class DamagedSaves : public GameTest {
 protected:
  // A new process that starts the game from the Loading scene and plays into the house.
  void Launch() {
    RuntimeStorageData::Player.reset();
    RuntimeStorageData::Sound.reset();
    NewEngine();
    ASSERT_TRUE(engine().LoadSceneNow(0));
    RunSeconds(2.0);
    ASSERT_NE(Manager::Instance(), nullptr);
    ASSERT_NE(RuntimeStorageData::Player, nullptr);
    ASSERT_NE(RuntimeStorageData::Sound, nullptr);
  }
  // What a phone does when the player switches away and back: two saves.
  void PauseAndResume() {
    engine().SendApplicationPause(true);
    engine().SendApplicationPause(false);
  }
  void Quit() { engine().Quit(); }

  // A first run that earns some progress and quits, leaving the three files on disk.
  void PlayAndQuit(int gold, float music) {
    Launch();
    RuntimeStorageData::Player->Gold = gold;
    RuntimeStorageData::Sound->volumeMusic = music;
    SettingsOverride::SetBool("tutorial_bathroom", true);
    Quit();
  }

  std::string PlayerFile() const { return RuntimeStorageData::_dataPlayer; }
  std::string SoundFile() const { return RuntimeStorageData::_dataSound; }
};

}  // namespace

// Fault 1: a broken (or lost) settings file used to make the next start take the fresh-record path, and
// the next save then wrote defaults over the player's progress.
TEST_F(DamagedSaves, ABrokenOrLostSettingsFileResetsTheFlagsButNotTheProgress) {
  struct Case {
    const char* what;
    bool remove;
    std::string content;
  };
  const std::vector<Case> cases = {
      {"not JSON", false, "{\"Data\": 1, \"tutorial_bath"},
      {"Data is not an integer", false, "{\"Data\": \"1\", \"tutorial_bathroom\": true}"},
      {"empty", false, ""},
      {"deleted", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayAndQuit(321, 0.25f);
    const fs::path settings = data() / "settings.json";
    if (c.remove)
      fs::remove(settings);
    else
      Plant(settings, c.content);

    platform::log::Capture log;
    Launch();
    EXPECT_EQ(RuntimeStorageData::Player->Gold, 321);
    EXPECT_FLOAT_EQ(RuntimeStorageData::Sound->volumeMusic, 0.25f);
    EXPECT_FALSE(SettingsOverride::GetBool("tutorial_bathroom"));  // the flags fall back
    EXPECT_TRUE(log.Contains("reading them rather than starting fresh"));
    if (!c.remove) {
      EXPECT_EQ(ReadAll(data() / "settings.json.broken"), c.content);
    }

    // The saves of this run carry the progress on, and the next start reads it as usual.
    PauseAndResume();
    Quit();
    Launch();
    EXPECT_EQ(RuntimeStorageData::Player->Gold, 321);
    EXPECT_FLOAT_EQ(RuntimeStorageData::Sound->volumeMusic, 0.25f);
    EXPECT_EQ(engine().settings().GetInt("Data"), 1);
    Quit();
  }
}

// Fault 2: a damaged record file fell back to the defaults (right) and was then written over with no
// copy left.
TEST_F(DamagedSaves, ADamagedRecordFileIsKeptAsBrokenBeforeItIsWrittenOver) {
  PlayAndQuit(77, 0.5f);
  const std::string player = PlayerFile();
  const std::string sound = SoundFile();
  const std::string good_sound = ReadAll(sound);

  Plant(player, "damaged on a bad day");
  Launch();
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 0);  // the defaults, as before
  EXPECT_FLOAT_EQ(RuntimeStorageData::Sound->volumeMusic, 0.5f);
  EXPECT_FALSE(fs::exists(player + ".broken"));  // nothing written yet, nothing copied yet
  {
    platform::log::Capture log;
    PauseAndResume();
    // One line names the file and the copy, at the first write only.
    EXPECT_EQ(
        log.Count(player + " could not be read whole; its old content is kept in " + player + ".broken"), 1u);
    EXPECT_EQ(log.Count("Save all data in game"), 2u);
  }
  EXPECT_EQ(ReadAll(player + ".broken"), "damaged on a bad day");
  EXPECT_FALSE(fs::exists(sound + ".broken"));  // a good file is not copied
  Quit();
  Launch();  // the new file reads back
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 0);

  // A later damage replaces the older copy: only the newest is kept.
  RuntimeStorageData::Player->Gold = 9;
  Quit();
  Plant(player, "damaged again");
  Plant(sound, "sound damaged too");
  Launch();
  EXPECT_FLOAT_EQ(RuntimeStorageData::Sound->volumeMusic, 1.0f);
  Quit();
  EXPECT_EQ(ReadAll(player + ".broken"), "damaged again");
  EXPECT_EQ(ReadAll(sound + ".broken"), "sound damaged too");
  EXPECT_EQ(Leftovers(data()), std::vector<std::string>{});
  EXPECT_NE(ReadAll(sound), good_sound);  // the default sound record, written over the damage
}

// The copy comes first: a damaged file whose copy cannot be made is not written over, and the save
// that did not happen is reported as such.
TEST_F(DamagedSaves, ADamagedFileWhoseCopyCannotBeMadeIsNotWrittenOver) {
  PlayAndQuit(3, 0.5f);
  const std::string player = PlayerFile();
  Plant(player, "damaged");
  Launch();
  const fs::path blocker = player + ".broken.tmp-" + std::to_string(::getpid());
  fs::create_directory(blocker);  // where the copy would be written

  platform::log::Capture log;
  EXPECT_FALSE(RuntimeStorageData::SaveAllData());
  EXPECT_TRUE(
      log.Contains("[RuntimeStorageData] the player record was not saved: cannot keep the unreadable " +
                   player + " as " + player + ".broken"));
  EXPECT_FALSE(log.Contains("Save all data in game"));
  EXPECT_EQ(ReadAll(player), "damaged");
  EXPECT_EQ(platform::TakeNotices(),
            std::vector<std::string>{"Your progress could not be saved: " + player + ": Is a directory"});

  fs::remove(blocker);
  EXPECT_TRUE(RuntimeStorageData::SaveAllData());
  EXPECT_EQ(ReadAll(player + ".broken"), "damaged");
}

// A file that reads, but with a value of the wrong kind, loses that value at the next save: it is kept
// too. So is a player file whose embedded progress save cannot be read.
TEST_F(DamagedSaves, APartlyReadableRecordOrProgressSaveIsKeptAsBroken) {
  PlayAndQuit(5, 0.5f);
  const std::string player = PlayerFile();

  const std::string wrong_kind =
      RuntimeStorageData::EncodeRecordText(R"({"Gold":"lots","Language":"French"})");
  Plant(player, wrong_kind);
  Launch();
  EXPECT_EQ(RuntimeStorageData::Player->Language, "French");
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 0);
  Quit();
  EXPECT_EQ(ReadAll(player + ".broken"), wrong_kind);

  fs::remove(player + ".broken");
  // Cut in the middle of a mode name: the player record is JSON, the progress save inside it is not.
  const std::string bad_save = R"({\"GameModes\":[{\"GameMode\":\"Ha")";
  const auto stored_save = [&](const fs::path& file) {
    std::string error;
    auto json = RuntimeStorageData::DecodeRecordText(ReadAll(file), &error);
    EXPECT_TRUE(json) << error;
    return json.value_or("");
  };
  Plant(player, RuntimeStorageData::EncodeRecordText(R"({"Gold":12,"IsFirstOpen":true,"GameData":")" +
                                                     bad_save + R"(})"));
  {
    platform::log::Capture log;
    Launch();
    EXPECT_EQ(RuntimeStorageData::Player->Gold, 12);
    EXPECT_TRUE(log.Contains("the progress save cannot be read"));
  }
  // While nothing replaces the unreadable progress save, the player record carries it on unchanged.
  PauseAndResume();
  EXPECT_FALSE(fs::exists(player + ".broken"));
  EXPECT_NE(stored_save(player).find(bad_save), std::string::npos);
  Launch();
  ASSERT_NE(GameRuntimeData::Existing(), nullptr);
  GameRuntimeData::Existing()->SetMissionNumber(1);  // the first write over it
  Quit();
  EXPECT_NE(stored_save(player + ".broken").find(bad_save), std::string::npos);
  EXPECT_EQ(stored_save(player).find(bad_save), std::string::npos);
  fs::remove(player + ".broken");
  Launch();  // what was written reads back whole: no copy on the next save
  EXPECT_EQ(GameRuntimeData::Existing()->MissionNumber(), 1);
  Quit();
  EXPECT_FALSE(fs::exists(player + ".broken"));
}

// Fault 3: saves that could not be written were logged as done, and the player never knew.
TEST_F(DamagedSaves, SavesThatCannotBeWrittenAreNotReportedDoneAndTellThePlayerOnce) {
  PlayAndQuit(40, 0.5f);
  const std::string player_before = ReadAll(PlayerFile());
  // A folder where each write puts its temp file makes every write of the two records fail, even for
  // root, for whom a read-only folder is no obstacle.
  Launch();
  const std::vector<fs::path> blockers = {SoundFile() + ".tmp-" + std::to_string(::getpid()),
                                          PlayerFile() + ".tmp-" + std::to_string(::getpid())};
  for (const fs::path& b : blockers) fs::create_directory(b);
  RuntimeStorageData::Player->Gold = 41;

  platform::log::Capture log;
  PauseAndResume();
  Quit();
  EXPECT_EQ(log.Count("Save all data in game"), 0u);
  EXPECT_EQ(log.Count("[RuntimeStorageData] the sound record was not saved: cannot write " + SoundFile()),
            3u);
  EXPECT_EQ(log.Count("[RuntimeStorageData] the player record was not saved: cannot write " + PlayerFile()),
            3u);
  EXPECT_TRUE(log.Contains("Is a directory"));
  // One notice for the three failed saves, naming the first file that failed and why.
  EXPECT_EQ(
      platform::TakeNotices(),
      std::vector<std::string>{"Your progress could not be saved: " + SoundFile() + ": Is a directory"});
  EXPECT_EQ(platform::TakeNotices(), std::vector<std::string>{});
  EXPECT_EQ(ReadAll(PlayerFile()), player_before);  // the last good save is untouched
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 41);  // and the progress is still in memory

  // Once the folder can be written again, the next save goes through and says so; no new notice.
  for (const fs::path& b : blockers) fs::remove(b);
  platform::log::Capture later;
  EXPECT_TRUE(RuntimeStorageData::SaveAllData());
  EXPECT_EQ(later.Count("Save all data in game"), 1u);
  EXPECT_EQ(platform::TakeNotices(), std::vector<std::string>{});
}

// The same with a folder that really is read-only (not testable as root, who may write anywhere).
TEST_F(DamagedSaves, AReadOnlyDataFolderPlaysButSavesNothingAndSaysSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes to read-only folders";
  PlayAndQuit(40, 0.5f);
  fs::permissions(data(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  platform::log::Capture log;
  Launch();
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 40);
  PauseAndResume();
  Quit();
  fs::permissions(data(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(log.Count("Save all data in game"), 0u);
  EXPECT_TRUE(log.Contains("Permission denied"));
  EXPECT_EQ(
      platform::TakeNotices(),
      std::vector<std::string>{"Your progress could not be saved: " + SoundFile() + ": Permission denied"});
}

// Without a data folder the records live in memory by design: nothing is written, nothing failed.
TEST_F(DamagedSaves, WithoutADataFolderNothingIsSavedAndNothingFailed) {
  engine().SetDataFolder({});
  RuntimeStorageData::LoadAllData();
  platform::log::Capture log;
  EXPECT_FALSE(RuntimeStorageData::SaveAllData());
  EXPECT_FALSE(log.Contains("Save all data in game"));
  EXPECT_TRUE(log.Contains("no data folder"));
  EXPECT_EQ(platform::TakeNotices(), std::vector<std::string>{});
}
