#include "docx/read/settings_part.hpp"

#include <gtest/gtest.h>

#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::settings_part_test {
namespace {

using testing::build_docx_parts;

struct Read {
  PartMap parts;
  std::unique_ptr<ReadContext> ctx;
};

Read read_settings(std::string_view inner, std::vector<testing::ExtraPart> extra = {}) {
  extra.push_back(testing::settings_part(inner));
  Read read{build_docx_parts("", extra), nullptr};
  read.ctx = std::make_unique<ReadContext>(read.parts);
  EXPECT_TRUE(read_settings_part(*read.ctx, "word/settings.xml"));
  return read;
}

doc::Settings settings_after(std::string_view inner) { return read_settings(inner).ctx->doc.settings; }

TEST(ReadSettingsPart, ReadsOnOffSettings) {
  const doc::Settings s = settings_after(
      "<w:trackRevisions/><w:doNotTrackMoves/><w:evenAndOddHeaders w:val=\"true\"/><w:mirrorMargins w:val=\"0\"/>"
      "<w:autoHyphenation/><w:doNotHyphenateCaps w:val=\"false\"/><w:linkStyles/><w:removePersonalInformation/>"
      "<w:removeDateAndTime w:val=\"off\"/>");
  EXPECT_TRUE(s.track_changes);
  EXPECT_FALSE(s.track_moves);
  EXPECT_TRUE(s.even_odd_headers);
  EXPECT_FALSE(s.mirror_margins);
  EXPECT_TRUE(s.auto_hyphenation);
  EXPECT_TRUE(s.hyphenate_caps);
  EXPECT_TRUE(s.link_styles);
  EXPECT_TRUE(s.remove_personal_info);
  EXPECT_FALSE(s.remove_date_time);
}

TEST(ReadSettingsPart, ReadsAndClampsLengths) {
  const doc::Settings defaults = doc::default_settings();
  struct Case {
    const char* name;
    std::string inner;
    float doc::Settings::*field;
    float expected;
  };
  const Case cases[] = {
      {"tab 720 twips", "<w:defaultTabStop w:val=\"720\"/>", &doc::Settings::default_tab, 36.0f},
      {"tab in inches", "<w:defaultTabStop w:val=\"0.25in\"/>", &doc::Settings::default_tab, 18.0f},
      {"tab zero", "<w:defaultTabStop w:val=\"0\"/>", &doc::Settings::default_tab, defaults.default_tab},
      {"tab negative", "<w:defaultTabStop w:val=\"-5\"/>", &doc::Settings::default_tab, defaults.default_tab},
      {"tab tiny", "<w:defaultTabStop w:val=\"1\"/>", &doc::Settings::default_tab, 1.0f},
      {"tab huge", "<w:defaultTabStop w:val=\"99999\"/>", &doc::Settings::default_tab, 1'584.0f},
      {"zone zero", "<w:hyphenationZone w:val=\"0\"/>", &doc::Settings::hyphenation_zone, 0.0f},
      {"zone text", "<w:hyphenationZone w:val=\"wide\"/>", &doc::Settings::hyphenation_zone,
       defaults.hyphenation_zone},
      {"grid h small", "<w:drawingGridHorizontalSpacing w:val=\"2\"/>", &doc::Settings::grid_h, 0.5f},
      {"grid v", "<w:drawingGridVerticalSpacing w:val=\"360\"/>", &doc::Settings::grid_v, 18.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(settings_after(c.inner).*c.field, c.expected);
  }
  EXPECT_EQ(settings_after("<w:consecutiveHyphenLimit w:val=\"40000\"/>").consecutive_hyphen_limit, 32'767u);
  EXPECT_EQ(settings_after("<w:consecutiveHyphenLimit w:val=\"-2\"/>").consecutive_hyphen_limit, 0u);
}

TEST(ReadSettingsPart, ReadsZoom) {
  struct Case {
    const char* inner;
    std::optional<doc::Zoom> expected;
  };
  const Case cases[] = {
      {"<w:zoom w:percent=\"150%\"/>", doc::Zoom{150, std::nullopt}},
      {"<w:zoom w:percent=\"100\"/>", std::nullopt},
      {"<w:zoom w:val=\"bestFit\" w:percent=\"5\"/>", doc::Zoom{10, doc::ZoomFit::PageWidth}},
      {"<w:zoom w:percent=\"9000\"/>", doc::Zoom{500, std::nullopt}},
      {"<w:zoom w:val=\"fullPage\"/>", doc::Zoom{100, doc::ZoomFit::OnePage}},
      {"<w:zoom w:val=\"textFit\" w:percent=\"-4\"/>", doc::Zoom{10, doc::ZoomFit::TextWidth}},
      {"<w:zoom w:val=\"none\" w:percent=\"abc\"/>", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inner);
    EXPECT_EQ(settings_after(c.inner).zoom, c.expected);
  }
}

TEST(ReadSettingsPart, ReadsDocumentProtection) {
  struct Case {
    const char* inner;
    std::optional<std::string> protection;
    bool formatting;
  };
  const Case cases[] = {
      {"<w:documentProtection w:edit=\"readOnly\"/>", std::nullopt, false},
      {"<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\"/>", "readOnly", false},
      {"<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"False\"/>", "readOnly", false},
      {"<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"false\"/>", std::nullopt, false},
      {"<w:documentProtection w:enforcement=\"1\" w:formatting=\"1\"/>", "none", true},
      {"<w:documentProtection w:enforcement=\"1\" w:formatting=\"0\"/>", std::nullopt, false},
      {"<w:documentProtection w:edit=\"none\" w:enforcement=\"1\"/>", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inner);
    const doc::Settings s = settings_after(c.inner);
    EXPECT_EQ(s.protection, c.protection);
    EXPECT_EQ(s.protect_formatting, c.formatting);
  }

  const std::string long_hash(1'025, 'A');
  const doc::Settings s = settings_after(
      "<w:documentProtection w:edit=\"forms\" w:enforcement=\"on\" w:hashValue=\"" + long_hash +
      "\" w:saltValue=\"c2FsdA==\" w:algorithmName=\"SHA-512\" w:spinCount=\"100000\" w:unknown=\"x\"/>");
  EXPECT_EQ(s.protection, "forms");
  EXPECT_EQ(s.protect_hash, (std::vector<std::pair<std::string, std::string>>{
                                {"w:algorithmName", "SHA-512"}, {"w:saltValue", "c2FsdA=="}, {"w:spinCount", "100000"}}));
}

TEST(ReadSettingsPart, ReadsCompatibilitySettings) {
  const std::string word = "http://schemas.microsoft.com/office/word";
  auto compat = [&](std::string_view inner) { return settings_after("<w:compat>" + std::string(inner) + "</w:compat>"); };
  auto mode = [&](std::string_view value, std::string_view uri) {
    return "<w:compatSetting w:name=\"compatibilityMode\" w:uri=\"" + std::string(uri) + "\" w:val=\"" +
           std::string(value) + "\"/>";
  };
  EXPECT_EQ(compat(mode("15", word)).compat_mode, 15u);
  EXPECT_EQ(compat(mode("8", word)).compat_mode, 11u);
  EXPECT_EQ(compat(mode("120", word)).compat_mode, 99u);
  EXPECT_EQ(compat(mode("12", "urn:other") + mode("14", word)).compat_mode, 14u);
  EXPECT_EQ(compat(mode("x", word) + mode("14", word)).compat_mode, doc::default_settings().compat_mode);
  EXPECT_EQ(compat("<w:compatSetting w:name=\"compatibilityMode\" w:val=\"13\"/>").compat_mode, 13u);

  const doc::Settings s = compat("<w:allowSpaceOfSameStyleInTable/><w:doNotUseHTMLParagraphAutoSpacing w:val=\"0\"/>"
                                 "<w:doNotUseHTMLParagraphAutoSpacing/>");
  EXPECT_TRUE(s.allow_space_of_same_style_in_table);
  EXPECT_TRUE(s.sum_paragraph_spacing);
  EXPECT_FALSE(settings_after("<w:compat/>").sum_paragraph_spacing);
}

TEST(ReadSettingsPart, ReadsNotePropertiesAndFormats) {
  const doc::Settings s = settings_after(
      "<w:footnotePr><w:numFmt w:val=\"upperRoman\"/><w:numStart w:val=\"3\"/></w:footnotePr>"
      "<w:endnotePr><w:numFmt w:val=\"bogus\"/></w:endnotePr>");
  EXPECT_EQ(s.footnote_format, doc::NumFormat::UpperRoman);
  EXPECT_EQ(s.endnote_format, doc::NumFormat::Decimal);
  EXPECT_FALSE(s.footnote_pr.num_fmt);
  EXPECT_EQ(s.footnote_pr.num_start, 3u);
}

TEST(ReadSettingsPart, ResolvesAttachedTemplateThroughRelationships) {
  const std::string rels =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rIdT\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "attachedTemplate\" Target=\"file:///C:/Templates/Letter.dotx\" TargetMode=\"External\"/></Relationships>";
  auto read = read_settings("<w:attachedTemplate r:id=\"rIdT\"/>",
                            {testing::ExtraPart{"word/_rels/settings.xml.rels", rels, "", "", "", false}});
  EXPECT_EQ(read.ctx->doc.settings.attached_template, "file:///C:/Templates/Letter.dotx");

  auto missing = read_settings("<w:attachedTemplate r:id=\"rIdT\"/>");
  EXPECT_FALSE(missing.ctx->doc.settings.attached_template);
}

TEST(ReadSettingsPart, KeepsThePartOnlyWhenItHoldsUnmodelledSettings) {
  auto modelled = read_settings("<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"720\"/>");
  EXPECT_FALSE(modelled.ctx->doc.passthrough.contains(kSettingsOrigKey));

  auto unmodelled = read_settings("<w:rsids><w:rsidRoot w:val=\"00A1\"/></w:rsids>");
  const auto kept = unmodelled.ctx->doc.passthrough.find(kSettingsOrigKey);
  ASSERT_NE(kept, unmodelled.ctx->doc.passthrough.end());
  EXPECT_EQ(*kept->second, *find_part(unmodelled.parts, "word/settings.xml"));
}

TEST(ReadSettingsPart, MissingOrMalformedPartChangesNothing) {
  PartMap parts = build_docx_parts("", {testing::settings_part("")});
  parts["word/settings.xml"] = make_shared_bytes(std::string_view("<w:settings"));
  ReadContext ctx(parts);
  const doc::Document before = ctx.doc;
  const auto result = read_settings_part(ctx, "word/settings.xml");
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().is<DocxError::Xml>());
  EXPECT_TRUE(read_settings_part(ctx, "word/nothing.xml"));
  EXPECT_EQ(ctx.doc, before);
}

TEST(ReadMathProps, ReadsTheFourProperties) {
  auto props = [](std::string_view inner) {
    auto root = parse_xml_part(testing::xml_part("m:mathPr", inner));
    EXPECT_TRUE(root);
    return read_math_props(*root);
  };
  EXPECT_EQ(props(""), doc::MathProps{});
  const doc::MathProps read =
      props("<m:brkBin m:val=\"repeat\"/><m:brkBinSub m:val=\"+-\"/><m:wrapIndent m:val=\"0.5in\"/><m:wrapRight/>");
  EXPECT_EQ(read.brk_bin, doc::BrkBin::Repeat);
  EXPECT_EQ(read.brk_bin_sub, doc::BrkBinSub::PlusMinus);
  EXPECT_FLOAT_EQ(read.wrap_indent, 36.0f);
  EXPECT_TRUE(read.wrap_right);
  EXPECT_EQ(props("<m:brkBin m:val=\" after\"/>").brk_bin, doc::BrkBin::Before);
  EXPECT_FLOAT_EQ(props("<m:wrapIndent m:val=\"40000\"/>").wrap_indent, 1'584.0f);
  EXPECT_FLOAT_EQ(props("<m:wrapIndent m:val=\"-200\"/>").wrap_indent, 72.0f);
  EXPECT_FLOAT_EQ(props("<m:wrapIndent m:val=\"3parsecs\"/>").wrap_indent, 72.0f);
}

}  // namespace
}  // namespace quiltavel::docx::settings_part_test
