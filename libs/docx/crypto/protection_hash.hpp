#pragma once

// Password hashes of document protection (w:documentProtection): making one
// when protection starts, and checking a password against the stored
// attributes, in the current and the older transitional form.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx/crypto/agile_crypto.hpp"
#include "docx/docx_error.hpp"

namespace quiltavel::docx {

// One attribute of the protection element: qualified name and value.
struct ProtectionAttr {
  std::string name;
  std::string value;
  bool operator==(const ProtectionAttr&) const = default;
};

enum class ProtectionCheck { NotProtected = 0, Correct = 1, Incorrect = 2, Unsupported = 3 };

// w:algorithmName "SHA-512", w:hashValue, w:saltValue (16 fresh random bytes)
// and w:spinCount (capped at MAX_SPIN_COUNT), in this order. Fails as
// check_password does for an empty or overlong password.
std::expected<std::vector<ProtectionAttr>, DocxError> make_protection_hash(std::string_view password,
                                                                           std::uint32_t spin_count);

// Never fails: anything unreadable or unrecognised is Unsupported; attributes
// without a hash are NotProtected.
ProtectionCheck verify_protection_hash(const std::vector<ProtectionAttr>& attrs, std::string_view password);

// The eight upper-case hexadecimal digits of the password's 32-bit legacy
// key (XOR key high, verifier low, written little-endian).
std::string legacy_password_hash_hex(std::string_view password);

// Correct, Incorrect or Unsupported for stored base64 hash and salt texts and
// a spin-count text (none: no salt, zero rounds).
ProtectionCheck check_protection_hash(HashAlgorithm algorithm, std::optional<std::string_view> hash,
                                      std::optional<std::string_view> salt, std::optional<std::string_view> spin,
                                      std::string_view password);

// The trimmed value of the first attribute named exactly `name`.
std::optional<std::string_view> attr_trimmed(const std::vector<ProtectionAttr>& attrs, std::string_view name);

}  // namespace quiltavel::docx
