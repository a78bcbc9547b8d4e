#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/static_variable.h"
#include "game/support/game_fixture.h"
#include "persistence/hash_lib.h"
#include "persistence/record_json.h"
#include "persistence/runtime_storage_data.h"
#include "persistence/settings_override.h"
#include "platform/crypto.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "support/test_files.h"

using namespace sneakout;
using game_testing::GameTest;
namespace fs = std::filesystem;

namespace {

using test_files::Plant;
using test_files::ReadAll;

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class StorageFiles : public GameTest {
 protected:
  // A first start: no "Data" key, fresh records in memory.
  void FirstStart() { RuntimeStorageData::LoadAllData(); }
  // A later start of the same installation, reading what the last one saved.
  void Restart() {
    RuntimeStorageData::Player.reset();
    RuntimeStorageData::Sound.reset();
    NewEngine();
    RuntimeStorageData::LoadAllData();
  }
};

}  // namespace

TEST_F(StorageFiles, FileNamesAreDigitsDerivedFromThePassPhraseAndDiffer) {
  // MD5("") is d41d8cd98f00b204e9800998ecf8427e: each byte in decimal, without padding (0x00 is "0").
  EXPECT_EQ(HashLib::GetHashString(""), "2122914021714301784233128915223624866126");

  const std::string player = HashLib::GetHashStringAndDeviceID(StaticVariable::DATA_PLAYER);
  const std::string sound = HashLib::GetHashStringAndDeviceID(StaticVariable::DATA_SOUND);
  EXPECT_NE(player, sound);
  for (const std::string& name : {player, sound}) {
    EXPECT_GE(name.size(), 16u);
    EXPECT_LE(name.size(), 48u);
    EXPECT_EQ(name.find_first_not_of("0123456789"), std::string::npos) << name;
  }
  EXPECT_EQ(player, HashLib::GetHashString("Qm7#Lp2!Wx9@Rt4$Zk8%Nd3&Jplayer.data"));

  FirstStart();
  RuntimeStorageData::SaveAllData();
  EXPECT_EQ(Entries(data()), (std::set<std::string>{"settings.json", "device_id", player, sound}));
}

TEST_F(StorageFiles, FileContentIsBase64OfTripleDesOfBase64OfTheJson) {
  FirstStart();
  RuntimeStorageData::Sound->volumeMusic = 0.3f;
  RuntimeStorageData::SaveAllData();

  // Deciphered here with the published algorithms only, key = MD5 of the default pass phrase.
  const auto key = platform::crypto::Md5("Qm7#Lp2!Wx9@Rt4$Zk8%Nd3&J");
  const auto outer = platform::crypto::Base64Decode(ReadAll(RuntimeStorageData::_dataSound));
  ASSERT_TRUE(outer);
  const auto inner = platform::crypto::TripleDesEcbDecrypt(key, *outer);
  ASSERT_TRUE(inner);
  const auto json = platform::crypto::Base64Decode(*inner);
  ASSERT_TRUE(json);
  EXPECT_EQ(*json, R"({"isSound":true,"volumeSound":1.0,"isMusic":true,"volumeMusic":0.3,"isVibrate":true})");
}

