#include "docx/crypto/encrypted_package.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "docx/crypto/compound_file.hpp"
#include "docx/package/zip_reader.hpp"
#include "docx/package/zip_writer.hpp"

namespace quiltavel::docx::encrypted_package_test {
namespace {

constexpr std::uint32_t kTestSpin = 1'000;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }
std::string text_of(const Bytes& b) { return std::string(b.begin(), b.end()); }

Bytes package_of(std::size_t size) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return b;
}

struct Streams {
  Bytes info;
  Bytes package;
};

Streams read_streams(const Bytes& file) {
  auto reader = CompoundFileReader::open(file);
  EXPECT_TRUE(reader);
  return {*reader->read_stream("/EncryptionInfo", 1 << 30), *reader->read_stream("/EncryptedPackage", 1 << 30)};
}

Bytes write_streams(const Streams& s) {
  auto writer = CompoundFileWriter::create();
  EXPECT_TRUE(writer->write_stream("/EncryptionInfo", s.info));
  EXPECT_TRUE(writer->write_stream("/EncryptedPackage", s.package));
  return *writer->finish();
}

std::string descriptor(const Streams& s) { return std::string(s.info.begin() + 8, s.info.end()); }
void set_descriptor(Streams& s, std::string_view xml) {
  s.info.resize(8);
  s.info.insert(s.info.end(), xml.begin(), xml.end());
}
std::string replace_once(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}
std::string attribute(const std::string& xml, std::string_view name, std::size_t from = 0) {
  const std::size_t at = xml.find(std::string(name) + "=\"", from);
  const std::size_t start = at + name.size() + 2;
  return xml.substr(start, xml.find('"', start) - start);
}

// An encrypted file with the given descriptor retouched.
Bytes retouched(const Bytes& file, const std::function<void(Streams&)>& change) {
  Streams s = read_streams(file);
  change(s);
  return write_streams(s);
}

std::string decrypt_error(const Bytes& file, std::optional<std::string_view> password = "pw") {
  auto result = decrypt_agile_package(file, password);
  EXPECT_FALSE(result.has_value());
  return result ? std::string() : result.error().message();
}

class EncryptedPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    plain_ = new Bytes(package_of(10'000));
    file_ = new Bytes(*encrypt_agile_package(*plain_, "pw", kTestSpin));
  }
  static void TearDownTestSuite() {
    delete plain_;
    delete file_;
  }
  static const Bytes& plain() { return *plain_; }
  static const Bytes& file() { return *file_; }

 private:
  static inline Bytes* plain_ = nullptr;
  static inline Bytes* file_ = nullptr;
};

TEST_F(EncryptedPackage, RoundTripAndProbe) {
  EXPECT_TRUE(std::equal(file().begin(), file().begin() + 8, std::begin(kCompoundFileSignature)));
  EXPECT_TRUE(is_encrypted_package(file()));
  auto decrypted = decrypt_agile_package(file(), "pw");
  ASSERT_TRUE(decrypted) << decrypted.error().message();
  EXPECT_EQ(*decrypted, plain());
  EXPECT_NE(*encrypt_agile_package(plain(), "pw", kTestSpin), file());  // fresh salts and keys

  EXPECT_TRUE(decrypt_agile_package(file(), std::nullopt).error().is<DocxError::PasswordRequired>());
  EXPECT_TRUE(decrypt_agile_package(file(), "PW").error().is<DocxError::WrongPassword>());
  EXPECT_TRUE(decrypt_agile_package(file(), "").error().is<DocxError::WrongPassword>());
}

TEST_F(EncryptedPackage, ContainerLayout) {
  auto reader = CompoundFileReader::open(file());
  ASSERT_TRUE(reader);
  for (const char* stream : {"/\x06" "DataSpaces/Version", "/\x06" "DataSpaces/DataSpaceMap",
                             "/\x06" "DataSpaces/DataSpaceInfo/StrongEncryptionDataSpace",
                             "/\x06" "DataSpaces/TransformInfo/StrongEncryptionTransform/\x06" "Primary",
                             "/EncryptionInfo", "/EncryptedPackage"}) {
    EXPECT_TRUE(reader->is_stream(stream)) << stream;
  }
  EXPECT_FALSE(reader->is_stream("/\x06" "DataSpaces"));
  EXPECT_EQ(*reader->read_stream("/\x06" "DataSpaces/DataSpaceMap", 1000), dataspace_map_stream());

  const Streams s = read_streams(file());
  EXPECT_EQ(Bytes(s.info.begin(), s.info.begin() + 8), (Bytes{4, 0, 4, 0, 0x40, 0, 0, 0}));
  const std::string xml = descriptor(s);
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<encryption "));
  EXPECT_EQ(xml.find("\r\n"), xml.rfind("\r\n"));
  EXPECT_EQ(xml.find('\n'), xml.rfind('\n'));
  EXPECT_EQ(attribute(xml, "spinCount"), "1000");
  EXPECT_EQ(attribute(xml, "encryptedHmacKey").size(), 88u);
  EXPECT_EQ(attribute(xml, "encryptedKeyValue").size(), 44u);
}

TEST(EncryptedPackageSizes, SegmentsAndStreamLength) {
  const std::pair<std::size_t, std::size_t> cases[] = {{0, 8}, {4096, 4104}, {4097, 4120}, {10, 24}};
  for (const auto& [size, stream] : cases) {
    const Bytes plain = package_of(size);
    auto file = encrypt_agile_package(plain, "x", 1);
    ASSERT_TRUE(file);
    EXPECT_EQ(read_streams(*file).package.size(), stream) << size;
    EXPECT_EQ(*decrypt_agile_package(*file, "x"), plain) << size;
  }
}

TEST(EncryptedPackageWrite, PasswordChecksComeFirst) {
  EXPECT_EQ(encrypt_agile_package({}, "", 1).error().message(), "encrypted document: the password is empty");
}

TEST_F(EncryptedPackage, VersionsOtherThanAgile) {
  const std::tuple<std::uint8_t, std::uint8_t, std::string> cases[] = {
      {4, 2, "this file uses Standard encryption (Office 2007), which Quiltavel can't open yet"},
      {3, 3, "this file uses extensible encryption, which Quiltavel can't open"},
      {4, 3, "this file uses extensible encryption, which Quiltavel can't open"},
      {2, 3, "unknown encryption version 2.3"},
      {4, 5, "unknown encryption version 4.5"}};
  for (const auto& [major, minor, text] : cases) {
    const Bytes changed = retouched(file(), [&](Streams& s) {
      s.info[0] = major;
      s.info[2] = minor;
    });
    EXPECT_EQ(decrypt_error(changed, std::nullopt), "encrypted document: " + text);
    EXPECT_EQ(decrypt_error(changed), "encrypted document: " + text);
  }
  EXPECT_EQ(decrypt_error(retouched(file(), [](Streams& s) { s.info.resize(3); })),
            "encrypted document: EncryptionInfo is truncated");
  EXPECT_EQ(decrypt_error(retouched(file(), [](Streams& s) { s.info.resize(8); })),
            "malformed XML: no root element");
}

TEST_F(EncryptedPackage, DescriptorIsValidatedBeforeThePassword) {
  auto edit = [&](std::string_view from, std::string_view to) {
    return retouched(file(), [&](Streams& s) { set_descriptor(s, replace_once(descriptor(s), from, to)); });
  };
  EXPECT_EQ(decrypt_error(edit("cipherChaining=\"ChainingModeCBC\"", "cipherChaining=\"ChainingModeCFB\""), std::nullopt),
            "encrypted document: the ChainingModeCFB chaining mode isn't supported");
  EXPECT_EQ(decrypt_error(edit("cipherAlgorithm=\"AES\" ", ""), std::nullopt),
            "encrypted document: the  cipher isn't supported");
  EXPECT_EQ(decrypt_error(edit("hashAlgorithm=\"SHA512\"", "hashAlgorithm=\"SHA3-256\"")),
            "encrypted document: the SHA3-256 hash algorithm isn't supported");
  EXPECT_EQ(decrypt_error(edit("hashSize=\"64\"", "hashSize=\"32\"")),
            "encrypted document: hashSize doesn't match the hash algorithm");
  EXPECT_EQ(decrypt_error(edit("blockSize=\"16\"", "blockSize=\"8\"")),
            "encrypted document: AES needs a block size of 16, not 8");
  EXPECT_EQ(decrypt_error(edit("keyBits=\"256\"", "keyBits=\"512\"")), "encrypted document: unsupported AES key size 512");
  EXPECT_EQ(decrypt_error(edit("saltSize=\"16\"", "saltSize=\"x\"")), "encrypted document: bad saltSize");
  EXPECT_EQ(decrypt_error(edit("saltSize=\"16\"", "saltSize=\"15\"")), "encrypted document: the salt doesn't match saltSize");
  EXPECT_EQ(decrypt_error(edit("spinCount=\"1000\"", "spinCount=\"10000001\""), std::nullopt),
            "encrypted document: spinCount 10000001 is over the allowed maximum");
  for (const char* bad : {"-1", "1e3", "", "+", "99999999999"}) {
    EXPECT_EQ(decrypt_error(edit("spinCount=\"1000\"", "spinCount=\"" + std::string(bad) + "\"")),
              "encrypted document: bad spinCount")
        << bad;
  }
  EXPECT_EQ(decrypt_error(edit("<dataIntegrity encryptedHmacKey", "<dataIntegrity x")),
            "encrypted document: encryptedHmacKey is missing");
  EXPECT_EQ(decrypt_error(edit("encryptedHmacValue=", "x=")), "encrypted document: encryptedHmacValue is missing");
  EXPECT_EQ(decrypt_error(edit("<encryption ", "<encryptionX ")),
            "encrypted document: EncryptionInfo has no <encryption> element");
  EXPECT_EQ(decrypt_error(edit("<keyData ", "<keyDataX ")), "encrypted document: EncryptionInfo has no keyData");
  EXPECT_EQ(decrypt_error(edit("<keyEncryptors>", "<keyEncryptorsX>")),
            "encrypted document: EncryptionInfo has no keyEncryptors");
  EXPECT_EQ(decrypt_error(edit("spinCount=", "notSpin=")),
            "encrypted document: this file isn't protected with a password (only certificate encryption is listed)");
}

TEST_F(EncryptedPackage, TolerantReadingOfValidDescriptors) {
  const std::string xml = descriptor(read_streams(file()));
  auto decrypts = [&](const Bytes& changed) {
    auto result = decrypt_agile_package(changed, "pw");
    EXPECT_TRUE(result) << (result ? "" : result.error().message());
    return result && *result == plain();
  };
  auto edit = [&](std::string_view from, std::string_view to) {
    return retouched(file(), [&](Streams& s) { set_descriptor(s, replace_once(descriptor(s), from, to)); });
  };
  EXPECT_TRUE(decrypts(edit("spinCount=\"1000\"", "spinCount=\" +1000 \"")));
  EXPECT_TRUE(decrypts(edit("hashAlgorithm=\"SHA512\"", "hashAlgorithm=\"sha-512\"")));
  EXPECT_TRUE(decrypts(edit("cipherAlgorithm=\"AES\"", "cipherAlgorithm=\"aes\"")));
  const std::string key_value = attribute(xml, "encryptedKeyValue");
  EXPECT_TRUE(decrypts(edit(key_value, key_value.substr(0, 20) + "\n  " + key_value.substr(20))));
  const std::string hmac_key = attribute(xml, "encryptedHmacKey");
  const std::string hmac_value = attribute(xml, "encryptedHmacValue");
  const std::string integrity =
      "<dataIntegrity encryptedHmacKey=\"" + hmac_key + "\" encryptedHmacValue=\"" + hmac_value + "\"/>";
  EXPECT_TRUE(decrypts(edit(integrity, "")));  // no integrity element: no check
  // A certificate encryptor first, then the password one.
  EXPECT_TRUE(decrypts(edit("<keyEncryptors>",
                            "<keyEncryptors><keyEncryptor uri=\"cert\"><c:encryptedKey xmlns:c=\"urn:c\" "
                            "x=\"1\"/></keyEncryptor>")));
  // Key material that lost its final padding character is not base64.
  EXPECT_EQ(decrypt_error(edit(key_value, key_value.substr(0, key_value.size() - 1))),
            "encrypted document: encryptedKeyValue isn't valid base64");
}

TEST_F(EncryptedPackage, DamagedPackageStream) {
  EXPECT_EQ(decrypt_error(retouched(file(), [](Streams& s) { s.package[100] ^= 1; })),
            "encrypted document: the document is damaged (its integrity check failed)");
  // Without the integrity element a short stream is found by its length.
  auto no_integrity = [](Streams& s) {
    std::string xml = descriptor(s);
    const std::size_t at = xml.find("<dataIntegrity");
    xml.erase(at, xml.find("/>", at) + 2 - at);
    set_descriptor(s, xml);
  };
  EXPECT_EQ(decrypt_error(retouched(file(), [&](Streams& s) {
              no_integrity(s);
              s.package[0] = 0xFF;
              s.package[1] = 0xFF;
            })),
            "encrypted document: the encrypted package is truncated");
  EXPECT_EQ(decrypt_error(retouched(file(), [&](Streams& s) {
              no_integrity(s);
              s.package.resize(7);
            })),
            "encrypted document: the encrypted package is truncated");
  auto empty_size = decrypt_agile_package(retouched(file(), [&](Streams& s) {
                                            no_integrity(s);
                                            std::fill(s.package.begin(), s.package.begin() + 8, 0);
                                          }),
                                          "pw");
  ASSERT_TRUE(empty_size);
  EXPECT_TRUE(empty_size->empty());
}

TEST_F(EncryptedPackage, OversizedEncryptionInfo) {
  auto padded_to = [&](std::size_t size) {
    return retouched(file(), [&](Streams& s) { s.info.resize(size, ' '); });
  };
  EXPECT_TRUE(decrypt_agile_package(padded_to(kMaxEncryptionInfoBytes), "pw").has_value());
  auto too_large = decrypt_agile_package(padded_to(kMaxEncryptionInfoBytes + 1), "pw");
  ASSERT_FALSE(too_large);
  EXPECT_TRUE(too_large.error().is<DocxError::Limit>());
  EXPECT_EQ(too_large.error().message(), "limit exceeded: EncryptionInfo is too large");
}

TEST(EncryptedPackageProbe, OtherContainers) {
  auto writer = CompoundFileWriter::create();
  ASSERT_TRUE(writer->write_stream("/EncryptionInfo", Bytes{4, 0, 4, 0}));
  const Bytes info_only = *writer->finish();
  EXPECT_FALSE(is_encrypted_package(info_only));
  const std::string error = decrypt_error(info_only);
  EXPECT_TRUE(error.starts_with("encrypted document: can't read EncryptedPackage (")) << error;

  const Bytes zip = *zip_parts({{"a.xml", bytes_of("x")}});
  EXPECT_FALSE(is_encrypted_package(zip));
  EXPECT_TRUE(decrypt_error(zip).starts_with("encrypted document: not a readable compound file ("));
  Bytes fake(kCompoundFileSignature, kCompoundFileSignature + 8);
  fake.resize(600, 0);
  EXPECT_FALSE(is_encrypted_package(fake));
  EXPECT_FALSE(is_encrypted_package(Bytes{0xD0, 0xCF}));
}

// Builds an agile descriptor whose two sides use their own parameters.
struct Side {
  HashAlgorithm hash;
  std::size_t key_bits;
  std::size_t salt_size;
};

Bytes mixed_parameter_file(const Bytes& plain, std::string_view password, Side data, Side encryptor) {
  const Bytes data_salt(data.salt_size, 0x11), enc_salt(encryptor.salt_size, 0x22);
  const Bytes key(data.key_bits / 8, 0x33), verifier(encryptor.salt_size, 0x44), hmac_key(digest_size(data.hash), 0x55);
  Bytes stream;
  for (int k = 0; k < 8; ++k) stream.push_back(static_cast<std::uint8_t>(plain.size() >> (8 * k)));
  for (std::size_t off = 0, i = 0; off < plain.size(); off += SEGMENT_SIZE, ++i) {
    const Bytes iv = derive_iv(data.hash, data_salt, segment_block_key(static_cast<std::uint32_t>(i)), 16);
    const Bytes seg = zero_pad_to_block(std::span(plain).subspan(off, std::min(SEGMENT_SIZE, plain.size() - off)));
    const Bytes enc = *aes_cbc_encrypt(key, iv, seg);
    stream.insert(stream.end(), enc.begin(), enc.end());
  }
  const SecretBytes h = hash_password(encryptor.hash, enc_salt, password, 10);
  const Bytes iv = derive_iv(encryptor.hash, enc_salt, std::nullopt, 16);
  const std::size_t klen = encryptor.key_bits / 8;
  auto enc = [&](const BlockKey& block, const Bytes& value) {
    return base64_encode(*aes_cbc_encrypt(derive_block_key(encryptor.hash, h, block, klen), iv, zero_pad_to_block(value)));
  };
  const std::string hmac_key_b64 = base64_encode(
      *aes_cbc_encrypt(key, derive_iv(data.hash, data_salt, BLOCK_KEY_INTEGRITY_KEY, 16), zero_pad_to_block(hmac_key)));
  const std::string hmac_value_b64 =
      base64_encode(*aes_cbc_encrypt(key, derive_iv(data.hash, data_salt, BLOCK_KEY_INTEGRITY_VALUE, 16),
                                     zero_pad_to_block(hmac_digest(data.hash, hmac_key, stream))));
  auto cipher = [](Side s, const Bytes& salt) {
    return "saltSize=\"" + std::to_string(s.salt_size) + "\" blockSize=\"16\" keyBits=\"" + std::to_string(s.key_bits) +
           "\" hashSize=\"" + std::to_string(digest_size(s.hash)) +
           "\" cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"" +
           std::string(hash_algorithm_name(s.hash)) + "\" saltValue=\"" + base64_encode(salt) + "\"";
  };
  const std::string xml =
      "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
      "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\"><keyData " +
      cipher(data, data_salt) + "/><dataIntegrity encryptedHmacKey=\"" + hmac_key_b64 + "\" encryptedHmacValue=\"" +
      hmac_value_b64 + "\"/><keyEncryptors><keyEncryptor uri=\"u\"><p:encryptedKey spinCount=\"10\" " +
      cipher(encryptor, enc_salt) + " encryptedVerifierHashInput=\"" + enc(BLOCK_KEY_VERIFIER_INPUT, verifier) +
      "\" encryptedVerifierHashValue=\"" +
      enc(BLOCK_KEY_VERIFIER_VALUE, hash_parts(encryptor.hash, {verifier})) + "\" encryptedKeyValue=\"" +
      enc(BLOCK_KEY_KEY_VALUE, key) + "\"/></keyEncryptor></keyEncryptors></encryption>";
  Streams s{{4, 0, 4, 0, 0x40, 0, 0, 0}, stream};
  s.info.insert(s.info.end(), xml.begin(), xml.end());
  return write_streams(s);
}

TEST(EncryptedPackageRead, EachSideUsesItsOwnParameters) {
  const Bytes plain = package_of(5000);
  const Bytes sha1_data = mixed_parameter_file(plain, "pw", {HashAlgorithm::Sha1, 128, 16}, {HashAlgorithm::Sha512, 256, 16});
  EXPECT_EQ(*decrypt_agile_package(sha1_data, "pw"), plain);
  const Bytes sha1_password =
      mixed_parameter_file(plain, "pw", {HashAlgorithm::Sha384, 192, 20}, {HashAlgorithm::Sha1, 256, 8});
  auto result = decrypt_agile_package(sha1_password, "pw");
  ASSERT_TRUE(result) << result.error().message();
  EXPECT_EQ(*result, plain);
  EXPECT_TRUE(decrypt_agile_package(sha1_password, "no").error().is<DocxError::WrongPassword>());
}

TEST(EncryptedPackageRead, DecryptedPackageOpensAsZip) {
  const Bytes zip = *zip_parts({{"word/document.xml", bytes_of("<w:document/>")}});
  const Bytes file = *encrypt_agile_package(zip, "s\xC3\xA9same", 100);
  auto decrypted = decrypt_agile_package(file, "s\xC3\xA9same");
  ASSERT_TRUE(decrypted);
  auto parts = open_zip_package(*decrypted);
  ASSERT_TRUE(parts);
  EXPECT_EQ(text_of(*parts->at("word/document.xml")), "<w:document/>");
}

}  // namespace
}  // namespace quiltavel::docx::encrypted_package_test
