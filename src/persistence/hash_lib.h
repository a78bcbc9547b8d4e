#pragma once
// The cipher of the storage files and the derivation of their names.
//
// A record's file holds Base64(TripleDES(Base64(json))): two-key Triple DES in ECB mode with PKCS#7
// padding, keyed by the MD5 of the pass phrase. It keeps saves from casual editing, nothing more.
//
// The pass phrase is a setting, not a constant of the code: SNEAKOUT_SAVE_PASSPHRASE at build time
// (the default below when unset), replaced at start-up by the host when its environment names one.
// Every installation must use the same phrase, or it cannot read the files another one wrote. The
// phrase never reaches the log.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sneakout {

class HashLib {
 public:
  // Standard alphabet, "=" padding, no line breaks.
  static std::string Base64Encode(std::string_view text);
  // nullopt (and the reason in `error`) for anything that is not strict Base64.
  static std::optional<std::string> Base64Decode(std::string_view text, std::string* error = nullptr);

  // Base64 of the Triple DES encipherment of `text`.
  static std::string EncryptAndDeviceID(std::string_view text);
  // nullopt (and the reason) for bad Base64, a length that is not whole blocks, or bad padding.
  static std::optional<std::string> DecryptAndDeviceID(std::string_view text, std::string* error = nullptr);

  // MD5 of the text, each of its 16 bytes written in decimal without separators ("7", "200"...).
  static std::string GetHashString(std::string_view text);
  // GetHashString of the pass phrase followed by `text`. No device id takes part, despite the name;
  // the storage file names come from here, so it must stay as it is.
  static std::string GetHashStringAndDeviceID(std::string_view text);
  static std::string BytesToString(std::span<const uint8_t> bytes);

  // An empty phrase is refused (the phrase stays as it was), so a blank setting cannot lock saves.
  static bool SetPassPhrase(std::string_view phrase);
  static void ResetPassPhrase();
  static bool UsesDefaultPassPhrase();
};

}  // namespace sneakout
