// The document's JSON form: the text layouts, numbers and strings of the
// writers, whole documents saved and opened again, and the error texts of
// the readers.

#include "engine/docjson/docjson.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <limits>
#include <string>

#include "doc/doc_test_builders.hpp"
#include "doc/document.hpp"
#include "doc/freeform.hpp"
#include "doc/graphic.hpp"
#include "doc/math.hpp"
#include "doc/table_styles.hpp"
#include "doc/text_effects.hpp"
#include "engine/docjson/docjson_value.hpp"
#include "engine/docjson/json_out.hpp"
#include "engine/docjson/snapshot.hpp"

namespace quiltavel::engine::docjson_test {
namespace {

using namespace doc::builders;  // NOLINT: test builders

std::string f32_text(float value) {
  std::string out;
  append_json_f32(out, value);
  return out;
}

std::string f64_text(double value) {
  std::string out;
  append_json_f64(out, value);
  return out;
}

// Catches digit layouts that differ from the fixed rules: exponent ranges,
// the ".0" of whole values, the signed exponent and null for non-finite.
TEST(DocJsonNumbers, FloatsUseShortestDigitsInTheirLayout) {
  struct Case {
    float value;
    const char* want;
  };
  const Case f32_cases[] = {
      {12.0f, "12.0"},   {0.1f, "0.1"},           {1e-6f, "0.000001"},        {1e-7f, "1e-7"},
      {1e12f, "1000000000000.0"}, {1e13f, "1e+13"}, {1.5e13f, "1.5e+13"},      {-0.0f, "-0.0"},
      {0.0f, "0.0"},     {100.0f, "100.0"},       {0.0015f, "0.0015"},       {12.5f, "12.5"},
      {1.5e-7f, "1.5e-7"}, {FLT_MAX, "3.4028235e+38"}, {std::numeric_limits<float>::infinity(), "null"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const Case& c : f32_cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(f32_text(c.value), c.want);
  }
  EXPECT_EQ(f64_text(1e-5), "0.00001");
  EXPECT_EQ(f64_text(1e-6), "1e-6");
  EXPECT_EQ(f64_text(1e15), "1000000000000000.0");
  EXPECT_EQ(f64_text(1e16), "1e+16");
  EXPECT_EQ(f64_text(2.5e-300), "2.5e-300");
}

TEST(DocJsonStrings, OnlyQuotesBackslashesAndControlBytesAreEscaped) {
  std::string out;
  append_json_string(out, "a\"b\\c\td\x1f/\x7f\xC3\xA9\xF0\x9F\x98\x80\b\f\n\r");
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\td\\u001f/\x7f\xC3\xA9\xF0\x9F\x98\x80\\b\\f\\n\\r\"");
}

// Catches pretty layouts that put empty containers on several lines or get
// the separators of nested records wrong.
TEST(DocJsonLayout, PrettyAndCompactFraming) {
  for (JsonLayout layout : {JsonLayout::Pretty, JsonLayout::Compact}) {
    TextOut out(layout);
    out.begin_object();
    out.key("a");
    out.begin_object();
    out.key("b");
    out.unsigned_int(1);
    out.end_object();
    out.key("c");
    out.begin_array();
    out.end_array();
    out.key("d");
    out.begin_object();
    out.end_object();
    out.key("e");
    out.begin_array();
    out.unsigned_int(255);
    out.null();
    out.end_array();
    out.end_object();
    if (layout == JsonLayout::Pretty) {
      EXPECT_EQ(out.text(),
                "{\n  \"a\": {\n    \"b\": 1\n  },\n  \"c\": [],\n  \"d\": {},\n  \"e\": [\n    255,\n    null\n  ]\n}");
    } else {
      EXPECT_EQ(out.text(), R"({"a":{"b":1},"c":[],"d":{},"e":[255,null]})");
    }
  }
}

doc::MNode math_run(const char* text, std::optional<doc::MathSty> sty = std::nullopt) {
  doc::MRun run;
  run.text = text;
  run.sty = sty;
  return doc::MNode(doc::MNode::Run{run});
}

// A document that touches most records of the model.
doc::Document rich_document() {
  doc::Document d = doc::Document::create();
  doc::CharProps bold;
  bold.bold = true;
  bold.size = 13.5f;
  bold.color = doc::Color(doc::Rgb{255, 0, 16});
  bold.font = std::string("Liberation Serif");
  bold.underline = doc::Underline::DotDash;
  bold.highlight = doc::Highlight::BrightGreen;
  bold.border = doc::Border{doc::BorderStyle::Double, 0.5f, doc::Rgb{1, 2, 3}, 1.0f};
  bold.ligatures = doc::Ligatures{true, false, true, false};
  bold.east_asian_layout = doc::EastAsianLayout{-3, true, doc::CombineBrackets::Curly, std::nullopt, false};
  doc::TextEffects effects;
  effects.fill = doc::TextFill(doc::TextFill::Gradient{{{0.0f, doc::Rgb{1, 1, 1}, 10.0f}, {100.0f, doc::Rgb{9, 9, 9}, 0.0f}}, 45.0f});
  effects.outline = doc::TextOutline{std::nullopt, 0.75f, 20.0f};
  effects.glow = doc::Glow{doc::Rgb{0, 255, 0}, 5.0f, 30.0f};
  bold.text_effects = effects;
  doc::CharProps earlier;
  earlier.italic = false;
  bold.fmt_change = doc::PropChange<doc::CharProps>{2, earlier};

  doc::Paragraph p = para_of({"Hello ", doc::InlineObject(doc::InlineObject::BookmarkStart{"intro"}), "world"});
  (void)p.format_range(0, 5, [&](doc::CharProps& c) { c = bold; });
  p.props.align = doc::Align::Justify;
  p.props.line_spacing = doc::LineSpacing(doc::LineSpacing::Exactly{14.0f});
  p.props.tabs = std::vector<doc::TabStop>{{72.0f, doc::TabAlign::Decimal, doc::TabLeader::Dot}};
  p.props.numbering = doc::NumRef{3, 1};
  doc::Borders borders;
  borders.top = doc::Border{doc::BorderStyle::Single, 1.0f, std::nullopt, 4.0f};
  p.props.borders = borders;
  p.props.style = std::string("Heading1");
  p.props.auto_space_de = false;
  p.props.frame = doc::TextFrame{100.0f, std::nullopt, true, 1.0f, 2.0f, std::string("center"), std::nullopt,
                                 "page", "margin", "around", 3.0f, 4.0f};
  p.mark.italic = true;

  doc::InlineObject::Field field;
  field.instr = "PAGE";
  field.result = "1";
  doc::InlineObject::Shape shape;
  shape.kind = doc::ShapeKind::RoundedRectangle;
  shape.w = 50.0f;
  shape.h = 25.5f;
  shape.fill = doc::Rgb{10, 20, 30};
  shape.float_.wrap = doc::Wrap::InFrontOfText;
  shape.float_.h_align = doc::FloatAlign::Outside;
  shape.float_.alt.text = "a shape";
  shape.effects.shadow = doc::Shadow{doc::Rgb{0, 0, 0}, 50.0f, 4.0f, 3.0f, 45.0f, true};
  shape.extra.dash = doc::LineDash(doc::LineDash::Custom{{{3, 1}, {1, 1}}});
  shape.extra.start = doc::ConnEnd{7, 2};
  doc::TextWarp warp;
  warp.preset = "textArchUp";
  warp.adj.push_back(doc::TextWarp::Adjustment{"adj", -5000});
  shape.extra.warp = warp;
  doc::InlineObject::Group group;
  group.w = 200.0f;
  group.canvas = doc::CanvasStyle{doc::Rgb{1, 1, 1}, std::nullopt, 0.5f};
  doc::InlineObject::Image image;
  image.media = "media/image1.png";
  image.crop = {0.1f, 0.0f, 0.0f, 0.25f};
  group.children.push_back(doc::GroupChild{10.0f, 20.0f, doc::InlineObject(image)});
  doc::Freeform ff;
  ff.w = 10.0f;
  ff.paths.push_back(doc::FreePath{{{0.0f, 0.0f}, {5.0f, 5.0f}}, true});
  ff.ink = doc::PenKind::Highlighter;
  shape.freeform = std::make_shared<const doc::Freeform>(ff);
  doc::InlineObject::Equation eq;
  eq.linear = "x^2";
  doc::MNode::Script script;
  script.kind = doc::ScriptKind::Sup;
  script.base.push_back(math_run("x", doc::MathSty::Italic));
  script.sup.push_back(math_run("2"));
  eq.math.nodes.push_back(doc::MNode(script));
  doc::MNode::Delim delim;
  delim.beg = U'(';
  delim.elems.push_back({math_run("y")});
  eq.math.nodes.push_back(doc::MNode(delim));
  doc::InlineObject::Graphic graphic;
  doc::Graphic g;
  g.kind = doc::GraphicKind::Chart;
  g.items.push_back(doc::GraphicItem{});
  doc::GraphicItem path_item;
  path_item.value = doc::GraphicItem::Path{{doc::PathSeg(doc::PathSeg::Move{0, 0}), doc::PathSeg(doc::PathSeg::Cubic{1, 2, 3, 4, 5, 6}),
                                            doc::PathSeg(doc::PathSeg::Close{})},
                                           std::nullopt, doc::Rgb{0, 0, 0}, 1.0f};
  g.items.push_back(path_item);
  doc::ChartSpec chart;
  chart.kind = doc::ChartKind::Doughnut;
  chart.categories = {"a", "b"};
  chart.series.push_back(doc::ChartSeries{"s", {1.5, std::nullopt}});
  g.chart = std::make_shared<const doc::ChartSpec>(chart);
  graphic.graphic = std::make_shared<const doc::Graphic>(g);
  doc::ContentControl control;
  control.id = -12;
  control.tag = "t";
  control.kind = doc::ControlKind(doc::ControlKind::CheckBox{true, U'\u2612', "MS Gothic", U'\u2610', "MS Gothic"});
  doc::Paragraph p2 = para_of({doc::InlineObject(field), " ", doc::InlineObject(shape), doc::InlineObject(eq),
                               doc::InlineObject(graphic), doc::InlineObject(doc::InlineObject::ControlStart{control}),
                               "in", doc::InlineObject(doc::InlineObject::ControlEnd{}), doc::InlineObject(group)});
  doc::SectionProps section = d.last_section;
  section.start = doc::SectionStart::OddPage;
  section.columns.count = 2;
  section.columns.widths = {{100.0f, 10.0f}, {200.0f, 0.0f}};
  section.footnote_pr.emplace().num_fmt = doc::NumFormat::DollarText;
  p2.section = section;

  doc::Table t = table_of({{{para("a1")}, {para("b1")}}, {{para("a2")}, {doc::Block(table_of({{{para("inner")}}}))}}});
  t.props.width_pct = 100.0f;
  t.props.cell_margins = std::array<float, 4>{1, 2, 3, 4};
  t.rows[0].props.height = 20.0f;
  t.rows[0].props.header = true;
  t.rows[0].cells[0].props.vmerge = doc::VMerge::Restart;
  t.rows[0].cells[0].props.partial_margins = std::array<std::optional<float>, 4>{1.0f, std::nullopt, 2.0f, std::nullopt};
  t.controls.close = 1;

  d.body = list_of({doc::Block(std::move(p)), doc::Block(std::move(p2)), doc::Block(std::move(t)), doc::Block(para(""))});
  add_part(d, doc::PartKind::Footnote, {para("a note")});
  d.comments[4] = doc::Comment{"Ann", "A", "2024-01-01T00:00:00Z", std::nullopt, true, 0, std::string("0A1B"), std::nullopt};
  d.revisions.push_back(doc::Revision{doc::RevisionKind::Delete, "Bob", "2024", std::string("move1")});
  d.core.title = "Title \"quoted\"";
  d.core.revision = 7;
  d.custom_props.push_back(doc::CustomProp{"Client", "lpwstr", "Acme"});
  doc::Source source;
  source.tag = "Smi20";
  source.kind = "Book";
  source.author = "Smith";
  d.sources.push_back(source);
  d.media["media/image1.png"] = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{137, 80, 0, 255});
  d.footnote_separators.separator = list_of({para("---")});
  d.settings.zoom = doc::Zoom{150, doc::ZoomFit::PageWidth};
  d.settings.protect_hash = {{"algorithmName", "SHA-512"}};
  d.settings.watermark = doc::Watermark{"DRAFT", "Carlito", doc::Rgb{200, 200, 200}, true, false};
  doc::Level level;
  level.format = doc::NumFormat::UpperRoman;
  level.restart_after = 2;
  d.numbering.abstracts.push_back(doc::AbstractNum{1, std::string("list"), {level}, std::string("ABCD"), std::nullopt, std::nullopt});
  d.numbering.nums.push_back(doc::Num{3, 1, {{0, 5}}, {{1, level}}});
  doc::Style table_style;
  table_style.id = "Grid";
  table_style.name = "Grid";
  table_style.kind = doc::StyleKind::Table;
  doc::TableStyleParts parts;
  parts.band_size = 2;
  parts.regions[doc::TableRegion::FirstRow].fill = doc::Rgb{9, 8, 7};
  parts.regions[doc::TableRegion::SwCell].align = doc::Align::Right;
  table_style.table = parts;
  d.styles.styles.push_back(table_style);
  doc::BuildingBlock entry;
  entry.name = "Sig";
  entry.gallery = "autoText";
  entry.types = {"normal"};
  entry.blocks = list_of({para("Regards")});
  d.glossary.push_back(entry);
  return d;
}

// Catches omission rules that differ from the fixed ones on the records a
// small document is made of.
TEST(DocJsonWriters, OmissionRulesOfSmallDocuments) {
  doc::Document d = doc::Document::create();
  d.footnote_separators.separator = list_of({para("")});
  d.last_section.footnote_pr.emplace().num_start = 5;
  d.last_section.text_direction_set = true;
  d.parts.clear();
  d.comments.clear();
  const std::string compact = document_to_compact(d);
  EXPECT_EQ(compact.rfind(R"({"body":[{"kind":"para","text":"","runs":[]}],"lastSection":{"start":"nextPage",)", 0), 0u)
      << compact;
  EXPECT_NE(compact.find(R"("textDirectionSet":true,"docGrid":)"), std::string::npos) << compact;
  EXPECT_EQ(compact.find(R"("textDirection":)"), std::string::npos);
  EXPECT_NE(compact.find(R"("footnotePr":{"numStart":5}})"), std::string::npos) << compact;
  EXPECT_NE(compact.find(R"("parts":{},)"), std::string::npos);
  EXPECT_NE(compact.find(R"("comments":{},"revisions":[],)"), std::string::npos);
  EXPECT_NE(compact.find(R"("footnoteSeparators":{"separator":[{"kind":"para","text":"","runs":[]}],)"
                         R"("continuationSeparator":null,"continuationNotice":null}})"),
            std::string::npos)
      << compact;
  EXPECT_EQ(compact.find("endnoteSeparators"), std::string::npos);
  EXPECT_EQ(compact.find("media"), std::string::npos);
  EXPECT_EQ(compact.find("glossary"), std::string::npos);
  const std::string pretty = document_to_pretty(doc::builders::doc_of({para("")}));
  EXPECT_EQ(pretty.rfind("{\n  \"body\": [\n    {\n      \"kind\": \"para\",\n      \"text\": \"\",\n      \"runs\": []\n    }\n  ],", 0), 0u)
      << pretty;
  // "both" and "justified" read as justify and are written back as "justify".
  auto aliased = document_from_json(R"({"lastSection":{"valign":"both"}})");
  ASSERT_TRUE(aliased.has_value()) << aliased.error().text();
  EXPECT_EQ(aliased->last_section.valign, doc::PageVAlign::Justify);
}

// Catches any member lost or altered between writing and reading, in either
// layout, and a pretty text that does not reproduce itself.
TEST(DocJsonRoundTrip, BuiltDocumentReadsBackEqual) {
  const doc::Document d = rich_document();
  const std::string pretty = document_to_pretty(d);
  const std::string compact = document_to_compact(d);
  auto from_pretty = document_from_json(pretty);
  ASSERT_TRUE(from_pretty.has_value()) << from_pretty.error().text();
  EXPECT_TRUE(*from_pretty == d);
  EXPECT_EQ(document_to_pretty(*from_pretty), pretty);
  auto from_compact = document_from_json(compact);
  ASSERT_TRUE(from_compact.has_value()) << from_compact.error().text();
  EXPECT_TRUE(*from_compact == d);
  EXPECT_EQ(document_to_pretty(*from_pretty), pretty);
  EXPECT_EQ(document_to_compact(*from_compact), compact);
  EXPECT_EQ(compact.find('\n'), std::string::npos);
}

// Catches readers that give fresh paragraphs no stamp of their own.
TEST(DocJsonRoundTrip, ReadParagraphsTakeFreshStamps) {
  const doc::Document d = doc_of({para("one"), para("two")});
  auto back = document_from_json(document_to_compact(d));
  ASSERT_TRUE(back.has_value());
  const std::uint64_t a = (*back).body[0]->para()->rev;
  const std::uint64_t b = (*back).body[1]->para()->rev;
  EXPECT_NE(a, b);
  EXPECT_GT(a, d.body[1]->para()->rev);
}

// The model holds finite numbers only; its largest values must survive.
TEST(DocJsonRoundTrip, LargestFiniteValuesSurvive) {
  doc::Document d = doc_of({para("x")});
  doc::Paragraph p = *d.body[0]->para();
  p.props.indent_left = FLT_MAX;
  p.props.indent_right = -FLT_MAX;
  p.props.space_before = FLT_MIN;
  p.props.space_after = std::numeric_limits<float>::denorm_min();
  p.props.outline_level = 255;
  p.props.numbering = doc::NumRef{std::numeric_limits<std::uint32_t>::max(), 255};
  p.runs[0].len = 1;
  d.body.replace(0, doc::make_block(std::move(p)));
  d.core.revision = std::numeric_limits<std::uint32_t>::max();
  d.last_section.doc_grid = doc::DocGrid{doc::DocGridType::Lines, 1.0f, std::numeric_limits<std::int32_t>::min()};
  auto back = document_from_json(document_to_pretty(d));
  ASSERT_TRUE(back.has_value()) << back.error().text();
  EXPECT_TRUE(*back == d);
}

TEST(DocJsonRoundTrip, AbsentRootKeysTakeTheValuesOfANewDocument) {
  auto back = document_from_json("{}");
  ASSERT_TRUE(back.has_value()) << back.error().text();
  EXPECT_TRUE(*back == doc::Document::create());
  auto as_array = document_from_json("[]");
  ASSERT_TRUE(as_array.has_value()) << as_array.error().text();
  EXPECT_TRUE(*as_array == doc::Document::create());
}

// Catches absent keys that take the model's zero values where reading gives
// them defaults of their own.
TEST(DocJsonRoundTrip, AbsentKeysTakeTheirReadingDefaults) {
  auto back = document_from_json(R"({"settings":{"watermark":{}},"lastSection":{"lineNumbers":{},"docGrid":[]}})");
  ASSERT_TRUE(back.has_value()) << back.error().text();
  doc::Settings settings = doc::default_settings();
  settings.watermark = doc::Watermark{"DRAFT", "Aptos", doc::Rgb{192, 192, 192}, true, true};
  EXPECT_TRUE(back->settings == settings);
  const doc::SectionProps& s = back->last_section;
  EXPECT_EQ(s.page_w, 612.0f);
  EXPECT_EQ(s.page_h, 792.0f);
  EXPECT_EQ(s.margin_left, 72.0f);
  EXPECT_EQ(s.header, 36.0f);
  EXPECT_EQ(s.columns.count, 1u);
  EXPECT_EQ(s.columns.space, 36.0f);
  ASSERT_TRUE(s.line_numbers.has_value());
  EXPECT_EQ(s.line_numbers->count_by, 1u);
  EXPECT_EQ(s.line_numbers->start, 1u);
  ASSERT_TRUE(s.doc_grid.has_value());
  EXPECT_EQ(s.doc_grid->line_pitch, 18.0f);

  auto no_percent = document_from_json(R"({"settings":{"zoom":{"fit":null}}})");
  ASSERT_FALSE(no_percent.has_value());
  EXPECT_EQ(no_percent.error().text(), "missing field `percent` at line 1 column 31");
  auto short_zoom = document_from_json(R"({"settings":{"zoom":[150]}})");
  ASSERT_FALSE(short_zoom.has_value());
  EXPECT_EQ(short_zoom.error().text(), "invalid length 1, expected struct Zoom with 2 elements at line 1 column 24");
}

// Catches error texts with wrong pieces or positions for the common faults of
// a hand-edited or damaged file.
TEST(DocJsonErrors, ReadingFailuresNameTheFaultAndItsPlace) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  const Case cases[] = {
      {"duplicate root key", R"({"body":[],"body":[]})", "duplicate field `body` at line 1 column 17"},
      {"trailing characters", "{} {}", "trailing characters at line 1 column 4"},
      {"not an object", "12", "invalid type: integer `12`, expected struct Document at line 1 column 2"},
      {"null root", "null", "invalid type: null, expected struct Document at line 1 column 4"},
      {"block without tag", R"({"body":[{"text":"a"}]})", "missing field `kind` at line 1 column 21"},
      {"unknown block tag", R"({"body":[{"kind":"Para"}]})",
       "unknown variant `Para`, expected `para` or `table` at line 1 column 24"},
      {"tag twice", R"({"body":[{"kind":"para","kind":"para"}]})", "duplicate field `kind` at line 1 column 38"},
      {"paragraph text of wrong type", R"({"body":[{"kind":"para","text":5}]})",
       "invalid type: integer `5`, expected a string at line 1 column 33"},
      {"run without length", R"({"body":[{"kind":"para","text":"","runs":[{}]}]})",
       "missing field `len` at line 1 column 46"},
      {"unknown enumeration name", R"({"lastSection":{"start":"nextpage"}})",
       "unknown variant `nextpage`, expected one of `nextPage`, `continuous`, `evenPage`, `oddPage`, `nextColumn` at "
       "line 1 column 34"},
      {"integer out of range", R"({"core":{"revision":4294967296}})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 30"},
      {"negative unsigned", R"({"core":{"revision":-1}})", "invalid value: integer `-1`, expected u32 at line 1 column 22"},
      {"fraction for an integer", R"({"core":{"revision":1.5}})",
       "invalid type: floating point `1.5`, expected u32 at line 1 column 23"},
      {"float beyond f32", R"({"settings":{"defaultTab":1e39}})",
       "invalid value: floating point `1000000000000000000000000000000000000000.0`, expected f32 at line 1 column 30"},
      {"short array form", R"({"customProps":[["a","b"]]})",
       "invalid length 2, expected struct CustomProp with 3 elements at line 1 column 24"},
      {"long array form", R"({"customProps":[["a","b","c","d"]]})", "trailing characters at line 1 column 30"},
      {"list of wrong type", R"({"revisions":{}})", "invalid type: map, expected a sequence at line 1 column 13"},
      {"map key not a number", R"({"comments":{"x":{}}})",
       "invalid value: expected key to be a number in quotes at line 1 column 16"},
      {"bad colour", R"({"settings":{"pageColor":"12345"}})",
       "invalid value: string \"12345\", expected `[r, g, b]`, `RRGGBB` or `#RRGGBB` at line 1 column 32"},
      {"wrong value of a nested tag", R"({"body":[{"kind":"para","text":"","objects":[{"type":"commentStart"}]}]})",
       "missing field `id` at line 1 column 70"},
      {"syntax error inside a block", R"({"body":[{"kind":"para",]})", "key must be a string at line 1 column 25"},
      {"unfinished text", R"({"body":[)", "EOF while parsing a list at line 1 column 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = document_from_json(c.text);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().text(), c.want);
  }
}

// Catches crashes, hangs and sanitizer faults on damaged text: every cut and
// many single-byte changes of a real document either read or fail with a
// positioned error, and whatever reads writes and reads back equal.
TEST(DocJsonErrors, DamagedTextNeverBreaksTheReader) {
  const std::string text = document_to_compact(rich_document());
  const std::string replacements = "{}[]\",:0-en\\x ";
  std::size_t failures = 0;
  const std::size_t step = text.size() / 48 + 1;
  for (std::size_t at = 0; at < text.size(); at += step) {
    std::vector<std::string> damaged = {text.substr(0, at)};
    std::string changed = text;
    changed[at] = replacements[at % replacements.size()];
    damaged.push_back(changed);
    for (const std::string& t : damaged) {
      auto result = document_from_json(t);
      if (!result) {
        ++failures;
        EXPECT_NE(result.error().text().find(" at line 1 column "), std::string::npos) << result.error().text();
        continue;
      }
      auto again = document_from_json(document_to_compact(*result));
      ASSERT_TRUE(again.has_value());
      EXPECT_TRUE(*again == *result);
    }
  }
  EXPECT_GT(failures, 0u);
}

TEST(DocJsonErrors, NestingBeyondTheLimitFailsAndSkippedValuesDoNot) {
  // Tables nested in cells: each table adds several levels.
  std::string deep = R"({"unknown":)" + std::string(300, '[') + std::string(300, ']') + "}";
  EXPECT_TRUE(document_from_json(deep).has_value());
  std::string blocks = R"({"body":)";
  // Each table in a cell opens six levels below the root object: 21 tables
  // reach level 127 and the next opening bracket is the 128th level.
  const std::string table = R"([{"kind":"table","rows":[{"cells":[{"blocks":)";
  for (int i = 0; i < 30; ++i) blocks += table;
  auto nested = document_from_json(blocks);
  ASSERT_FALSE(nested.has_value());
  EXPECT_EQ(nested.error().text(),
            "recursion limit exceeded at line 1 column " + std::to_string(8 + 21 * table.size() + 1));
}

TEST(DocJsonValue, ValueTreeOrdersKeysAndWidensFloats) {
  doc::ParaProps props;
  props.style = std::string("Body");
  props.align = doc::Align::Center;
  props.space_after = 0.1f;
  const nlohmann::json value = para_props_json(props);
  EXPECT_EQ(value.dump(), R"({"align":"center","spaceAfter":0.10000000149011612,"style":"Body"})");
  EXPECT_EQ(char_props_json(doc::CharProps{}).dump(), "{}");
  const nlohmann::json doc_value = document_to_value(rich_document());
  EXPECT_EQ(doc_value["comments"].begin().key(), "4");
  EXPECT_EQ(doc_value["body"][0]["kind"], "para");
}

TEST(DocJsonValue, TextFillReadsFromAValueTree) {
  auto solid = text_fill_from_value(nlohmann::json{{"transparency", 25.0}, {"type", "solid"}, {"color", "#FF0080"}});
  ASSERT_TRUE(solid.has_value()) << solid.error();
  EXPECT_TRUE(*solid == doc::TextFill(doc::TextFill::Solid{doc::Rgb{255, 0, 128}, 25.0f}));
  auto bad = text_fill_from_value(nlohmann::json{{"type", "striped"}});
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error(), "unknown variant `striped`, expected one of `none`, `solid`, `gradient`");
}

