#include "platform/crypto.h"

#include <openssl/err.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>

#include "platform/log.h"

namespace platform::crypto {

namespace {

// Left to itself, OpenSSL tears itself down in an exit hook of its own, and nothing could encipher a
// save any more once the process has begun to end (another library's exit hook, a static's
// destructor). Its memory goes back with the process anyway.
void SetUpOpenSsl() {
  static const bool ready = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
  (void)ready;
}

// OpenSSL takes int lengths; larger inputs go through in pieces of these sizes. Each is a whole number
// of Base64 groups (3 bytes in, 4 characters out), so no piece but the last is padded.
constexpr size_t kEncodeChunkBytes = 3 * 16384;
constexpr size_t kDecodeChunkChars = 4 * 16384;

constexpr size_t kDesBlock = 8;

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}
unsigned char* Bytes(std::string& text) {
  return reinterpret_cast<unsigned char*>(text.data());
}

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

std::optional<std::string> RunTripleDes(std::span<const uint8_t, 16> key, std::string_view input,
                                        bool encrypt) {
  if (input.size() > static_cast<size_t>(INT_MAX) - kDesBlock) return std::nullopt;
  SetUpOpenSsl();
  CipherContext context(EVP_CIPHER_CTX_new());
  std::string output(input.size() + kDesBlock, '\0');
  int written = 0;
  int final_written = 0;
  const bool ok = context != nullptr &&
                  EVP_CipherInit_ex2(context.get(), EVP_des_ede_ecb(), key.data(), nullptr, encrypt ? 1 : 0,
                                     nullptr) == 1 &&
                  EVP_CipherUpdate(context.get(), Bytes(output), &written, Bytes(input),
                                   static_cast<int>(input.size())) == 1 &&
                  EVP_CipherFinal_ex(context.get(), Bytes(output) + written, &final_written) == 1;
  if (!ok) {
    // A bad padding leaves an entry in this thread's OpenSSL error queue; clear it so it is not
    // blamed on whatever uses OpenSSL next.
    ERR_clear_error();
    return std::nullopt;
  }
  output.resize(static_cast<size_t>(written + final_written));
  return output;
}

bool IsBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::array<uint8_t, 16> Md5(std::string_view data) {
  SetUpOpenSsl();
  std::array<uint8_t, 16> digest{};
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
      length != digest.size()) {
    ERR_clear_error();
    log::Error("[Crypto] OpenSSL cannot compute MD5; is its default provider installed?");
    digest.fill(0);
  }
  return digest;
}

std::string Md5Hex(std::string_view data) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(32);
  for (uint8_t byte : Md5(data)) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0xF];
  }
  return hex;
}

std::optional<std::string> TripleDesEcbEncrypt(std::span<const uint8_t, 16> key, std::string_view plain) {
  std::optional<std::string> cipher = RunTripleDes(key, plain, true);
  if (!cipher) log::Error("[Crypto] OpenSSL cannot encrypt with DES-EDE-ECB");
  return cipher;
}

std::optional<std::string> TripleDesEcbDecrypt(std::span<const uint8_t, 16> key, std::string_view cipher) {
  if (cipher.empty() || cipher.size() % kDesBlock != 0) return std::nullopt;
  return RunTripleDes(key, cipher, false);
}

std::string Base64Encode(std::string_view bytes) {
  const size_t length = (bytes.size() + 2) / 3 * 4;
  std::string text(length + 1, '\0');  // EVP_EncodeBlock ends with a NUL
  size_t at = 0;
  for (size_t from = 0; from < bytes.size(); from += kEncodeChunkBytes) {
    const std::string_view piece = bytes.substr(from, kEncodeChunkBytes);
    at +=
        static_cast<size_t>(EVP_EncodeBlock(Bytes(text) + at, Bytes(piece), static_cast<int>(piece.size())));
  }
  text.resize(length);
  return text;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // EVP_DecodeBlock alone is too forgiving: it skips leading whitespace, drops some trailing
  // characters, reads '=' as zero bits anywhere, and counts padding as decoded bytes. So the text is
  // checked here, and the padding taken off the length it reports.
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  if (!std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), IsBase64Letter)) {
    return std::nullopt;
  }

  std::string bytes(text.size() / 4 * 3, '\0');
  size_t at = 0;
  for (size_t from = 0; from < text.size(); from += kDecodeChunkChars) {
    const std::string_view piece = text.substr(from, kDecodeChunkChars);
    const int decoded = EVP_DecodeBlock(Bytes(bytes) + at, Bytes(piece), static_cast<int>(piece.size()));
    if (decoded < 0) {
      ERR_clear_error();
      return std::nullopt;
    }
    at += static_cast<size_t>(decoded);
  }
  bytes.resize(at - padding);
  return bytes;
}

}  // namespace platform::crypto
