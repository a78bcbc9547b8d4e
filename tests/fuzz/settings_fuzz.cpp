// The platform's small storage files from whatever they hold. The settings store must open (dropping
// what it cannot read, keeping the rest, with the old file kept aside), take a change, and write a file
// that opens again to exactly the same values: saved again, it is the same file byte for byte. The
// device id file must always give an id of 32 hex digits, and the same one again at the next start.

#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/storage.h"

namespace {

namespace fs = std::filesystem;

std::string Saved(platform::SettingsStore& store, const fs::path& file) {
  if (!store.Save()) fuzz_support::Fail("a store opened from a file cannot save it again", file.string());
  const auto text = platform::ReadTextFile(file);
  if (!text) fuzz_support::Fail("the saved settings cannot be read", file.string());
  return *text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  static const fs::path file = fuzz_support::ScratchFolder() / "settings.json";
  std::error_code ec;
  fs::remove(fs::path(file.string() + ".broken"), ec);
  if (!platform::WriteTextFile(file, fuzz_support::Text(data, size)))
    fuzz_support::Fail("cannot write the scratch file", file.string());

  std::string first;
  int data_flag = 0;
  {
    platform::SettingsStore store(file);
    data_flag = store.GetInt("Data", -7);
    store.SetInt("Fuzz", 1);
    first = Saved(store, file);
  }
  platform::SettingsStore reopened(file);
  if (reopened.GetInt("Data", -7) != data_flag || reopened.GetInt("Fuzz", 0) != 1)
    fuzz_support::Fail("the settings read back different after a save", first);
  if (Saved(reopened, file) != first)
    fuzz_support::Fail("the settings saved again are not the same file", first);

  static const fs::path id_folder = fuzz_support::ScratchFolder() / "device";
  if (!platform::EnsureFolder(id_folder) ||
      !platform::WriteTextFile(id_folder / "device_id", fuzz_support::Text(data, size)))
    fuzz_support::Fail("cannot write the scratch file", id_folder.string());
  const std::string id = platform::DeviceId(id_folder);
  if (id.size() != 32 || id.find_first_not_of("0123456789abcdef") != std::string::npos)
    fuzz_support::Fail("the device id is not 32 hex digits", id);
  if (platform::DeviceId(id_folder) != id) fuzz_support::Fail("the device id changed between two calls", id);
  return 0;
}
