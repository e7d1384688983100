#include "docx/crypto/agile_crypto.hpp"

#include <gtest/gtest.h>

#include "docx/crypto/encrypted_package.hpp"

namespace quiltavel::docx::agile_crypto_test {
namespace {

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string hex(std::span<const std::uint8_t> data) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

TEST(AgileCrypto, ParseHashAlgorithm) {
  EXPECT_EQ(parse_hash_algorithm("SHA512"), HashAlgorithm::Sha512);
  EXPECT_EQ(parse_hash_algorithm("sha-512"), HashAlgorithm::Sha512);
  EXPECT_EQ(parse_hash_algorithm("Sha-5-12"), HashAlgorithm::Sha512);
  EXPECT_EQ(parse_hash_algorithm("sha-256"), HashAlgorithm::Sha256);
  EXPECT_EQ(parse_hash_algorithm("SHA1"), HashAlgorithm::Sha1);
  EXPECT_EQ(parse_hash_algorithm("sha384"), HashAlgorithm::Sha384);
  for (const char* bad : {"SHA-3", "MD5", "", "SHA3-256", "SHA 512"}) EXPECT_FALSE(parse_hash_algorithm(bad)) << bad;
}

TEST(AgileCrypto, HashesAndHmacMatchKnownValues) {
  EXPECT_EQ(hex(hash_parts(HashAlgorithm::Sha256, {bytes_of("ab"), bytes_of(""), bytes_of("c")})),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hash_parts(HashAlgorithm::Sha1, {}).size(), 20u);
  EXPECT_EQ(hash_parts(HashAlgorithm::Sha384, {}).size(), 48u);
  const Bytes key(20, 0x0b);
  EXPECT_EQ(hex(hmac_digest(HashAlgorithm::Sha256, key, bytes_of("Hi There"))),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  EXPECT_EQ(hmac_digest(HashAlgorithm::Sha512, key, {}).size(), 64u);
}

TEST(AgileCrypto, AesCbcChecksAndRoundTrips) {
  const Bytes key16(16, 1), key32(32, 2), iv(16, 3);
  EXPECT_EQ(aes_cbc_encrypt(Bytes(5, 0), iv, Bytes(16)).error().message(),
            "encrypted document: unsupported AES key length 40 bits");
  EXPECT_EQ(aes_cbc_encrypt(key16, Bytes(15), Bytes(16)).error().message(),
            "encrypted document: bad initialization vector");
  EXPECT_EQ(aes_cbc_encrypt(key16, iv, Bytes(17)).error().message(),
            "encrypted document: encrypted data isn't a whole number of blocks");
  // Decryption checks the data before the IV.
  EXPECT_EQ(aes_cbc_decrypt(key16, Bytes(3), Bytes(17)).error().message(),
            "encrypted document: encrypted data isn't a whole number of blocks");
  EXPECT_TRUE(aes_cbc_encrypt(key16, iv, {})->empty());
  const Bytes plain = zero_pad_to_block(bytes_of("secret package bytes"));
  ASSERT_EQ(plain.size(), 32u);
  for (const Bytes* key : {&key16, &key32}) {
    auto encrypted = aes_cbc_encrypt(*key, iv, plain);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(encrypted->size(), 32u);
    EXPECT_NE(*encrypted, plain);
    EXPECT_EQ(*aes_cbc_decrypt(*key, iv, *encrypted), plain);
  }
  // A known answer (FIPS 197 AES-128 vector as one CBC block with a zero IV).
  const Bytes fips_key{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
  const Bytes fips_plain{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                         0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  EXPECT_EQ(hex(*aes_cbc_encrypt(fips_key, Bytes(16, 0), fips_plain)), "69c4e0d86a7b0430d8cdb78070b4c55a");
}

TEST(AgileCrypto, PaddingAndFitting) {
  EXPECT_TRUE(zero_pad_to_block({}).empty());
  EXPECT_EQ(zero_pad_to_block(Bytes(16, 7)).size(), 16u);
  EXPECT_EQ(zero_pad_to_block(Bytes(17, 7)), [] { Bytes b(17, 7); b.resize(32, 0); return b; }());
  EXPECT_EQ(fit_to_length(Bytes{1, 2, 3}, 2), (Bytes{1, 2}));
  EXPECT_EQ(fit_to_length(Bytes{1}, 3), (Bytes{1, 0x36, 0x36}));
}

TEST(AgileCrypto, PasswordHashRounds) {
  const Bytes salt(16, 9);
  const Bytes utf16 = utf16le_bytes("pw");
  EXPECT_EQ(utf16, (Bytes{'p', 0, 'w', 0}));
  EXPECT_EQ(utf16le_bytes("\u00E9\U0001F600"), (Bytes{0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE}));
  const Bytes h0 = hash_parts(HashAlgorithm::Sha512, {salt, utf16});
  EXPECT_EQ(hash_password(HashAlgorithm::Sha512, salt, "pw", 0).span().size(), 64u);
  EXPECT_TRUE(std::ranges::equal(hash_password(HashAlgorithm::Sha512, salt, "pw", 0).span(), h0));
  Bytes h = h0;
  for (std::uint32_t i = 0; i < 3; ++i) {
    const auto counter = segment_block_key(i);
    h = hash_parts(HashAlgorithm::Sha512, {counter, h});
  }
  EXPECT_TRUE(std::ranges::equal(hash_password(HashAlgorithm::Sha512, salt, "pw", 3).span(), h));
  EXPECT_EQ(hash_password(HashAlgorithm::Sha1, salt, "", 1).size(), 20u);
}

TEST(AgileCrypto, DerivedKeysAndIvs) {
  const Bytes h(20, 5);
  const Bytes sha1 = hash_parts(HashAlgorithm::Sha1, {h, BLOCK_KEY_KEY_VALUE});
  Bytes expected = sha1;
  expected.resize(32, 0x36);
  EXPECT_TRUE(std::ranges::equal(derive_block_key(HashAlgorithm::Sha1, h, BLOCK_KEY_KEY_VALUE, 32).span(), expected));
  const Bytes sha512 = hash_parts(HashAlgorithm::Sha512, {h, BLOCK_KEY_KEY_VALUE});
  EXPECT_TRUE(std::ranges::equal(derive_block_key(HashAlgorithm::Sha512, h, BLOCK_KEY_KEY_VALUE, 16).span(),
                                 std::span(sha512).first(16)));

  const Bytes salt(16, 0xAB);
  const Bytes segment0 = hash_parts(HashAlgorithm::Sha512, {salt, Bytes{0, 0, 0, 0}});
  EXPECT_EQ(derive_iv(HashAlgorithm::Sha512, salt, segment_block_key(0), 16), Bytes(segment0.begin(), segment0.begin() + 16));
  EXPECT_EQ(derive_iv(HashAlgorithm::Sha512, salt, std::nullopt, 16), salt);
  EXPECT_EQ(derive_iv(HashAlgorithm::Sha512, Bytes(8, 1), std::nullopt, 16).back(), 0x36);
}

TEST(AgileCrypto, UnicodeLpP4AndDataSpaceStreams) {
  Bytes a, b;
  write_unicode_lp_p4(a, "EncryptedPackage");
  write_unicode_lp_p4(b, "StrongEncryptionDataSpace");
  EXPECT_EQ(a.size(), 36u);
  EXPECT_EQ(a[0], 32);
  EXPECT_EQ(b.size(), 56u);
  EXPECT_EQ(b[0], 50);
  EXPECT_EQ(b[54], 0);
  EXPECT_EQ(dataspace_version_stream().size(), 76u);
  EXPECT_EQ(dataspace_map_stream().size(), 112u);
  EXPECT_EQ(dataspace_map_stream()[8], 104);
  EXPECT_EQ(dataspace_definition_stream().size(), 64u);
  const Bytes primary = transform_primary_stream();
  EXPECT_EQ(primary.size(), 200u);
  EXPECT_EQ(primary[0], 88);
  EXPECT_EQ(primary[188], 16);  // EncryptionBlockSize
  EXPECT_EQ(primary[196], 4);   // Reserved
  EXPECT_EQ(write_transform_info(), primary);
}

TEST(AgileCrypto, Base64) {
  const Bytes data = bytes_of("any carnal pleas");
  EXPECT_EQ(base64_encode(data), "YW55IGNhcm5hbCBwbGVhcw==");
  EXPECT_EQ(base64_decode("YW55IGNhcm5hbCBwbGVhcw=="), data);
  EXPECT_EQ(base64_decode(""), Bytes{});
  for (const char* bad : {"YW55IGNhcm5hbCBwbGVhcw=", "YW55IGNhcm5hbCBwbGVhcx==", "YQ=a", "Y===", "YW5!", "=YW5"}) {
    EXPECT_FALSE(base64_decode(bad)) << bad;
  }
}

TEST(CheckPassword, LengthInCharacters) {
  EXPECT_EQ(check_password("").error().message(), "encrypted document: the password is empty");
  std::string three_byte;
  for (int i = 0; i < 255; ++i) three_byte += "\xE2\x82\xAC";
  EXPECT_TRUE(check_password(three_byte).has_value());
  EXPECT_EQ(check_password(three_byte + "x").error().message(),
            "encrypted document: passwords are at most 255 characters");
}

}  // namespace
}  // namespace quiltavel::docx::agile_crypto_test
