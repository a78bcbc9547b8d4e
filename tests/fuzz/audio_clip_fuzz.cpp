// Sound files from raw bytes: the WAV reader and the Ogg Vorbis decoder behind the page checks, in both
// load types. A clip that loads must describe itself sanely.
//
// Random changes to an Ogg file nearly always break a page checksum, which the loader refuses before the
// decoder sees anything. Under libFuzzer the mutator therefore puts right the checksum of every whole
// page it changed, so that the decoder itself meets damaged streams.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/audio.h"

namespace {

void CheckClip(const platform::AudioClip& clip, platform::AudioClipLoadType type) {
  if (clip.channels() < 1 || clip.frequency() < 1 || clip.samples() < 0)
    fuzz_support::Fail("a clip loaded with an impossible shape", clip.name());
  if (type == platform::AudioClipLoadType::DecompressOnLoad &&
      clip.data().size() != static_cast<size_t>(clip.samples()) * static_cast<size_t>(clip.channels()))
    fuzz_support::Fail("a decoded clip holds another number of samples than it says", clip.name());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  const std::string_view bytes = fuzz_support::Text(data, size);
  for (const auto type :
       {platform::AudioClipLoadType::DecompressOnLoad, platform::AudioClipLoadType::Streaming})
    if (const auto clip = platform::AudioClip::LoadFromMemory(bytes, "fuzz", type)) CheckClip(*clip, type);
  return 0;
}

#ifdef SNEAKOUT_LIBFUZZER
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

uint32_t OggCrc(const uint8_t* page, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = i >= 22 && i < 26 ? 0 : page[i];
    crc ^= static_cast<uint32_t>(b) << 24;
    for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

void FixOggChecksums(uint8_t* data, size_t size) {
  size_t pos = 0;
  while (size - pos >= 27 && std::memcmp(data + pos, "OggS", 4) == 0) {
    const size_t segments = data[pos + 26];
    if (size - pos < 27 + segments) return;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += data[pos + 27 + i];
    const size_t page = 27 + segments + body;
    if (size - pos < page) return;
    const uint32_t crc = OggCrc(data + pos, page);
    for (int i = 0; i < 4; ++i) data[pos + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    pos += page;
  }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, max_size);
  // Now and then the damage is left as it is, so the checks themselves stay under test.
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0 && seed % 8 != 0) FixOggChecksums(data, size);
  return size;
}
#endif
