// sneakout-save: the save inspector for players and support.
//
//   sneakout-save name player.data     the file name the game derives for that nominal name
//   sneakout-save decode FILE          the record's JSON, read from a player or sound file
//   sneakout-save encode JSON_FILE     the file content for that JSON, on standard output
//
// The pass phrase is the game's: SNEAKOUT_SAVE_PASSPHRASE when set, else the built-in default.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "persistence/hash_lib.h"
#include "persistence/runtime_storage_data.h"
#include "platform/storage.h"

namespace {

constexpr const char* kUsage =
    "Usage: sneakout-save name NOMINAL_NAME   (player.data or sound.data)\n"
    "       sneakout-save decode FILE\n"
    "       sneakout-save encode JSON_FILE > FILE\n"
    "The pass phrase comes from SNEAKOUT_SAVE_PASSPHRASE, else the game's default.\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "sneakout-save: %s\n", message.c_str());
  return 1;
}

int Decode(const char* path) {
  std::string error;
  const auto text = platform::ReadTextFile(path, &error);
  if (!text) return Fail(error);
  const auto json = sneakout::RuntimeStorageData::DecodeRecordText(*text, &error);
  if (!json)
    return Fail(std::string(path) + ": cannot decode: " + error + " (damaged, or another pass phrase)");
  if (!nlohmann::ordered_json::accept(*json))
    return Fail(std::string(path) + ": deciphered, but the record is not JSON (another pass phrase?)");
  std::fwrite(json->data(), 1, json->size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

int Encode(const char* path) {
  std::string error;
  auto text = platform::ReadTextFile(path, &error);
  if (!text) return Fail(error);
  const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Fail(std::string(path) + ": not a JSON object");
  // The game writes its records without whitespace; so does this.
  const std::string compact = json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  const std::string content = sneakout::RuntimeStorageData::EncodeRecordText(compact);
  if (content.empty()) return Fail("the cipher refused to run");
  std::fwrite(content.data(), 1, content.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* phrase = std::getenv("SNEAKOUT_SAVE_PASSPHRASE"); phrase && *phrase)
    sneakout::HashLib::SetPassPhrase(phrase);
  if (argc != 3) {
    std::fputs(kUsage, argc == 2 && std::string_view(argv[1]) == "--help" ? stdout : stderr);
    return argc == 2 && std::string_view(argv[1]) == "--help" ? 0 : 2;
  }
  const std::string_view command = argv[1];
  if (command == "name") {
    std::printf("%s\n", sneakout::HashLib::GetHashStringAndDeviceID(argv[2]).c_str());
    return 0;
  }
  if (command == "decode") return Decode(argv[2]);
  if (command == "encode") return Encode(argv[2]);
  std::fputs(kUsage, stderr);
  return 2;
}
