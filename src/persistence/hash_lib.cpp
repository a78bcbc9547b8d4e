/*
 * Turns record text into file text and back, and derives the storage file names, all from one pass
 * phrase held for the whole process. Each call uses the phrase as it stands at that moment, so
 * SetPassPhrase has to run before the first name is derived or the first file is read. A later
 * change gives both another key and other file names.
 */
#include "persistence/hash_lib.h"

#include "platform/crypto.h"
#include "platform/log.h"

#ifndef SNEAKOUT_SAVE_PASSPHRASE
// Files written by every install so far are enciphered under this phrase; changing the default makes
// them unreadable.
#define SNEAKOUT_SAVE_PASSPHRASE "Qm7#Lp2!Wx9@Rt4$Zk8%Nd3&J"
#endif

namespace sneakout {
namespace {

std::string& PassPhraseText() {
  static std::string phrase = SNEAKOUT_SAVE_PASSPHRASE;
  return phrase;
}

// An MD5 is 16 bytes, exactly the two 8-byte keys of two-key Triple DES, so a phrase of whatever
// length fits.
std::array<uint8_t, 16> CipherKey() {
  return platform::crypto::Md5(PassPhraseText());
}

}  // namespace

std::string HashLib::Base64Encode(std::string_view text) {
  return platform::crypto::Base64Encode(text);
}

std::optional<std::string> HashLib::Base64Decode(std::string_view text, std::string* error) {
  auto bytes = platform::crypto::Base64Decode(text);
  if (!bytes && error) *error = "the text is not Base64";
  return bytes;
}

std::string HashLib::EncryptAndDeviceID(std::string_view text) {
  const auto key = CipherKey();
  auto cipher = platform::crypto::TripleDesEcbEncrypt(key, text);
  if (!cipher) {
    // Only a broken OpenSSL refuses to encipher; an empty result makes the caller keep the old file.
    platform::log::Error("[HashLib] the cipher refused to run");
    return {};
  }
  return platform::crypto::Base64Encode(*cipher);
}

// A wrong phrase usually ends as bad padding, but the padding can match by chance, so a result
// does not prove that the phrase was right.
std::optional<std::string> HashLib::DecryptAndDeviceID(std::string_view text, std::string* error) {
  auto cipher = platform::crypto::Base64Decode(text);
  if (!cipher) {
    if (error) *error = "the enciphered text is not Base64";
    return std::nullopt;
  }
  const auto key = CipherKey();
  auto plain = platform::crypto::TripleDesEcbDecrypt(key, *cipher);
  if (!plain && error) *error = "the enciphered text has a wrong length or padding";
  return plain;
}

std::string HashLib::GetHashString(std::string_view text) {
  const auto digest = platform::crypto::Md5(text);
  return BytesToString(digest);
}

std::string HashLib::GetHashStringAndDeviceID(std::string_view text) {
  std::string joined = PassPhraseText();
  joined += text;
  return GetHashString(joined);
}

// Bytes 7, 200 and 15 give "720015". A byte takes at most three digits, hence the reserve; a
// 16-byte digest gives 16 to 48 characters.
std::string HashLib::BytesToString(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (uint8_t b : bytes) out += std::to_string(static_cast<unsigned>(b));
  return out;
}

bool HashLib::SetPassPhrase(std::string_view phrase) {
  if (phrase.empty()) {
    platform::log::Warning("[HashLib] an empty save pass phrase was refused; the previous one stays");
    return false;
  }
  PassPhraseText() = std::string(phrase);
  return true;
}

void HashLib::ResetPassPhrase() {
  PassPhraseText() = SNEAKOUT_SAVE_PASSPHRASE;
}

// Compares the text, so a host that sets the very same phrase still counts as using the default.
bool HashLib::UsesDefaultPassPhrase() {
  return PassPhraseText() == SNEAKOUT_SAVE_PASSPHRASE;
}

}  // namespace sneakout
