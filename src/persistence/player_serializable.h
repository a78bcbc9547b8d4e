#pragma once
// The player record, kept in its own enciphered file between launches.

#include <limits>
#include <string>

#include "persistence/record_json.h"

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

  // The order here is the order of the keys in the file. Gold is never spent below 0; the day of the
  // month is 0 before the first start; the day count stops one short of the largest int, so the next
  // new day can still be counted.
  template <class Self, class F>
  static void Visit(Self& self, F& f) {
    f.Field("Id", self.Id);
    f.Field("Gold", self.Gold, kNotNegative);
    f.Field("Language", self.Language);
    f.Field("LastDayLogin", self.LastDayLogin, IntRange{0, 31});
    f.Field("NumberOfDay", self.NumberOfDay, IntRange{0, std::numeric_limits<int>::max() - 1});
    f.Field("IsFirstOpen", self.IsFirstOpen);
    f.Field("JsonGameData", self.JsonGameData);
    f.Field("GameData", self.GameData);
  }
};

}  // namespace sneakout
