#pragma once

// The shared primitives and derivations of agile encryption: hashes, HMAC,
// AES-CBC without padding, the password hash with its spin count, derived
// keys and initialisation vectors, base64 and the data-space streams.

#include <array>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx/crypto/secret_bytes.hpp"
#include "docx/docx_error.hpp"

namespace quiltavel::docx {

using Bytes = std::vector<std::uint8_t>;

enum class HashAlgorithm : std::uint8_t { Sha1 = 0, Sha256 = 1, Sha384 = 2, Sha512 = 3 };

inline constexpr std::array<std::size_t, 4> kDigestSizes{20, 32, 48, 64};
inline std::size_t digest_size(HashAlgorithm algorithm) { return kDigestSizes[static_cast<std::size_t>(algorithm)]; }

using BlockKey = std::array<std::uint8_t, 8>;
inline constexpr BlockKey BLOCK_KEY_VERIFIER_INPUT{0xfe, 0xa7, 0xd2, 0x76, 0x3b, 0x4b, 0x9e, 0x79};
inline constexpr BlockKey BLOCK_KEY_VERIFIER_VALUE{0xd7, 0xaa, 0x0f, 0x6d, 0x30, 0x61, 0x34, 0x4e};
inline constexpr BlockKey BLOCK_KEY_KEY_VALUE{0x14, 0x6e, 0x0b, 0xe7, 0xab, 0xac, 0xd0, 0xd6};
inline constexpr BlockKey BLOCK_KEY_INTEGRITY_KEY{0x5f, 0xb2, 0xad, 0x01, 0x0c, 0xb9, 0xe1, 0xf6};
inline constexpr BlockKey BLOCK_KEY_INTEGRITY_VALUE{0xa0, 0x67, 0x7f, 0x02, 0xb2, 0x2c, 0x84, 0x33};

inline constexpr std::size_t SEGMENT_SIZE = 4'096;
inline constexpr std::uint32_t MAX_SPIN_COUNT = 10'000'000;
inline constexpr std::size_t kAesBlockSize = 16;
inline constexpr std::uint8_t kFitPaddingByte = 0x36;

// "SHA512", "sha-512", "Sha-5-12" …; none for anything else.
std::optional<HashAlgorithm> parse_hash_algorithm(std::string_view name);
std::string_view hash_algorithm_name(HashAlgorithm algorithm);  // "SHA512" …

// The digest of the concatenated parts.
Bytes hash_parts(HashAlgorithm algorithm, std::initializer_list<std::span<const std::uint8_t>> parts);
// RFC 2104 HMAC.
Bytes hmac_digest(HashAlgorithm algorithm, std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

// An AES key of 16, 24 or 32 bytes, ready for CBC without padding.
class AesCipher {
 public:
  std::expected<Bytes, DocxError> encrypt_cbc(std::span<const std::uint8_t> iv,
                                               std::span<const std::uint8_t> data) const;
  std::expected<Bytes, DocxError> decrypt_cbc(std::span<const std::uint8_t> iv,
                                               std::span<const std::uint8_t> data) const;
  std::size_t key_bits() const { return key_.size() * 8; }

 private:
  friend std::expected<AesCipher, DocxError> new_aes_cipher(std::span<const std::uint8_t> key);
  explicit AesCipher(std::span<const std::uint8_t> key) : key_(key) {}
  SecretBytes key_;
};

std::expected<AesCipher, DocxError> new_aes_cipher(std::span<const std::uint8_t> key);
std::expected<Bytes, DocxError> aes_cbc_encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                                std::span<const std::uint8_t> data);
std::expected<Bytes, DocxError> aes_cbc_decrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                                std::span<const std::uint8_t> data);

// A copy padded with zero bytes to a multiple of 16.
Bytes zero_pad_to_block(std::span<const std::uint8_t> data);
// Cut to n bytes, or extended with 0x36 to n bytes.
Bytes fit_to_length(std::span<const std::uint8_t> data, std::size_t n);

// The agile password hash: H0 = hash(salt, UTF-16LE password), then
// min(spin, MAX_SPIN_COUNT) rounds of hash(i as u32 LE, H).
SecretBytes hash_password(HashAlgorithm algorithm, std::span<const std::uint8_t> salt, std::string_view password,
                          std::uint32_t spin_count);
// The document-protection password hash: H0 = hash(salt, UTF-16LE password),
// then `spin_count` rounds of hash(H, i as u32 LE), the counter after the
// hash. The spin count is not capped here; callers cap it.
SecretBytes protection_password_hash(HashAlgorithm algorithm, std::span<const std::uint8_t> salt,
                                     std::string_view password, std::uint32_t spin_count);

SecretBytes derive_block_key(HashAlgorithm algorithm, std::span<const std::uint8_t> password_hash,
                             std::span<const std::uint8_t> block_key, std::size_t key_length);
Bytes derive_iv(HashAlgorithm algorithm, std::span<const std::uint8_t> salt,
                std::optional<std::span<const std::uint8_t>> block_key, std::size_t length);
// The 4-byte little-endian block key of a segment index.
std::array<std::uint8_t, 4> segment_block_key(std::uint32_t index);

// UTF-16LE code units, low byte first, no byte-order mark.
Bytes utf16le_bytes(std::string_view text);
void write_unicode_lp_p4(Bytes& out, std::string_view text);

// Standard base64 with "=" padding, no line breaks.
std::string base64_encode(std::span<const std::uint8_t> data);
// Strict decoding: padding required and correct, unused bits zero.
std::optional<Bytes> base64_decode(std::string_view text);
// Decoding without padding: every trailing "=" is ignored, the rest must be
// whole base64 with its unused bits zero.
std::optional<Bytes> base64_decode_unpadded(std::string_view text);

// The fixed data-space streams of an encrypted package.
Bytes dataspace_version_stream();
Bytes dataspace_map_stream();
Bytes dataspace_definition_stream();
Bytes transform_primary_stream();
inline Bytes write_dataspace_map() { return dataspace_map_stream(); }
inline Bytes write_dataspace_definition() { return dataspace_definition_stream(); }
inline Bytes write_transform_info() { return transform_primary_stream(); }

}  // namespace quiltavel::docx
