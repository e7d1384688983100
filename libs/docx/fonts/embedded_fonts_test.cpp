#include "docx/fonts/embedded_fonts.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "doc/document.hpp"
#include "docx/read/open_package.hpp"
#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::embedded_fonts_test {
namespace {

using testing::ExtraPart;

constexpr std::string_view kGuid = "{00112233-4455-6677-8899-AABBCCDDEEFF}";
// The key of kGuid: its 16 bytes in reverse order.
constexpr std::array<std::uint8_t, 16> kKey = {0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x99, 0x88,
                                               0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x00};

std::vector<std::uint8_t> plain_font(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(seed + i);
  return out;
}

std::string obfuscated(const std::vector<std::uint8_t>& plain) {
  std::string out(plain.begin(), plain.end());
  for (std::size_t i = 0; i < std::min<std::size_t>(32, out.size()); ++i) {
    out[i] = static_cast<char>(static_cast<std::uint8_t>(out[i]) ^ kKey[i % 16]);
  }
  return out;
}

// A package whose font table embeds `fonts_xml` (w:font elements) with the
// given relationships of the font table to font parts.
doc::Document document_with_fonts(std::string_view fonts_xml, std::string_view font_rels,
                                  const std::vector<std::pair<std::string, std::string>>& font_parts) {
  std::vector<ExtraPart> extra = {
      testing::related_part("word/fontTable.xml", testing::xml_part("w:fonts", fonts_xml), "fontTable", "rIdFT",
                            "application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml"),
      {"word/_rels/fontTable.xml.rels",
       "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           std::string(font_rels) + "</Relationships>",
       "", "", "", false},
  };
  for (const auto& [name, bytes] : font_parts) extra.push_back({name, bytes, "application/vnd.openxmlformats-officedocument.obfuscatedFont", "", "", false});
  auto document = open_docx_bytes(testing::build_docx("<w:p/>", extra));
  EXPECT_TRUE(document) << document.error().message();
  return document ? std::move(*document) : doc::Document{};
}

std::string font_rel(std::string_view id, std::string_view target, bool external = false) {
  return "<Relationship Id=\"" + std::string(id) +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/font\" Target=\"" +
         std::string(target) + "\"" + (external ? " TargetMode=\"External\"" : "") + "/>";
}

TEST(EmbeddedFonts, DeobfuscatesTheFontTableEmbeddings) {
  const auto regular = plain_font(40, 1);
  const auto bold = plain_font(16, 100);
  const auto short_font = plain_font(10, 200);
  const std::string fonts =
      "<w:font w:name=\"Body\"><w:panose1 w:val=\"0\"/>"
      "<w:embedRegular r:id=\"rId1\" w:fontKey=\"" + std::string(kGuid) + "\"/>"
      "<w:embedBold r:id=\"rId2\" w:fontKey=\"00112233445566778899aabbccddeeff\"/></w:font>"
      "<w:font><w:embedItalic r:id=\"rId3\" w:fontKey=\"" + std::string(kGuid) + "\"/></w:font>"
      "<w:font w:name=\"Plain\"><w:embedBoldItalic r:id=\"rId4\"/></w:font>"
      "<w:font w:name=\"Skipped\"><w:embedRegular r:id=\"rIdMissing\"/><w:embedRegular/>"
      "<w:embedBold r:id=\"rId5\"/><w:embedItalic r:id=\"rId6\"/>"
      "<w:embedRegular r:id=\"rId1\" w:fontKey=\"{0011223-4455-6677-8899-AABBCCDDEEFF}\"/>"
      "<w:embedRegular r:id=\"rId1\" w:fontKey=\"{00112233-4455-6677-8899-AABBCCDDEEFG}\"/></w:font>";
  const std::string rels = font_rel("rId1", "fonts/font1.odttf") + font_rel("rId2", "fonts/font2.odttf") +
                           font_rel("rId3", "fonts/font3.odttf") + font_rel("rId4", "fonts/plain.ttf") +
                           font_rel("rId5", "http://example.com/f.ttf", true) + font_rel("rId6", "fonts/absent.odttf");
  const doc::Document document =
      document_with_fonts(fonts, rels,
                          {{"word/fonts/font1.odttf", obfuscated(regular)},
                           {"word/fonts/font2.odttf", obfuscated(bold)},
                           {"word/fonts/font3.odttf", obfuscated(short_font)},
                           {"word/fonts/plain.ttf", std::string(regular.begin(), regular.end())}});
  const std::vector<EmbeddedFont> read = read_embedded_fonts(document);
  const std::vector<EmbeddedFont> expected = {
      {"Body", regular}, {"Body", bold}, {"", short_font}, {"Plain", regular}};
  EXPECT_EQ(read, expected);
}

// Only loaded fonts count towards the cap of 64.
TEST(EmbeddedFonts, StopsAfterSixtyFourLoadedFonts) {
  std::string fonts = "<w:font w:name=\"Gaps\"><w:embedRegular r:id=\"rIdNone\"/><w:embedBold r:id=\"rIdNone\"/></w:font>";
  for (int i = 0; i < 65; ++i) fonts += "<w:font w:name=\"F" + std::to_string(i) + "\"><w:embedRegular r:id=\"rId1\"/></w:font>";
  const doc::Document document =
      document_with_fonts(fonts, font_rel("rId1", "fonts/a.ttf"), {{"word/fonts/a.ttf", "font bytes"}});
  const std::vector<EmbeddedFont> read = read_embedded_fonts(document);
  ASSERT_EQ(read.size(), 64u);
  EXPECT_EQ(read.back().name, "F63");
}

TEST(EmbeddedFonts, NothingWithoutAFontTable) {
  auto document = open_docx_bytes(testing::build_docx("<w:p/>"));
  ASSERT_TRUE(document);
  EXPECT_TRUE(read_embedded_fonts(*document).empty());
}

}  // namespace
}  // namespace quiltavel::docx::embedded_fonts_test