// Catches a capped write that goes on after its first refusal.
TEST(DocJsonCapped, RefusedWriteStopsTheWriterWithTheBudgetText) {
  const doc::Document d = rich_document();
  const std::string compact = document_to_compact(d);
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    CappedWriter writer(file, compact.size());
    auto written = write_document_compact(d, writer);
    ASSERT_TRUE(written.has_value()) << written.error();
  }
  std::rewind(file);
  auto back = document_from_file(file);
  ASSERT_TRUE(back.has_value()) << back.error().text();
  EXPECT_TRUE(*back == d);
  std::fclose(file);

  file = std::tmpfile();
  CappedWriter small(file, compact.size() - 1);
  auto refused = write_document_compact(d, small);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "recovery snapshot or folder size limit exceeded");
  std::fclose(file);
}

// Catches a snapshot whose members come in another order or that loses its
// description or document.
TEST(DocJsonSnapshot, WrittenCompactAndReadBackFromItsFile) {
  Snapshot snapshot;
  snapshot.version = 1;
  snapshot.info = RecoveryInfo{"r-1", "Report.docx", "2026-12-18T05:00:00Z"};
  snapshot.generation = 42;
  snapshot.document = rich_document();
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  CappedWriter writer(file, 1u << 30);
  ASSERT_TRUE(write_snapshot(snapshot, writer).has_value());
  std::fflush(file);
  std::rewind(file);
  char head[128] = {};
  ASSERT_EQ(std::fread(head, 1, 127, file), 127u);
  const std::string want =
      R"({"version":1,"info":{"id":"r-1","name":"Report.docx","savedAt":"2026-12-18T05:00:00Z"},"generation":42,)"
      R"("document":{"body":[)";
  EXPECT_EQ(std::string(head).substr(0, want.size()), want);
  std::rewind(file);
  auto back = read_snapshot_file(file);
  ASSERT_TRUE(back.has_value()) << back.error().text();
  EXPECT_EQ(back->version, 1u);
  EXPECT_EQ(back->info, snapshot.info);
  EXPECT_EQ(back->generation, 42u);
  EXPECT_TRUE(back->document == snapshot.document);
  std::fclose(file);

  std::FILE* short_file = std::tmpfile();
  const std::string text = R"([1,{"id":"a","name":"b","savedAt":"c"}])";
  std::fwrite(text.data(), 1, text.size(), short_file);
  std::rewind(short_file);
  auto refused = read_snapshot_file(short_file);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().text(), "invalid length 2, expected struct Snapshot with 4 elements at line 1 column 38");
  std::fclose(short_file);
}

}  // namespace
}  // namespace quiltavel::engine::docjson_test
