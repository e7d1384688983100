#include "docx/crypto/protection_hash.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quiltavel::docx::protection_hash_test {
namespace {

constexpr std::string_view kSalt16 = "AAECAwQFBgcICQoLDA0ODw==";  // bytes 0 .. 15

std::vector<ProtectionAttr> modern(std::string algorithm, std::string hash, std::string spin = "5") {
  return {{"w:algorithmName", std::move(algorithm)},
          {"w:hashValue", std::move(hash)},
          {"w:saltValue", std::string(kSalt16)},
          {"w:spinCount", std::move(spin)}};
}

// SHA-512 of the salt and "Pass" in UTF-16LE, then five rounds of
// hash(previous, counter), computed independently.
constexpr std::string_view kPassSha512Spin5 =
    "Ix4tx1tOpLfFc8iT6IYXH3NNI/FWq1M+u1BqKrFuAoMN6mHc0pbLt0FBRwncbzed0mYLPpwxt+9v0a8K3S+OwA==";

TEST(ProtectionHash, MadeHashesVerify) {
  auto made = make_protection_hash("Geheim", 1000);
  ASSERT_TRUE(made) << made.error().message();
  ASSERT_EQ(made->size(), 4u);
  EXPECT_EQ((*made)[0], (ProtectionAttr{"w:algorithmName", "SHA-512"}));
  EXPECT_EQ((*made)[1].name, "w:hashValue");
  EXPECT_EQ((*made)[1].value.size(), 88u);
  EXPECT_EQ((*made)[2].name, "w:saltValue");
  EXPECT_EQ((*made)[2].value.size(), 24u);
  EXPECT_EQ((*made)[3], (ProtectionAttr{"w:spinCount", "1000"}));
  EXPECT_EQ(verify_protection_hash(*made, "Geheim"), ProtectionCheck::Correct);
  EXPECT_EQ(verify_protection_hash(*made, "geheim"), ProtectionCheck::Incorrect);
  auto again = make_protection_hash("Geheim", 1000);
  ASSERT_TRUE(again);
  EXPECT_NE((*again)[2].value, (*made)[2].value) << "every hash gets a fresh salt";

  auto empty = make_protection_hash("", 1000);
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().message(), "encrypted document: the password is empty");
  auto long_password = make_protection_hash(std::string(256, 'x'), 1000);
  ASSERT_FALSE(long_password);
  EXPECT_EQ(long_password.error().message(), "encrypted document: passwords are at most 255 characters");
}

TEST(ProtectionHash, CurrentFormCases) {
  struct Case {
    std::string name;
    std::vector<ProtectionAttr> attrs;
    std::string password;
    ProtectionCheck expected;
  };
  const std::string hash(kPassSha512Spin5);
  auto without = [](std::vector<ProtectionAttr> attrs, std::string_view name) {
    std::erase_if(attrs, [&](const ProtectionAttr& a) { return a.name == name; });
    return attrs;
  };
  auto with = [](std::vector<ProtectionAttr> attrs, ProtectionAttr extra) {
    attrs.push_back(std::move(extra));
    return attrs;
  };
  const std::vector<Case> cases = {
      {"reference value", modern("SHA-512", hash), "Pass", ProtectionCheck::Correct},
      {"other password", modern("SHA-512", hash), "pass", ProtectionCheck::Incorrect},
      {"name without hyphen, padded", modern(" SHA512 ", hash), "Pass", ProtectionCheck::Correct},
      {"spin with plus and spaces", modern("SHA-512", hash, " +5 "), "Pass", ProtectionCheck::Correct},
      {"spin with minus", modern("SHA-512", hash, "-5"), "Pass", ProtectionCheck::Unsupported},
      {"spin with decimal point", modern("SHA-512", hash, "5.0"), "Pass", ProtectionCheck::Unsupported},
      {"spin above the cap", modern("SHA-512", hash, "10000001"), "Pass", ProtectionCheck::Unsupported},
      {"lone plus", modern("SHA-512", hash, "+"), "Pass", ProtectionCheck::Unsupported},
      {"lower-case sha-256 of a 64-byte hash", modern("sha-256", hash), "Pass", ProtectionCheck::Unsupported},
      {"MD5", modern("MD5", hash), "Pass", ProtectionCheck::Unsupported},
      {"RIPEMD-160", modern("RIPEMD-160", hash), "Pass", ProtectionCheck::Unsupported},
      {"no algorithm, transitional hash present",
       with(without(modern("SHA-512", hash), "w:algorithmName"), {"w:hash", "AAAA"}), "Pass",
       ProtectionCheck::Unsupported},
      {"hash one byte short", modern("SHA-512", hash.substr(0, 84)),
       "Pass", ProtectionCheck::Unsupported},
      {"space inside base64", modern("SHA-512", std::string(hash).insert(10, " ")), "Pass",
       ProtectionCheck::Unsupported},
      {"no hash at all", {{"w:edit", "readOnly"}, {"w:enforcement", "1"}}, "x", ProtectionCheck::NotProtected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_protection_hash(c.attrs, c.password), c.expected);
  }
}

