/*
 * Drives the game's sound and music managers through a loaded scene and judges them by the voices
 * the audio system reports, with the volume, pan and clip each is mixed at. A test first sets any
 * sound record it needs, then loads a scene, and only then has manager pointers to call. Requests
 * take effect over frames, so the tests run one or more frames between asking for a sound and
 * looking at its voice. Flat sounds come from a source on the manager, located ones from emitters
 * kept as its children, which is why the helpers look voices up in two ways.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/audio_3d.h"
#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "game/support/game_fixture.h"
#include "persistence/runtime_storage_data.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"

using namespace sneakout;
using game_testing::GameTest;
using platform::AudioSource;
using platform::AudioSystem;
using platform::Vec3;

namespace {

// The game's own managers, as the loading scene carries them, and a listener at the origin.
constexpr const char* kAudioScene = R"({
  "objects": [
    { "template": "sounds/SoundManager" },
    { "template": "sounds/MusicManager" },
    { "name": "Ears", "components": [ { "type": "AudioListener" } ] }
  ]
})";

// Holds the managers of the scene loaded last. After NewEngine the pointers are stale until Load
// runs again, so a test that loops over engines has to load in each round.
class Sounds : public GameTest {
 protected:
  // A failed assertion here leaves only this helper, not the test that called it, so tests that
  // depend on a manager assert its pointer themselves.
  void Load(const std::string& text) {
    const auto file = data() / "audio.json";
    // The stream is a temporary, closed at the end of this statement; the text is therefore on
    // disk before the loader opens the file.
    std::ofstream(file) << text;
    std::string error;
    ASSERT_TRUE(engine().LoadSceneFile(file, &error)) << error;
    RunFrames(1);
    sound_ = SoundManager::Existing();
    music_ = MusicManager::Existing();
  }
  void LoadGameManagers() { Load(kAudioScene); }

  AudioSystem& audio() { return engine().System<AudioSystem>(); }
  // The result is a copy taken at this moment. After another frame or a moved listener it must be
  // asked for again to see the new mix.
  std::vector<AudioSystem::VoiceInfo> VoicesOf(const AudioSource* source) {
    std::vector<AudioSystem::VoiceInfo> out;
    for (const auto& v : audio().Voices())
      if (v.source == source) out.push_back(v);
    return out;
  }
  // The voices of the located-sound emitters, in the order they started.
  std::vector<AudioSystem::VoiceInfo> EmitterVoices() {
    std::vector<AudioSystem::VoiceInfo> out;
    for (const auto& v : audio().Voices())
      if (v.source && v.source->GetComponent<Audio3D>()) out.push_back(v);
    return out;
  }
  // Unlike EmitterVoices this also finds emitters that are silent now, so it shows how many were
  // made. It reads the manager's children and needs sound_ to be set.
  std::vector<platform::Transform*> Emitters() {
    std::vector<platform::Transform*> out;
    for (platform::Transform* child : sound_->transform()->children())
      if (child->gameObject()->GetComponent<Audio3D>()) out.push_back(child);
    return out;
  }

  // Counts lines of level Warning and above; each comparison adds 0 or 1, which relies on the
  // levels being ordered by severity.
  static size_t Complaints(const platform::log::Capture& log) {
    size_t n = 0;
    for (const auto& [level, line] : log.Lines()) n += level >= platform::log::Level::Warning;
    return n;
  }

  SoundManager* sound_ = nullptr;
  MusicManager* music_ = nullptr;
};

}  // namespace

TEST_F(Sounds, EveryIdHasAShortAudibleClipOfItsOwn) {
  // Opened before the load, so that complaints made while the clips are read are counted too.
  platform::log::Capture log;
  LoadGameManagers();
  ASSERT_NE(sound_, nullptr);
  ASSERT_NE(music_, nullptr);
  EXPECT_EQ(Complaints(log), 0u);

  // Puts effects and music into one list, so both pass the same checks with only the allowed
  // length differing: 0.05 to 10 seconds for an effect, 10 to 40 for a tune.
  struct Expect {
    std::shared_ptr<platform::AudioClip> clip;
    std::string id;
    float min_seconds, max_seconds;
  };
  std::vector<Expect> all;
  for (const auto& entry : EnumTable(Sound{}))
    if (entry.value != Sound::None)
      all.push_back({sound_->ConvertToClip(entry.value), entry.name, 0.05f, 10.0f});
  for (const auto& entry : EnumTable(Music{}))
    all.push_back({music_->ConverToClip(entry.value), std::string("Music ") + entry.name, 10.0f, 40.0f});
  // 44 effects without None, and 3 tunes. A new id fails here until the count is raised, which
  // keeps the tables and this test in step.
  ASSERT_EQ(all.size(), 44u + 3u);

  // One set for both tables, so an effect may not share its file with a tune either.
  std::set<std::string> files;
  for (const Expect& e : all) {
    SCOPED_TRACE(e.id);
    ASSERT_NE(e.clip, nullptr);
    EXPECT_GE(e.clip->length(), e.min_seconds);
    EXPECT_LE(e.clip->length(), e.max_seconds);
    EXPECT_EQ(e.clip->channels(), 1);
    EXPECT_EQ(e.clip->frequency(), 22050);
    const auto& samples = e.clip->data();
    // Must stop the test when empty: max_element would then return the end, which may not be
    // dereferenced in the next step.
    ASSERT_FALSE(samples.empty());
    // The loudest sample by size, whatever its sign: of 9000 and -12000 the second wins and the
    // peak is 12000. The samples are widened to int before abs, so -32768 gives 32768 without
    // overflow.
    const int peak = std::abs(*std::max_element(
        samples.begin(), samples.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
    EXPECT_GT(peak, 8000) << "too quiet to hear";
    EXPECT_TRUE(files.insert(e.clip->resourcePath()).second) << "shares its file with another id";
  }
  EXPECT_EQ(sound_->ConvertToClip(Sound::None), nullptr);
}

TEST_F(Sounds, TheSoundRecordSwitchesAndVolumesApplyFromTheFirstFrame) {
  struct Case {
    bool isSound, isMusic;
  };
  // All four pairs of switches, so that a manager listening to the other one's switch would show.
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "sound " << c.isSound << ", music " << c.isMusic);
    NewEngine();
    // The record has to be in place before the managers load, since the test expects its values
    // from the first voices on.
    RuntimeStorageData::Sound = std::make_shared<SoundSerializable>();
    RuntimeStorageData::Sound->isSound = c.isSound;
    RuntimeStorageData::Sound->isMusic = c.isMusic;
    RuntimeStorageData::Sound->volumeSound = 0.8f;
    RuntimeStorageData::Sound->volumeMusic = 0.5f;
    LoadGameManagers();

    sound_->PlaySound(Sound::Claim, 1);
    // One unit from the listener is near enough for full volume, so the expected 0.8 is the
    // record's volume with no fade in it.
    sound_->PlaySoundAtLocation(Sound::OpenDoor, Vec3(0, 0, 1), 1);
    RunFrames(1);
    const auto flat = VoicesOf(sound_->audioSourceNormal.Get());
    const auto located = EmitterVoices();
    const auto tune = VoicesOf(music_->audioSource.Get());
    // A switched-off sound still has its voice, mixed at volume 0. The size checks also guard the
    // indexing below.
    ASSERT_EQ(flat.size(), 1u);
    ASSERT_EQ(located.size(), 1u);
    ASSERT_EQ(tune.size(), 1u);
    EXPECT_FLOAT_EQ(flat[0].mix.volume, c.isSound ? 0.8f : 0.0f);
    EXPECT_FLOAT_EQ(located[0].mix.volume, c.isSound ? 0.8f : 0.0f);
    EXPECT_EQ(tune[0].clip, music_->ConverToClip(Music::Login));
    // The tune plays at a base level of 0.3, scaled by the record's 0.5: 0.15 when music is on.
    EXPECT_FLOAT_EQ(tune[0].mix.volume, c.isMusic ? 0.5f * 0.3f : 0.0f);

    // The switches in play change the record too, so the choice is saved with it.
    sound_->Turn(!c.isSound);
    // Both switches are flipped while the voices play, so each case also covers the way back:
    // music that began at 0 must rise to 0.15 without being started again.
    music_->Turn(!c.isMusic);
    RunFrames(1);
    EXPECT_EQ(RuntimeStorageData::Sound->isSound, !c.isSound);
    EXPECT_EQ(RuntimeStorageData::Sound->isMusic, !c.isMusic);
    EXPECT_FLOAT_EQ(VoicesOf(music_->audioSource.Get())[0].mix.volume, c.isMusic ? 0.0f : 0.15f);
    EXPECT_FLOAT_EQ(EmitterVoices()[0].mix.volume, c.isSound ? 0.0f : 0.8f);
  }
}

TEST_F(Sounds, AMissingOrBrokenClipFileLogsOneLineAndPlaysNothing) {
  const auto broken = data() / "broken.ogg";
  std::ofstream(broken) << "OggS this is not a stream";
  // Two ways to have no clip: a path with no file behind it, and a file that exists but does not
  // decode.
  for (const std::string& file : {(data() / "missing.ogg").string(), broken.string()}) {
    SCOPED_TRACE(file);
    NewEngine();
    platform::log::Capture log;
    // The path is pasted into the JSON unescaped, so it must hold no quote or backslash. Both
    // source fields point at the same child, which lets the loop check further down watch a single
    // source.
    Load(R"({ "objects": [ {
      "name": "Sounds",
      "components": [ { "type": "SoundManager", "audioSourceNormal": "./Normal", "audioSourceSpecial": "./Normal",
                        "sounds": [ { "sound": "Claim", "clip": ")" +
         file + R"(" },
                                    { "sound": "Click", "clip": "sounds/effects/Click.ogg" } ] } ],
      "children": [ { "name": "Normal", "components": [ { "type": "AudioSource", "playOnAwake": false } ] } ]
    } ] })");
    ASSERT_NE(sound_, nullptr);
    // The pair of checks means one complaint in all, and that it is the one naming the file.
    EXPECT_EQ(Complaints(log), 1u);
    EXPECT_EQ(log.Count(file), 1u);

    // Every way of playing used here gets the id without a clip; the half second that follows
    // gives those that act later the time to do so.
    sound_->PlaySound(Sound::Claim, 1);
    sound_->PlaySoundAtLocation(Sound::Claim, Vec3(1, 0, 0), 1);
    sound_->PlayOnShotCustom(Sound::Claim, 1, 0.1f, 2);
    sound_->PlaySoundWithPlaying(Sound::Claim);
    sound_->PlayLoopInfinity(Sound::Claim);
    sound_->PlaySoundAsync(Sound::Claim);
    RunSeconds(0.5);
    EXPECT_EQ(audio().VoiceCount(), 0u);
    EXPECT_EQ(sound_->GetSoundLength(Sound::Claim), 0.0f);
    EXPECT_EQ(Complaints(log), 1u) << "playing it says nothing more";

    sound_->PlaySound(Sound::Click, 1);  // the rest of the table still plays
    RunFrames(1);
    EXPECT_EQ(audio().VoiceCount(), 1u);

    // A loop asked for by an id without a clip silences the loop that was on.
    sound_->PlayLoopInfinity(Sound::Click);
    RunFrames(1);
    // The loop must be seen playing first, or the check that it stopped would pass for a loop that
    // never began.
    ASSERT_TRUE(engine().FindByPath("Sounds/Normal")->GetComponent<platform::AudioSource>()->isPlaying());
    sound_->PlayLoopInfinity(Sound::Claim);
    RunFrames(1);
    EXPECT_FALSE(engine().FindByPath("Sounds/Normal")->GetComponent<platform::AudioSource>()->isPlaying());
  }
}

TEST_F(Sounds, LocatedSoundsFadeWithTheDistanceToTheListener) {
  LoadGameManagers();
  struct Case {
    float distance, volumeMultiply, heard;
  };
  // The expected fade is full up to 2 units, zero from 24, and a straight line between: (24 -
  // distance) / 22. At 7.5 that is 16.5 / 22 = 0.75, at 13 it is 11 / 22 = 0.5.
  const std::vector<Case> cases = {
      {0, 1, 1},         {2, 1, 1},  {7.5f, 1, 0.75f}, {13, 1, 0.5f},
      {18.5f, 1, 0.25f}, {24, 1, 0}, {40, 1, 0},       {0.5f, 0.5f, 0.5f},  // the caller's scale on top
  };
  // All at once, each on its own emitter, spread along the listener's right.
  for (const Case& c : cases)
    sound_->PlaySoundAtLocation(Sound::ClockRing, Vec3(c.distance, 0, 0), c.volumeMultiply);
  RunFrames(1);
  const auto voices = EmitterVoices();
  // Eight requests in one frame find no free emitter to reuse, so there must be eight voices. The
  // loop then pairs voice i with case i, which rests on the voices being listed in starting order.
  ASSERT_EQ(voices.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].distance);
    const auto* v = &voices[i];
    EXPECT_NEAR(v->source->transform()->position().x, cases[i].distance, 1e-4);
    EXPECT_NEAR(v->mix.volume, cases[i].heard, 1e-3);
    // Pan is checked only where there is a clear direction and something to hear; a sound at the
    // listener has no side.
    if (cases[i].distance > 0.5f && cases[i].heard > 0) {
      EXPECT_GT(v->mix.pan, 0.9f) << "heard from the right";
    }
  }
  // The fade follows the listener while the clip plays.
  engine().FindByPath("Ears")->transform()->SetPosition(Vec3(40, 0, 0));
  RunFrames(1);
  const auto moved = EmitterVoices();
  ASSERT_EQ(moved.size(), cases.size());
  EXPECT_NEAR(moved[6].mix.volume, 1, 1e-3);  // the one 40 away is now at the listener
  EXPECT_NEAR(moved[0].mix.volume, 0, 1e-3);  // and the one at the origin out of reach
}

TEST_F(Sounds, EmittersAreKeptAndTheOneFreeLongestIsUsedNext) {
  LoadGameManagers();
  // Three clips of different lengths, so their emitters become free at different times. The
  // request for None that follows must not make a fourth.
  sound_->PlaySoundAtLocation(Sound::ClockRing, Vec3(1, 0, 0), 1);
  sound_->PlaySoundAtLocation(Sound::OpenDoor, Vec3(2, 0, 0), 1);
  sound_->PlaySoundAtLocation(Sound::Click, Vec3(3, 0, 0), 1);
  sound_->PlaySoundAtLocation(Sound::None, Vec3(4, 0, 0), 1);
  const auto emitters = Emitters();
  ASSERT_EQ(emitters.size(), 3u);
  // Waiting out ClockRing, the longest of the three, with a small margin brings every emitter back
  // to the queue.
  RunSeconds(sound_->GetSoundLength(Sound::ClockRing) + 0.1);
  EXPECT_EQ(sound_->queue3d.size(), 3u);
  EXPECT_EQ(EmitterVoices().size(), 0u);

  // Click's emitter came back first, then OpenDoor's, then ClockRing's.
  for (platform::Transform* expected : {emitters[2], emitters[1]}) {
    sound_->PlaySoundAtLocation(Sound::Claim, Vec3(9, 0, 0), 1);
    EXPECT_EQ(Emitters().size(), 3u);
    EXPECT_EQ(expected->position().x, 9);
  }
  // The emitter freed last has not been taken: it still stands where ClockRing was played.
  EXPECT_EQ(emitters[0]->position().x, 1);
}

TEST_F(Sounds, SlidersFadeTheVolumesAndTheRecordRemembersThem) {
  RuntimeStorageData::Sound = std::make_shared<SoundSerializable>();
  LoadGameManagers();
  // Sets the level that the slider is later multiplied with; without a changed slider the source
  // takes it as it is.
  music_->PlaySound(Music::Flutter, 0.5f);
  EXPECT_FLOAT_EQ(music_->audioSource->volume, 0.5f);

  sound_->VolumeChange(0);
  music_->VolumeChange(0.5f);
  RunSeconds(0.5);
  // Still above zero after half a second and at zero after 1.05: the change is a fade of about a
  // second at most, not a jump.
  EXPECT_GT(sound_->audioSourceNormal->volume, 0);
  RunSeconds(0.55);
  EXPECT_FLOAT_EQ(sound_->audioSourceNormal->volume, 0);
  EXPECT_FLOAT_EQ(sound_->audioSourceSpecial->volume, 0);
  // This emitter is first used after the slider moved, so it must take the current volume and not
  // start at the default.
  sound_->PlaySoundAtLocation(Sound::Claim, Vec3(0), 1);
  RunFrames(1);
  ASSERT_EQ(EmitterVoices().size(), 1u);
  EXPECT_FLOAT_EQ(EmitterVoices()[0].mix.volume, 0);

  // The music slider scales the level the chase is played at, it does not replace it.
  RunSeconds(2);
  // 0.5 asked for times 0.5 on the slider. Starting the main tune at its base level then gives 0.3
  // * 0.5 = 0.15 at once, with no frame run in between.
  EXPECT_NEAR(music_->audioSource->volume, 0.25f, 1e-4);
  music_->PlaySound(Music::Main, music_->_musicBaseVolume);
  EXPECT_NEAR(music_->audioSource->volume, 0.15f, 1e-4);
  // The record keeps the slider positions, not the products: 0.5 for music, neither 0.25 nor 0.15.
  EXPECT_FLOAT_EQ(RuntimeStorageData::Sound->volumeSound, 0);
  EXPECT_FLOAT_EQ(RuntimeStorageData::Sound->volumeMusic, 0.5f);
}

TEST_F(Sounds, AnAsynchronousOneShotRefusesAnotherUntilItsClipIsOver) {
  LoadGameManagers();
  const auto* normal = sound_->audioSourceNormal.Get();
  const float length = sound_->GetSoundLength(Sound::DogBraking);
  sound_->PlaySoundAsync(Sound::DogBraking);
  RunSeconds(length * 0.5);
  // Asked for halfway through the clip; if it were accepted there would be two voices on the
  // source.
  sound_->PlaySoundAsync(Sound::DogBraking);
  RunFrames(1);
  EXPECT_EQ(VoicesOf(normal).size(), 1u);
  // Brings the total just past the clip's length, so the next request must be let through.
  RunSeconds(length * 0.5 + 0.05);
  sound_->PlaySoundAsync(Sound::DogBraking);
  RunFrames(1);
  EXPECT_EQ(VoicesOf(normal).size(), 1u);
  // A position under 0.1 seconds shows that this voice is the new one and not the first still
  // running.
  EXPECT_LT(VoicesOf(normal)[0].time, 0.1);
}
