#include <openssl/crypto.h>

#include <fmt/format.h>

#include "docx/crypto/compound_file.hpp"
#include "docx/crypto/encrypted_package.hpp"
#include "docx/text_util.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::string_view kEncryptionInfo = "/EncryptionInfo";
constexpr std::string_view kEncryptedPackage = "/EncryptedPackage";

std::unexpected<DocxError> fail(std::string message) { return std::unexpected(encrypted_error(std::move(message))); }

// Moves decrypted key material into a wiped-on-release buffer.
SecretBytes to_secret(Bytes&& bytes) {
  SecretBytes secret(bytes);
  wipe_bytes(bytes);
  return secret;
}

// Optional single "+" then decimal digits, after trimming Unicode White_Space.
std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max) {
  text = trim_unicode_white_space(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

const XmlElement* first_child_named(const XmlElement& parent, std::string_view local) {
  for (const XmlNode& node : parent.children) {
    const XmlElement* e = node.element();
    if (e && e->local_name() == local) return e;
  }
  return nullptr;
}

std::expected<std::vector<std::uint8_t>, DocxError> read_stream(const CompoundFileReader& file, std::string_view path,
                                                                std::uint64_t limit) {
  const std::string_view name = path.substr(1);
  auto data = file.read_stream(path, limit);
  if (data) return std::move(*data);
  if (data.error().failure == CompoundFileReader::ReadFailure::TooLarge) {
    return std::unexpected(limit_error(fmt::format("{} is too large", name)));
  }
  return fail(fmt::format("can't read {} ({})", name, data.error().text));
}

// Compares all n bytes before deciding.
bool same_bytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t n) {
  return a.size() >= n && b.size() >= n && CRYPTO_memcmp(a.data(), b.data(), n) == 0;
}

}  // namespace

bool is_encrypted_package(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8 || !std::equal(bytes.begin(), bytes.begin() + 8, std::begin(kCompoundFileSignature))) {
    return false;
  }
  auto file = CompoundFileReader::open(bytes);
  return file && file->is_stream(kEncryptionInfo) && file->is_stream(kEncryptedPackage);
}

std::expected<std::uint64_t, DocxError> required_u64_attr(const XmlElement& element, std::string_view name) {
  const auto value = element.attr(name);
  const auto number = value ? parse_unsigned(*value, UINT64_MAX) : std::nullopt;
  if (!number) return fail(fmt::format("bad {}", name));
  return *number;
}

std::expected<Bytes, DocxError> required_base64_attr(const XmlElement& element, std::string_view name) {
  const auto value = element.attr(name);
  if (!value) return fail(fmt::format("{} is missing", name));
  std::string compact;
  for (char c : *value) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r') compact += c;
  }
  auto decoded = base64_decode(compact);
  if (!decoded) return fail(fmt::format("{} isn't valid base64", name));
  return std::move(*decoded);
}

std::expected<KeyParams, DocxError> parse_key_params(const XmlElement& element) {
  const std::string_view cipher = element.attr("cipherAlgorithm").value_or("");
  if (!ascii_iequals(cipher, "AES")) return fail(fmt::format("the {} cipher isn't supported", cipher));
  const std::string_view chaining = element.attr("cipherChaining").value_or("");
  if (chaining != "ChainingModeCBC") return fail(fmt::format("the {} chaining mode isn't supported", chaining));
  const std::string_view hash_name = element.attr("hashAlgorithm").value_or("");
  const auto hash = parse_hash_algorithm(hash_name);
  if (!hash) return fail(fmt::format("the {} hash algorithm isn't supported", hash_name));

  const auto hash_size = required_u64_attr(element, "hashSize");
  if (!hash_size) return std::unexpected(hash_size.error());
  if (*hash_size != digest_size(*hash)) return fail("hashSize doesn't match the hash algorithm");
  const auto block_size = required_u64_attr(element, "blockSize");
  if (!block_size) return std::unexpected(block_size.error());
  if (*block_size != kAesBlockSize) return fail(fmt::format("AES needs a block size of {}, not {}", kAesBlockSize, *block_size));
  const auto key_bits = required_u64_attr(element, "keyBits");
  if (!key_bits) return std::unexpected(key_bits.error());
  if (*key_bits != 128 && *key_bits != 192 && *key_bits != 256) {
    return fail(fmt::format("unsupported AES key size {}", *key_bits));
  }
  auto salt = required_base64_attr(element, "saltValue");
  if (!salt) return std::unexpected(salt.error());
  const auto salt_size = required_u64_attr(element, "saltSize");
  if (!salt_size) return std::unexpected(salt_size.error());
  if (salt->empty() || salt->size() != *salt_size) return fail("the salt doesn't match saltSize");

  KeyParams params;
  params.salt = std::move(*salt);
  params.salt_size = *salt_size;
  params.block_size = kAesBlockSize;
  params.key_len = *key_bits / 8;
  params.hash = *hash;
  return params;
}

const XmlElement* find_key_data(const XmlElement& encryption) { return first_child_named(encryption, "keyData"); }
const XmlElement* find_data_integrity(const XmlElement& encryption) {
  return first_child_named(encryption, "dataIntegrity");
}
const XmlElement* find_key_encryptors(const XmlElement& encryption) {
  return first_child_named(encryption, "keyEncryptors");
}

