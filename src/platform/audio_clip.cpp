// Reading sound files into clips. The RIFF reader is ours (every chunk length is checked against what
// the file holds); Vorbis decoding is libvorbis's.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "platform/audio.h"
#include "platform/log.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

namespace platform {

namespace {

constexpr uintmax_t kMaxFileBytes = 512u << 20;
constexpr int kMaxChannels = 32;
constexpr int kMaxFrequency = 768000;
// A few bytes of Vorbis can stand for a long silence, so a small damaged file could decode to more
// than memory holds. Ten minutes of 48 kHz stereo fit; files that long are streamed anyway.
constexpr size_t kMaxDecodedSamples = size_t{1} << 26;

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

// libogg skips a page whose checksum is wrong and decodes on, so a damaged file would play with a
// gap, or not at all, without a word. The pages are checked here first: every complete page must match
// its checksum. A file cut inside a page plays what is there, with a warning.
std::string CheckOgg(const unsigned char* bytes, size_t size, std::string& warning) {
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
    pos += page_size;
  }
  return {};
}

// What libogg and libvorbis hold while one stream is read, released in the order they need.
struct VorbisStream {
  ogg_sync_state sync;
  ogg_stream_state stream;
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  bool stream_open = false, dsp_open = false, block_open = false;

  VorbisStream() {
    ogg_sync_init(&sync);
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~VorbisStream() {
    if (block_open) vorbis_block_clear(&block);
    if (dsp_open) vorbis_dsp_clear(&dsp);
    if (stream_open) ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_sync_clear(&sync);
  }
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  // The next page of the first logical stream; false at the end of the data.
  bool NextPage(ogg_page& page) {
    for (;;) {
      const int got = ogg_sync_pageout(&sync, &page);
      if (got == 0) return false;
      if (got < 0) continue;  // bytes between pages, skipped by the sync layer
      if (!stream_open) {
        ogg_stream_init(&stream, ogg_page_serialno(&page));
        stream_open = true;
      }
      if (ogg_stream_pagein(&stream, &page) == 0) return true;  // pages of other streams are left out
    }
  }
};

// Decoded with libvorbis itself, page by page: its file layer (libvorbisfile) keeps memory it took
// for a stream whose headers it then refuses.
std::string ReadVorbis(const unsigned char* bytes, size_t size, bool decode, Decoded& out) {
  if (size > static_cast<size_t>(std::numeric_limits<long>::max())) return "too large";
  if (auto why = CheckOgg(bytes, size, out.warning); !why.empty()) return why;
  VorbisStream v;
  char* buffer = ogg_sync_buffer(&v.sync, static_cast<long>(size));
  if (!buffer) return "too large";
  std::memcpy(buffer, bytes, size);
  ogg_sync_wrote(&v.sync, static_cast<long>(size));

  ogg_page page;
  ogg_packet packet;
  int headers = 0;
  bool ended = false;
  ogg_int64_t last_granule = -1;
  const auto note_page = [&] {
    if (ogg_page_granulepos(&page) >= 0) last_granule = ogg_page_granulepos(&page);
    if (ogg_page_eos(&page)) ended = true;
  };
  while (headers < 3) {
    if (!v.NextPage(page)) return "the stream headers are incomplete";
    note_page();
    while (headers < 3) {
      const int got = ogg_stream_packetout(&v.stream, &packet);
      if (got == 0) break;
      if (got < 0 || vorbis_synthesis_headerin(&v.info, &v.comment, &packet) < 0)
        return headers == 0 ? "not Vorbis data" : "the stream headers are damaged";
      ++headers;
    }
  }
  out.channels = v.info.channels;
  if (v.info.rate < 1 || v.info.rate > kMaxFrequency || out.channels < 1 || out.channels > kMaxChannels)
    return "bad stream header (" + std::to_string(v.info.channels) + " channels at " +
           std::to_string(v.info.rate) + " Hz)";
  out.frequency = static_cast<int>(v.info.rate);

  if (!decode) {
    // The length is the position the last page gives.
    while (!ended && v.NextPage(page)) note_page();
    out.frames = std::max<ogg_int64_t>(last_granule, 0);
    if (out.frames <= 0) return "no audio in the stream";
    return {};
  }

  if (vorbis_synthesis_init(&v.dsp, &v.info) != 0) return "the stream headers are damaged";
  v.dsp_open = true;
  if (vorbis_block_init(&v.dsp, &v.block) != 0) return "the stream headers are damaged";
  v.block_open = true;
  // Grown as decoded rather than sized from the header, which a broken file may overstate. The samples
  // come as floats and are made 16-bit here, clamped: a damaged stream decodes to wild values.
  out.data.clear();
  const size_t channels = static_cast<size_t>(out.channels);
  bool full = false;
  for (bool more = true; more && !full;) {
    for (;;) {
      const int got = ogg_stream_packetout(&v.stream, &packet);
      if (got == 0) break;
      if (got < 0) {
        out.warning = "the data has a gap; playing around it";
        continue;
      }
      // A packet that does not decode is left out, as players do.
      if (vorbis_synthesis(&v.block, &packet) == 0) vorbis_synthesis_blockin(&v.dsp, &v.block);
      float** pcm = nullptr;
      for (int frames; (frames = vorbis_synthesis_pcmout(&v.dsp, &pcm)) > 0;) {
        if (out.data.size() + static_cast<size_t>(frames) * channels > kMaxDecodedSamples) {
          out.warning = "the sound decodes to more than " + std::to_string(kMaxDecodedSamples) +
                        " samples; the rest is left out";
          full = true;
          break;
        }
        for (int i = 0; i < frames; ++i)
          for (size_t c = 0; c < channels; ++c) out.data.push_back(FromUnit(pcm[c][i]));
        vorbis_synthesis_read(&v.dsp, frames);
      }
      if (full) break;
    }
    more = !ended && v.NextPage(page);
    if (more) note_page();
  }
  out.frames = static_cast<int64_t>(out.data.size() / channels);
  // The last block is decoded whole; the stream's final position says where the sound ends in it.
  if (last_granule >= 0 && last_granule < out.frames) {
    out.frames = last_granule;
    out.data.resize(static_cast<size_t>(out.frames) * channels);
  }
  if (out.frames <= 0) return "no audio in the stream";
  return {};
}

// A test program builds hundreds of engines, and each loads the house's sounds anew: decoding them was
// a sixth of a scene load. The samples of a file, once read, never change, so every later read of the
// same bytes shares them. Keyed by path and load type, and only used while the file's bytes are still
// the same, so a changed file is decoded again. Files that fail or warn are never kept, so their log
// line comes with every read as before. Clips load on the main thread; the mutex keeps a read from
// another thread safe all the same.
struct KnownClip {
  std::string bytes;
  int channels = 0;
  int frequency = 0;
  int64_t frames = 0;
  std::shared_ptr<const std::vector<int16_t>> data;
};

std::mutex known_clips_mutex;
std::unordered_map<std::string, KnownClip>& KnownClips() {
  static auto* known = new std::unordered_map<std::string, KnownClip>();
  return *known;
}

std::string KnownClipKey(const std::filesystem::path& path, AudioClipLoadType type) {
  return (type == AudioClipLoadType::Streaming ? "s:" : "d:") + path.string();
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
  clip->data_ = std::make_shared<const std::vector<int16_t>>(std::move(decoded.data));
  clip->clean_read_ = decoded.warning.empty();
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
  const std::string key = KnownClipKey(path, type);
  {
    std::lock_guard lock(known_clips_mutex);
    auto& known = KnownClips();
    if (auto it = known.find(key); it != known.end() && it->second.bytes == bytes) {
      std::shared_ptr<AudioClip> clip(new AudioClip());
      clip->name_ = path.stem().string();
      clip->path_ = path;
      clip->channels_ = it->second.channels;
      clip->frequency_ = it->second.frequency;
      clip->frames_ = it->second.frames;
      clip->load_type_ = type;
      clip->data_ = it->second.data;
      return clip;
    }
  }
  auto clip = LoadFromMemory(bytes, path.string(), type);
  if (!clip) return nullptr;
  clip->name_ = path.stem().string();
  clip->path_ = path;
  if (clip->clean_read_) {
    std::lock_guard lock(known_clips_mutex);
    KnownClips()[key] = KnownClip{std::move(bytes), clip->channels_, clip->frequency_, clip->frames_, clip->data_};
  }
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
  clip->data_ = std::make_shared<const std::vector<int16_t>>(std::move(interleaved));
  return clip;
}

}  // namespace platform
