#include "docx/crypto/agile_crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>

#include <fmt/format.h>

#include "base/utf16.hpp"
#include "base/utf8.hpp"

namespace quiltavel::docx {

namespace {

const EVP_MD* evp_md(HashAlgorithm algorithm) {
  switch (algorithm) {
    case HashAlgorithm::Sha1: return EVP_sha1();
    case HashAlgorithm::Sha256: return EVP_sha256();
    case HashAlgorithm::Sha384: return EVP_sha384();
    case HashAlgorithm::Sha512: return EVP_sha512();
  }
  return EVP_sha512();
}

struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

const EVP_CIPHER* aes_cbc_for(std::size_t key_bytes) {
  switch (key_bytes) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
  }
}

std::expected<Bytes, DocxError> run_cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> data, bool encrypt) {
  if (data.empty()) return Bytes{};
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
  Bytes out(data.size() + kAesBlockSize);
  int written = 0;
  int final_written = 0;
  const bool ok = ctx && EVP_CipherInit_ex(ctx.get(), aes_cbc_for(key.size()), nullptr, key.data(), iv.data(),
                                           encrypt ? 1 : 0) == 1 &&
                  EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
                  EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) == 1 &&
                  EVP_CipherFinal_ex(ctx.get(), out.data() + written, &final_written) == 1;
  if (!ok) return std::unexpected(encrypted_error("the AES cipher failed"));
  out.resize(static_cast<std::size_t>(written + final_written));
  return out;
}

}  // namespace

std::optional<HashAlgorithm> parse_hash_algorithm(std::string_view name) {
  std::string folded;
  for (char c : name) {
    if (c == '-') continue;
    folded += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (folded == "SHA1") return HashAlgorithm::Sha1;
  if (folded == "SHA256") return HashAlgorithm::Sha256;
  if (folded == "SHA384") return HashAlgorithm::Sha384;
  if (folded == "SHA512") return HashAlgorithm::Sha512;
  return std::nullopt;
}

std::string_view hash_algorithm_name(HashAlgorithm algorithm) {
  switch (algorithm) {
    case HashAlgorithm::Sha1: return "SHA1";
    case HashAlgorithm::Sha256: return "SHA256";
    case HashAlgorithm::Sha384: return "SHA384";
    case HashAlgorithm::Sha512: return "SHA512";
  }
  return "SHA512";
}

Bytes hash_parts(HashAlgorithm algorithm, std::initializer_list<std::span<const std::uint8_t>> parts) {
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  Bytes digest(digest_size(algorithm));
  unsigned int length = 0;
  EVP_DigestInit_ex(ctx.get(), evp_md(algorithm), nullptr);
  for (std::span<const std::uint8_t> part : parts) {
    if (!part.empty()) EVP_DigestUpdate(ctx.get(), part.data(), part.size());
  }
  EVP_DigestFinal_ex(ctx.get(), digest.data(), &length);
  return digest;
}

Bytes hmac_digest(HashAlgorithm algorithm, std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  static const std::uint8_t kNoKey = 0;
  HMAC(evp_md(algorithm), key.empty() ? &kNoKey : key.data(), static_cast<int>(key.size()),
       message.empty() ? &kNoKey : message.data(), message.size(), digest.data(), &length);
  digest.resize(digest_size(algorithm));
  return digest;
}

std::expected<AesCipher, DocxError> new_aes_cipher(std::span<const std::uint8_t> key) {
  if (!aes_cbc_for(key.size())) {
    return std::unexpected(encrypted_error(fmt::format("unsupported AES key length {} bits", key.size() * 8)));
  }
  return AesCipher(key);
}

std::expected<Bytes, DocxError> AesCipher::encrypt_cbc(std::span<const std::uint8_t> iv,
                                                       std::span<const std::uint8_t> data) const {
  if (iv.size() != kAesBlockSize) return std::unexpected(encrypted_error("bad initialization vector"));
  if (data.size() % kAesBlockSize != 0) {
    return std::unexpected(encrypted_error("encrypted data isn't a whole number of blocks"));
  }
  return run_cbc(key_.span(), iv, data, true);
}

std::expected<Bytes, DocxError> AesCipher::decrypt_cbc(std::span<const std::uint8_t> iv,
                                                       std::span<const std::uint8_t> data) const {
  if (data.size() % kAesBlockSize != 0) {
    return std::unexpected(encrypted_error("encrypted data isn't a whole number of blocks"));
  }
  if (iv.size() != kAesBlockSize) return std::unexpected(encrypted_error("bad initialization vector"));
  return run_cbc(key_.span(), iv, data, false);
}

std::expected<Bytes, DocxError> aes_cbc_encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                                std::span<const std::uint8_t> data) {
  auto cipher = new_aes_cipher(key);
  if (!cipher) return std::unexpected(std::move(cipher.error()));
  return cipher->encrypt_cbc(iv, data);
}

