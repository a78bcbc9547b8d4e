// Reading sound files into clips. The RIFF reader is ours (every chunk length is checked against what
// the file holds); Vorbis decoding is libvorbisfile's.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/audio.h"
#include "platform/log.h"

// The callback tables the header would otherwise define read files through stdio; ours reads memory.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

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

// The file in memory, as libvorbisfile reads a stream.
struct MemoryStream {
  const unsigned char* bytes;
  size_t size;
  size_t pos = 0;

  static size_t Read(void* into, size_t item, size_t count, void* self) {
    auto& s = *static_cast<MemoryStream*>(self);
    if (item == 0) return 0;
    const size_t items = std::min(count, (s.size - s.pos) / item);
    std::memcpy(into, s.bytes + s.pos, items * item);
    s.pos += items * item;
    return items;
  }
  static int Seek(void* self, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemoryStream*>(self);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.pos)
                                                  : static_cast<ogg_int64_t>(s.size);
    if (offset < -base || offset > static_cast<ogg_int64_t>(s.size) - base) return -1;
    s.pos = static_cast<size_t>(base + offset);
    return 0;
  }
  static long Tell(void* self) { return static_cast<long>(static_cast<MemoryStream*>(self)->pos); }
};

std::string VorbisError(int code) {
  switch (code) {
    case OV_EREAD:
      return "cannot be read";
    case OV_ENOTVORBIS:
      return "not Vorbis data";
    case OV_EVERSION:
      return "a Vorbis version this decoder does not know";
    case OV_EBADHEADER:
      return "damaged stream headers";
    case OV_EBADLINK:
      return "a damaged link of a chained stream";
    default:
      return "decoder error " + std::to_string(code);
  }
}

// Decoded by libvorbisfile, the reference decoder.
std::string ReadVorbis(const unsigned char* bytes, size_t size, bool decode, Decoded& out) {
  if (size > static_cast<size_t>(std::numeric_limits<long>::max())) return "too large";
  if (auto why = CheckOgg(bytes, size, out.warning); !why.empty()) return why;
  MemoryStream stream{bytes, size};
  const ov_callbacks callbacks{&MemoryStream::Read, &MemoryStream::Seek, nullptr, &MemoryStream::Tell};
  OggVorbis_File file;
  if (const int opened = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks); opened < 0)
    return "not a readable Ogg Vorbis stream (" + VorbisError(opened) + ")";
  struct Closer {
    OggVorbis_File& f;
    ~Closer() { ov_clear(&f); }
  } closer{file};
  const vorbis_info* info = ov_info(&file, -1);
  if (!info) return "no stream header";
  out.channels = info->channels;
  if (info->rate < 1 || info->rate > kMaxFrequency || out.channels < 1 || out.channels > kMaxChannels)
    return "bad stream header (" + std::to_string(info->channels) + " channels at " +
           std::to_string(info->rate) + " Hz)";
  out.frequency = static_cast<int>(info->rate);
  out.frames = std::max<ogg_int64_t>(ov_pcm_total(&file, -1), 0);
  if (decode) {
    // Grown as decoded rather than sized from the header, which a broken file may overstate. The
    // samples come as floats and are made 16-bit here, clamped: a damaged stream decodes to wild values.
    out.data.clear();
    for (;;) {
      float** pcm = nullptr;
      int link = 0;
      const long frames = ov_read_float(&file, &pcm, 4096, &link);
      if (frames == 0) break;
      if (frames == OV_HOLE) {
        out.warning = "the data has a gap; playing around it";
        continue;
      }
      if (frames < 0) {
        out.warning =
            "the data is damaged (" + VorbisError(static_cast<int>(frames)) + "); playing what came before";
        break;
      }
      // A chained stream may change its shape from one link to the next; a clip has one shape.
      const vorbis_info* now = ov_info(&file, link);
      if (!now || now->channels != out.channels || now->rate != info->rate) {
        out.warning = "a later part of the stream has another channel count or rate; playing the first part";
        break;
      }
      if (out.data.size() + static_cast<size_t>(frames) * static_cast<size_t>(out.channels) >
          kMaxDecodedSamples) {
        out.warning = "the sound decodes to more than " + std::to_string(kMaxDecodedSamples) +
                      " samples; the rest is left out";
        break;
      }
      for (long i = 0; i < frames; ++i)
        for (int c = 0; c < out.channels; ++c) out.data.push_back(FromUnit(pcm[c][i]));
    }
    out.frames = static_cast<int64_t>(out.data.size()) / out.channels;
  }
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
