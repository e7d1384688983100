#include "docx/crypto/protection_hash.hpp"
#include "docx/read/attr_values.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>

#include "base/utf8.hpp"
#include "docx/crypto/encrypted_package.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::size_t kProtectionSaltBytes = 16;
constexpr std::size_t kProtectionMaxSaltBytes = 1'024;
constexpr std::size_t kLegacyPasswordMaxBytes = 15;

// The published tables of the binary-document password key (XOR key method 1).
constexpr std::array<std::uint16_t, 15> kLegacyInitialCode = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C,
                                                              0x0E10, 0xF1CE, 0x313E, 0x1872, 0xE139,
                                                              0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};
constexpr std::array<std::uint16_t, 105> kLegacyXorMatrix = {
    0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09, 0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF,
    0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0, 0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40,
    0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5, 0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A,
    0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9, 0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0,
    0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC, 0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10,
    0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168, 0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C,
    0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD, 0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC,
    0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4};

// One byte per UTF-16 unit: its low byte, or its high byte when the low one
// is zero; a leading byte-order mark dropped; at most 15.
SecretBytes legacy_password_bytes(std::string_view password) {
  Bytes units = utf16le_bytes(password);
  std::size_t first = 0;
  if (units.size() >= 2 && units[0] == 0xFF && units[1] == 0xFE) first = 2;
  const std::size_t count = std::min((units.size() - first) / 2, kLegacyPasswordMaxBytes);
  SecretBytes out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t low = units[first + 2 * i];
    out[i] = low != 0 ? low : units[first + 2 * i + 1];
  }
  wipe_bytes(units);
  return out;
}


std::optional<HashAlgorithm> legacy_algorithm(std::uint32_t sid) {
  switch (sid) {
    case 4: return HashAlgorithm::Sha1;
    case 12: return HashAlgorithm::Sha256;
    case 13: return HashAlgorithm::Sha384;
    case 14: return HashAlgorithm::Sha512;
    default: return std::nullopt;
  }
}

ProtectionCheck verify_transitional_form(const std::vector<ProtectionAttr>& attrs, std::string_view password) {
  if (!attr_trimmed(attrs, "w:hash")) return ProtectionCheck::NotProtected;
  const auto klass = attr_trimmed(attrs, "w:cryptAlgorithmClass");
  const bool class_ok = !klass || *klass == "hash";
  if (const auto type = attr_trimmed(attrs, "w:cryptAlgorithmType")) {
    if (*type != "typeAny" || !class_ok) return ProtectionCheck::Unsupported;
  } else if (!class_ok) {
    return ProtectionCheck::Unsupported;
  }
  if (attr_trimmed(attrs, "w:algIdExt")) return ProtectionCheck::Unsupported;
  const auto sid_text = attr_trimmed(attrs, "w:cryptAlgorithmSid");
  if (!sid_text) return ProtectionCheck::Unsupported;
  const auto sid = parse_plain_u32(*sid_text);
  const auto algorithm = sid ? legacy_algorithm(*sid) : std::nullopt;
  if (!algorithm) return ProtectionCheck::Unsupported;
  std::string key = legacy_password_hash_hex(password);
  const ProtectionCheck result = check_protection_hash(*algorithm, attr_trimmed(attrs, "w:hash"),
                                                       attr_trimmed(attrs, "w:salt"),
                                                       attr_trimmed(attrs, "w:cryptSpinCount"), key);
  OPENSSL_cleanse(key.data(), key.size());
  return result;
}

}  // namespace

std::optional<std::string_view> attr_trimmed(const std::vector<ProtectionAttr>& attrs, std::string_view name) {
  for (const ProtectionAttr& attr : attrs) {
    if (attr.name == name) return trim_unicode_white_space(attr.value);
  }
  return std::nullopt;
}

