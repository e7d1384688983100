#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "docx/package/part_checksums.hpp"
#include "docx/package/part_map.hpp"
#include "docx/package/zip_crc.hpp"
#include "docx/package/zip_reader.hpp"
#include "docx/package/zip_writer.hpp"
#include "docx/test_support/raw_zip.hpp"

namespace quiltavel::docx::zip_package_test {
namespace {

using testing::build_raw_zip;
using testing::RawEntry;
using testing::text_bytes;

std::string open_error(const std::vector<std::uint8_t>& zip) {
  auto opened = open_zip_package(zip);
  EXPECT_FALSE(opened.has_value());
  return opened ? std::string() : opened.error().message();
}

RawEntry entry(std::string name, std::string_view text = "x") { return RawEntry{std::move(name), text_bytes(text)}; }

std::uint16_t u16(const PartBytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
std::uint32_t u32(const PartBytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(u16(b, at)) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}

// The zip checksum is zlib's CRC-32: the standard check value, and a text
// checksummed in two pieces, long enough for the folded path, as zlib sums it whole.
TEST(ZipCrc, IsZlibsCrc32) {
  const std::string check = "123456789";
  EXPECT_EQ(quiltavel::docx::zip_crc32(0, {reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
            0xCBF43926u);
  EXPECT_EQ(quiltavel::docx::zip_crc32(0, {}), 0u);

  std::vector<std::uint8_t> bytes(100'003);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + i / 7);
  const auto whole = static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
  const std::span<const std::uint8_t> all(bytes);
  EXPECT_EQ(quiltavel::docx::zip_crc32(quiltavel::docx::zip_crc32(0, all.first(4'097)), all.subspan(4'097)), whole);
}

TEST(ZipParts, RoundTripsThroughTheReaderInListOrder) {
  const WrittenParts parts{{"[Content_Types].xml", text_bytes("<Types/>")},
                           {"word/document.xml", text_bytes(std::string(5000, 'a'))},
                           {"word/media/image1.PNG", text_bytes("png-bytes")},
                           {"_rels/.rels", text_bytes("<Relationships/>")}};
  auto zip = zip_parts(parts);
  ASSERT_TRUE(zip);
  // The first entry's local header carries the first part's name.
  EXPECT_EQ(std::string(zip->begin() + 30, zip->begin() + 30 + 19), "[Content_Types].xml");
  auto opened = open_zip_package(*zip);
  ASSERT_TRUE(opened) << opened.error().message();
  ASSERT_EQ(opened->size(), 4u);
  for (const WrittenPart& p : parts) EXPECT_EQ(*opened->at(p.name), p.bytes) << p.name;
  EXPECT_EQ(*zip_parts(parts), *zip);  // same bytes on every save
}

TEST(ZipParts, EmptyListIsTheEndRecordAlone) {
  auto zip = zip_parts({});
  ASSERT_TRUE(zip);
  ASSERT_EQ(zip->size(), 22u);
  EXPECT_EQ(u32(*zip, 0), 0x06054b50u);
  auto opened = open_zip_package(*zip);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->empty());
}

TEST(ZipParts, MethodFollowsTheNameEnding) {
  const std::pair<std::string, bool> cases[] = {
      {"a.png", true},   {"b.JPG", true},  {"c.jpeg", true}, {"d.GiF", true},  {"e.webp", true},
      {".png", true},    {"f.jpe", false}, {"g.bmp", false}, {"h.emf", false}, {"png", false},
      {"", false},       {"i.xml", false}, {"j.tiff", false}};
  for (const auto& [name, stored] : cases) {
    EXPECT_EQ(stores_entry_uncompressed(name), stored) << name;
    auto zip = zip_parts({{name, text_bytes("content")}});
    ASSERT_TRUE(zip);
    EXPECT_EQ(u16(*zip, 8), stored ? 0 : 8) << name;
    EXPECT_EQ(u16(*zip, 4), stored ? 10 : 20) << name;
  }
}

TEST(ZipParts, FixedHeaderFields) {
  auto zip = zip_parts({{"word/m\xC3\xA9" "dia.xml", text_bytes("x")}, {"plain.xml", text_bytes("y")}});
  ASSERT_TRUE(zip);
  EXPECT_EQ(u16(*zip, 6), 0x0800);  // UTF-8 name flag
  EXPECT_EQ(u16(*zip, 10), 0x0000);  // time
  EXPECT_EQ(u16(*zip, 12), 0x0021);  // 1980-01-01
  // Central directory: found from the end record.
  const std::size_t eocd = zip->size() - 22;
  const std::size_t cd = u32(*zip, eocd + 16);
  EXPECT_EQ(u32(*zip, cd), 0x02014b50u);
  EXPECT_EQ(u16(*zip, cd + 4) >> 8, 0);  // made by MS-DOS
  EXPECT_EQ(u32(*zip, cd + 38), 0x81A40000u);
  const std::size_t second = cd + 46 + u16(*zip, cd + 28);
  EXPECT_EQ(u16(*zip, second + 8), 0);  // ASCII name: no flag
}

TEST(ZipParts, DuplicateNamesFailCaseTwinsPass) {
  auto twins = zip_parts({{"a.xml", text_bytes("1")}, {"A.xml", text_bytes("2")}});
  EXPECT_TRUE(twins.has_value());
  auto duplicate = zip_parts({{"a.xml", text_bytes("1")}, {"a.xml", text_bytes("2")}});
  ASSERT_FALSE(duplicate);
  EXPECT_TRUE(duplicate.error().is<DocxError::Zip>());
  EXPECT_TRUE(duplicate.error().message().starts_with("not a valid zip package: "));
}

TEST(OpenZipPackage, EntryCountIsCheckedBeforeReading) {
  std::vector<RawEntry> entries;
  for (int i = 0; i < 9'999; ++i) entries.push_back(RawEntry{"d" + std::to_string(i) + "/", {}, false});
  entries.push_back(entry("word/document.xml"));
  auto opened = open_zip_package(build_raw_zip(entries));
  ASSERT_TRUE(opened) << opened.error().message();
  EXPECT_EQ(opened->size(), 1u);  // directories skipped
  entries.push_back(RawEntry{"one-more/", {}, false});
  EXPECT_EQ(open_error(build_raw_zip(entries)), "limit exceeded: 10001 zip entries");
}

// Every end record within reach of the end counts: one hidden in the
// archive's comment announces its own count, and the largest is taken.
TEST(OpenZipPackage, AnnouncedEntryCountIsTheLargestInReach) {
  auto zip = build_raw_zip({entry("a.xml"), entry("b.xml"), entry("PPPP.xml", std::string(3000, 'P'))});
  EXPECT_EQ(announced_zip_entry_count(zip), 3u);
  EXPECT_EQ(announced_zip_entry_count(text_bytes("PK")), std::nullopt);
  EXPECT_EQ(announced_zip_entry_count(text_bytes(std::string(5000, 'P'))), std::nullopt);

  // An end record announcing 20000 entries, then 'P' bytes as a comment.
  PartBytes hidden = zip;
  const PartBytes record = {'P', 'K', 5, 6, 0, 0, 0, 0, 0x20, 0x4E, 0x20, 0x4E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  hidden.insert(hidden.end(), record.begin(), record.end());
  hidden.insert(hidden.end(), 1000, 'P');
  EXPECT_EQ(announced_zip_entry_count(hidden), 20000u);
  // Out of reach: more than a comment's length before the end.
  hidden.insert(hidden.end(), 70'000, 'P');
  EXPECT_EQ(announced_zip_entry_count(hidden), std::nullopt);

  // A record in the stored data of the last entry, before the real one.
  const std::string stored(record.begin(), record.end());
  EXPECT_EQ(announced_zip_entry_count(build_raw_zip({entry("a.xml"), RawEntry{"b.bin", text_bytes(stored), false}})),
            20000u);
}

TEST(OpenZipPackage, UnsafeNamesAreRefused) {
  const std::string unsafe = "limit exceeded: the package contains an unsafe part path or symbolic link";
  for (const char* name : {"/abs.xml", "word\\doc.xml", "C:doc.xml", "a//b.xml", "a/./b.xml", "a/../b.xml", ".",
                           "word/.."}) {
    EXPECT_EQ(open_error(build_raw_zip({entry(name)})), unsafe) << name;
  }
  for (const char* name : {"a/.../b.xml", ".hidden", "trailing.", "dir\\"}) {
    EXPECT_TRUE(open_zip_package(build_raw_zip({entry(name)})).has_value()) << name;
  }
  EXPECT_TRUE(open_zip_package(build_raw_zip({entry(std::string(4096, 'n'))})).has_value());
  EXPECT_EQ(open_error(build_raw_zip({entry(std::string(4097, 'n'))})), unsafe);
}

TEST(OpenZipPackage, SymbolicLinksFromUnixHostsAreRefused) {
  RawEntry link = entry("word/document.xml", "/etc/passwd");
  link.external_attributes = 0120777u << 16;
  link.host = 3;
  EXPECT_EQ(open_error(build_raw_zip({link})),
            "limit exceeded: the package contains an unsafe part path or symbolic link");
  link.host = 0;  // the same bits from MS-DOS mean nothing
  EXPECT_TRUE(open_zip_package(build_raw_zip({link})).has_value());
  link.host = 3;
  link.external_attributes = 0100644u << 16;
  EXPECT_TRUE(open_zip_package(build_raw_zip({link})).has_value());
}

TEST(OpenZipPackage, CaseTwinsAreAmbiguous) {
  EXPECT_EQ(open_error(build_raw_zip({entry("word/document.xml"), entry("WORD/Document.xml")})),
            "limit exceeded: the package contains duplicate or ambiguous part names");
  EXPECT_EQ(open_error(build_raw_zip({entry("a.xml"), entry("a.xml")})),
            "limit exceeded: the package contains duplicate or ambiguous part names");
  auto non_ascii = open_zip_package(build_raw_zip({entry("\xC3\xA9.xml"), entry("\xC3\x89.xml")}));
  ASSERT_TRUE(non_ascii);
  EXPECT_EQ(non_ascii->size(), 2u);
}

TEST(OpenZipPackage, MacroProjectsAreRefused) {
  const std::string long_text =
      "limit exceeded: macro-containing documents are disabled in Quiltavel Local; the original file was not changed";
  EXPECT_EQ(open_error(build_raw_zip({entry("word/vbaProject.bin")})), long_text);
  EXPECT_EQ(open_error(build_raw_zip({entry("custom/VBAPROJECT.BIN")})), long_text);
  auto top = open_zip_package(build_raw_zip({entry("vbaProject.bin")}));
  ASSERT_TRUE(top);
  auto validated = validate_part_map(*top);
  ASSERT_FALSE(validated);
  EXPECT_EQ(validated.error().message(), "limit exceeded: macro-containing documents are disabled in Quiltavel Local");
}

TEST(OpenZipPackage, DeclaredAndInflatedSizesAreBounded) {
  const std::vector<std::uint8_t> exact(kMaxPartBytes, 0);
  EXPECT_TRUE(open_zip_package(build_raw_zip({RawEntry{"big.bin", exact}})).has_value());

  RawEntry overdeclared = entry("big.bin");
  overdeclared.declared_size = kMaxPartBytes + 1;
  EXPECT_EQ(open_error(build_raw_zip({overdeclared})), "limit exceeded: part big.bin declares 67108865 bytes");

  // Understated size: the reader stops while inflating.
  RawEntry bomb{"bomb.bin", std::vector<std::uint8_t>(kMaxPartBytes + 1, 0)};
  bomb.declared_size = 10;
  EXPECT_EQ(open_error(build_raw_zip({bomb})), "limit exceeded: part bomb.bin decompresses past the size limit");
}

TEST(OpenZipPackage, PackageBudgetIsShared) {
  const std::vector<std::uint8_t> part(kMaxPartBytes, 0);
  const auto compressed = testing::raw_deflate(part);
  std::vector<RawEntry> entries;
  for (int i = 0; i < 4; ++i) {
    RawEntry e{"p" + std::to_string(i), part};
    e.raw_compressed = compressed;
    entries.push_back(std::move(e));
  }
  entries.push_back(RawEntry{"empty", {}});
  EXPECT_TRUE(open_zip_package(build_raw_zip(entries)).has_value());
  entries.push_back(entry("one", "1"));
  EXPECT_EQ(open_error(build_raw_zip(entries)), "limit exceeded: part one decompresses past the size limit");
}

TEST(OpenZipPackage, DamagedArchives) {
  auto not_zip = open_zip_package(text_bytes("plain text, not an archive at all"));
  ASSERT_FALSE(not_zip);
  EXPECT_TRUE(not_zip.error().is<DocxError::Zip>());

  auto zip = build_raw_zip({entry("word/document.xml", std::string(1000, 'q'))});
  auto truncated = zip;
  truncated.resize(truncated.size() / 2);
  EXPECT_TRUE(open_error(truncated).starts_with("not a valid zip package: "));

  auto corrupt = zip;
  corrupt[30 + 17 + 3] ^= 0x55;  // inside the deflated data
  const std::string message = open_error(corrupt);
  EXPECT_TRUE(message.starts_with("not a valid zip package: unreadable package ")) << message;
}

// Deflated parts are inflated without their checksum, which is compared
// apart: by open_zip_package before it returns, or by whoever took the
// unchecked parts, at once or on a thread of its own for large parts. Stored
// parts are compared as they are read.
TEST(OpenZipPackage, ChecksumsAreComparedApartFromInflating) {
  const std::string fault = "not a valid zip package: unreadable package part a.xml: CRC error";
  for (const std::size_t size : {std::size_t{100}, std::size_t{300 * 1024}}) {  // the second one is threaded
    SCOPED_TRACE(size);
    RawEntry intact{"a.xml", text_bytes(std::string(size, 'a'))};
    RawEntry damaged = intact;
    damaged.declared_crc = static_cast<std::uint32_t>(crc32_z(0, intact.data.data(), size)) ^ 0x00100000u;

    auto unchecked = open_zip_package_unchecked(build_raw_zip({damaged}));
    ASSERT_TRUE(unchecked) << unchecked.error().message();
    EXPECT_EQ(*unchecked->parts.at("a.xml"), intact.data);  // inflated all the same
    ASSERT_EQ(unchecked->checksums.size(), 1u);
    EXPECT_EQ(unchecked->checksums[0].name, "a.xml");
    EXPECT_EQ(unchecked->checksums[0].expected, damaged.declared_crc);
    EXPECT_EQ(unchecked->checksums[0].bytes, unchecked->parts.at("a.xml"));

    auto checked = check_part_checksums(unchecked->checksums);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().message(), fault);
    auto waited = PartChecksumCheck(unchecked->checksums).wait();
    ASSERT_FALSE(waited);
    EXPECT_EQ(waited.error().message(), fault);
    EXPECT_EQ(open_error(build_raw_zip({damaged})), fault);

    auto fine = open_zip_package_unchecked(build_raw_zip({intact}));
    ASSERT_TRUE(fine);
    EXPECT_TRUE(PartChecksumCheck(fine->checksums).wait());
    EXPECT_TRUE(open_zip_package(build_raw_zip({intact})));

    RawEntry stored = damaged;
    stored.deflate = false;
    auto stored_open = open_zip_package_unchecked(build_raw_zip({stored}));
    ASSERT_FALSE(stored_open);
    EXPECT_EQ(stored_open.error().message(), fault);
  }
}

// Deflated parts the caller picks are left as their raw streams, with what
// their entries declare; the limits still apply to them by their declared
// sizes, and a part past a limit is not deferred but refused.
TEST(OpenZipPackage, DeferredPartsAreLeftDeflated) {
  RawEntry large{"word/document.xml", text_bytes(std::string(5000, 'd'))};
  RawEntry stored{"word/stored.xml", text_bytes(std::string(5000, 's')), false};
  const auto all = [](std::string_view, std::uint64_t) { return true; };
  auto unchecked = open_zip_package_unchecked(build_raw_zip({entry("small.xml"), large, stored}), all);
  ASSERT_TRUE(unchecked) << unchecked.error().message();
  ASSERT_EQ(unchecked->parts.size(), 1u);  // only deflated parts are deferred: the stored one is read
  EXPECT_TRUE(unchecked->parts.contains("word/stored.xml"));
  ASSERT_EQ(unchecked->deferred.size(), 2u);
  const DeferredPart& part = unchecked->deferred[1];
  EXPECT_EQ(part.name, "word/document.xml");
  EXPECT_EQ(part.size, 5000u);
  EXPECT_EQ(part.crc, static_cast<std::uint32_t>(crc32_z(0, large.data.data(), large.data.size())));
  EXPECT_EQ(part.stream, testing::raw_deflate(large.data));

  RawEntry overdeclared = entry("big.xml");
  overdeclared.declared_size = kMaxPartBytes + 1;
  auto refused = open_zip_package_unchecked(build_raw_zip({overdeclared}), all);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), "limit exceeded: part big.xml declares 67108865 bytes");
}

// The inflating done here reports damaged streams as libzip does.
TEST(OpenZipPackage, DamagedDeflateStreams) {
  RawEntry garbage{"g.xml", text_bytes("twenty bytes of text")};
  garbage.raw_compressed = std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  EXPECT_EQ(open_error(build_raw_zip({garbage})),
            "not a valid zip package: unreadable package part g.xml: Zlib error: data error");

  // A stream cut short ends the content early; its checksum then fails.
  RawEntry cut{"t.xml", std::vector<std::uint8_t>(20'000, 'b')};
  for (std::size_t i = 0; i < cut.data.size(); ++i) cut.data[i] = static_cast<std::uint8_t>('a' + i * 7 % 26);
  auto stream = testing::raw_deflate(cut.data);
  stream.resize(stream.size() / 2);
  cut.raw_compressed = stream;
  EXPECT_EQ(open_error(build_raw_zip({cut})), "not a valid zip package: unreadable package part t.xml: CRC error");

  // Bytes after the end of the stream are not content.
  RawEntry trailing{"x.xml", text_bytes("content")};
  auto padded = testing::raw_deflate(trailing.data);
  padded.insert(padded.end(), {1, 2, 3});
  trailing.raw_compressed = padded;
  auto opened = open_zip_package(build_raw_zip({trailing}));
  ASSERT_TRUE(opened) << opened.error().message();
  EXPECT_EQ(*opened->at("x.xml"), trailing.data);
}

TEST(PartMap, FindIgnoresSlashesThenCase) {
  PartMap parts;
  parts["word/document.xml"] = make_shared_bytes("doc");
  parts["word/Styles.xml"] = make_shared_bytes("styles");
  EXPECT_EQ(find_part(parts, "//word/document.xml"), parts["word/document.xml"]);
  EXPECT_EQ(find_part(parts, "WORD/STYLES.XML"), parts["word/Styles.xml"]);
  EXPECT_EQ(find_part(parts, "word/missing.xml"), nullptr);
  EXPECT_EQ(find_part(parts, "word/document.xm"), nullptr);
  auto parsed = parse_part_xml(parts, "word/document.xml");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_FALSE(parsed->has_value());  // "doc" has no root element
  EXPECT_FALSE(parse_part_xml(parts, "absent.xml").has_value());
}

TEST(PartMap, Validation) {
  PartMap ok;
  ok["word/document.xml"] = make_shared_bytes("x");
  EXPECT_TRUE(validate_part_map(ok).has_value());

  PartMap twins = ok;
  twins["Word/Document.xml"] = make_shared_bytes("y");
  EXPECT_EQ(validate_part_map(twins).error().message(), "limit exceeded: unsafe or ambiguous package part name");

  PartMap unsafe;
  unsafe["a/../b"] = make_shared_bytes("y");
  EXPECT_EQ(validate_part_map(unsafe).error().message(), "limit exceeded: unsafe or ambiguous package part name");

  PartMap many;
  for (int i = 0; i <= 10'000; ++i) many["p" + std::to_string(i)] = make_shared_bytes("");
  EXPECT_EQ(validate_part_map(many).error().message(), "limit exceeded: too many package parts");

  PartMap big;
  big["big"] = make_shared_bytes(PartBytes(kMaxPartBytes + 1));
  EXPECT_EQ(validate_part_map(big).error().message(), "limit exceeded: package data exceeds the local size budget");
}

}  // namespace
}  // namespace quiltavel::docx::zip_package_test
