#pragma once

// Hashing, the save cipher and Base64, on OpenSSL. MD5 and Triple DES in ECB mode keep saved text from
// casual editing; they are no protection against a determined reader, and nothing here should be
// used where that matters.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::crypto {

std::array<uint8_t, 16> Md5(std::string_view data);
// Lower-case hex, 32 characters.
std::string Md5Hex(std::string_view data);

// Two-key Triple DES (DES-EDE: key bytes 0-7 encrypt, 8-15 decrypt, 0-7 encrypt again) in ECB mode
// with PKCS#7 padding. The result is raw bytes, a multiple of 8 long; Base64Encode it to store as text.
// nullopt only if OpenSSL refuses, which means a broken installation.
std::optional<std::string> TripleDesEcbEncrypt(std::span<const uint8_t, 16> key, std::string_view plain);
// nullopt when `cipher` is not a whole number of blocks or its padding is wrong, which is what a wrong
// key or damaged data usually gives. A wrong key can still, rarely, pass the padding check and give
// garbage: callers that must know check the content.
std::optional<std::string> TripleDesEcbDecrypt(std::span<const uint8_t, 16> key, std::string_view cipher);

// Standard alphabet with '=' padding, on one line.
std::string Base64Encode(std::string_view bytes);
// Strict: nullopt for a length that is not a multiple of 4, a character outside the alphabet
// (whitespace and line breaks included), or '=' anywhere but the last one or two places.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace platform::crypto