std::string legacy_password_hash_hex(std::string_view password) {
  const SecretBytes bytes = legacy_password_bytes(password);
  const std::size_t n = bytes.size();
  std::uint32_t key = 0;
  if (n > 0) {
    std::uint16_t xor_key = kLegacyInitialCode[n - 1];
    for (std::size_t p = 0; p < n; ++p) {
      for (std::size_t bit = 0; bit < 7; ++bit) {
        if (bytes[p] & (1u << bit)) xor_key ^= kLegacyXorMatrix[7 * (15 - n + p) + bit];
      }
    }
    std::uint16_t verifier = 0;
    auto mix = [&verifier](std::uint8_t byte) {
      verifier = static_cast<std::uint16_t>(((verifier >> 14) & 1) | ((verifier << 1) & 0x7FFF));
      verifier ^= byte;
    };
    for (std::size_t p = n; p-- > 0;) mix(bytes[p]);
    mix(static_cast<std::uint8_t>(n));
    verifier ^= 0xCE4B;
    key = static_cast<std::uint32_t>(xor_key) << 16 | verifier;
  }
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<std::uint8_t>(key >> (8 * i));
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
  }
  return out;
}

ProtectionCheck check_protection_hash(HashAlgorithm algorithm, std::optional<std::string_view> hash,
                                      std::optional<std::string_view> salt, std::optional<std::string_view> spin,
                                      std::string_view password) {
  if (!hash) return ProtectionCheck::Unsupported;
  const std::optional<Bytes> stored = base64_decode(*hash);
  if (!stored) return ProtectionCheck::Unsupported;
  std::optional<Bytes> salt_bytes = Bytes{};
  if (salt) salt_bytes = base64_decode(*salt);
  if (!salt_bytes) return ProtectionCheck::Unsupported;
  std::uint32_t rounds = 0;
  if (spin) {
    const auto parsed = parse_plain_u32(*spin);
    if (!parsed || *parsed > MAX_SPIN_COUNT) return ProtectionCheck::Unsupported;
    rounds = *parsed;
  }
  if (stored->size() != digest_size(algorithm) || salt_bytes->size() > kProtectionMaxSaltBytes) {
    return ProtectionCheck::Unsupported;
  }
  const SecretBytes computed = protection_password_hash(algorithm, *salt_bytes, password, rounds);
  return CRYPTO_memcmp(computed.data(), stored->data(), stored->size()) == 0 ? ProtectionCheck::Correct
                                                                              : ProtectionCheck::Incorrect;
}

ProtectionCheck verify_protection_hash(const std::vector<ProtectionAttr>& attrs, std::string_view password) {
  if (!attr_trimmed(attrs, "w:hashValue")) return verify_transitional_form(attrs, password);
  const auto name = attr_trimmed(attrs, "w:algorithmName");
  if (!name) return ProtectionCheck::Unsupported;
  const auto algorithm = parse_hash_algorithm(*name);
  if (!algorithm) return ProtectionCheck::Unsupported;
  return check_protection_hash(*algorithm, attr_trimmed(attrs, "w:hashValue"), attr_trimmed(attrs, "w:saltValue"),
                               attr_trimmed(attrs, "w:spinCount"), password);
}

std::expected<std::vector<ProtectionAttr>, DocxError> make_protection_hash(std::string_view password,
                                                                           std::uint32_t spin_count) {
  if (auto checked = check_password(password); !checked) return std::unexpected(checked.error());
  SecretBytes salt(kProtectionSaltBytes);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
    return std::unexpected(encrypted_error("the system random source failed"));
  }
  const std::uint32_t rounds = std::min(spin_count, MAX_SPIN_COUNT);
  const SecretBytes hash = protection_password_hash(HashAlgorithm::Sha512, salt, password, rounds);
  return std::vector<ProtectionAttr>{{"w:algorithmName", "SHA-512"},
                                     {"w:hashValue", base64_encode(hash)},
                                     {"w:saltValue", base64_encode(salt)},
                                     {"w:spinCount", std::to_string(rounds)}};
}

}  // namespace quiltavel::docx
