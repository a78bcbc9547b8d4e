#pragma once
// The sound record: switches and volumes, saved and loaded with the player record.

namespace sneakout {

struct SoundSerializable {
  bool isSound = true;
  float volumeSound = 1;
  bool isMusic = true;
  float volumeMusic = 1;
  bool isVibrate = true;

  static SoundSerializable Fresh() { return {}; }

  // The order here is the order of the keys in the file.
  template <class Self, class F>
  static void Visit(Self& self, F& f) {
    f.Field("isSound", self.isSound);
    f.Field("volumeSound", self.volumeSound);
    f.Field("isMusic", self.isMusic);
    f.Field("volumeMusic", self.volumeMusic);
    f.Field("isVibrate", self.isVibrate);
  }
};

}  // namespace sneakout