TEST_F(StorageFiles, PlayerRecordRoundTripsEveryKeyWithTheProgressSaveEscaped) {
  FirstStart();
  EXPECT_EQ(RuntimeStorageData::Player->Id, engine().deviceId());
  PlayerSerializable& p = *RuntimeStorageData::Player;
  p.Gold = 1234;
  p.Language = "Tiếng Việt";
  p.LastDayLogin = 31;
  p.NumberOfDay = 9;
  p.IsFirstOpen = true;
  p.GameData =
      R"({"GameModes":[{"GameMode":"Hard","Doors":[{"ObjectId":"cua10","ObjectData":["cua10","None","Using"]}],"Items":[],"_requireComputerPassword":true,"_requireLaptopPassword":true,"_missionNumber":0,"_missionPosition":0}]})";
  const std::string written = RecordToJson(p);
  EXPECT_NE(written.find(R"("GameData":"{\"GameModes\":[{\"GameMode\":\"Hard\")"), std::string::npos)
      << written;
  const PlayerSerializable saved = p;
  RuntimeStorageData::SaveAllData();

  Restart();
  const PlayerSerializable& r = *RuntimeStorageData::Player;
  EXPECT_EQ(r.Id, saved.Id);
  EXPECT_EQ(r.Gold, 1234);
  EXPECT_EQ(r.Language, "Tiếng Việt");
  EXPECT_EQ(r.LastDayLogin, 31);
  EXPECT_EQ(r.NumberOfDay, 9);
  EXPECT_TRUE(r.IsFirstOpen);
  EXPECT_EQ(r.JsonGameData, "");
  EXPECT_EQ(r.GameData, saved.GameData);
  EXPECT_EQ(RecordToJson(r), written);
}

TEST_F(StorageFiles, RecordJsonKeepsFieldOrderAndSurvivesBadText) {
  PlayerSerializable p;
  p.Id = "abc";
  p.Language = std::string("bad \xff byte");  // not UTF-8: replaced, never a failed save
  EXPECT_EQ(RecordToJson(p),
            "{\"Id\":\"abc\",\"Gold\":0,\"Language\":\"bad \xEF\xBF\xBD byte\",\"LastDayLogin\":0,"
            "\"NumberOfDay\":0,\"IsFirstOpen\":false,\"JsonGameData\":\"\",\"GameData\":\"\"}");

  // Unknown keys are ignored, missing ones keep the default, a wrong-typed one keeps it with a note.
  PlayerSerializable read;
  read.Id = "device";
  std::string error;
  std::vector<std::string> problems;
  ASSERT_TRUE(
      RecordFromJson(R"({"Gold":"lots","Language":"French","Extra":[1,2]})", read, &error, &problems));
  EXPECT_EQ(read.Gold, 0);
  EXPECT_EQ(read.Language, "French");
  EXPECT_EQ(read.Id, "device");
  EXPECT_EQ(problems, (std::vector<std::string>{"Gold is not a whole number in range"}));
}

// Each damaged player file gives the default record, one warning, and is replaced at the next save.
TEST_F(StorageFiles, DamagedFilesGiveTheDefaultsAndAreOverwrittenAtTheNextSave) {
  FirstStart();
  RuntimeStorageData::Player->Gold = 77;
  RuntimeStorageData::SaveAllData();
  const std::string good = ReadAll(RuntimeStorageData::_dataPlayer);
  const auto key = platform::crypto::Md5("Qm7#Lp2!Wx9@Rt4$Zk8%Nd3&J");
  auto cipher = *platform::crypto::Base64Decode(good);
  std::string bad_padding = cipher;
  bad_padding.back() ^= 0x5a;  // the last block deciphers to garbage: its padding is wrong
  const auto encipher = [&](const std::string& inner) {
    return platform::crypto::Base64Encode(*platform::crypto::TripleDesEcbEncrypt(key, inner));
  };

  struct Case {
    const char* what;
    std::string content;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"cut inside a Base64 group", good.substr(0, good.size() / 2 + 1), "not Base64"},
      {"wrong final padding block", platform::crypto::Base64Encode(bad_padding), "wrong length or padding"},
      {"cut at a group but not a block", platform::crypto::Base64Encode(cipher.substr(0, cipher.size() - 3)),
       "wrong length or padding"},
      {"inner text not Base64", encipher("{{not base64"), "deciphered text is not Base64"},
      {"not JSON", encipher(platform::crypto::Base64Encode("{\"Gold\": 5")), "not JSON"},
      {"JSON but no object", encipher(platform::crypto::Base64Encode("[77]")), "not a JSON object"},
      {"nested thirty thousand deep",
       encipher(platform::crypto::Base64Encode("{\"Gold\": " + std::string(30000, '[') +
                                               std::string(30000, ']') + "}")),
       "nests deeper"},
      {"empty file", "", "wrong length or padding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Plant(RuntimeStorageData::_dataPlayer, c.content);
    platform::log::Capture log;
    Restart();
    EXPECT_EQ(RuntimeStorageData::Player->Gold, 0);
    EXPECT_EQ(RuntimeStorageData::Player->Id, engine().deviceId());
    EXPECT_EQ(log.Count("cannot read " + RuntimeStorageData::_dataPlayer), 1u);
    EXPECT_TRUE(log.Contains(c.reason));
    EXPECT_EQ(RuntimeStorageData::Sound->isMusic, true);  // the sound file was fine
    RuntimeStorageData::SaveAllData();
    EXPECT_EQ(ReadAll(RuntimeStorageData::_dataPlayer + ".broken"), c.content);  // kept, not lost
    EXPECT_FALSE(fs::exists(RuntimeStorageData::_dataSound + ".broken"));
    Restart();
    EXPECT_EQ(RuntimeStorageData::Player->Gold, 0);
    RuntimeStorageData::Player->Gold = 77;
    RuntimeStorageData::SaveAllData();
  }
}

// Volumes an edited sound file holds out of their range are clamped, or refused when no float holds
// them, each with a line; the rest of the record is read.
TEST_F(StorageFiles, SoundVolumesOutOfRangeAreClampedOrRefused) {
  FirstStart();
  RuntimeStorageData::SaveAllData();
  struct Case {
    const char* json;
    float sound, music;
    const char* says;
  } cases[] = {
      {R"({"isSound":false,"volumeSound":-5,"volumeMusic":0.5})", 0, 0.5f, "volumeSound -5"},
      {R"({"isSound":false,"volumeSound":0.25,"volumeMusic":3})", 0.25f, 1, "volumeMusic 3"},
      {R"({"isSound":false,"volumeSound":0.25,"volumeMusic":1e300})", 0.25f, 1, "volumeMusic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Plant(RuntimeStorageData::_dataSound, RuntimeStorageData::EncodeRecordText(c.json));
    platform::log::Capture log;
    Restart();
    EXPECT_FALSE(RuntimeStorageData::Sound->isSound);
    EXPECT_FLOAT_EQ(RuntimeStorageData::Sound->volumeSound, c.sound);
    EXPECT_FLOAT_EQ(RuntimeStorageData::Sound->volumeMusic, c.music);
    EXPECT_TRUE(log.Contains(c.says));
  }
}

// Numbers of an edited player file that the game cannot count with keep their defaults, each with a
// line; the rest of the record is read, and the file is kept aside before the next save replaces it.
TEST_F(StorageFiles, PlayerNumbersOutsideTheirRangeKeepTheirDefaultsAndTheFileIsKept) {
  FirstStart();
  RuntimeStorageData::SaveAllData();
  struct Case {
    const char* json;
    int gold;  // read beside the refused value
    const char* says;
  } cases[] = {
      {R"({"Language":"French","Gold":-5})", 0, "Gold -5 is not from 0 to 2147483647"},
      {R"({"Language":"French","LastDayLogin":32})", 0, "LastDayLogin 32 is not from 0 to 31"},
      {R"({"Language":"French","LastDayLogin":-1,"Gold":7})", 7, "LastDayLogin -1 is not from 0 to 31"},
      // The next new day would count past the largest int.
      {R"({"Language":"French","NumberOfDay":2147483647})", 0,
       "NumberOfDay 2147483647 is not from 0 to 2147483646"},
      {R"({"Language":"French","NumberOfDay":4294967296,"Gold":3})", 3,
       "NumberOfDay is not a whole number in range"},
      {R"({"Language":"French","Gold":12.5})", 0, "Gold is not a whole number in range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string planted = RuntimeStorageData::EncodeRecordText(c.json);
    Plant(RuntimeStorageData::_dataPlayer, planted);
    platform::log::Capture log;
    Restart();
    const PlayerSerializable& p = *RuntimeStorageData::Player;
    EXPECT_EQ(p.Language, "French");
    EXPECT_EQ(p.Gold, c.gold);
    EXPECT_EQ(p.LastDayLogin, 0);
    EXPECT_EQ(p.NumberOfDay, 0);
    EXPECT_EQ(log.Count(c.says), 1u);
    RuntimeStorageData::SaveAllData();
    EXPECT_EQ(ReadAll(RuntimeStorageData::_dataPlayer + ".broken"), planted);
  }
}

TEST_F(StorageFiles, DeletedFilesAfterTheFirstStartGiveDefaultsAndComeBackAtTheNextSave) {
  FirstStart();
  RuntimeStorageData::Player->Gold = 5;
  RuntimeStorageData::SaveAllData();
  fs::remove(RuntimeStorageData::_dataPlayer);
  fs::remove(RuntimeStorageData::_dataSound);

  platform::log::Capture log;
  Restart();  // "Data" is set: the files are looked for, and missing
  EXPECT_EQ(log.Count("is missing; using the defaults"), 2u);
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 0);
  RuntimeStorageData::SaveAllData();
  EXPECT_TRUE(fs::exists(RuntimeStorageData::_dataPlayer));
  EXPECT_TRUE(fs::exists(RuntimeStorageData::_dataSound));
}

// The settings store lost its "Data" flag (its file was deleted or broken) but the record files are
// there: they hold the player's progress and are read, not replaced by fresh records.
TEST_F(StorageFiles, AMissingDataFlagWithFilesOnDiskReadsTheFiles) {
  FirstStart();
  RuntimeStorageData::Player->Gold = 40;
  RuntimeStorageData::SaveAllData();
  engine().settings().DeleteKey("Data");
  platform::log::Capture log;
  Restart();
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 40);
  EXPECT_TRUE(log.Contains("the settings store has no \"Data\" flag, but saved records are in"));
  EXPECT_EQ(engine().settings().GetInt("Data"), 1);
}

// A first start proper (no flag, no files) starts fresh and says nothing about missing files.
TEST_F(StorageFiles, AFirstStartWithoutFilesStartsFreshQuietly) {
  platform::log::Capture log;
  FirstStart();
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 0);
  EXPECT_FALSE(log.Contains("is missing"));
  EXPECT_FALSE(log.Contains("\"Data\" flag"));
  EXPECT_EQ(engine().settings().GetInt("Data"), 1);
}

