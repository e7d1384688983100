#include "docx/write/settings_merge.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quiltavel::docx::settings_merge_test {
namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
constexpr std::string_view kTail = "</w:settings>";

std::string settings(std::string_view children) { return std::string(kHead) + std::string(children) + std::string(kTail); }

// The scanner must give whole top-level elements, skip comments and PIs, and
// refuse what it cannot copy faithfully.
TEST(ScanSettings, FindsTopLevelChildrenAndRefusesUnsafeText) {
  const std::string text = settings(
      "<w:zoom w:percent=\"100\"/>\n<!-- a <note> -->"
      "<w:rsids><w:rsidRoot w:val=\"1\"/><w:rsid w:val=\"2\"></w:rsid></w:rsids><?pi x?>");
  const auto scan = scan_settings(text);
  ASSERT_TRUE(scan);
  ASSERT_EQ(scan->children.size(), 2u);
  EXPECT_EQ(scan->children[0].name, "w:zoom");
  EXPECT_EQ(text.substr(scan->children[0].begin, scan->children[0].end - scan->children[0].begin),
            "<w:zoom w:percent=\"100\"/>");
  EXPECT_EQ(scan->children[1].name, "w:rsids");
  EXPECT_EQ(text.substr(scan->children[1].begin, scan->children[1].end - scan->children[1].begin),
            "<w:rsids><w:rsidRoot w:val=\"1\"/><w:rsid w:val=\"2\"></w:rsid></w:rsids>");
  EXPECT_EQ(text.substr(scan->content_end), kTail);

  struct Case {
    const char* name;
    std::string text;
  };
  const Case refused[] = {
      {"cdata", settings("<w:zoom/><![CDATA[x]]>")},
      {"unbalanced", settings("<w:rsids><w:rsid w:val=\"1\"/>")},
      {"stray end tag", settings("</w:rsids>")},
      {"unclosed comment", settings("<!-- x")},
      {"empty root", "<w:settings/>"},
      {"no closing tag", std::string(kHead) + "<w:zoom/>"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(scan_settings(c.text));
  }
}

TEST(SettingsHasUnmodelled, OnlyUnmodelledChildrenCount) {
  struct Case {
    const char* name;
    std::string children;
    bool expected;
  };
  const Case cases[] = {
      {"modelled only",
       "<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"720\"/>"
       "<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\" "
       "w:val=\"15\"/></w:compat>",
       false},
      {"rsids added", "<w:zoom w:percent=\"100\"/><w:rsids><w:rsidRoot w:val=\"1\"/></w:rsids>", true},
      {"empty compat", "<w:compat/>", false},
      {"compat with another setting",
       "<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:val=\"15\"/><w:useFELayout/></w:compat>", true},
      {"compat with one other setting only", "<w:compat><w:useFELayout/></w:compat>", true},
      {"math and background shape", "<m:mathPr><m:brkBin m:val=\"before\"/></m:mathPr><w:displayBackgroundShape/>",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(settings_has_unmodelled(settings(c.children)), c.expected);
  }
  EXPECT_FALSE(settings_has_unmodelled(std::string("<w:settings>\xff<w:rsids/></w:settings>")));
  EXPECT_FALSE(settings_has_unmodelled(settings("<w:rsids><![CDATA[x]]></w:rsids>")));
}

// Modelled settings come from the generated text, unmodelled ones from the
// source, and inserted elements land in schema order.
TEST(MergeSettings, ReplacesKeepsAndInsertsInSchemaOrder) {
  const std::string source = settings(
      "<w:zoom w:percent=\"120\"/>\n  <w:trackRevisions/>\n  <w:defaultTabStop w:val=\"720\"/>\n"
      "  <w:rsids><w:rsidRoot w:val=\"00A1\"/></w:rsids>\n");
  const std::string generated = settings(
      "<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"360\"/>"
      "<w:characterSpacingControl w:val=\"doNotCompress\"/>");
  const auto merged = merge_settings(source, generated);
  ASSERT_TRUE(merged);
  EXPECT_EQ(*merged, settings("<w:zoom w:percent=\"120\"/><w:defaultTabStop w:val=\"360\"/>"
                              "<w:characterSpacingControl w:val=\"doNotCompress\"/>"
                              "<w:rsids><w:rsidRoot w:val=\"00A1\"/></w:rsids>"));
}

TEST(MergeSettings, DropsSourceElementsCarryingRelationshipIds) {
  const std::string source = settings(
      "<w:attachedSchema w:val=\"urn:x\"/><w:mailMerge><w:dataSource r:id=\"rId4\"/></w:mailMerge>"
      "<w:docVars><w:docVar w:name=\"a\" w:val=\"b\"/></w:docVars>");
  const auto merged = merge_settings(source, settings(""));
  ASSERT_TRUE(merged);
  EXPECT_EQ(*merged, settings("<w:attachedSchema w:val=\"urn:x\"/><w:docVars><w:docVar w:name=\"a\" w:val=\"b\"/>"
                              "</w:docVars>"));
}

// The source keeps its own math properties; a generated one is used only when
// the source has none.
TEST(MergeSettings, MathPropertiesComeFromSourceWhenPresent) {
  const std::string generated =
      settings("<w:compat/><m:mathPr><m:brkBin m:val=\"after\"/></m:mathPr>");
  const auto kept = merge_settings(settings("<m:mathPr><m:brkBin m:val=\"repeat\"/></m:mathPr>"), generated);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, settings("<w:compat/><m:mathPr><m:brkBin m:val=\"repeat\"/></m:mathPr>"));

  const auto inserted = merge_settings(settings("<w:rsids/>"), generated);
  ASSERT_TRUE(inserted);
  EXPECT_EQ(*inserted, settings("<w:compat/><w:rsids/><m:mathPr><m:brkBin m:val=\"after\"/></m:mathPr>"));
}

TEST(MergeSettings, ZoomIsNeverInserted) {
  const auto merged = merge_settings(settings("<w:rsids/>"), settings("<w:zoom w:percent=\"150\"/>"));
  ASSERT_TRUE(merged);
  EXPECT_EQ(*merged, settings("<w:rsids/>"));
}

TEST(MergeSettings, RefusesUndeclaredPrefixAndBadText) {
  const std::string source_without_m =
      "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:rsids/></w:settings>";
  EXPECT_FALSE(merge_settings(source_without_m, settings("<m:mathPr/>")));
  EXPECT_TRUE(merge_settings(source_without_m, settings("<w:trackRevisions/>")));
  EXPECT_FALSE(merge_settings(settings("<w:rsids><![CDATA[x]]></w:rsids>"), settings("")));
  EXPECT_FALSE(merge_settings(settings("<w:rsids>"), settings("")));
  EXPECT_FALSE(merge_settings(settings(""), "not settings"));
}

// The declaration, root start tag and everything after the closing tag are
// copied byte for byte; white space between children is not kept.
TEST(MergeSettings, KeepsOuterTextExactly) {
  const std::string source = std::string(kHead) + "\r\n  <w:rsids/>\r\n" + std::string(kTail) + "\r\n<!-- end -->";
  const auto merged = merge_settings(source, settings(""));
  ASSERT_TRUE(merged);
  EXPECT_EQ(*merged, std::string(kHead) + "<w:rsids/>" + std::string(kTail) + "\r\n<!-- end -->");
}

TEST(MergeCompat, ReplacesOrAddsTheCompatibilityModeTag) {
  const std::string mode15 = "<w:compatSetting w:name=\"compatibilityMode\" w:uri=\"u\" w:val=\"15\"/>";
  const std::string generated = "<w:compat>" + mode15 + "</w:compat>";
  struct Case {
    const char* name;
    std::string source;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"replace",
       "<w:compat><w:useFELayout/><w:compatSetting w:name=\"compatibilityMode\" w:uri=\"u\" w:val=\"14\"/>"
       "<w:compatSetting w:name=\"other\" w:val=\"1\"/></w:compat>",
       "<w:compat><w:useFELayout/>" + mode15 + "<w:compatSetting w:name=\"other\" w:val=\"1\"/></w:compat>"},
      {"insert before end", "<w:compat><w:useFELayout/></w:compat>",
       "<w:compat><w:useFELayout/>" + mode15 + "</w:compat>"},
      {"empty element", "<w:compat  />", "<w:compat>" + mode15 + "</w:compat>"},
      {"unusable", "<w:compat>", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(merge_compat(c.source, generated), c.expected);
  }
  EXPECT_EQ(merge_compat("<w:compat><w:useFELayout/></w:compat>", "<w:compat/>"),
            "<w:compat><w:useFELayout/></w:compat>");

  // Through the whole merge: the source's other compatibility settings stay.
  const auto merged = merge_settings(settings(cases[0].source), settings(generated));
  ASSERT_TRUE(merged);
  EXPECT_EQ(*merged, settings(*cases[0].expected));
}

TEST(SettingsOrderRank, FollowsTheSchemaSequence) {
  EXPECT_EQ(settings_order_rank("w:writeProtection"), 0u);
  EXPECT_LT(settings_order_rank("w:zoom"), settings_order_rank("w:trackRevisions"));
  EXPECT_LT(settings_order_rank("w:rsids"), settings_order_rank("m:mathPr"));
  EXPECT_EQ(settings_order_rank("w:listSeparator"), 97u);
  EXPECT_EQ(settings_order_rank("w15:chartTrackingRefBased"), 98u);
}

}  // namespace
}  // namespace quiltavel::docx::settings_merge_test
