// Field tables of the property records: characters, paragraphs, tables,
// rows, cells, sections and their sub-records.

#include <charconv>

#include "engine/docjson/internal/record_tables.hpp"
#include "engine/docjson/internal/tagged.hpp"
#include "engine/docjson/internal/record_macros.hpp"

namespace quiltavel::engine::docjson {

using doc::Align;
using doc::Border;
using doc::BorderStyle;
using doc::Borders;
using doc::CellProps;
using doc::CharProps;
using doc::Color;
using doc::Columns;
using doc::CombineBrackets;
using doc::DocGrid;
using doc::DocGridType;
using doc::EastAsianLayout;
using doc::FloatAlign;
using doc::FloatRel;
using doc::Glow;
using doc::GradStop;
using doc::HeaderSet;
using doc::HeightRule;
using doc::Highlight;
using doc::Ligatures;
using doc::LineNumberRestart;
using doc::LineNumbering;
using doc::LineSpacing;
using doc::NotePos;
using doc::NoteProps;
using doc::NoteRestart;
using doc::NumChange;
using doc::NumFormat;
using doc::NumRef;
using doc::PageVAlign;
using doc::ParaProps;
using doc::PropChange;
using doc::Reflection;
using doc::Rgb;
using doc::RowProps;
using doc::SectionProps;
using doc::SectionStart;
using doc::Shadow;
using doc::TabAlign;
using doc::TabLeader;
using doc::TabStop;
using doc::TableFloat;
using doc::TableLook;
using doc::TableProps;
using doc::TextDirection;
using doc::TextEffects;
using doc::TextFill;
using doc::TextFrame;
using doc::TextOutline;
using doc::Underline;
using doc::VAlign;
using doc::VMerge;
using doc::VertAlign;

QDJ_ENUM(VertAlign, "VertAlign", "baseline", "superscript", "subscript")
QDJ_ENUM(Highlight, "Highlight", "none", "yellow", "brightGreen", "turquoise", "pink", "blue", "red", "darkBlue", "teal",
         "green", "violet", "darkRed", "darkYellow", "gray50", "gray25", "black", "white")
QDJ_ENUM(BorderStyle, "BorderStyle", "none", "single", "double", "dotted", "dashed", "thick", "triple", "dotDash", "wave")
QDJ_ENUM(Underline, "Underline", "none", "single", "words", "double", "thick", "dotted", "dash", "dotDash", "dotDotDash",
         "wave", "doubleWave")
QDJ_ENUM(CombineBrackets, "CombineBrackets", "none", "round", "square", "angle", "curly")
QDJ_ENUM(TextDirection, "TextDirection", "horizontal", "down", "up")
QDJ_ENUM(Align, "Align", "left", "center", "right", "justify", "distribute")
QDJ_ENUM(TabAlign, "TabAlign", "left", "center", "right", "decimal", "bar", "clear")
QDJ_ENUM(TabLeader, "TabLeader", "none", "dot", "hyphen", "underscore", "middleDot")
QDJ_ENUM(SectionStart, "SectionStart", "nextPage", "continuous", "evenPage", "oddPage", "nextColumn")
const EnumSpec& enum_spec(Tag<PageVAlign>) {
  static constexpr std::string_view kNames[] = {"top", "center", "justify", "bottom"};
  static constexpr EnumAlias kAliases[] = {{"both", 2}, {"justified", 2}};
  static constexpr EnumSpec kSpec{"PageVAlign", kNames, kAliases};
  return kSpec;
}
QDJ_ENUM(LineNumberRestart, "LineNumberRestart", "page", "section", "continuous")
QDJ_ENUM(DocGridType, "DocGridType", "default", "lines", "linesAndChars", "snapToChars")
QDJ_ENUM(NotePos, "NotePos", "pageBottom", "beneathText", "sectEnd", "docEnd")
QDJ_ENUM(NoteRestart, "NoteRestart", "continuous", "eachSect", "eachPage")
QDJ_ENUM(NumFormat, "NumFormat", "decimal", "upperRoman", "lowerRoman", "upperLetter", "lowerLetter", "ordinal",
         "cardinalText", "ordinalText", "decimalZero", "bullet", "none", "hex", "chicago", "ideographDigital",
         "japaneseCounting", "aiueo", "iroha", "decimalFullWidth", "decimalHalfWidth", "japaneseLegal",
         "japaneseDigitalTenThousand", "decimalEnclosedCircle", "decimalFullWidth2", "aiueoFullWidth",
         "irohaFullWidth", "ganada", "chosung", "decimalEnclosedFullstop", "decimalEnclosedParen",
         "decimalEnclosedCircleChinese", "ideographEnclosedCircle", "ideographTraditional", "ideographZodiac",
         "ideographZodiacTraditional", "taiwaneseCounting", "ideographLegalTraditional", "taiwaneseCountingThousand",
         "taiwaneseDigital", "chineseCounting", "chineseLegalSimplified", "chineseCountingThousand", "koreanDigital",
         "koreanCounting", "koreanLegal", "koreanDigital2", "vietnameseCounting", "russianLower", "russianUpper",
         "numberInDash", "hebrew1", "hebrew2", "arabicAlpha", "arabicAbjad", "hindiVowels", "hindiConsonants",
         "hindiNumbers", "hindiCounting", "thaiLetters", "thaiNumbers", "thaiCounting", "bahtText", "dollarText")
QDJ_ENUM(VMerge, "VMerge", "none", "restart", "continue")
QDJ_ENUM(HeightRule, "HeightRule", "auto", "atLeast", "exact")
QDJ_ENUM(VAlign, "VAlign", "top", "center", "bottom")
QDJ_ENUM(FloatRel, "FloatRel", "column", "margin", "page", "paragraph", "leftMargin", "rightMargin", "topMargin",
         "bottomMargin", "insideMargin", "outsideMargin", "character", "line")
QDJ_ENUM(FloatAlign, "FloatAlign", "start", "center", "end", "inside", "outside")

QDJ_RECORD(CharProps, "CharProps", field<&CharProps::style>("style", kOmitEmpty), field<&CharProps::font>("font", kOmitEmpty),
           field<&CharProps::sym_font>("symFont", kOmitEmpty), field<&CharProps::size>("size", kOmitEmpty),
           field<&CharProps::bold>("bold", kOmitEmpty), field<&CharProps::italic>("italic", kOmitEmpty),
           field<&CharProps::underline>("underline", kOmitEmpty), field<&CharProps::underline_color>("underlineColor", kOmitEmpty),
           field<&CharProps::strike>("strike", kOmitEmpty), field<&CharProps::double_strike>("doubleStrike", kOmitEmpty),
           field<&CharProps::color>("color", kOmitEmpty), field<&CharProps::highlight>("highlight", kOmitEmpty),
           field<&CharProps::shading>("shading", kOmitEmpty), field<&CharProps::border>("border", kOmitEmpty),
           field<&CharProps::vert_align>("vertAlign", kOmitEmpty), field<&CharProps::caps>("caps", kOmitEmpty),
           field<&CharProps::small_caps>("smallCaps", kOmitEmpty), field<&CharProps::hidden>("hidden", kOmitEmpty),
           field<&CharProps::spacing>("spacing", kOmitEmpty), field<&CharProps::scale>("scale", kOmitEmpty),
           field<&CharProps::position>("position", kOmitEmpty), field<&CharProps::kern>("kern", kOmitEmpty),
           field<&CharProps::ligatures>("ligatures", kOmitEmpty), field<&CharProps::outline>("outline", kOmitEmpty),
           field<&CharProps::shadow>("shadow", kOmitEmpty), field<&CharProps::emboss>("emboss", kOmitEmpty),
           field<&CharProps::engrave>("engrave", kOmitEmpty), field<&CharProps::text_effects>("textEffects", kOmitEmpty),
           field<&CharProps::lang>("lang", kOmitEmpty), field<&CharProps::no_proof>("noProof", kOmitEmpty),
           field<&CharProps::rtl>("rtl", kOmitEmpty), field<&CharProps::cs>("cs", kOmitEmpty), field<&CharProps::font_cs>("fontCs", kOmitEmpty),
           field<&CharProps::font_ea>("fontEa", kOmitEmpty), field<&CharProps::size_cs>("sizeCs", kOmitEmpty),
           field<&CharProps::bold_cs>("boldCs", kOmitEmpty), field<&CharProps::italic_cs>("italicCs", kOmitEmpty),
           field<&CharProps::lang_bidi>("langBidi", kOmitEmpty), field<&CharProps::east_asian_layout>("eastAsianLayout", kOmitEmpty),
           field<&CharProps::link>("link", kOmitEmpty), field<&CharProps::ins>("ins", kOmitEmpty), field<&CharProps::del>("del", kOmitEmpty),
           field<&CharProps::fmt_change>("fmtChange", kOmitEmpty))
QDJ_RECORD(EastAsianLayout, "EastAsianLayout", field<&EastAsianLayout::id>("id", kOmitEmpty),
           field<&EastAsianLayout::combine>("combine", kOmitEmpty),
           field<&EastAsianLayout::combine_brackets>("combineBrackets", kOmitEmpty), field<&EastAsianLayout::vert>("vert", kOmitEmpty),
           field<&EastAsianLayout::vert_compress>("vertCompress", kOmitEmpty))
QDJ_RECORD(Ligatures, "Ligatures", field<&Ligatures::standard>("standard"),
           field<&Ligatures::contextual>("contextual"), field<&Ligatures::historical>("historical"),
           field<&Ligatures::discretional>("discretional"))
QDJ_RECORD(Border, "Border", field<&Border::style>("style", kRequired), field<&Border::width>("width", kRequired),
           field<&Border::color>("color"), field<&Border::space>("space", kRequired))
QDJ_RECORD(Borders, "Borders", field<&Borders::top>("top"), field<&Borders::left>("left"),
           field<&Borders::bottom>("bottom"), field<&Borders::right>("right"), field<&Borders::between>("between"),
           field<&Borders::inside_v>("inside_v"))
QDJ_RECORD(PropChange<CharProps>, "PropChange", field<&PropChange<CharProps>::rev>("rev", kRequired),
           field<&PropChange<CharProps>::old>("old", kRequired))
QDJ_RECORD(PropChange<ParaProps>, "PropChange", field<&PropChange<ParaProps>::rev>("rev", kRequired),
           field<&PropChange<ParaProps>::old>("old", kRequired))
QDJ_RECORD(PropChange<TableProps>, "PropChange", field<&PropChange<TableProps>::rev>("rev", kRequired),
           field<&PropChange<TableProps>::old>("old", kRequired))
QDJ_RECORD(PropChange<RowProps>, "PropChange", field<&PropChange<RowProps>::rev>("rev", kRequired),
           field<&PropChange<RowProps>::old>("old", kRequired))
QDJ_RECORD(PropChange<CellProps>, "PropChange", field<&PropChange<CellProps>::rev>("rev", kRequired),
           field<&PropChange<CellProps>::old>("old", kRequired))
QDJ_RECORD(PropChange<SectionProps>, "PropChange", field<&PropChange<SectionProps>::rev>("rev", kRequired),
           field<&PropChange<SectionProps>::old>("old", kRequired))

QDJ_RECORD(TextEffects, "TextEffects", field<&TextEffects::fill>("fill", kOmitEmpty), field<&TextEffects::outline>("outline", kOmitEmpty),
           field<&TextEffects::shadow>("shadow", kOmitEmpty), field<&TextEffects::glow>("glow", kOmitEmpty),
           field<&TextEffects::reflection>("reflection", kOmitEmpty))
QDJ_RECORD(GradStop, "GradStop", field<&GradStop::pos>("pos", kRequired), field<&GradStop::color>("color", kRequired),
           field<&GradStop::transparency>("transparency", kRequired))
QDJ_EMPTY_RECORD(TextFill::None, "None")
QDJ_RECORD(TextFill::Solid, "Solid", field<&TextFill::Solid::color>("color", kRequired),
           field<&TextFill::Solid::transparency>("transparency", kRequired))
QDJ_RECORD(TextFill::Gradient, "Gradient", field<&TextFill::Gradient::stops>("stops", kRequired),
           field<&TextFill::Gradient::angle>("angle", kRequired))
QDJ_RECORD(TextOutline, "TextOutline", field<&TextOutline::color>("color"), field<&TextOutline::width>("width", kRequired),
           field<&TextOutline::transparency>("transparency", kRequired))
QDJ_RECORD(Reflection, "Reflection", field<&Reflection::transparency>("transparency", kRequired),
           field<&Reflection::size>("size", kRequired), field<&Reflection::distance>("distance", kRequired),
           field<&Reflection::blur>("blur", kRequired))
QDJ_RECORD(Shadow, "Shadow", field<&Shadow::color>("color", kRequired), field<&Shadow::transparency>("transparency", kRequired),
           field<&Shadow::blur>("blur", kRequired), field<&Shadow::distance>("distance", kRequired), field<&Shadow::angle>("angle", kRequired),
           field<&Shadow::rot_with_shape>("rotWithShape"))
QDJ_RECORD(Glow, "Glow", field<&Glow::color>("color", kRequired), field<&Glow::size>("size", kRequired),
           field<&Glow::transparency>("transparency", kRequired))

QDJ_RECORD(ParaProps, "ParaProps", field<&ParaProps::style>("style", kOmitEmpty), field<&ParaProps::align>("align", kOmitEmpty),
           field<&ParaProps::indent_left>("indentLeft", kOmitEmpty), field<&ParaProps::indent_right>("indentRight", kOmitEmpty),
           field<&ParaProps::indent_first>("indentFirst", kOmitEmpty),
           field<&ParaProps::indent_left_chars>("indentLeftChars", kOmitEmpty),
           field<&ParaProps::indent_right_chars>("indentRightChars", kOmitEmpty),
           field<&ParaProps::indent_first_chars>("indentFirstChars", kOmitEmpty),
           field<&ParaProps::space_before>("spaceBefore", kOmitEmpty), field<&ParaProps::space_after>("spaceAfter", kOmitEmpty),
           field<&ParaProps::space_before_auto>("spaceBeforeAuto", kOmitEmpty),
           field<&ParaProps::space_after_auto>("spaceAfterAuto", kOmitEmpty),
           field<&ParaProps::line_spacing>("lineSpacing", kOmitEmpty),
           field<&ParaProps::contextual_spacing>("contextualSpacing", kOmitEmpty),
           field<&ParaProps::mirror_indents>("mirrorIndents", kOmitEmpty), field<&ParaProps::keep_next>("keepNext", kOmitEmpty),
           field<&ParaProps::keep_lines>("keepLines", kOmitEmpty), field<&ParaProps::page_break_before>("pageBreakBefore", kOmitEmpty),
           field<&ParaProps::widow_control>("widowControl", kOmitEmpty), field<&ParaProps::outline_level>("outlineLevel", kOmitEmpty),
           field<&ParaProps::numbering>("numbering", kOmitEmpty), field<&ParaProps::tabs>("tabs", kOmitEmpty),
           field<&ParaProps::shading>("shading", kOmitEmpty), field<&ParaProps::borders>("borders", kOmitEmpty),
           field<&ParaProps::suppress_hyphens>("suppressHyphens", kOmitEmpty),
           field<&ParaProps::suppress_line_numbers>("suppressLineNumbers", kOmitEmpty), field<&ParaProps::bidi>("bidi", kOmitEmpty),
           field<&ParaProps::drop_cap>("dropCap", kOmitEmpty), field<&ParaProps::drop_cap_margin>("dropCapMargin", kOmitEmpty),
           field<&ParaProps::drop_cap_distance>("dropCapDistance", kOmitEmpty),
           field<&ParaProps::drop_cap_font>("dropCapFont", kOmitEmpty), field<&ParaProps::frame>("frame", kOmitEmpty),
           field<&ParaProps::kinsoku>("kinsoku", kOmitEmpty), field<&ParaProps::word_wrap>("wordWrap", kOmitEmpty),
           field<&ParaProps::overflow_punct>("overflowPunct", kOmitEmpty),
           field<&ParaProps::top_line_punct>("topLinePunct", kOmitEmpty), field<&ParaProps::auto_space_de>("autoSpaceDE", kOmitEmpty),
           field<&ParaProps::auto_space_dn>("autoSpaceDN", kOmitEmpty), field<&ParaProps::num_change>("numChange", kOmitEmpty),
           field<&ParaProps::fmt_change>("fmtChange", kOmitEmpty), field<&ParaProps::snap_to_grid>("snapToGrid", kOmitEmpty))
QDJ_RECORD(NumRef, "NumRef", field<&NumRef::num>("num", kRequired), field<&NumRef::level>("level", kRequired))
QDJ_RECORD(TabStop, "TabStop", field<&TabStop::pos>("pos", kRequired), field<&TabStop::align>("align", kRequired),
           field<&TabStop::leader>("leader"))
QDJ_RECORD(TextFrame, "TextFrame", field<&TextFrame::w>("w"), field<&TextFrame::h>("h"),
           field<&TextFrame::h_exact>("hExact"), field<&TextFrame::x>("x"), field<&TextFrame::y>("y"),
           field<&TextFrame::x_align>("xAlign"), field<&TextFrame::y_align>("yAlign"),
           field<&TextFrame::h_anchor>("hAnchor"), field<&TextFrame::v_anchor>("vAnchor"),
           field<&TextFrame::wrap>("wrap"), field<&TextFrame::h_space>("hSpace"), field<&TextFrame::v_space>("vSpace"))
QDJ_RECORD(NumChange, "NumChange", field<&NumChange::rev>("rev", kRequired), field<&NumChange::original>("original", kRequired))

QDJ_RECORD(TableProps, "TableProps", field<&TableProps::style>("style"), field<&TableProps::width>("width"),
           field<&TableProps::width_pct>("widthPct"), field<&TableProps::align>("align"),
           field<&TableProps::indent>("indent"), field<&TableProps::borders>("borders"),
           field<&TableProps::cell_margins>("cellMargins"), field<&TableProps::fixed>("fixed"),
           field<&TableProps::look>("look"), field<&TableProps::shading>("shading"),
           field<&TableProps::caption>("caption"), field<&TableProps::description>("description", kOmitEmpty),
           field<&TableProps::float_>("float", kOmitEmpty), field<&TableProps::fmt_change>("fmtChange", kOmitEmpty),
           field<&TableProps::bidi_visual>("bidiVisual", kOmitEmpty))
QDJ_RECORD(TableLook, "TableLook", field<&TableLook::header_row>("headerRow"),
           field<&TableLook::total_row>("totalRow"), field<&TableLook::banded_rows>("bandedRows"),
           field<&TableLook::first_column>("firstColumn"), field<&TableLook::last_column>("lastColumn"),
           field<&TableLook::banded_columns>("bandedColumns"))
QDJ_RECORD(TableFloat, "TableFloat", field<&TableFloat::h_rel>("hRel"), field<&TableFloat::v_rel>("vRel"),
           field<&TableFloat::x>("x"), field<&TableFloat::y>("y"), field<&TableFloat::h_align>("hAlign"),
           field<&TableFloat::v_align>("vAlign"), field<&TableFloat::dist>("dist"),
           field<&TableFloat::overlap>("overlap"))
QDJ_RECORD(RowProps, "RowProps", field<&RowProps::height>("height"), field<&RowProps::height_rule>("heightRule"),
           field<&RowProps::header>("header"), field<&RowProps::cant_split>("cantSplit"),
           field<&RowProps::exceptions>("exceptions", kOmitEmpty), field<&RowProps::grid_before>("gridBefore", kOmitEmpty),
           field<&RowProps::w_before>("wBefore", kOmitEmpty), field<&RowProps::grid_after>("gridAfter", kOmitEmpty),
           field<&RowProps::w_after>("wAfter", kOmitEmpty), field<&RowProps::fmt_change>("fmtChange", kOmitEmpty))
QDJ_RECORD(CellProps, "CellProps", field<&CellProps::width>("width"), field<&CellProps::width_pct>("widthPct", kOmitEmpty),
           field<&CellProps::span>("span"), field<&CellProps::vmerge>("vmerge"),
           field<&CellProps::shading>("shading"), field<&CellProps::borders>("borders"),
           field<&CellProps::valign>("valign", kOmitEmpty), field<&CellProps::margins>("margins"),
           field<&CellProps::partial_margins>("partialMargins", kOmitEmpty),
           field<&CellProps::text_direction>("textDirection"),
           field<&CellProps::text_direction_set>("textDirectionSet", kOmitEmpty), field<&CellProps::no_wrap>("noWrap"),
           field<&CellProps::hide_mark>("hideMark", kOmitEmpty), field<&CellProps::fmt_change>("fmtChange", kOmitEmpty))

namespace {

// Values that absent keys take when reading, where they differ from the
// model's own defaults.
void init_read_columns(void* record) {
  auto& c = *static_cast<Columns*>(record);
  c.count = 1;
  c.space = 36.0f;
}
void init_read_sectionprops(void* record) {
  auto& s = *static_cast<SectionProps*>(record);
  s.page_w = 612.0f;
  s.page_h = 792.0f;
  s.margin_top = s.margin_bottom = s.margin_left = s.margin_right = 72.0f;
  s.header = s.footer = 36.0f;
  init_read_columns(&s.columns);
}
void init_read_linenumbering(void* record) {
  auto& l = *static_cast<LineNumbering*>(record);
  l.count_by = 1;
  l.start = 1;
}
void init_read_docgrid(void* record) { static_cast<DocGrid*>(record)->line_pitch = 18.0f; }

}  // namespace

const RecordSpec& record_spec(Tag<SectionProps>) {
  static constexpr FieldSpec kFields[] = {field<&SectionProps::start>("start"), field<&SectionProps::page_w>("pageW"),
           field<&SectionProps::page_h>("pageH"), field<&SectionProps::landscape>("landscape"),
           field<&SectionProps::margin_top>("marginTop"), field<&SectionProps::margin_bottom>("marginBottom"),
           field<&SectionProps::margin_left>("marginLeft"), field<&SectionProps::margin_right>("marginRight"),
           field<&SectionProps::header>("header"), field<&SectionProps::footer>("footer"),
           field<&SectionProps::gutter>("gutter"), field<&SectionProps::columns>("columns"),
           field<&SectionProps::headers>("headers"), field<&SectionProps::footers>("footers"),
           field<&SectionProps::title_page>("titlePage"), field<&SectionProps::page_num_start>("pageNumStart"),
           field<&SectionProps::page_num_format>("pageNumFormat"),
           field<&SectionProps::page_num_set>("pageNumSet", kOmitEmpty), field<&SectionProps::line_numbers>("lineNumbers"),
           field<&SectionProps::valign>("valign"), field<&SectionProps::form_prot>("formProt", kOmitEmpty),
           field<&SectionProps::page_borders>("pageBorders"), field<&SectionProps::rtl>("rtl"),
           field<&SectionProps::text_direction>("textDirection", kOmitEmpty),
           field<&SectionProps::text_direction_set>("textDirectionSet", kOmitEmpty),
           field<&SectionProps::fmt_change>("fmtChange", kOmitEmpty), field<&SectionProps::doc_grid>("docGrid"),
           field<&SectionProps::footnote_pr>("footnotePr", kOmitEmpty), field<&SectionProps::endnote_pr>("endnotePr", kOmitEmpty)};
  static constexpr RecordSpec kSpec{"SectionProps", kFields, nullptr, nullptr, false, &init_read_sectionprops};
  return kSpec;
}
const RecordSpec& record_spec(Tag<Columns>) {
  static constexpr FieldSpec kFields[] = {field<&Columns::count>("count"), field<&Columns::space>("space"),
           field<&Columns::separator>("separator"), field<&Columns::widths>("widths")};
  static constexpr RecordSpec kSpec{"Columns", kFields, nullptr, nullptr, false, &init_read_columns};
  return kSpec;
}
QDJ_RECORD(HeaderSet, "HeaderSet", field<&HeaderSet::default_>("default"), field<&HeaderSet::first>("first"),
           field<&HeaderSet::even>("even"))
const RecordSpec& record_spec(Tag<LineNumbering>) {
  static constexpr FieldSpec kFields[] = {field<&LineNumbering::count_by>("countBy"),
           field<&LineNumbering::start>("start"), field<&LineNumbering::distance>("distance"),
           field<&LineNumbering::restart>("restart")};
  static constexpr RecordSpec kSpec{"LineNumbering", kFields, nullptr, nullptr, false, &init_read_linenumbering};
  return kSpec;
}
const RecordSpec& record_spec(Tag<DocGrid>) {
  static constexpr FieldSpec kFields[] = {field<&DocGrid::kind>("type"), field<&DocGrid::line_pitch>("linePitch"),
           field<&DocGrid::char_space>("charSpace")};
  static constexpr RecordSpec kSpec{"DocGrid", kFields, nullptr, nullptr, false, &init_read_docgrid};
  return kSpec;
}
QDJ_RECORD(NoteProps, "NoteProps", field<&NoteProps::pos>("pos", kOmitEmpty), field<&NoteProps::num_fmt>("numFmt", kOmitEmpty),
           field<&NoteProps::num_start>("numStart", kOmitEmpty), field<&NoteProps::num_restart>("numRestart", kOmitEmpty))

// ---- colours and line spacing ----

namespace {

constexpr std::string_view kRgbExpecting = "`[r, g, b]`, `RRGGBB` or `#RRGGBB`";

void write_rgb(JsonOut& out, const void* v) {
  const auto& c = *static_cast<const Rgb*>(v);
  out.begin_array();
  out.unsigned_int(c.r);
  out.unsigned_int(c.g);
  out.unsigned_int(c.b);
  out.end_array();
}

bool read_rgb(JsonIn& in, void* v) {
  auto& c = *static_cast<Rgb*>(v);
  const JsonIn::Kind kind = in.peek();
  if (kind == JsonIn::Kind::String) {
    std::string_view s;
    if (!in.read_string(s)) return false;
    const std::string_view hex = !s.empty() && s.front() == '#' ? s.substr(1) : s;
    std::uint32_t value = 0;
    const auto res = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (hex.size() != 6 || res.ec != std::errc() || res.ptr != hex.data() + hex.size() || hex[0] == '+' ||
        hex[0] == '-')
      return in.invalid_value(found_string_text(s), kRgbExpecting);
    c = Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
    return true;
  }
  if (kind != JsonIn::Kind::Array) return in.invalid_type(kRgbExpecting);
  if (!in.begin_array()) return false;
  std::uint8_t* parts[] = {&c.r, &c.g, &c.b};
  for (std::size_t i = 0; i < 3; ++i) {
    if (!fixed_array_element(in, i, kRgbExpecting) || !codec_of<std::uint8_t>()->read(in, parts[i])) return false;
  }
  return in.end_array();
}

bool rgb_never_empty(const void*) { return false; }

void write_color(JsonOut& out, const void* v) {
  const auto& c = *static_cast<const Color*>(v);
  if (const Rgb* rgb = c.rgb()) {
    out.begin_object();
    out.key("Rgb");
    write_rgb(out, rgb);
    out.end_object();
  } else {
    out.string("Auto");
  }
}

bool read_color(JsonIn& in, void* v) {
  static constexpr std::string_view kNames[] = {"Auto", "Rgb"};
  auto& c = *static_cast<Color*>(v);
  const JsonIn::Kind kind = in.peek();
  if (kind == JsonIn::Kind::String) {
    std::string_view s;
    if (!in.read_string(s)) return false;
    if (s == "Auto") {
      c = Color(Color::Auto{});
      return true;
    }
    if (s == "Rgb") return in.fail("invalid type: unit variant, expected newtype variant");
    return in.fail(unknown_variant_text(s, kNames));
  }
  if (kind != JsonIn::Kind::Object) return in.invalid_type("string or map");
  if (!in.begin_object()) return false;
  std::string_view key;
  const int r = in.next_key(key);
  if (r < 0) return false;
  if (r == 0) return in.fail("invalid type: map, expected map with a single key");
  const int index = find_name(kNames, key);
  if (index < 0) return in.fail(unknown_variant_text(key, kNames));
  if (!in.enter_value()) return false;
  if (index == 0) {
    if (in.peek() != JsonIn::Kind::Null) return in.invalid_type("unit");
    if (!in.read_null()) return false;
    c = Color(Color::Auto{});
  } else {
    Rgb rgb;
    if (!read_rgb(in, &rgb)) return false;
    c = Color(rgb);
  }
  std::string_view extra;
  const int more = in.next_key(extra);
  if (more < 0) return false;
  if (more > 0) return in.fail("invalid type: map, expected map with a single key");
  return in.end_object();
}

constexpr std::string_view kLineSpacingRules[] = {"multiple", "atLeast", "exactly"};

void write_line_spacing(JsonOut& out, const void* v) {
  const auto& ls = *static_cast<const LineSpacing*>(v);
  float amount = 0.0f;
  std::visit([&](const auto& alt) { amount = alt.value; }, ls.value);
  out.begin_object();
  out.key("rule");
  out.string(kLineSpacingRules[ls.value.index()]);
  out.key("value");
  out.f32(amount);
  out.end_object();
}

bool read_line_spacing(JsonIn& in, void* v) {
  auto& ls = *static_cast<LineSpacing*>(v);
  static constexpr EnumSpec kRules{"LineSpacing", kLineSpacingRules};
  unsigned rule = 0;
  float amount = 0.0f;
  bool have_rule = false;
  bool have_value = false;
  const JsonIn::Kind kind = in.peek();
  if (kind == JsonIn::Kind::Object) {
    if (!in.begin_object()) return false;
    for (;;) {
      std::string_view key;
      const int r = in.next_key(key);
      if (r < 0) return false;
      if (r == 0) break;
      if (key == "rule") {
        if (have_rule) return in.fail("duplicate field `rule`");
        have_rule = true;
        if (!in.enter_value() || !read_enum(in, kRules, rule)) return false;
      } else if (key == "value") {
        if (have_value) return in.fail("duplicate field `value`");
        have_value = true;
        if (!in.enter_value() || !read_f32(in, amount)) return false;
      } else {
        if (!in.enter_value() || !in.skip_value()) return false;
      }
    }
    if (!have_rule) return in.fail("missing field `rule`");
    if (!have_value) return in.fail("missing field `value`");
    if (!in.end_object()) return false;
  } else if (kind == JsonIn::Kind::Array) {
    if (!in.begin_array()) return false;
    if (!fixed_array_element(in, 0, "tuple struct LineSpacing with 2 elements") || !read_enum(in, kRules, rule))
      return false;
    if (!fixed_array_element(in, 1, "tuple struct LineSpacing with 2 elements") || !read_f32(in, amount))
      return false;
    if (!in.end_record_array(2)) return false;
  } else {
    return in.invalid_type("adjacently tagged enum LineSpacing");
  }
  switch (rule) {
    case 0: ls = LineSpacing(LineSpacing::Multiple{amount}); break;
    case 1: ls = LineSpacing(LineSpacing::AtLeast{amount}); break;
    default: ls = LineSpacing(LineSpacing::Exactly{amount}); break;
  }
  return true;
}

constexpr std::string_view kTextFillTags[] = {"none", "solid", "gradient"};
constexpr std::string_view kTextFillNames[] = {"None", "Solid", "Gradient"};
struct TextFillTraits {
  using Holder = TextFill;
  using Variant = decltype(TextFill::value);
  static Variant& get(Holder& h) { return h.value; }
  static const TaggedUnion& info() {
    static constexpr TaggedUnion kInfo{"TextFill", "type", kTextFillTags, kTextFillNames};
    return kInfo;
  }
};

}  // namespace

const ValueCodec CodecFor<Rgb>::value{&write_rgb, &read_rgb, &rgb_never_empty};
const ValueCodec CodecFor<Color>::value{&write_color, &read_color, &rgb_never_empty};
const ValueCodec CodecFor<LineSpacing>::value{&write_line_spacing, &read_line_spacing, &rgb_never_empty};
const ValueCodec CodecFor<TextFill>::value = TaggedCodec<TextFillTraits>::value;

}  // namespace quiltavel::engine::docjson

#include "engine/docjson/internal/record_macros_end.hpp"
