// Reading sound files into clips. The RIFF reader is ours (every chunk length is checked against what
// the file holds); Vorbis decoding is stb_vorbis, compiled in audio_vorbis.cpp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/audio.h"
#include "platform/log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace platform {

namespace {

constexpr uintmax_t kMaxFileBytes = 512u << 20;
constexpr int kMaxChannels = 32;
constexpr int kMaxFrequency = 768000;

struct Decoded {
  int channels = 0;
  int frequency = 0;
  int64_t frames = 0;
  std::vector<int16_t> data;
  std::string warning;  // set when the file was read but not all of it made sense
};

uint16_t U16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

int16_t FromUnit(double v) {
  if (!(v == v)) return 0;  // NaN
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

enum class WavEncoding { Pcm, Float };

// "" when it worked, else why not.
std::string ReadWav(const unsigned char* bytes, size_t size, bool decode, Decoded& out) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return "not a RIFF/WAVE file";
  bool have_fmt = false, have_data = false, data_cut = false;
  uint16_t tag = 0, channels = 0, bits = 0;
  uint32_t frequency = 0;
  size_t data_offset = 0, data_size = 0, data_declared = 0;
  // The RIFF size field is often wrong in files written by streaming tools; the file's own length is
  // what counts.
  size_t pos = 12;
  while (pos + 8 <= size) {
    const unsigned char* chunk = bytes + pos;
    const uint64_t length = U32(chunk + 4);
    const size_t body = pos + 8;
    const size_t available = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || length > available) return "the format chunk is cut short";
      const unsigned char* f = bytes + body;
      tag = U16(f);
      channels = U16(f + 2);
      frequency = U32(f + 4);
      bits = U16(f + 14);
      if (tag == 0xFFFE) {
        if (length < 26) return "the extensible format chunk is cut short";
        tag = U16(f + 24);  // the sub-format GUID starts with the plain format tag
      }
      have_fmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      have_data = true;
      data_offset = body;
      data_declared = static_cast<size_t>(length);
      data_size = static_cast<size_t>(std::min<uint64_t>(length, available));
      data_cut = length > available && length != 0xFFFFFFFFu;
      if (length >= available) break;
    }
    const uint64_t next = body + length + (length & 1);
    if (next > size) break;
    pos = static_cast<size_t>(next);
  }
  if (!have_fmt) return "no format chunk";
  if (!have_data) return "no data chunk";
  WavEncoding encoding;
  if (tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
    encoding = WavEncoding::Pcm;
  else if (tag == 3 && (bits == 32 || bits == 64))
    encoding = WavEncoding::Float;
  else
    return "unsupported encoding (format " + std::to_string(tag) + ", " + std::to_string(bits) +
           " bits); PCM 8/16/24/32-bit and float 32/64-bit are read";
  if (channels < 1 || channels > kMaxChannels) return "bad channel count " + std::to_string(channels);
  if (frequency < 1 || frequency > static_cast<uint32_t>(kMaxFrequency))
    return "bad sample rate " + std::to_string(frequency);

  const size_t sample_bytes = bits / 8u;
  const size_t frame_bytes = sample_bytes * channels;
  out.channels = channels;
  out.frequency = static_cast<int>(frequency);
  out.frames = static_cast<int64_t>(data_size / frame_bytes);
  if (data_cut)
    out.warning = "the data ends early (" + std::to_string(data_size) + " of " +
                  std::to_string(data_declared) + " bytes); playing what is there";
  if (!decode) return {};

  const size_t count = static_cast<size_t>(out.frames) * channels;
  out.data.resize(count);
  const unsigned char* p = bytes + data_offset;
  for (size_t i = 0; i < count; ++i, p += sample_bytes) {
    int16_t s = 0;
    if (encoding == WavEncoding::Pcm) {
      switch (bits) {
        case 8:
          s = static_cast<int16_t>((p[0] - 128) * 256);
          break;
        case 16:
          s = static_cast<int16_t>(U16(p));
          break;
        // Wider samples keep their top 16 bits.
        case 24:
          s = static_cast<int16_t>(U16(p + 1));
          break;
        case 32:
          s = static_cast<int16_t>(U16(p + 2));
          break;
      }
    } else if (bits == 32) {
      float f;
      const uint32_t raw = U32(p);
      std::memcpy(&f, &raw, 4);
      s = FromUnit(f);
    } else {
      double d;
      const uint64_t raw = static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32;
      std::memcpy(&d, &raw, 8);
      s = FromUnit(d);
    }
    out.data[i] = s;
  }
  return {};
}

uint32_t OggCrc(const unsigned char* page, size_t size) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r << 1) ^ (r & 0x80000000u ? 0x04c11db7u : 0);
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    const unsigned char b = i >= 22 && i < 26 ? 0 : page[i];  // the checksum field counts as zero
    crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xff];
  }
  return crc;
}

