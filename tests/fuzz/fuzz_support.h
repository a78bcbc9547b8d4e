#pragma once
// What the fuzz targets share: a quiet log, a scratch folder of the process's own for the readers that
// take a file, and a loud stop for a reader that broke its word without crashing.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/log.h"

#ifdef SNEAKOUT_LIBFUZZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace fuzz_support {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Refusals are what most inputs earn; only errors reach stderr, so the fuzzer's own report stays
// readable and a run is not slowed down by writing lines nobody reads.
inline void QuietLog() {
  static const bool once = [] {
    platform::log::SetStderrLevel(platform::log::Level::Error);
    return true;
  }();
  (void)once;
}

// A folder of this process alone under the temp folder (scripts/fuzz points TMPDIR at memory). Each
// target writes the same few files in it for every input; the folder goes when the process ends.
inline const std::filesystem::path& ScratchFolder() {
  struct Folder {
    std::filesystem::path path;
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "sneakout-fuzz-XXXXXX").string();
      if (!mkdtemp(pattern.data())) {
        std::perror("fuzz: cannot make a scratch folder");
        std::abort();
      }
      path = pattern;
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

// A reader that accepted an input but lost or changed data on the way (a round trip that does not come
// back the same) is as much a fault as a crash: the process stops the way a crash does. Under libFuzzer
// the game's stderr is closed, so the reason also goes to the sanitizer's report as its summary.
[[noreturn]] inline void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "fuzz: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
#ifdef SNEAKOUT_LIBFUZZER
  __sanitizer_report_error_summary(("fuzz: " + std::string(what)).c_str());
#endif
  std::abort();
}

}  // namespace fuzz_support