const XmlElement* find_password_encrypted_key(const XmlElement& key_encryptors) {
  for (const XmlNode& node : key_encryptors.children) {
    const XmlElement* encryptor = node.element();
    if (!encryptor || encryptor->local_name() != "keyEncryptor") continue;
    for (const XmlNode& inner : encryptor->children) {
      const XmlElement* key = inner.element();
      if (key && key->local_name() == "encryptedKey" && key->attr("spinCount")) return key;
    }
  }
  return nullptr;
}

std::expected<Bytes, DocxError> decrypt_agile_package(std::span<const std::uint8_t> bytes,
                                                      std::optional<std::string_view> password) {
  // 1-2: the container and its two streams.
  auto file = CompoundFileReader::open(bytes);
  if (!file) return fail(fmt::format("not a readable compound file ({})", file.error()));
  auto info = read_stream(*file, kEncryptionInfo, kMaxEncryptionInfoBytes);
  if (!info) return std::unexpected(std::move(info.error()));
  auto package = read_stream(*file, kEncryptedPackage, bytes.size());
  if (!package) return std::unexpected(std::move(package.error()));

  // 3-4: the version.
  if (info->size() < 4) return fail("EncryptionInfo is truncated");
  const unsigned major = (*info)[0] | (*info)[1] << 8;
  const unsigned minor = (*info)[2] | (*info)[3] << 8;
  if (!(major == 4 && minor == 4)) {
    if ((major >= 2 && major <= 4) && minor == 2) {
      return fail("this file uses Standard encryption (Office 2007), which Quiltavel can't open yet");
    }
    if ((major == 3 || major == 4) && minor == 3) {
      return fail("this file uses extensible encryption, which Quiltavel can't open");
    }
    return fail(fmt::format("unknown encryption version {}.{}", major, minor));
  }

  // 5-13: the descriptor, validated whole before a password is needed.
  const std::span<const std::uint8_t> descriptor =
      info->size() > 8 ? std::span<const std::uint8_t>(*info).subspan(8) : std::span<const std::uint8_t>();
  auto root = parse_xml_part(descriptor);
  if (!root) return std::unexpected(std::move(root.error()));
  if (root->local_name() != "encryption") return fail("EncryptionInfo has no <encryption> element");
  const XmlElement* key_data_element = find_key_data(*root);
  if (!key_data_element) return fail("EncryptionInfo has no keyData");
  auto key_data = parse_key_params(*key_data_element);
  if (!key_data) return std::unexpected(std::move(key_data.error()));

  std::optional<Bytes> encrypted_hmac_key;
  std::optional<Bytes> encrypted_hmac_value;
  if (const XmlElement* integrity = find_data_integrity(*root)) {
    auto k = required_base64_attr(*integrity, "encryptedHmacKey");
    if (!k) return std::unexpected(std::move(k.error()));
    auto v = required_base64_attr(*integrity, "encryptedHmacValue");
    if (!v) return std::unexpected(std::move(v.error()));
    encrypted_hmac_key = std::move(*k);
    encrypted_hmac_value = std::move(*v);
  }
  const XmlElement* encryptors = find_key_encryptors(*root);
  if (!encryptors) return fail("EncryptionInfo has no keyEncryptors");
  const XmlElement* encrypted_key = find_password_encrypted_key(*encryptors);
  if (!encrypted_key) return fail("this file isn't protected with a password (only certificate encryption is listed)");
  auto encryptor = parse_key_params(*encrypted_key);
  if (!encryptor) return std::unexpected(std::move(encryptor.error()));

  const std::string_view spin_text = encrypted_key->attr("spinCount").value_or("");
  const auto spin = parse_unsigned(spin_text, UINT32_MAX);
  if (!spin) return fail("bad spinCount");
  if (*spin > MAX_SPIN_COUNT) return fail(fmt::format("spinCount {} is over the allowed maximum", *spin));

  auto verifier_input_enc = required_base64_attr(*encrypted_key, "encryptedVerifierHashInput");
  if (!verifier_input_enc) return std::unexpected(std::move(verifier_input_enc.error()));
  auto verifier_hash_enc = required_base64_attr(*encrypted_key, "encryptedVerifierHashValue");
  if (!verifier_hash_enc) return std::unexpected(std::move(verifier_hash_enc.error()));
  auto key_value_enc = required_base64_attr(*encrypted_key, "encryptedKeyValue");
  if (!key_value_enc) return std::unexpected(std::move(key_value_enc.error()));

  // 14: only now is the password needed.
  if (!password) return std::unexpected(DocxError{DocxError::PasswordRequired{}});

  // 15-20: the password verifier.
  const HashAlgorithm pw_hash = encryptor->hash;
  const SecretBytes h = hash_password(pw_hash, encryptor->salt, *password, static_cast<std::uint32_t>(*spin));
  const SecretBytes key1 = derive_block_key(pw_hash, h, BLOCK_KEY_VERIFIER_INPUT, encryptor->key_len);
  const SecretBytes key2 = derive_block_key(pw_hash, h, BLOCK_KEY_VERIFIER_VALUE, encryptor->key_len);
  const Bytes iv = derive_iv(pw_hash, encryptor->salt, std::nullopt, encryptor->block_size);

  auto verifier_input_raw = aes_cbc_decrypt(key1, iv, *verifier_input_enc);
  if (!verifier_input_raw) return std::unexpected(std::move(verifier_input_raw.error()));
  const SecretBytes verifier_input = to_secret(std::move(*verifier_input_raw));
  if (verifier_input.size() < encryptor->salt_size) return fail("the password verifier is too short");
  auto verifier_hash_raw = aes_cbc_decrypt(key2, iv, *verifier_hash_enc);
  if (!verifier_hash_raw) return std::unexpected(std::move(verifier_hash_raw.error()));
  const SecretBytes verifier_hash = to_secret(std::move(*verifier_hash_raw));
  const std::size_t n = digest_size(pw_hash);
  if (verifier_hash.size() < n) return fail("the password verifier hash is too short");
  Bytes expected_hash =
      hash_parts(pw_hash, {verifier_input.span().first(static_cast<std::size_t>(encryptor->salt_size))});
  const bool verified = same_bytes(expected_hash, verifier_hash, n);
  wipe_bytes(expected_hash);
  if (!verified) return std::unexpected(DocxError{DocxError::WrongPassword{}});

  // 21: the package key.
  const SecretBytes key3 = derive_block_key(pw_hash, h, BLOCK_KEY_KEY_VALUE, encryptor->key_len);
  auto intermediate_raw = aes_cbc_decrypt(key3, iv, *key_value_enc);
  if (!intermediate_raw) return std::unexpected(std::move(intermediate_raw.error()));
  const SecretBytes intermediate = to_secret(std::move(*intermediate_raw));
  if (intermediate.size() < key_data->key_len) return fail("the encrypted key is too short");
  const SecretBytes package_key(intermediate.span().first(static_cast<std::size_t>(key_data->key_len)));

  // 22: integrity, before any package byte is decrypted.
  const HashAlgorithm data_hash = key_data->hash;
  if (encrypted_hmac_key) {
    const Bytes key_iv = derive_iv(data_hash, key_data->salt, BLOCK_KEY_INTEGRITY_KEY, key_data->block_size);
    auto hmac_key_raw = aes_cbc_decrypt(package_key, key_iv, *encrypted_hmac_key);
    if (!hmac_key_raw) return std::unexpected(std::move(hmac_key_raw.error()));
    SecretBytes hmac_key = to_secret(std::move(*hmac_key_raw));
    hmac_key.truncate(std::min(digest_size(data_hash), hmac_key.size()));
    const Bytes value_iv = derive_iv(data_hash, key_data->salt, BLOCK_KEY_INTEGRITY_VALUE, key_data->block_size);
    auto hmac_value = aes_cbc_decrypt(package_key, value_iv, *encrypted_hmac_value);
    if (!hmac_value) return std::unexpected(std::move(hmac_value.error()));
    const std::size_t m = digest_size(data_hash);
    if (hmac_value->size() < m) return fail("the integrity check value is too short");
    const Bytes computed = hmac_digest(data_hash, hmac_key, *package);
    if (!same_bytes(computed, *hmac_value, m)) return fail("the document is damaged (its integrity check failed)");
  }

  // 23-25: the segments.
  const std::uint64_t stream_length = package->size();
  if (stream_length < 8) return fail("the encrypted package is truncated");
  std::uint64_t size = 0;
  for (int k = 7; k >= 0; --k) size = size << 8 | (*package)[static_cast<std::size_t>(k)];
  if (size > stream_length - 8 || size > UINT64_MAX - 15) return fail("the encrypted package is truncated");
  const std::uint64_t padded = (size + 15) / 16 * 16;
  if (padded > stream_length - 8) return fail("the encrypted package is truncated");

  auto cipher = new_aes_cipher(package_key);
  if (!cipher) return std::unexpected(std::move(cipher.error()));
  Bytes plain;
  plain.reserve(static_cast<std::size_t>(padded));
  const std::span<const std::uint8_t> encrypted = std::span<const std::uint8_t>(*package).subspan(8, padded);
  for (std::uint64_t offset = 0, index = 0; offset < padded; offset += SEGMENT_SIZE, ++index) {
    if (index > UINT32_MAX) return fail("the encrypted package is too large");
    const auto block_key = segment_block_key(static_cast<std::uint32_t>(index));
    const Bytes segment_iv = derive_iv(data_hash, key_data->salt, block_key, key_data->block_size);
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(SEGMENT_SIZE, padded - offset));
    auto segment = cipher->decrypt_cbc(segment_iv, encrypted.subspan(static_cast<std::size_t>(offset), length));
    if (!segment) {
      wipe_bytes(plain);
      return std::unexpected(std::move(segment.error()));
    }
    plain.insert(plain.end(), segment->begin(), segment->end());
    wipe_bytes(*segment);
  }
  plain.resize(static_cast<std::size_t>(size));
  return plain;
}

}  // namespace quiltavel::docx
