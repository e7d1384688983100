#pragma once

// Packages saved with a password: the agile-encrypted zip package inside an
// OLE compound file, read and written.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "docx/crypto/agile_crypto.hpp"
#include "docx/docx_error.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

inline constexpr std::uint64_t kMaxEncryptionInfoBytes = 1'048'576;
inline constexpr std::size_t kMaxPasswordCharacters = 255;

// What a keyData or encryptedKey element says about its cipher.
struct KeyParams {
  Bytes salt;
  std::uint64_t salt_size = 0;
  std::uint64_t block_size = 16;
  std::uint64_t key_len = 32;
  HashAlgorithm hash = HashAlgorithm::Sha512;
};

// A compound file holding the streams EncryptionInfo and EncryptedPackage.
bool is_encrypted_package(std::span<const std::uint8_t> bytes);

// The zip package's bytes. Without a password: DocxError::PasswordRequired
// once the descriptor has been validated; a mismatching verifier:
// DocxError::WrongPassword; everything else DocxError::Encrypted (or Limit for
// an oversized stream, or the XML parser's own error).
std::expected<Bytes, DocxError> decrypt_agile_package(std::span<const std::uint8_t> bytes,
                                                      std::optional<std::string_view> password);

std::expected<KeyParams, DocxError> parse_key_params(const XmlElement& element);
std::expected<std::uint64_t, DocxError> required_u64_attr(const XmlElement& element, std::string_view name);
std::expected<Bytes, DocxError> required_base64_attr(const XmlElement& element, std::string_view name);

const XmlElement* find_key_data(const XmlElement& encryption);
const XmlElement* find_data_integrity(const XmlElement& encryption);
const XmlElement* find_key_encryptors(const XmlElement& encryption);
const XmlElement* find_password_encrypted_key(const XmlElement& key_encryptors);

// An empty password or one of more than 255 characters is refused.
std::expected<void, DocxError> check_password(std::string_view password);

// The compound file of an agile-encrypted package (AES-256, SHA-512).
std::expected<Bytes, DocxError> encrypt_agile_package(std::span<const std::uint8_t> package, std::string_view password,
                                                      std::uint32_t spin_count);

DocxError compound_file_write_error(std::string_view error);

}  // namespace quiltavel::docx
