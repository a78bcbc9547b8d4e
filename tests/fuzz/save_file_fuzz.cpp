// The enciphered record files (the player and the sound record), read from raw bytes as a launch reads
// them: Base64, Triple DES, Base64 again, then the record's JSON. Random bytes rarely get past the
// cipher, so each input is also enciphered as it stands and read back, which puts the inner Base64 and
// the JSON under the fuzzer too. Whatever a file gives, saving it and reading the save back must give
// the same record: a launch must never lose what the last one kept.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "persistence/hash_lib.h"
#include "persistence/player_serializable.h"
#include "persistence/record_json.h"
#include "persistence/runtime_storage_data.h"
#include "persistence/sound_serializable.h"
#include "platform/storage.h"

namespace {

using sneakout::RuntimeStorageData;

template <class T>
void ReadAndSaveAgain(const std::string& file) {
  std::string error;
  bool partly = false;
  const std::shared_ptr<T> record = RuntimeStorageData::ReadDataExist<T>(file, &error, &partly);
  if (!record) return;
  const std::string json = sneakout::RecordToJson(*record);
  const std::string saved = RuntimeStorageData::EncodeRecordText(json);
  std::string why;
  const auto again = RuntimeStorageData::DecodeRecordText(saved, &why);
  if (!again || *again != json) fuzz_support::Fail("a saved record does not decipher to its own text", json);
  T reread = T::Fresh();
  std::vector<std::string> problems;
  if (!sneakout::RecordFromJson(*again, reread, &why, &problems) || !problems.empty())
    fuzz_support::Fail("a saved record is refused when read back", json + "\n" + why);
  if (sneakout::RecordToJson(reread) != json)
    fuzz_support::Fail("a saved record reads back different", json + "\n" + sneakout::RecordToJson(reread));
}

void ReadFile(const std::string& file, std::string_view content) {
  if (!platform::WriteTextFile(file, content)) fuzz_support::Fail("cannot write the scratch file", file);
  ReadAndSaveAgain<sneakout::PlayerSerializable>(file);
  ReadAndSaveAgain<sneakout::SoundSerializable>(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  static const std::string file = (fuzz_support::ScratchFolder() / "record").string();
  const std::string_view bytes = fuzz_support::Text(data, size);
  ReadFile(file, bytes);
  ReadFile(file, sneakout::HashLib::EncryptAndDeviceID(bytes));
  return 0;
}