TEST(ProtectionHash, LegacyKey) {
  // The low half is the well-known 16-bit verifier of "password" (0x83AF).
  EXPECT_EQ(legacy_password_hash_hex("password"), "AF837A14");
  EXPECT_EQ(legacy_password_hash_hex(""), "00000000");
  EXPECT_EQ(legacy_password_hash_hex("Secret123"), "68960E7C");
  EXPECT_EQ(legacy_password_hash_hex("abcdefghijklmnopq"), legacy_password_hash_hex("abcdefghijklmno"));
  EXPECT_EQ(legacy_password_hash_hex("\xEF\xBB\xBFpassword"), "AF837A14");
}

TEST(ProtectionHash, TransitionalForm) {
  // SHA-1 of the salt and "AF837A14" (the legacy key of "password") in
  // UTF-16LE, then three rounds, computed independently.
  const std::vector<ProtectionAttr> base = {
      {"w:cryptProviderType", "rsaFull"}, {"w:cryptAlgorithmClass", "hash"}, {"w:cryptAlgorithmType", "typeAny"},
      {"w:cryptAlgorithmSid", "4"},       {"w:cryptSpinCount", "3"},         {"w:hash", "9XHXFSWySh0M7pQMWsHhSwnRXew="},
      {"w:salt", std::string(kSalt16)}};
  auto replaced = [&](std::string_view name, std::string value) {
    std::vector<ProtectionAttr> attrs = base;
    for (ProtectionAttr& a : attrs) {
      if (a.name == name) a.value = value;
    }
    return attrs;
  };
  EXPECT_EQ(verify_protection_hash(base, "password"), ProtectionCheck::Correct);
  EXPECT_EQ(verify_protection_hash(base, "Password"), ProtectionCheck::Incorrect);
  EXPECT_EQ(verify_protection_hash(replaced("w:cryptAlgorithmType", "typeOther"), "password"),
            ProtectionCheck::Unsupported);
  EXPECT_EQ(verify_protection_hash(replaced("w:cryptAlgorithmSid", "3"), "password"), ProtectionCheck::Unsupported);
  EXPECT_EQ(verify_protection_hash(replaced("w:cryptAlgorithmClass", "cipher"), "password"),
            ProtectionCheck::Unsupported);
  std::vector<ProtectionAttr> ext = base;
  ext.push_back({"w:algIdExt", ""});
  EXPECT_EQ(verify_protection_hash(ext, "password"), ProtectionCheck::Unsupported);
  std::vector<ProtectionAttr> no_sid = base;
  std::erase_if(no_sid, [](const ProtectionAttr& a) { return a.name == "w:cryptAlgorithmSid"; });
  EXPECT_EQ(verify_protection_hash(no_sid, "password"), ProtectionCheck::Unsupported);
}

}  // namespace
}  // namespace quiltavel::docx::protection_hash_test
