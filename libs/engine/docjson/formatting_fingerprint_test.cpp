// The formatting fingerprint: its text in the compact form of the document's
// JSON form, and that it changes exactly with what it covers.

#include "engine/docjson/formatting_fingerprint.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"
#include "doc/document.hpp"
#include "doc/table_styles.hpp"
#include "layout/formatting_fingerprint.hpp"

namespace quiltavel::engine::formatting_fingerprint_test {
namespace {

std::string fingerprint_of(const doc::Document& d) {
  std::string out;
  write_formatting_fingerprint(d, out);
  return out;
}

TEST(FormattingFingerprint, EmptyRecordsGiveTheFixedText) {
  doc::Document d;
  d.settings.default_tab = 36.0f;
  d.settings.footnote_format = doc::NumFormat::LowerRoman;
  EXPECT_EQ(fingerprint_of(d),
            R"([{"defaultChr":{},"defaultPara":{},"defaultParaPresent":false,"styles":[]},)"
            R"({"abstracts":[],"nums":[]},36.0,"lowerRoman"])");
}

// Catches omission rules of styles, levels and numbering instances that
// differ from the fixed ones.
TEST(FormattingFingerprint, StylesAndNumberingUseTheirOmissionRules) {
  doc::Document d;
  doc::Style plain;
  plain.id = "Body";
  plain.name = "Body Text";
  doc::Style locked = plain;
  locked.id = "Grid";
  locked.kind = doc::StyleKind::Table;
  locked.locked = true;
  doc::TableStyleParts parts;
  parts.regions[doc::TableRegion::SwCell].align = doc::Align::Right;
  parts.regions[doc::TableRegion::WholeTable].fill = doc::Rgb{1, 2, 3};
  locked.table = parts;
  d.styles.styles = {plain, locked};
  doc::Level level;
  d.numbering.abstracts.push_back(doc::AbstractNum{7, std::nullopt, {level}, std::nullopt, std::nullopt, std::nullopt});
  d.numbering.nums.push_back(doc::Num{1, 7, {}, {}});
  d.numbering.nums.push_back(doc::Num{2, 7, {{0, 3}}, {{1, level}}});
  const std::string text = fingerprint_of(d);
  EXPECT_NE(text.find(R"({"id":"Body","name":"Body Text","kind":"paragraph","basedOn":null,"next":null,)"
                      R"("linked":null,"para":{},"chr":{},"priority":null,"quick":false,"hidden":false,)"
                      R"("builtin":false,"table":null})"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("builtin":false,"locked":true,"table":{"borders":null)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("regions":{"wholeTable":{"chr":{},"fill":[1,2,3],"borders":null,"align":null,"vAlign":null},)"
                      R"("swCell":{"chr":{},"fill":null,"borders":null,"align":"right","vAlign":null}})"),
            std::string::npos)
      << text;
  const std::string level_text =
      R"({"start":1,"format":"decimal","text":"%1.","align":"left","indent":36.0,"hanging":18.0,"suffix":"tab",)"
      R"("chr":{},"restart":true,"legal":false,"style":null})";
  EXPECT_NE(text.find(R"({"abstracts":[{"id":7,"name":null,"levels":[)" + level_text + "]}]"), std::string::npos)
      << text;
  EXPECT_NE(text.find(R"({"id":1,"abstractId":7,"startOverrides":[]})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"({"id":2,"abstractId":7,"startOverrides":[[0,3]],"levelOverrides":[[1,)" + level_text + "]]}"),
            std::string::npos)
      << text;
}

// Catches a fingerprint that misses a change of what it covers, or that
// changes with what it does not cover (the paragraphs themselves).
TEST(FormattingFingerprint, DigestFollowsTheCoveredRecordsOnly) {
  const doc::Document base = doc::builders::doc_of({doc::builders::para("text")});
  const std::uint64_t digest = layout::fingerprint_digest(fingerprint_of(base));

  doc::Document other_text = base;
  other_text.body = doc::builders::list_of({doc::builders::para("other text")});
  EXPECT_EQ(layout::fingerprint_digest(fingerprint_of(other_text)), digest);

  struct Change {
    const char* name;
    void (*apply)(doc::Document&);
  };
  const Change changes[] = {
      {"style name", [](doc::Document& d) { d.styles.styles.front().name += "x"; }},
      {"default font", [](doc::Document& d) { d.styles.default_chr.font = std::string("Other"); }},
      {"level text",
       [](doc::Document& d) {
         d.numbering.abstracts.push_back(doc::AbstractNum{1, std::nullopt, {doc::Level{}}, {}, {}, {}});
       }},
      {"default tab", [](doc::Document& d) { d.settings.default_tab += 1.0f; }},
      {"footnote format", [](doc::Document& d) { d.settings.footnote_format = doc::NumFormat::Chicago; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    doc::Document changed = base;
    c.apply(changed);
    EXPECT_NE(layout::fingerprint_digest(fingerprint_of(changed)), digest);
  }
  EXPECT_EQ(layout_state_with_fingerprint().fingerprint_writer, &write_formatting_fingerprint);
}

}  // namespace
}  // namespace quiltavel::engine::formatting_fingerprint_test