TEST_F(StorageFiles, AWriteCutBeforeTheRenameKeepsTheOldFileAndTheRecordInMemory) {
  FirstStart();
  RuntimeStorageData::Player->Gold = 10;
  RuntimeStorageData::SaveAllData();
  const std::string before = ReadAll(RuntimeStorageData::_dataPlayer);

  RuntimeStorageData::Player->Gold = 20;
  platform::storage_testing::SetInterruptBeforeRename(true);
  platform::log::Capture log;
  RuntimeStorageData::SaveAllData();
  platform::storage_testing::SetInterruptBeforeRename(false);
  EXPECT_TRUE(log.Contains("[RuntimeStorageData] the player record was not saved: cannot write " +
                           RuntimeStorageData::_dataPlayer));
  EXPECT_FALSE(log.Contains("Save all data in game"));
  EXPECT_EQ(ReadAll(RuntimeStorageData::_dataPlayer), before);
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 20);

  Restart();
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 10);
}

TEST_F(StorageFiles, ThePassPhraseIsASettingThatIsNeverLogged) {
  platform::log::Capture log;
  const std::string default_name = HashLib::GetHashStringAndDeviceID("player.data");
  FirstStart();
  RuntimeStorageData::Player->Gold = 300;
  RuntimeStorageData::SaveAllData();

  ASSERT_TRUE(HashLib::SetPassPhrase("another phrase of 25 char"));
  EXPECT_FALSE(HashLib::UsesDefaultPassPhrase());
  EXPECT_NE(HashLib::GetHashStringAndDeviceID("player.data"), default_name);
  // Same files read under another phrase: not found under the new names, and not decipherable either.
  Restart();
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 0);
  const fs::path old_file = data() / default_name;
  std::string error;
  EXPECT_EQ(RuntimeStorageData::ReadDataExist<PlayerSerializable>(old_file.string(), &error), nullptr);
  EXPECT_FALSE(error.empty());

  EXPECT_FALSE(HashLib::SetPassPhrase(""));  // refused: the phrase stays
  HashLib::ResetPassPhrase();
  Restart();
  EXPECT_EQ(RuntimeStorageData::Player->Gold, 300);

  for (const auto& [level, line] : log.Lines()) {
    EXPECT_EQ(line.find("Qm7#Lp2"), std::string::npos) << line;
    EXPECT_EQ(line.find("another phrase"), std::string::npos) << line;
  }
}

TEST_F(StorageFiles, SettingsFlagsAreIntegersInTheSettingsStore) {
  EXPECT_FALSE(SettingsOverride::GetBool("tutorial_bathroom"));
  EXPECT_TRUE(SettingsOverride::GetBool("tutorial_bathroom", true));
  SettingsOverride::SetBool("tutorial_bathroom", true);
  EXPECT_EQ(engine().settings().GetInt("tutorial_bathroom"), 1);
  EXPECT_TRUE(SettingsOverride::GetBool("tutorial_bathroom", false));
  SettingsOverride::SetBool("tutorial_bathroom", false);
  EXPECT_EQ(engine().settings().GetInt("tutorial_bathroom", 9), 0);
  EXPECT_FALSE(SettingsOverride::GetBool("tutorial_bathroom", true));
  engine().settings().SetInt("IsRate_Computer", -3);  // any non-zero value is true
  EXPECT_TRUE(SettingsOverride::GetBool("IsRate_Computer"));

  // They live in the data folder, so a new process sees them.
  NewEngine();
  EXPECT_TRUE(SettingsOverride::GetBool("IsRate_Computer"));
}