std::expected<Bytes, DocxError> aes_cbc_decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                                std::span<const std::uint8_t> data) {
  auto cipher = new_aes_cipher(key);
  if (!cipher) return std::unexpected(std::move(cipher.error()));
  return cipher->decrypt_cbc(iv, data);
}

Bytes zero_pad_to_block(std::span<const std::uint8_t> data) {
  Bytes out(data.begin(), data.end());
  out.resize((data.size() + kAesBlockSize - 1) / kAesBlockSize * kAesBlockSize, 0);
  return out;
}

Bytes fit_to_length(std::span<const std::uint8_t> data, std::size_t n) {
  Bytes out(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(n, data.size())));
  out.resize(n, kFitPaddingByte);
  return out;
}

Bytes utf16le_bytes(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) base::append_utf16(units, base::decode_utf8(text, pos));
  Bytes out;
  out.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return out;
}

SecretBytes hash_password(HashAlgorithm algorithm, std::span<const std::uint8_t> salt, std::string_view password,
                          std::uint32_t spin_count) {
  Bytes utf16 = utf16le_bytes(password);
  Bytes first = hash_parts(algorithm, {salt, utf16});
  wipe_bytes(utf16);
  SecretBytes h(first);
  wipe_bytes(first);

  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  const EVP_MD* md = evp_md(algorithm);
  const std::uint32_t rounds = std::min(spin_count, MAX_SPIN_COUNT);
  unsigned int length = 0;
  for (std::uint32_t i = 0; i < rounds; ++i) {
    const std::array<std::uint8_t, 4> iterator = segment_block_key(i);
    EVP_DigestInit_ex(ctx.get(), md, nullptr);
    EVP_DigestUpdate(ctx.get(), iterator.data(), iterator.size());
    EVP_DigestUpdate(ctx.get(), h.data(), h.size());
    EVP_DigestFinal_ex(ctx.get(), h.data(), &length);
  }
  return h;
}

SecretBytes protection_password_hash(HashAlgorithm algorithm, std::span<const std::uint8_t> salt,
                                     std::string_view password, std::uint32_t spin_count) {
  Bytes utf16 = utf16le_bytes(password);
  Bytes first = hash_parts(algorithm, {salt, utf16});
  wipe_bytes(utf16);
  SecretBytes h(first);
  wipe_bytes(first);

  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  const EVP_MD* md = evp_md(algorithm);
  unsigned int length = 0;
  for (std::uint32_t i = 0; i < spin_count; ++i) {
    const std::array<std::uint8_t, 4> iterator = segment_block_key(i);
    EVP_DigestInit_ex(ctx.get(), md, nullptr);
    EVP_DigestUpdate(ctx.get(), h.data(), h.size());
    EVP_DigestUpdate(ctx.get(), iterator.data(), iterator.size());
    EVP_DigestFinal_ex(ctx.get(), h.data(), &length);
  }
  return h;
}

SecretBytes derive_block_key(HashAlgorithm algorithm, std::span<const std::uint8_t> password_hash,
                             std::span<const std::uint8_t> block_key, std::size_t key_length) {
  Bytes digest = hash_parts(algorithm, {password_hash, block_key});
  Bytes fitted = fit_to_length(digest, key_length);
  SecretBytes key(fitted);
  wipe_bytes(digest);
  wipe_bytes(fitted);
  return key;
}

Bytes derive_iv(HashAlgorithm algorithm, std::span<const std::uint8_t> salt,
                std::optional<std::span<const std::uint8_t>> block_key, std::size_t length) {
  if (!block_key) return fit_to_length(salt, length);
  return fit_to_length(hash_parts(algorithm, {salt, *block_key}), length);
}

