#pragma once
// The player record, kept in its own enciphered file between launches.

#include <string>

namespace sneakout {

struct PlayerSerializable {
  std::string Id;  // the device id, as the host reports it (filled by Fresh)
  int Gold = 0;
  std::string Language = "English";
  int LastDayLogin = 0;  // day of the month (1..31) of the last start
  int NumberOfDay = 0;   // starts on a new day
  bool IsFirstOpen = false;
  std::string JsonGameData;  // always empty; kept because saved files carry the key
  std::string GameData;      // the whole progress save, as its own JSON text

  // A new record with the defaults, the device id included.
  static PlayerSerializable Fresh();

  // The order here is the order of the keys in the file.
  template <class Self, class F>
  static void Visit(Self& self, F& f) {
    f.Field("Id", self.Id);
    f.Field("Gold", self.Gold);
    f.Field("Language", self.Language);
    f.Field("LastDayLogin", self.LastDayLogin);
    f.Field("NumberOfDay", self.NumberOfDay);
    f.Field("IsFirstOpen", self.IsFirstOpen);
    f.Field("JsonGameData", self.JsonGameData);
    f.Field("GameData", self.GameData);
  }
};

}  // namespace sneakout
