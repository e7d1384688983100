// End-to-end refusals: the report package of testdata/e2e broken in the ways
// real files break (a lost main part, a wrong main part, macros, a password),
// opened through the same entry points as a file from disk, with the exact
// sentence the user is shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "doc/block.hpp"
#include "doc/document.hpp"
#include "docx/crypto/encrypted_package.hpp"
#include "docx/package/zip_writer.hpp"
#include "docx/read/open_package.hpp"
#include "docx/read/reader.hpp"
#include "docx/test_support/raw_zip.hpp"

namespace quiltavel::docx::e2e_broken_test {
namespace {

namespace fs = std::filesystem;

// The report package's files as zip entries, [Content_Types].xml first.
WrittenParts report_parts() {
  const fs::path root = fs::path(QUILTAVEL_TESTDATA_DIR) / "e2e" / "report";
  WrittenParts parts;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    parts.push_back({fs::relative(entry.path(), root).generic_string(), PartBytes(text.begin(), text.end())});
  }
  std::sort(parts.begin(), parts.end(), [](const WrittenPart& a, const WrittenPart& b) {
    const bool a_types = a.name == "[Content_Types].xml";
    const bool b_types = b.name == "[Content_Types].xml";
    return a_types != b_types ? a_types : a.name < b.name;
  });
  return parts;
}

WrittenPart* find_entry(WrittenParts& parts, std::string_view name) {
  auto it = std::find_if(parts.begin(), parts.end(), [&](const WrittenPart& p) { return p.name == name; });
  return it == parts.end() ? nullptr : &*it;
}

PartBytes text_bytes(std::string_view text) { return PartBytes(text.begin(), text.end()); }

PartBytes zipped(const WrittenParts& parts) {
  auto bytes = zip_parts(parts);
  EXPECT_TRUE(bytes.has_value());
  return bytes ? std::move(*bytes) : PartBytes{};
}

std::string open_error(const PartBytes& bytes) {
  auto doc = open_docx_bytes(bytes);
  if (doc) return "(opened)";
  return doc.error().message();
}

constexpr std::uint32_t kTestSpin = 1000;

TEST(E2eBroken, TheUntouchedPackageOpens) {
  auto doc = open_docx_bytes(zipped(report_parts()));
  ASSERT_TRUE(doc.has_value()) << doc.error().message();
  EXPECT_GT(doc->body.size(), 10u);
}

// Each broken copy fails with its own sentence and kind.
TEST(E2eBroken, BrokenPackagesFailWithTheirSentence) {
  struct Case {
    const char* name;
    void (*damage)(WrittenParts&);
    std::size_t kind;
    std::string text;
  };
  const std::string macro_text =
      "limit exceeded: macro-containing documents are disabled in Quiltavel Local; the original file was not changed";
  const Case cases[] = {
      {"main part lost",
       [](WrittenParts& parts) { std::erase_if(parts, [](const WrittenPart& p) { return p.name == "word/document.xml"; }); },
       DocxError::Value(DocxError::MissingPart{}).index(), "missing part: word/document.xml"},
      {"relationship names a lost main part",
       [](WrittenParts& parts) {
         WrittenPart* rels = find_entry(parts, "_rels/.rels");
         std::string text(rels->bytes.begin(), rels->bytes.end());
         text.replace(text.find("Target=\"word/document.xml\""), 26, "Target=\"word/document2.xml\"");
         rels->bytes = text_bytes(text);
       },
       DocxError::Value(DocxError::MissingPart{}).index(), "missing part: word/document2.xml"},
      {"styles saved as the main part",
       [](WrittenParts& parts) { find_entry(parts, "word/document.xml")->bytes = find_entry(parts, "word/styles.xml")->bytes; },
       DocxError::Value(DocxError::NotWord{}).index(), "not a Word document: root element is w:styles"},
      {"main part cut short",
       [](WrittenParts& parts) { find_entry(parts, "word/document.xml")->bytes.resize(4000); },
       DocxError::Value(DocxError::Xml{}).index(), ""},
      {"macro project",
       [](WrittenParts& parts) { parts.push_back({"word/vbaProject.bin", text_bytes("\xD0\xCF\x11\xE0 macros")}); },
       DocxError::Value(DocxError::Limit{}).index(), macro_text},
      {"macro project, name in capitals",
       [](WrittenParts& parts) { parts.push_back({"Word/VBAPROJECT.BIN", text_bytes("macros")}); },
       DocxError::Value(DocxError::Limit{}).index(), macro_text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WrittenParts parts = report_parts();
    c.damage(parts);
    auto doc = open_docx_bytes(zipped(parts));
    ASSERT_FALSE(doc.has_value());
    EXPECT_EQ(doc.error().index(), c.kind) << doc.error().message();
    if (!c.text.empty()) {
      EXPECT_EQ(doc.error().message(), c.text);
    }
  }
}

// A truncated main part reports the parser's own sentence after the prefix.
TEST(E2eBroken, TruncatedMainPartNamesTheXmlFault) {
  WrittenParts parts = report_parts();
  find_entry(parts, "word/document.xml")->bytes.resize(4000);
  const std::string text = open_error(zipped(parts));
  EXPECT_TRUE(text.starts_with("malformed XML: ")) << text;
  EXPECT_GT(text.size(), std::string_view("malformed XML: ").size()) << text;
}

// A main part whose bytes do not match its checksum fails the open with the
// zip fault, whether the checksum was compared at once (a small package) or
// while the part was read (a large one), and even when its damaged bytes are
// also unreadable XML, which would otherwise be the fault reported.
TEST(E2eBroken, PartsThatFailTheirChecksum) {
  struct Case {
    const char* name;
    bool large;
    void (*damage)(PartBytes&);
  };
  const Case cases[] = {
      {"one letter changed", false, [](PartBytes& b) { b[b.size() / 2] ^= 0x01; }},
      {"one letter changed, large package", true, [](PartBytes& b) { b[b.size() / 2] ^= 0x01; }},
      {"cut short", false, [](PartBytes& b) { b.resize(4000); }},
      {"cut short, large package", true, [](PartBytes& b) { b.resize(4000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<testing::RawEntry> entries;
    for (WrittenPart& part : report_parts()) {
      testing::RawEntry entry{part.name, part.bytes};
      if (part.name == "word/document.xml") {
        entry.declared_crc = static_cast<std::uint32_t>(crc32_z(0, part.bytes.data(), part.bytes.size()));
        c.damage(entry.data);
      }
      entries.push_back(std::move(entry));
    }
    if (c.large) entries.push_back(testing::RawEntry{"word/media/large.bin", PartBytes(512 * 1024, 0x42)});
    EXPECT_EQ(open_error(testing::build_raw_zip(entries)),
              "not a valid zip package: unreadable package part word/document.xml: CRC error");
  }
}

TEST(E2eBroken, BytesThatAreNoZipPackage) {
  const std::string text = open_error(text_bytes("PK\x03\x04 this is not really a zip file at all"));
  EXPECT_TRUE(text.starts_with("not a valid zip package: ")) << text;
  EXPECT_GT(text.size(), std::string_view("not a valid zip package: ").size());
}

class E2eEncrypted : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    plain_ = new PartBytes(zipped(report_parts()));
    auto file = encrypt_agile_package(*plain_, "Tr\xC3\xA8s-s\xC3\xBB r", kTestSpin);
    ASSERT_TRUE(file.has_value()) << file.error().message();
    file_ = new PartBytes(std::move(*file));
  }
  static void TearDownTestSuite() {
    delete plain_;
    delete file_;
  }
  static PartBytes* plain_;
  static PartBytes* file_;
};
PartBytes* E2eEncrypted::plain_ = nullptr;
PartBytes* E2eEncrypted::file_ = nullptr;

TEST_F(E2eEncrypted, OpenedWithoutAPasswordAsksForOne) {
  EXPECT_EQ(open_error(*file_), "this document is protected with a password");
  auto doc = open_encrypted_package(*file_, std::nullopt);
  ASSERT_FALSE(doc.has_value());
  EXPECT_TRUE(doc.error().is<DocxError::PasswordRequired>());
  EXPECT_EQ(doc.error().message(), "this document is protected with a password");
}

TEST_F(E2eEncrypted, WrongPasswordIsRefused) {
  for (std::string_view password : {"Tr\xC3\xA8s-s\xC3\xBB", "tr\xC3\xA8s-s\xC3\xBB r", "Tres-su r"}) {
    SCOPED_TRACE(password);
    auto doc = open_encrypted_package(*file_, password);
    ASSERT_FALSE(doc.has_value());
    EXPECT_EQ(doc.error().message(), "the password is incorrect");
  }
}

// The decrypted copy reads into exactly the model of the plain package.
TEST_F(E2eEncrypted, RightPasswordGivesTheSameDocument) {
  auto plain = open_docx_bytes(*plain_);
  auto opened = open_encrypted_package(*file_, "Tr\xC3\xA8s-s\xC3\xBB r");
  ASSERT_TRUE(plain.has_value()) << plain.error().message();
  ASSERT_TRUE(opened.has_value()) << opened.error().message();
  // Shared byte maps compare by pointer; compare what they hold.
  auto same_bytes = [](const doc::PartMap& a, const doc::PartMap& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
      return x.first == y.first && *x.second == *y.second;
    });
  };
  EXPECT_TRUE(same_bytes(opened->media, plain->media));
  EXPECT_TRUE(same_bytes(opened->passthrough, plain->passthrough));
  opened->media = plain->media;
  opened->passthrough = plain->passthrough;
  EXPECT_TRUE(*opened == *plain);
  EXPECT_EQ(opened->core.title, "Quarterly Report");
}

TEST_F(E2eEncrypted, PlainPackageGivenAPasswordOpensNormally) {
  auto doc = open_encrypted_package(*plain_, "whatever");
  ASSERT_TRUE(doc.has_value()) << doc.error().message();
  EXPECT_EQ(doc->core.title, "Quarterly Report");
}

// A flipped byte in the middle of the ciphertext is caught by the integrity
// check before any of the package is read.
TEST_F(E2eEncrypted, DamagedCiphertextFailsTheIntegrityCheck) {
  PartBytes damaged = *file_;
  damaged[damaged.size() / 2] ^= 0x5A;
  auto doc = open_encrypted_package(damaged, "Tr\xC3\xA8s-s\xC3\xBB r");
  ASSERT_FALSE(doc.has_value());
  EXPECT_EQ(doc.error().message(), "encrypted document: the document is damaged (its integrity check failed)");
}

}  // namespace
}  // namespace quiltavel::docx::e2e_broken_test