std::array<std::uint8_t, 4> segment_block_key(std::uint32_t index) {
  return {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8),
          static_cast<std::uint8_t>(index >> 16), static_cast<std::uint8_t>(index >> 24)};
}

void write_unicode_lp_p4(Bytes& out, std::string_view text) {
  const std::size_t start = out.size();
  const Bytes units = utf16le_bytes(text);
  const auto length = static_cast<std::uint32_t>(units.size());
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(length >> (8 * k)));
  out.insert(out.end(), units.begin(), units.end());
  while ((out.size() - start) % 4 != 0) out.push_back(0);
}

namespace {

constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

void put_u32(Bytes& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> data) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, data.size() - i);
    std::uint32_t v = static_cast<std::uint32_t>(data[i]) << 16;
    if (n > 1) v |= static_cast<std::uint32_t>(data[i + 1]) << 8;
    if (n > 2) v |= data[i + 2];
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += n > 1 ? kBase64Alphabet[(v >> 6) & 63] : '=';
    out += n > 2 ? kBase64Alphabet[v & 63] : '=';
  }
  return out;
}

std::optional<Bytes> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++padding;
        continue;
      }
      if (padding > 0) return std::nullopt;  // data after padding
      v[k] = base64_value(c);
      if (v[k] < 0) return std::nullopt;
    }
    const std::uint32_t bits = static_cast<std::uint32_t>(v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3]);
    if (padding == 2 && (bits & 0xFFFF) != 0) return std::nullopt;
    if (padding == 1 && (bits & 0xFF) != 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(bits >> 16));
    if (padding < 2) out.push_back(static_cast<std::uint8_t>(bits >> 8));
    if (padding < 1) out.push_back(static_cast<std::uint8_t>(bits));
  }
  return out;
}

std::optional<Bytes> base64_decode_unpadded(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  if (text.find('=') != std::string_view::npos) return std::nullopt;
  const std::size_t whole = text.size() / 4 * 4;
  std::optional<Bytes> out = base64_decode(text.substr(0, whole));
  if (!out) return std::nullopt;
  const std::size_t rest = text.size() - whole;
  if (rest == 0) return out;
  if (rest == 1) return std::nullopt;
  std::string last(text.substr(whole));
  last.append(4 - rest, '=');
  std::optional<Bytes> tail = base64_decode(last);
  if (!tail) return std::nullopt;
  out->insert(out->end(), tail->begin(), tail->end());
  return out;
}

Bytes dataspace_version_stream() {
  Bytes out;
  write_unicode_lp_p4(out, "Microsoft.Container.DataSpaces");
  for (int k = 0; k < 3; ++k) {
    out.insert(out.end(), {1, 0, 0, 0});  // major 1, minor 0
  }
  return out;
}

Bytes dataspace_map_stream() {
  Bytes entry;
  put_u32(entry, 1);  // reference component count
  put_u32(entry, 0);  // component type: a stream
  write_unicode_lp_p4(entry, "EncryptedPackage");
  write_unicode_lp_p4(entry, "StrongEncryptionDataSpace");
  Bytes out;
  put_u32(out, 8);  // header length
  put_u32(out, 1);  // entry count
  put_u32(out, static_cast<std::uint32_t>(entry.size() + 4));
  out.insert(out.end(), entry.begin(), entry.end());
  return out;
}

Bytes dataspace_definition_stream() {
  Bytes out;
  put_u32(out, 8);
  put_u32(out, 1);
  write_unicode_lp_p4(out, "StrongEncryptionTransform");
  return out;
}

Bytes transform_primary_stream() {
  Bytes id;
  write_unicode_lp_p4(id, "{FF9A3F03-56EF-4613-BDD5-5A41C1D07246}");
  Bytes out;
  put_u32(out, static_cast<std::uint32_t>(id.size() + 8));
  put_u32(out, 1);  // transform type
  out.insert(out.end(), id.begin(), id.end());
  write_unicode_lp_p4(out, "Microsoft.Container.EncryptionTransform");
  for (int k = 0; k < 3; ++k) out.insert(out.end(), {1, 0, 0, 0});  // reader, updater, writer versions 1.0
  write_unicode_lp_p4(out, "");  // encryption name
  put_u32(out, 16);  // block size
  put_u32(out, 0);   // cipher mode
  put_u32(out, 4);   // reserved
  return out;
}

}  // namespace quiltavel::docx
