#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::crypto {
namespace {

std::string ToHex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0xF];
  }
  return hex;
}

std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

// The test suite of RFC 1321, appendix A.5.
TEST(Md5Test, MatchesTheRfc1321Suite) {
  struct Case {
    std::string input;
    std::string digest;
  };
  const std::vector<Case> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Md5Hex(c.input), c.digest);
    const std::array<uint8_t, 16> raw = Md5(c.input);
    EXPECT_EQ(ToHex(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size())), c.digest);
  }
}

// RFC 4648, section 10, plus bytes that are not text.
TEST(Base64Test, EncodesAndDecodesTheRfc4648Vectors) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\x00\x00", 3), "AAAA"},
      {std::string("\x00", 1), "AA=="},
      {"\xfb\xff\xbf", "+/+/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Base64Encode(c.bytes), c.text);
    EXPECT_EQ(Base64Decode(c.text), c.bytes);
  }
}

// Long enough to need a line break in PEM-style encoders and to go through OpenSSL in several pieces.
TEST(Base64Test, LongInputRoundTripsOnOneLine) {
  for (size_t size : {57u * 2, 49152u, 200000u, 200001u, 200002u}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    const std::string text = Base64Encode(bytes);
    EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Base64Decode(text), bytes);
  }
}

TEST(Base64Test, RejectsMalformedText) {
  const std::vector<std::string> malformed = {
      "Zg",        // padding missing
      "Zg=",       // length not a multiple of 4
      "Zm9vY",     //
      "Z===",      // three padding characters
      "====",      //
      "Zm=v",      // data after padding
      "Zg==Zg==",  // padding in the middle
      "Zm9v!mFy",  // not in the alphabet
      "Zm9v-_==",  // the URL-safe alphabet is a different encoding
      " Zm9",      // whitespace, which OpenSSL alone would skip
      "Zm9v\n",    //
      "Zm 9",      //
      std::string("Zm9\0", 4),
      "Zm9\xc3",  //
  };
  for (const std::string& text : malformed) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(Base64Decode(text), std::nullopt);
  }
}

constexpr std::array<uint8_t, 16> kKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                                          0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};

// The expected values were computed once with the OpenSSL command line, for example
//   printf 'Sneakout' | openssl enc -des-ede-ecb -K 0123456789abcdeffedcba9876543210 -nosalt | xxd -p
// so they check the cipher, the key layout and the padding against an independent implementation.
TEST(TripleDesTest, MatchesTheOpenSslCommandLine) {
  struct Case {
    std::string plain;
    std::string cipher_hex;
  };
  const std::vector<Case> cases = {
      {"", "2e24eeb85aef49ae"},
      {"Sneakout", "ac907298743b50c02e24eeb85aef49ae"},
      {"Escape the house!", "b7a5e54d779ee25cd08b08e9d1078a8a71d7ff4e614ad674"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    const std::optional<std::string> cipher = TripleDesEcbEncrypt(kKey, c.plain);
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(ToHex(*cipher), c.cipher_hex);
    EXPECT_EQ(TripleDesEcbDecrypt(kKey, FromHex(c.cipher_hex)), c.plain);
  }
}

TEST(TripleDesTest, RoundTripsEveryLengthAroundABlock) {
  for (size_t size = 0; size <= 25; ++size) {
    SCOPED_TRACE(size);
    std::string plain(size, '\0');
    for (size_t i = 0; i < size; ++i) plain[i] = static_cast<char>(0xF0 + i);
    const std::optional<std::string> cipher = TripleDesEcbEncrypt(kKey, plain);
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(cipher->size(), (size / 8 + 1) * 8);  // a whole block of padding when already aligned
    EXPECT_EQ(TripleDesEcbDecrypt(kKey, *cipher), plain);
  }
}

// Both key halves take part: a key that differs only in its second half must give other bytes, which
// it would not if only eight bytes reached the cipher.
TEST(TripleDesTest, SecondKeyHalfMatters) {
  std::array<uint8_t, 16> other = kKey;
  other[15] ^= 0x02;  // bit 0 of each DES key byte is parity and ignored, so flip another
  EXPECT_NE(TripleDesEcbEncrypt(other, "Sneakout"), TripleDesEcbEncrypt(kKey, "Sneakout"));
}

// The first block of an encryption of 8 chosen bytes decrypts, on its own, to exactly those bytes, so
// its last bytes act as the padding the decryption checks.
TEST(TripleDesTest, RejectsBadPaddingAndLength) {
  struct Case {
    const char* name;
    std::string last_block;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"padding of zero", std::string("ABCDEFG\x00", 8), std::nullopt},
      {"padding longer than a block", "ABCDEFG\x09", std::nullopt},
      {"padding bytes that disagree", "ABCDEF\x03\x02", std::nullopt},
      {"valid two-byte padding", "ABCDEF\x02\x02", "ABCDEF"},
      {"valid whole-block padding", std::string(8, '\x08'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> cipher = TripleDesEcbEncrypt(kKey, c.last_block);
    ASSERT_TRUE(cipher.has_value());
    ASSERT_EQ(cipher->size(), 16u);
    EXPECT_EQ(TripleDesEcbDecrypt(kKey, cipher->substr(0, 8)), c.expected);
  }

  const std::string good = *TripleDesEcbEncrypt(kKey, "Escape the house!");
  for (const std::string& wrong_length : {std::string(), good.substr(0, 7), good.substr(0, 23), good + "x"}) {
    SCOPED_TRACE(wrong_length.size());
    EXPECT_EQ(TripleDesEcbDecrypt(kKey, wrong_length), std::nullopt);
  }
}

}  // namespace
}  // namespace platform::crypto