// stb_vorbis 1.22 believes the comment header's counts: a damaged one makes it free pointers it never
// set, or overflow the size of an allocation. So the pages are checked here first: every complete page
// must match its checksum, and the comment packet must hold what its counts say. Random damage then
// fails the checksum, and a consistent but lying header fails the count check.
std::string CheckOgg(const unsigned char* bytes, size_t size, std::string& warning) {
  std::vector<std::string> packets(1);
  uint32_t serial = 0;
  size_t pos = 0;
  for (int page = 0; pos < size; ++page) {
    if (size - pos < 27 || std::memcmp(bytes + pos, "OggS", 4) != 0) {
      if (page == 0 || size - pos >= 27) return "page " + std::to_string(page) + " is not an Ogg page";
      warning = "the data ends early, inside a page; playing what is there";
      break;
    }
    const unsigned char* p = bytes + pos;
    const size_t segments = p[26];
    if (size - pos < 27 + segments) {
      warning = "the data ends early, inside a page; playing what is there";
      break;
    }
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += p[27 + i];
    const size_t page_size = 27 + segments + body;
    if (size - pos < page_size) {
      warning = "the data ends early, inside a page; playing what is there";
      break;
    }
    if (OggCrc(p, page_size) != U32(p + 22)) return "page " + std::to_string(page) + " is damaged (checksum)";
    if (page == 0) serial = U32(p + 14);
    if (U32(p + 14) == serial && packets.size() <= 3) {
      const unsigned char* data = p + 27 + segments;
      for (size_t i = 0; i < segments && packets.size() <= 3; ++i) {
        packets.back().append(reinterpret_cast<const char*>(data), p[27 + i]);
        data += p[27 + i];
        if (p[27 + i] < 255) packets.emplace_back();
      }
    }
    pos += page_size;
  }
  if (packets.size() < 3) return "the stream headers are incomplete";
  const std::string& comment = packets[1];
  size_t at = 7;
  auto take_length = [&](uint32_t& length) {
    if (comment.size() - at < 4) return false;
    length = U32(reinterpret_cast<const unsigned char*>(comment.data()) + at);
    at += 4;
    return length <= comment.size() - at;
  };
  uint32_t length = 0, count = 0;
  if (comment.size() < 7 || comment[0] != 3 || comment.compare(1, 6, "vorbis") != 0)
    return "the comment header is missing";
  if (!take_length(length)) return "the comment header is damaged";
  at += length;
  if (comment.size() - at < 4) return "the comment header is damaged";
  count = U32(reinterpret_cast<const unsigned char*>(comment.data()) + at);
  at += 4;
  for (uint32_t i = 0; i < count; ++i) {
    if (!take_length(length)) return "the comment header is damaged";
    at += length;
  }
  if (at >= comment.size() || !(comment[at] & 1)) return "the comment header is damaged";
  return {};
}

std::string ReadVorbis(const unsigned char* bytes, size_t size, bool decode, Decoded& out) {
  if (size > static_cast<size_t>(std::numeric_limits<int>::max())) return "too large";
  if (auto why = CheckOgg(bytes, size, out.warning); !why.empty()) return why;
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes, static_cast<int>(size), &error, nullptr);
  if (!v) return "not a readable Ogg Vorbis stream (decoder error " + std::to_string(error) + ")";
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  out.channels = info.channels;
  out.frequency = static_cast<int>(info.sample_rate);
  if (out.channels < 1 || out.channels > kMaxChannels || out.frequency < 1 || out.frequency > kMaxFrequency) {
    stb_vorbis_close(v);
    return "bad stream header";
  }
  out.frames = stb_vorbis_stream_length_in_samples(v);
  if (decode) {
    // Grown as decoded rather than sized from the header, which a broken file may overstate.
    std::vector<short> chunk(4096 * static_cast<size_t>(out.channels));
    for (;;) {
      const int frames = stb_vorbis_get_samples_short_interleaved(v, out.channels, chunk.data(),
                                                                  static_cast<int>(chunk.size()));
      if (frames <= 0) break;
      out.data.insert(out.data.end(), chunk.begin(), chunk.begin() + frames * out.channels);
    }
    out.frames = static_cast<int64_t>(out.data.size()) / out.channels;
  }
  stb_vorbis_close(v);
  if (out.frames <= 0) return "no audio in the stream";
  return {};
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::string_view bytes, std::string name,
                                                     AudioClipLoadType type) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const bool decode = type == AudioClipLoadType::DecompressOnLoad;
  Decoded decoded;
  std::string why;
  if (bytes.size() >= 4 && std::memcmp(data, "RIFF", 4) == 0)
    why = ReadWav(data, bytes.size(), decode, decoded);
  else if (bytes.size() >= 4 && std::memcmp(data, "OggS", 4) == 0)
    why = ReadVorbis(data, bytes.size(), decode, decoded);
  else
    why = "neither a WAV nor an Ogg Vorbis file";
  if (!why.empty()) {
    log::Error("[AudioClip] cannot load " + name + ": " + why);
    return nullptr;
  }
  if (!decoded.warning.empty()) log::Warning("[AudioClip] " + name + ": " + decoded.warning);
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = decoded.channels;
  clip->frequency_ = decoded.frequency;
  clip->frames_ = decoded.frames;
  clip->load_type_ = type;
  clip->data_ = std::move(decoded.data);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, AudioClipLoadType type) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  std::string why;
  if (ec)
    why = "cannot read the file (" + ec.message() + ")";
  else if (size > kMaxFileBytes)
    why = "the file is larger than 512 MiB";
  std::string bytes;
  if (why.empty()) {
    std::ifstream in(path, std::ios::binary);
    bytes.resize(static_cast<size_t>(size));
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
      why = "cannot read the file";
  }
  if (!why.empty()) {
    log::Error("[AudioClip] cannot load " + path.string() + ": " + why);
    return nullptr;
  }
  auto clip = LoadFromMemory(bytes, path.string(), type);
  if (!clip) return nullptr;
  clip->name_ = path.stem().string();
  clip->path_ = path;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> interleaved) {
  if (channels < 1 || channels > kMaxChannels || frequency < 1 || frequency > kMaxFrequency ||
      interleaved.size() % static_cast<size_t>(channels) != 0) {
    log::Error("[AudioClip] cannot create " + name + ": " + std::to_string(channels) + " channels at " +
               std::to_string(frequency) + " Hz with " + std::to_string(interleaved.size()) + " samples");
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->frames_ = static_cast<int64_t>(interleaved.size()) / channels;
  clip->data_ = std::move(interleaved);
  return clip;
}

}  // namespace platform
