#include <openssl/rand.h>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "docx/crypto/compound_file.hpp"
#include "docx/crypto/encrypted_package.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::string_view kEncryptionNamespace = "http://schemas.microsoft.com/office/2006/encryption";
constexpr std::string_view kPasswordKeyEncryptor = "http://schemas.microsoft.com/office/2006/keyEncryptor/password";

// Keys, salts and verifiers come only from a random generator that reports
// success: a package encrypted with predictable keys is never written.
std::expected<SecretBytes, DocxError> random_secret(std::size_t size) {
  SecretBytes bytes(size);
  if (RAND_bytes(bytes.data(), static_cast<int>(size)) != 1) {
    return std::unexpected(encrypted_error("couldn't draw random bytes for the encryption keys"));
  }
  return bytes;
}

std::expected<Bytes, DocxError> encrypt_padded(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                               std::span<const std::uint8_t> secret) {
  Bytes padded = zero_pad_to_block(secret);
  auto encrypted = aes_cbc_encrypt(key, iv, padded);
  wipe_bytes(padded);
  return encrypted;
}

}  // namespace

std::expected<void, DocxError> check_password(std::string_view password) {
  if (password.empty()) return std::unexpected(encrypted_error("the password is empty"));
  if (base::utf8_length(password) > kMaxPasswordCharacters) {
    return std::unexpected(encrypted_error(fmt::format("passwords are at most {} characters", kMaxPasswordCharacters)));
  }
  return {};
}

DocxError compound_file_write_error(std::string_view error) {
  return encrypted_error(fmt::format("couldn't write the compound file ({})", error));
}

