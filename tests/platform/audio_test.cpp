/*
 * Checks sound from the bytes on disk to voices in a running engine. The clip tests load files
 * that are whole, cut, patched or fuzzed, and compare the samples, null results and log lines with
 * what is expected. The source tests play a clip through an engine whose backend is a
 * HeadlessAudio, step it in 20 ms frames, then read the source's own state beside the calls and
 * voices the backend kept. A capture has to exist before the call whose log lines it counts.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "host/headless/headless_audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_file.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Every tone in tests/data/audio is 0.5 s of a 440 Hz sine peaking near 0.7 of full scale, made with sox.
fs::path TestClip(const char* name) {
  return fs::path(SNEAKOUT_TEST_DATA) / "audio" / name;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// An input the sound file fuzzer kept (tests/fuzz/corpus/audio_clip).
std::string FuzzInput(const char* name) {
  const std::string bytes =
      ReadBytes(fs::path(SNEAKOUT_TEST_DATA) / ".." / "fuzz" / "corpus" / "audio_clip" / name);
  // ReadBytes gives an empty string for a file it can't open, and empty input is refused with one
  // line as well, so without this check a fuzzed case could pass without testing its damage.
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

TEST(AudioClipTest, ReadsEveryWavEncodingAndVorbis) {
  const auto reference = AudioClip::Load(TestClip("tone_s32.wav"));
  ASSERT_NE(reference, nullptr);
  struct Case {
    const char* file;
    int channels, frequency;
    int64_t frames;
    int tolerance;  // against the 32-bit file's samples; -1 when not comparable
  };
  // Half a second at 8000 Hz is 4000 frames, and at 22050 Hz it is 11025. The Vorbis file has
  // another rate and is lossy, so its samples can't be set against the reference one by one.
  const Case cases[] = {
      {"tone_u8.wav", 1, 8000, 4000, 600}, {"tone_s16.wav", 1, 8000, 4000, 3},
      {"tone_s24.wav", 1, 8000, 4000, 2},  {"tone_s32.wav", 1, 8000, 4000, 0},
      {"tone_f32.wav", 1, 8000, 4000, 2},  {"tone_stereo_s16.wav", 2, 8000, 4000, 3},
      {"tone.ogg", 1, 22050, 11025, -1},
  };
  for (const auto& c : cases) {
    log::Capture capture;
    const auto clip = AudioClip::Load(TestClip(c.file));
    ASSERT_NE(clip, nullptr) << c.file;
    EXPECT_TRUE(capture.Lines().empty()) << c.file;
    EXPECT_EQ(clip->name(), fs::path(c.file).stem().string());
    EXPECT_EQ(clip->channels(), c.channels) << c.file;
    EXPECT_EQ(clip->frequency(), c.frequency) << c.file;
    // samples() counts frames, not stored values: the stereo file has 4000 frames but 8000 values
    // in data().
    EXPECT_EQ(clip->samples(), c.frames) << c.file;
    EXPECT_NEAR(clip->length(), 0.5f, 1e-4f) << c.file;
    ASSERT_EQ(clip->data().size(), static_cast<size_t>(c.frames * c.channels)) << c.file;
    // Compares by magnitude, so a deep trough counts as much as a crest. About 0.7 of 32767 is
    // near 22900, which leaves some room above the 20000 asked for.
    const int peak =
        std::abs(*std::max_element(clip->data().begin(), clip->data().end(),
                                   [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
    EXPECT_GT(peak, 20000) << c.file << " decodes to something too quiet: sign or byte order";
    if (c.tolerance < 0) continue;
    int worst = 0;
    // Channels are interleaved, so i * channels is the first channel of frame i: frame 10 of the
    // stereo file is value 20, compared with value 10 of the mono reference.
    for (int64_t i = 0; i < c.frames; ++i)
      worst = std::max(worst, std::abs(clip->data()[static_cast<size_t>(i * c.channels)] -
                                       reference->data()[static_cast<size_t>(i)]));
    EXPECT_LE(worst, c.tolerance) << c.file;
  }
}

TEST(AudioClipTest, StreamingReadsTheHeaderOnly) {
  for (const char* file : {"tone_s16.wav", "tone.ogg"}) {
    const auto clip = AudioClip::Load(TestClip(file), AudioClipLoadType::Streaming);
    ASSERT_NE(clip, nullptr) << file;
    EXPECT_TRUE(clip->data().empty()) << file;
    EXPECT_NEAR(clip->length(), 0.5f, 1e-4f) << file;
    EXPECT_EQ(clip->path(), TestClip(file));
  }
}

// Bitwise CRC-32 as Ogg uses it: highest bit first, starting from 0, with no final inversion.
// Bytes 22 to 25 hold the checksum itself and count as zero, so an old value there doesn't change
// the result.
uint32_t OggCrc(const std::string& page) {
  uint32_t crc = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    crc ^= static_cast<uint32_t>(static_cast<unsigned char>(i >= 22 && i < 26 ? 0 : page[i])) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc << 1) ^ (crc & 0x80000000u ? 0x04c11db7u : 0);
  }
  return crc;
}

// The Ogg file with its comment header's count replaced, checksum made good again: damage that a
// checksum cannot see. Assumes, as with sox's files, that the comment packet starts page 1.
std::string WithCommentCount(std::string ogg, uint32_t count) {
  auto u32_at = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(ogg[at + i]);
    return v;
  };
  // A page is a 27-byte header whose last byte is the segment count, a table with one length per
  // segment, then the body those lengths add up to. One segment of 30 bytes gives 27 + 1 + 30 =
  // 58.
  auto page_size = [&](size_t at) {
    const size_t segments = static_cast<unsigned char>(ogg[at + 26]);
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(ogg[at + 27 + i]);
    return 27 + segments + body;
  };
  const size_t page1 = page_size(0);
  const size_t packet = page1 + 27 + static_cast<unsigned char>(ogg[page1 + 26]);
  // The packet opens with 7 bytes of type and signature, then a 4-byte vendor length and the
  // vendor string; the count comes right after. A vendor string of 20 bytes puts it at packet +
  // 31.
  const size_t count_at = packet + 7 + 4 + u32_at(packet + 7);
  for (int i = 0; i < 4; ++i) ogg[count_at + i] = static_cast<char>(count >> (8 * i));
  // Taken after the count is written, and over page 1 alone, since each page has its own checksum.
  // A stale one would get the page refused before the count is looked at.
  const uint32_t crc = OggCrc(ogg.substr(page1, page_size(page1)));
  for (int i = 0; i < 4; ++i) ogg[page1 + 22 + i] = static_cast<char>(crc >> (8 * i));
  return ogg;
}

// A missing or broken file is one logged line and no clip; a file whose data stops short plays what
// it has, with one warning.
class BrokenClipTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so it needs a writable string, and folder_ can be set
    // once it has returned.
    std::string pattern = (fs::temp_directory_path() / "sneakout-audio-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    wav_ = ReadBytes(TestClip("tone_s16.wav"));
    ogg_ = ReadBytes(TestClip("tone.ogg"));
    // A 44-byte header and 4000 two-byte samples. The cut points and patch offsets in these tests
    // count on this layout, so a remade file with extra chunks has to fail here.
    ASSERT_EQ(wav_.size(), 44u + 8000u);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The helper must leave an honest count readable, or the cases built with it prove nothing.
  void ExpectHelperKeepsAGoodFile() {
    ASSERT_NE(AudioClip::LoadFromMemory(WithCommentCount(ogg_, 1), "honest"), nullptr);
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path file = folder_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  // Works on a copy, so wav_ stays good for the next case. Patched(34, {12, 0}) turns the
  // little-endian bits-per-sample field into 12. The offset must lie inside the file.
  std::string Patched(size_t offset, std::initializer_list<unsigned char> values) const {
    std::string bytes = wav_;
    for (unsigned char v : values) bytes[offset++] = static_cast<char>(v);
    return bytes;
  }

  fs::path folder_;
  std::string wav_, ogg_;
};

TEST_F(BrokenClipTest, BrokenFilesGiveNullAndOneLine) {
  ExpectHelperKeepsAGoodFile();
  // In this WAV layout the format chunk starts at byte 12 and the data chunk at byte 36, so the
  // three cuts leave no format, part of a format, and a format without data. Offsets 20, 22, 24
  // and 34 are the encoding, channel count, sample rate and bits per sample.
  const std::pair<const char*, std::string> cases[] = {
      {"empty.wav", ""},
      {"text.wav", "this is not a sound at all"},
      {"riff_only.wav", wav_.substr(0, 12)},
      {"cut_in_format.wav", wav_.substr(0, 30)},
      {"no_data.wav", wav_.substr(0, 36)},
      {"adpcm.wav", Patched(20, {2, 0})},
      {"no_channels.wav", Patched(22, {0, 0})},
      {"twelve_bit.wav", Patched(34, {12, 0})},
      {"zero_rate.wav", Patched(24, {0, 0, 0, 0})},
      {"garbage.ogg", "OggS" + std::string(300, '\x5a')},
      {"cut.ogg", ogg_.substr(0, 200)},
      {"damaged_page.ogg", ogg_.substr(0, 100) + "\x01" + ogg_.substr(101)},
      {"lying_comment_count.ogg", WithCommentCount(ogg_, 0x20000001)},
      {"empty_comment_count.ogg", WithCommentCount(ogg_, 0xFFFFFFFF)},
      // Streams damaged behind good checksums, found by the fuzzer: headers that decoders left memory
      // behind on, one that asked for megabytes, a codebook too large to count, wild samples.
      {"setup_left_behind.ogg", FuzzInput("crash-4733078c89f7951c3be8ae0d79f80888c38ab532")},
      {"headers_refused_late.ogg", FuzzInput("crash-7509881a14f6e1bc0bcda2f81f94fe8c6b6675ef")},
      {"setup_asks_for_megabytes.ogg", FuzzInput("crash-222b3c49619797e41cfd9ddd32fbebc96fb875e9")},
      {"codebook_beyond_counting.ogg", FuzzInput("crash-92dbd0ea2331839af948176f6c63cc5ac07edb00")},
      {"wild_samples.ogg", FuzzInput("crash-6008ad099cb8bcb4dde4ac6e1d346842df6979a7")},
  };
  for (const auto& [name, bytes] : cases) {
    const fs::path file = Write(name, bytes);
    log::Capture capture;
    EXPECT_EQ(AudioClip::Load(file), nullptr) << name;
    EXPECT_EQ(capture.Lines().size(), 1u) << name;
    EXPECT_EQ(capture.Count(file.string()), 1u) << name;
  }
  log::Capture capture;
  EXPECT_EQ(AudioClip::Load(folder_ / "missing.wav"), nullptr);
  EXPECT_EQ(capture.Count("missing.wav"), 1u);
  EXPECT_EQ(capture.Lines().size(), 1u);
}

// A process reads the same sound files for every engine it makes; what it hands out must still be
// what the file holds now, and a file that warns or fails must say so on every read.
TEST_F(BrokenClipTest, AFileReadAgainGivesTheSameSoundAndAChangedOneIsReadAnew) {
  const fs::path file = Write("tone.ogg", ogg_);
  const auto first = AudioClip::Load(file);
  const auto again = AudioClip::Load(file);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(first, again) << "each read is a clip of its own";
  EXPECT_EQ(again->samples(), first->samples());
  EXPECT_EQ(again->data(), first->data());
  EXPECT_EQ(again->name(), "tone");

  // The same name, other bytes: a WAV whose data stops short, which warns on every read.
  Write("tone.ogg", wav_.substr(0, 44 + 1001));
  // The name still ends in .ogg but the bytes are a WAV, so the format has to come from the
  // content. Two reads, because a result kept from the first could return the right clip and lose
  // the warning.
  for (int read = 0; read < 2; ++read) {
    log::Capture capture;
    const auto short_clip = AudioClip::Load(file);
    ASSERT_NE(short_clip, nullptr);
    // 1001 bytes of data are 500 whole two-byte samples and one odd byte, which is dropped.
    EXPECT_EQ(short_clip->samples(), 500) << "read " << read;
    EXPECT_EQ(capture.Lines().size(), 1u) << "read " << read;
  }
  Write("tone.ogg", ogg_.substr(0, 200));
  for (int read = 0; read < 2; ++read) {
    log::Capture capture;
    EXPECT_EQ(AudioClip::Load(file), nullptr) << "read " << read;
    EXPECT_EQ(capture.Count(file.string()), 1u) << "read " << read;
  }
  Write("tone.ogg", ogg_);
  const auto back = AudioClip::Load(file);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->data(), first->data());
}

TEST_F(BrokenClipTest, ShortDataPlaysWhatIsThere) {
  log::Capture capture;
  const auto clip = AudioClip::Load(Write("short.wav", wav_.substr(0, 44 + 1001)));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), 500);
  EXPECT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Count("ends early"), 1u);
}

// Every cut and every damaged header byte must come back as a clip or as null, never as a crash or a
// clip whose sizes disagree.
TEST_F(BrokenClipTest, NoCutOrDamagedByteCrashes) {
  log::Capture quiet;
  testing::internal::CaptureStderr();  // hundreds of refusals, each logged
  // Null is a fine answer here. A clip that does come back must hold samples times channels
  // values, or a reader relying on those counts would run past the data.
  auto check = [](const std::string& bytes, const std::string& what) {
    const auto clip = AudioClip::LoadFromMemory(bytes, what);
    if (clip) {
      EXPECT_EQ(clip->data().size(), static_cast<size_t>(clip->samples() * clip->channels())) << what;
    }
  };
  for (const std::string* file : {&wav_, &ogg_}) {
    // The step is odd, so cuts fall inside samples as well as between them. The 8044-byte WAV gets
    // 218 cuts, the first of them an empty input.
    for (size_t n = 0; n < file->size(); n += 37) check(file->substr(0, n), "cut at " + std::to_string(n));
    for (size_t i = 0; i < std::min<size_t>(file->size(), 160); ++i)
      for (unsigned char v : {0x00, 0x7f, 0xff}) {
        std::string damaged = *file;
        damaged[i] = static_cast<char>(v);
        check(damaged, "byte " + std::to_string(i) + " = " + std::to_string(v));
      }
  }
  testing::internal::GetCapturedStderr();
}

// --- Sources, driven through a real engine ------------------------------------------------------------

class AudioTest : public testing::Test {
 protected:
  void SetUp() override {
    clip_ = AudioClip::Load(TestClip("tone_s16.wav"));
    ASSERT_NE(clip_, nullptr);
    backend_ = std::make_shared<HeadlessAudio>();
    engine_.System<AudioSystem>().SetBackend(backend_);
  }

  AudioSource* MakeSource(const char* name, bool loop = false) {
    // Adding the component enables it while it still has no clip, so playOnAwake starts nothing
    // here. The object owns the component, and the pointer is good as long as that object lives.
    auto* s = engine_.CreateObject(name)->AddComponent<AudioSource>();
    s->clip = clip_;
    s->loop = loop;
    return s;
  }
  // 20 ms frames: 25 of them make one clip length.
  void Run(float seconds) {
    // Rounded, not cut off: 0.4f / 0.02f could land just under 20, and a lost frame would shift
    // the times checked.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.02f)); i < n; ++i) engine_.Frame(0.02f);
  }
  AudioSystem& audio() { return engine_.System<AudioSystem>(); }

  Engine engine_;
  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<HeadlessAudio> backend_;
};

TEST_F(AudioTest, ClipEndsAtItsLengthWhileALoopKeepsGoing) {
  AudioSource* once = MakeSource("Door");
  AudioSource* looped = MakeSource("Fridge", true);
  once->Play();
  looped->Play();
  EXPECT_TRUE(once->isPlaying());
  EXPECT_EQ(backend_->CountOf(HeadlessAudio::CallKind::Start), 2u);

  Run(0.4f);
  EXPECT_TRUE(once->isPlaying());
  EXPECT_NEAR(once->time(), 0.4f, 0.021f);

  // 0.6 s in all. The single play has passed its 0.5 s end, so its voice is stopped and its time
  // goes back to 0; the loop has wrapped to 0.6 - 0.5 = 0.1.
  Run(0.2f);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->time(), 0.0f);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_NEAR(looped->time(), 0.1f, 0.021f);
  EXPECT_EQ(backend_->CountOf(HeadlessAudio::CallKind::Stop), 1u);

  Run(2.0f);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_LT(looped->time(), 0.5f);
  EXPECT_EQ(backend_->voices().size(), 1u);
  EXPECT_EQ(audio().VoiceCount(), 1u);
}

TEST_F(AudioTest, SoundKeepsRealTimeWhenTheGameIsFrozen) {
  // Game time stands still, yet the clip runs out between 0.4 and 0.6 s, so voices must advance by
  // real frame time.
  engine_.time().timeScale = 0;
  AudioSource* s = MakeSource("Alarm");
  s->Play();
  Run(0.4f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.4f, 0.021f);
  Run(0.2f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseHoldsTheClock) {
  AudioSource* s = MakeSource("Radio");
  s->Play();
  Run(0.2f);
  // A paused source is not playing, but its voice stays in the backend, marked as paused, and
  // keeps its place.
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Run(1.0f);
  EXPECT_NEAR(s->time(), 0.2f, 0.021f);
  ASSERT_EQ(backend_->voices().size(), 1u);
  EXPECT_TRUE(backend_->voices().begin()->second.paused);

  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Run(0.2f);
  EXPECT_TRUE(s->isPlaying());
  Run(0.2f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ListenerPauseHoldsAllButThoseThatIgnoreIt) {
  AudioSource* game = MakeSource("Footsteps");
  AudioSource* menu = MakeSource("Click");
  menu->ignoreListenerPause = true;
  game->Play();
  menu->Play();
  // Static, and works here without an AudioListener in the scene. Unlike Pause on a source, it
  // leaves isPlaying true while the clock stands.
  AudioListener::SetPause(true);
  Run(1.0f);
  EXPECT_TRUE(game->isPlaying()) << "held, not paused by its source";
  EXPECT_NEAR(game->time(), 0.0f, 0.021f);
  EXPECT_FALSE(menu->isPlaying());
  AudioListener::SetPause(false);
  Run(0.6f);
  EXPECT_FALSE(game->isPlaying());
}

TEST_F(AudioTest, OneShotsEndOnTheirOwnAndStopWithTheirSource) {
  AudioSource* s = MakeSource("Hum", true);
  s->Play();
  s->PlayOneShot(clip_, 0.5f);
  Run(0.1f);
  s->PlayOneShot(clip_);
  EXPECT_EQ(audio().VoiceCount(), 3u);
  // The one-shots are now 0.8 and 0.7 s old and have both ended, which leaves the loop's voice.
  Run(0.7f);
  EXPECT_EQ(audio().VoiceCount(), 1u);
  EXPECT_TRUE(s->isPlaying());

  s->Stop();
  EXPECT_EQ(audio().VoiceCount(), 0u);
  // loop is still set on the source, yet this voice ends after one pass: a one-shot does not take
  // the flag over.
  s->PlayOneShot(clip_);
  EXPECT_TRUE(s->isPlaying()) << "a one-shot alone counts as playing";
  Run(0.6f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(backend_->voices().empty());

  log::Capture capture;
  s->PlayOneShot(nullptr);
  EXPECT_EQ(capture.Count("null AudioClip"), 1u);
  EXPECT_EQ(audio().VoiceCount(), 0u);
}

TEST_F(AudioTest, MixFollowsVolumeMuteAndDistance) {
  GameObject* ears = engine_.CreateObject("Ears");
  ears->AddComponent<AudioListener>();
  AudioSource* far_right = MakeSource("TV", true);
  far_right->transform()->SetPosition({4, 0, 0});
  far_right->spatialBlend = 1;
  far_right->volume = 0.8f;
  AudioSource* flat = MakeSource("Music", true);
  flat->transform()->SetPosition({4, 0, 0});
  flat->volume = 0.8f;
  far_right->Play();
  flat->Play();
  // The voice id ties the two sides together: the audio system knows which source a voice belongs
  // to, and the backend holds its mix. at() throws if the backend lacks the id.
  auto mix_of = [&](AudioSource* s) {
    for (const auto& v : audio().Voices())
      if (v.source == s) return backend_->voices().at(v.id).mix;
    ADD_FAILURE() << "no voice";
    return VoiceMix{};
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    float spatial_volume, spatial_pan, flat_volume;
  };
  // Changes add up from row to row. The spatial source starts at 0.8 / 4 = 0.2, full right;
  // halving the global volume gives 0.1 and 0.4. Turning the listener flips the pan but not the
  // loudness, as the distance is unchanged.
  const Step steps[] = {
      {"as placed", [] {}, 0.2f, 1, 0.8f},
      {"global half", [] { AudioListener::SetVolume(0.5f); }, 0.1f, 1, 0.4f},
      {"listener turned round",
       [&] {
         ears->transform()->SetEulerAngles({0, 180, 0});
       },
       0.1f, -1, 0.4f},
      {"linear beyond max",
       [&] {
         // The source is 4 away, beyond a maxDistance of 3, so linear rolloff gives silence. The
         // pan is still worked out.
         far_right->rolloffMode = AudioRolloffMode::Linear;
         far_right->maxDistance = 3;
       },
       0, -1, 0.4f},
      {"global mute", [&] { audio().SetMute(true); }, 0, -1, 0},
  };
  for (const auto& step : steps) {
    step.change();
    engine_.Frame(0.02f);
    EXPECT_NEAR(mix_of(far_right).volume, step.spatial_volume, 1e-5f) << step.what;
    EXPECT_NEAR(mix_of(far_right).pan, step.spatial_pan, 1e-5f) << step.what;
    EXPECT_NEAR(mix_of(flat).volume, step.flat_volume, 1e-5f) << step.what;
    EXPECT_EQ(mix_of(flat).pan, 0) << step.what;
  }
}

TEST_F(AudioTest, DisabledSourcesRefuseAndDeactivationSilences) {
  AudioSource* s = MakeSource("Phone");
  s->SetEnabled(false);
  {
    log::Capture capture;
    s->Play();
    EXPECT_EQ(capture.Count("disabled audio source"), 1u);
  }
  EXPECT_FALSE(s->isPlaying());

  s->SetEnabled(true);  // playOnAwake: enabling plays
  EXPECT_TRUE(s->isPlaying());
  Run(0.2f);
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(backend_->voices().empty());
  // Showing the object plays the clip again from 0, not from the 0.2 s it had reached.
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

// Time keeping is the system's, so a run without a device ends clips on the same frame, and a device
// plugged in mid-clip picks the voice up where it is.
TEST(AudioNoBackendTest, KeepsTheSameTimeAndHandsOverMidClip) {
  Engine engine;
  auto* s = engine.CreateObject("Kettle")->AddComponent<AudioSource>();
  s->clip = AudioClip::Load(TestClip("tone.ogg"));
  s->Play();
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
  auto backend = std::make_shared<HeadlessAudio>();
  // Ten frames in, the new backend gets a single Start that carries the position reached, 0.2 s,
  // instead of 0.
  engine.System<AudioSystem>().SetBackend(backend);
  ASSERT_EQ(backend->calls().size(), 1u);
  EXPECT_EQ(backend->calls()[0].kind, HeadlessAudio::CallKind::Start);
  EXPECT_NEAR(backend->calls()[0].seconds, 0.2, 0.021);
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
  EXPECT_TRUE(s->isPlaying());
  // Twenty frames made 0.4 s; six more make 0.52, just past the end of the 0.5 s clip.
  for (int i = 0; i < 6; ++i) engine.Frame(0.02f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(backend->voices().empty());
}

TEST(AudioSceneTest, ClipsLoadOnceFromTheAssetFolderAndMissingOnesStaySilent) {
  Engine engine;
  SceneCatalog catalog;
  catalog.asset_dir = SNEAKOUT_TEST_DATA;
  engine.SetSceneCatalog(catalog);
  // Has to come before BuildText, which needs the types registered to make components from their
  // names.
  RegisterAudioTypes(engine.registry());
  log::Capture capture;
  SceneBuilder builder(engine);
  std::string error;
  ASSERT_TRUE(builder.BuildText(R"({"objects": [
    {"name": "Radio", "components": [{"type": "AudioSource", "clip": "audio/tone.ogg", "loop": true}]},
    {"name": "Radio2", "components": [{"type": "AudioSource", "clip": "audio/tone.ogg", "volume": 0.5}]},
    {"name": "Ghost", "components": [{"type": "AudioSource", "clip": "audio/missing.wav"}]},
    {"name": "Ghost2", "components": [{"type": "AudioSource", "clip": "audio/missing.wav"}]},
    {"name": "Ears", "components": [{"type": "AudioListener"}]}
  ]})",
                                "sounds.scene", &error))
      << error;
  builder.Commit();
  auto* radio = engine.Find("Radio")->GetComponent<AudioSource>();
  EXPECT_TRUE(radio->isPlaying()) << "playOnAwake";
  // Both sources point at the same clip object, whereas two calls of AudioClip::Load give two.
  EXPECT_EQ(radio->clip, engine.Find("Radio2")->GetComponent<AudioSource>()->clip);
  EXPECT_EQ(radio->clip->resourcePath(), "audio/tone.ogg");
  EXPECT_EQ(engine.Find("Ghost")->GetComponent<AudioSource>()->clip, nullptr);
  EXPECT_FALSE(engine.Find("Ghost")->GetComponent<AudioSource>()->isPlaying());
  // Two objects ask for the missing file but one line is logged, so a failed load is remembered
  // too.
  EXPECT_EQ(capture.Count("missing.wav"), 1u);
  EXPECT_EQ(engine.System<AudioSystem>().listener(), engine.Find("Ears")->GetComponent<AudioListener>());

  GameObject* copy = engine.Instantiate(engine.Find("Radio"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<AudioSource>()->clip, radio->clip);
  EXPECT_TRUE(copy->GetComponent<AudioSource>()->loop);
}

}  // namespace
}  // namespace platform