std::expected<Bytes, DocxError> encrypt_agile_package(std::span<const std::uint8_t> package, std::string_view password,
                                                      std::uint32_t spin_count) {
  if (auto checked = check_password(password); !checked) return std::unexpected(std::move(checked.error()));
  const std::uint32_t spin = std::min(spin_count, MAX_SPIN_COUNT);
  const HashAlgorithm sha512 = HashAlgorithm::Sha512;

  auto key_data_salt_drawn = random_secret(16);
  auto encryptor_salt_drawn = random_secret(16);
  auto intermediate_key_drawn = random_secret(32);
  auto verifier_input_drawn = random_secret(16);
  auto hmac_key_drawn = random_secret(64);
  for (const auto* drawn : {&key_data_salt_drawn, &encryptor_salt_drawn, &intermediate_key_drawn,
                            &verifier_input_drawn, &hmac_key_drawn}) {
    if (!*drawn) return std::unexpected(drawn->error());
  }
  const SecretBytes& key_data_salt = *key_data_salt_drawn;
  const SecretBytes& encryptor_salt = *encryptor_salt_drawn;
  const SecretBytes& intermediate_key = *intermediate_key_drawn;
  const SecretBytes& verifier_input = *verifier_input_drawn;
  const SecretBytes& hmac_key = *hmac_key_drawn;

  // The EncryptedPackage stream: length, then the segments.
  Bytes stream;
  stream.reserve(package.size() + 24);
  for (int k = 0; k < 8; ++k) stream.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(package.size()) >> (8 * k)));
  auto cipher = new_aes_cipher(intermediate_key);
  if (!cipher) return std::unexpected(std::move(cipher.error()));
  std::uint64_t index = 0;
  for (std::size_t offset = 0; offset < package.size(); offset += SEGMENT_SIZE, ++index) {
    if (index > UINT32_MAX) return std::unexpected(encrypted_error("the document is too large to encrypt"));
    const auto block_key = segment_block_key(static_cast<std::uint32_t>(index));
    const Bytes iv = derive_iv(sha512, key_data_salt, block_key, kAesBlockSize);
    Bytes padded = zero_pad_to_block(package.subspan(offset, std::min(SEGMENT_SIZE, package.size() - offset)));
    auto segment = cipher->encrypt_cbc(iv, padded);
    wipe_bytes(padded);
    if (!segment) return std::unexpected(std::move(segment.error()));
    stream.insert(stream.end(), segment->begin(), segment->end());
  }

  // The password key encryptor.
  const SecretBytes h = hash_password(sha512, encryptor_salt, password, spin);
  const Bytes encryptor_iv = derive_iv(sha512, encryptor_salt, std::nullopt, kAesBlockSize);
  auto verifier_input_enc =
      encrypt_padded(derive_block_key(sha512, h, BLOCK_KEY_VERIFIER_INPUT, 32), encryptor_iv, verifier_input);
  if (!verifier_input_enc) return std::unexpected(std::move(verifier_input_enc.error()));
  Bytes verifier_hash = hash_parts(sha512, {verifier_input.span()});
  auto verifier_hash_enc =
      encrypt_padded(derive_block_key(sha512, h, BLOCK_KEY_VERIFIER_VALUE, 32), encryptor_iv, verifier_hash);
  wipe_bytes(verifier_hash);
  if (!verifier_hash_enc) return std::unexpected(std::move(verifier_hash_enc.error()));
  auto key_value_enc =
      encrypt_padded(derive_block_key(sha512, h, BLOCK_KEY_KEY_VALUE, 32), encryptor_iv, intermediate_key);
  if (!key_value_enc) return std::unexpected(std::move(key_value_enc.error()));

  // Data integrity over the whole stream.
  auto hmac_key_enc = encrypt_padded(intermediate_key,
                                     derive_iv(sha512, key_data_salt, BLOCK_KEY_INTEGRITY_KEY, kAesBlockSize), hmac_key);
  if (!hmac_key_enc) return std::unexpected(std::move(hmac_key_enc.error()));
  Bytes hmac_value = hmac_digest(sha512, hmac_key, stream);
  auto hmac_value_enc = encrypt_padded(
      intermediate_key, derive_iv(sha512, key_data_salt, BLOCK_KEY_INTEGRITY_VALUE, kAesBlockSize), hmac_value);
  wipe_bytes(hmac_value);
  if (!hmac_value_enc) return std::unexpected(std::move(hmac_value_enc.error()));

  const std::string cipher_attrs =
      "saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" cipherAlgorithm=\"AES\" "
      "cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\"";
  const std::string descriptor = fmt::format(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<encryption xmlns=\"{}\" xmlns:p=\"{}\">"
      "<keyData {} saltValue=\"{}\"/>"
      "<dataIntegrity encryptedHmacKey=\"{}\" encryptedHmacValue=\"{}\"/>"
      "<keyEncryptors><keyEncryptor uri=\"{}\">"
      "<p:encryptedKey spinCount=\"{}\" {} saltValue=\"{}\" encryptedVerifierHashInput=\"{}\" "
      "encryptedVerifierHashValue=\"{}\" encryptedKeyValue=\"{}\"/>"
      "</keyEncryptor></keyEncryptors></encryption>",
      kEncryptionNamespace, kPasswordKeyEncryptor, cipher_attrs, base64_encode(key_data_salt),
      base64_encode(*hmac_key_enc), base64_encode(*hmac_value_enc), kPasswordKeyEncryptor, spin, cipher_attrs,
      base64_encode(encryptor_salt), base64_encode(*verifier_input_enc), base64_encode(*verifier_hash_enc),
      base64_encode(*key_value_enc));
  Bytes info{0x04, 0x00, 0x04, 0x00, 0x40, 0x00, 0x00, 0x00};
  info.insert(info.end(), descriptor.begin(), descriptor.end());

  auto writer = CompoundFileWriter::create();
  if (!writer) return std::unexpected(compound_file_write_error(writer.error()));
  const std::pair<std::string_view, Bytes> streams[] = {
      {"/\x06" "DataSpaces/Version", dataspace_version_stream()},
      {"/\x06" "DataSpaces/DataSpaceMap", dataspace_map_stream()},
      {"/\x06" "DataSpaces/DataSpaceInfo/StrongEncryptionDataSpace", dataspace_definition_stream()},
      {"/\x06" "DataSpaces/TransformInfo/StrongEncryptionTransform/\x06" "Primary", transform_primary_stream()},
      {"/EncryptionInfo", std::move(info)},
      {"/EncryptedPackage", std::move(stream)},
  };
  for (const auto& [path, bytes] : streams) {
    if (auto written = writer->write_stream(path, bytes); !written) {
      return std::unexpected(compound_file_write_error(written.error()));
    }
  }
  auto file = writer->finish();
  if (!file) return std::unexpected(compound_file_write_error(file.error()));
  return std::move(*file);
}

}  // namespace quiltavel::docx
