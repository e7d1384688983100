// Field tables of the document root and its collections: parts, comments,
// revisions, settings, properties, styles and numbering.

#include "engine/docjson/internal/record_tables.hpp"
#include "engine/docjson/internal/record_macros.hpp"

namespace quiltavel::engine::docjson {

using doc::AbstractNum;
using doc::BrkBin;
using doc::BrkBinSub;
using doc::BuildingBlock;
using doc::Comment;
using doc::CoreProps;
using doc::CustomProp;
using doc::Document;
using doc::Level;
using doc::LevelAlign;
using doc::LevelOverride;
using doc::LevelSuffix;
using doc::MathProps;
using doc::NoteSeparators;
using doc::Num;
using doc::Numbering;
using doc::PagePicture;
using doc::Part;
using doc::PartFormat;
using doc::PartKind;
using doc::Revision;
using doc::RevisionKind;
using doc::Settings;
using doc::Source;
using doc::StartOverride;
using doc::Style;
using doc::StyleKind;
using doc::StyleSheet;
using doc::TableRegion;
using doc::TableStyleParts;
using doc::TextAnchor;
using doc::TextBody;
using doc::TextVert;
using doc::Watermark;
using doc::Zoom;
using doc::ZoomFit;

QDJ_ENUM(PartKind, "PartKind", "header", "footer", "footnote", "endnote", "comment", "textBox")
QDJ_ENUM(TextVert, "TextBodyVert", "horz", "vert", "vert270", "stacked")
QDJ_ENUM(TextAnchor, "TextAnchor", "top", "center", "bottom")
QDJ_ENUM(RevisionKind, "RevisionKind", "insert", "delete", "format")
QDJ_ENUM(ZoomFit, "ZoomFit", "onePage", "pageWidth", "textWidth")
QDJ_ENUM(StyleKind, "StyleKind", "paragraph", "character", "table", "numbering")
QDJ_ENUM(TableRegion, "TableRegion", "wholeTable", "firstRow", "lastRow", "firstCol", "lastCol", "band1Vert",
         "band2Vert", "band1Horz", "band2Horz", "neCell", "nwCell", "seCell", "swCell")
QDJ_ENUM(LevelAlign, "Align", "left", "center", "right", "justify", "distribute")
QDJ_ENUM(LevelSuffix, "LevelSuffix", "tab", "space", "nothing")
QDJ_ENUM(BrkBin, "BrkBin", "before", "after", "repeat")
QDJ_ENUM(BrkBinSub, "BrkBinSub", "minusMinus", "minusPlus", "plusMinus")

namespace {

// An absent member of the root takes the value of a new document.
void document_fill_absent(void* record, std::uint64_t seen) {
  auto& d = *static_cast<Document*>(record);
  const auto absent = [seen](unsigned index) { return (seen & (std::uint64_t{1} << index)) == 0; };
  if (!(absent(0) || absent(1) || absent(3) || absent(7))) return;
  const Document fresh = Document::create();
  if (absent(0)) d.body = fresh.body;
  if (absent(1)) d.last_section = fresh.last_section;
  if (absent(3)) d.styles = fresh.styles;
  if (absent(7)) d.settings = fresh.settings;
}

}  // namespace

const RecordSpec& record_spec(Tag<Document>) {
  static constexpr FieldSpec kFields[] = {
      field<&Document::body>("body"),
      field<&Document::last_section>("lastSection"),
      field<&Document::parts>("parts"),
      field<&Document::styles>("styles"),
      field<&Document::numbering>("numbering"),
      field<&Document::comments>("comments"),
      field<&Document::revisions>("revisions"),
      field<&Document::settings>("settings"),
      field<&Document::core>("core"),
      field<&Document::sources>("sources"),
      field<&Document::custom_props>("customProps"),
      field<&Document::footnote_separators>("footnoteSeparators", kOmitEmpty),
      field<&Document::endnote_separators>("endnoteSeparators", kOmitEmpty),
      field<&Document::media>("media", kOmitEmpty),
      field<&Document::passthrough>("passthrough", kOmitEmpty),
      field<&Document::glossary>("glossary", kOmitEmpty),
  };
  static constexpr RecordSpec kSpec{"Document", kFields, nullptr, &document_fill_absent};
  return kSpec;
}
QDJ_RECORD(Part, "Part", field<&Part::kind>("kind"), field<&Part::blocks>("blocks"),
           field<&Part::body>("body", kOmitEmpty))
QDJ_RECORD(TextBody, "TextBody", field<&TextBody::vert>("vert"), field<&TextBody::anchor>("anchor"),
           field<&TextBody::next>("next"), field<&TextBody::inset>("inset"),
           field<&TextBody::auto_fit>("autoFit", kOmitEmpty), field<&TextBody::auto_color>("autoColor", kOmitEmpty))
QDJ_RECORD(Comment, "Comment", field<&Comment::author>("author"), field<&Comment::initials>("initials"),
           field<&Comment::date>("date"), field<&Comment::parent>("parent"), field<&Comment::resolved>("resolved"),
           field<&Comment::part>("part"), field<&Comment::durable_id>("durableId"),
           field<&Comment::date_utc>("dateUtc"))
QDJ_RECORD(Revision, "Revision", field<&Revision::kind>("kind"), field<&Revision::author>("author"),
           field<&Revision::date>("date"), field<&Revision::move_name>("move_name"))
QDJ_RECORD(CoreProps, "CoreProps", field<&CoreProps::title>("title"), field<&CoreProps::subject>("subject"),
           field<&CoreProps::creator>("creator"), field<&CoreProps::keywords>("keywords"),
           field<&CoreProps::description>("description"), field<&CoreProps::category>("category"),
           field<&CoreProps::last_modified_by>("lastModifiedBy"), field<&CoreProps::created>("created"),
           field<&CoreProps::modified>("modified"), field<&CoreProps::revision>("revision"))
QDJ_RECORD(Source, "Source", field<&Source::tag>("tag"), field<&Source::kind>("kind"),
           field<&Source::author>("author"), field<&Source::title>("title"), field<&Source::year>("year"),
           field<&Source::publisher>("publisher"), field<&Source::city>("city"), field<&Source::journal>("journal"),
           field<&Source::volume>("volume"), field<&Source::pages>("pages"), field<&Source::url>("url"),
           field<&Source::editor>("editor"), field<&Source::edition>("edition"), field<&Source::issue>("issue"),
           field<&Source::month>("month"), field<&Source::day>("day"), field<&Source::accessed>("accessed"),
           field<&Source::doi>("doi"))
QDJ_RECORD(CustomProp, "CustomProp", field<&CustomProp::name>("name", kRequired),
           field<&CustomProp::kind>("kind", kRequired), field<&CustomProp::value>("value", kRequired))
QDJ_RECORD(NoteSeparators, "NoteSeparators", field<&NoteSeparators::separator>("separator"),
           field<&NoteSeparators::continuation_separator>("continuationSeparator"),
           field<&NoteSeparators::continuation_notice>("continuationNotice"))
QDJ_RECORD(BuildingBlock, "BuildingBlock", field<&BuildingBlock::name>("name"),
           field<&BuildingBlock::gallery>("gallery"), field<&BuildingBlock::category>("category"),
           field<&BuildingBlock::description>("description"), field<&BuildingBlock::guid>("guid"),
           field<&BuildingBlock::style>("style"), field<&BuildingBlock::types>("types"),
           field<&BuildingBlock::behaviors>("behaviors"), field<&BuildingBlock::blocks>("blocks"))
namespace {

// Settings read from JSON start from the default settings.
void init_read_settings(void* record) { static_cast<Settings*>(record)->theme_colors = doc::default_theme_colors(); }
void init_read_watermark(void* record) {
  auto& w = *static_cast<Watermark*>(record);
  w.text = "DRAFT";
  w.font = "Aptos";
  w.color = doc::Rgb{192, 192, 192};
  w.diagonal = true;
  w.semitransparent = true;
}

}  // namespace

const RecordSpec& record_spec(Tag<Settings>) {
  static constexpr FieldSpec kFields[] = {field<&Settings::track_changes>("trackChanges"),
           field<&Settings::track_moves>("trackMoves"), field<&Settings::default_tab>("defaultTab"),
           field<&Settings::even_odd_headers>("evenOddHeaders"), field<&Settings::mirror_margins>("mirrorMargins"),
           field<&Settings::auto_hyphenation>("autoHyphenation"),
           field<&Settings::hyphenation_zone>("hyphenationZone"), field<&Settings::hyphenate_caps>("hyphenateCaps"),
           field<&Settings::consecutive_hyphen_limit>("consecutiveHyphenLimit"),
           field<&Settings::page_color>("pageColor"), field<&Settings::page_picture>("pagePicture"),
           field<&Settings::watermark>("watermark"), field<&Settings::major_font>("majorFont"),
           field<&Settings::minor_font>("minorFont"), field<&Settings::theme_colors>("themeColors"),
           field<&Settings::theme_name>("themeName"), field<&Settings::footnote_format>("footnoteFormat"),
           field<&Settings::endnote_format>("endnoteFormat"), field<&Settings::footnote_pr>("footnotePr", kOmitEmpty),
           field<&Settings::endnote_pr>("endnotePr", kOmitEmpty), field<&Settings::protection>("protection"),
           field<&Settings::protect_formatting>("protectFormatting"),
           field<&Settings::protect_hash>("protectHash", kOmitEmpty), field<&Settings::compat_mode>("compatMode"),
           field<&Settings::roman_fonts>("romanFonts", kOmitEmpty),
           field<&Settings::sum_paragraph_spacing>("sumParagraphSpacing"),
           field<&Settings::allow_space_of_same_style_in_table>("allowSpaceOfSameStyleInTable"),
           field<&Settings::grid_h>("gridH"), field<&Settings::grid_v>("gridV"),
           field<&Settings::math>("math", kOmitEmpty), field<&Settings::bib_style>("bibStyle"),
           field<&Settings::attached_template>("attachedTemplate"), field<&Settings::link_styles>("linkStyles"),
           field<&Settings::zoom>("zoom", kOmitEmpty), field<&Settings::remove_personal_info>("removePersonalInfo"),
           field<&Settings::remove_date_time>("removeDateTime")};
  static constexpr RecordSpec kSpec{"Settings", kFields, nullptr, nullptr, false, &init_read_settings};
  return kSpec;
}
QDJ_RECORD(PagePicture, "PagePicture", field<&PagePicture::media>("media"),
           field<&PagePicture::fill_type>("fill_type"), field<&PagePicture::title>("title"))
const RecordSpec& record_spec(Tag<Watermark>) {
  static constexpr FieldSpec kFields[] = {field<&Watermark::text>("text"), field<&Watermark::font>("font"),
           field<&Watermark::color>("color"), field<&Watermark::diagonal>("diagonal"),
           field<&Watermark::semitransparent>("semitransparent")};
  static constexpr RecordSpec kSpec{"Watermark", kFields, nullptr, nullptr, false, &init_read_watermark};
  return kSpec;
}
QDJ_RECORD(Zoom, "Zoom", field<&Zoom::percent>("percent", kRequired), field<&Zoom::fit>("fit", kArrayRequired))
QDJ_RECORD(MathProps, "MathProps", field<&MathProps::brk_bin>("brkBin"), field<&MathProps::brk_bin_sub>("brkBinSub"),
           field<&MathProps::wrap_indent>("wrapIndent"), field<&MathProps::wrap_right>("wrapRight"))
QDJ_RECORD(StyleSheet, "StyleSheet", field<&StyleSheet::default_chr>("defaultChr"),
           field<&StyleSheet::default_para>("defaultPara"),
           field<&StyleSheet::default_para_present>("defaultParaPresent"), field<&StyleSheet::styles>("styles"),
           field<&StyleSheet::latent_styles>("latentStyles", kOmitEmpty))
QDJ_RECORD(Style, "Style", field<&Style::id>("id"), field<&Style::name>("name"), field<&Style::kind>("kind"),
           field<&Style::based_on>("basedOn"), field<&Style::next>("next"), field<&Style::linked>("linked"),
           field<&Style::para>("para"), field<&Style::chr>("chr"), field<&Style::priority>("priority"),
           field<&Style::quick>("quick"), field<&Style::hidden>("hidden"), field<&Style::builtin>("builtin"),
           field<&Style::locked>("locked", kOmitEmpty), field<&Style::is_default>("default", kOmitEmpty),
           field<&Style::table>("table"))
QDJ_RECORD(TableStyleParts, "TableStyleParts", field<&TableStyleParts::borders>("borders"),
           field<&TableStyleParts::fill>("fill"), field<&TableStyleParts::cell_margins>("cellMargins"),
           field<&TableStyleParts::header_fill>("headerFill"), field<&TableStyleParts::header_chr>("headerChr"),
           field<&TableStyleParts::header_borders>("headerBorders"), field<&TableStyleParts::band_fill>("bandFill"),
           field<&TableStyleParts::band_chr>("bandChr"), field<&TableStyleParts::band_borders>("bandBorders"),
           field<&TableStyleParts::band_size>("bandSize"), field<&TableStyleParts::first_col_chr>("firstColChr"),
           field<&TableStyleParts::total_chr>("totalChr"),
           field<&TableStyleParts::total_border_top>("totalBorderTop"),
           field<&TableStyleParts::first_col_fill>("firstColFill"),
           field<&TableStyleParts::first_col_borders>("firstColBorders"),
           field<&TableStyleParts::last_col_fill>("lastColFill"),
           field<&TableStyleParts::last_col_chr>("lastColChr"),
           field<&TableStyleParts::last_col_borders>("lastColBorders"),
           field<&TableStyleParts::total_fill>("totalFill"), field<&TableStyleParts::total_borders>("totalBorders"),
           field<&TableStyleParts::col_band_fill>("colBandFill"),
           field<&TableStyleParts::col_band_chr>("colBandChr"),
           field<&TableStyleParts::col_band_borders>("colBandBorders"),
           field<&TableStyleParts::regions>("regions", kOmitEmpty))
QDJ_RECORD(PartFormat, "PartFormat", field<&PartFormat::chr>("chr"), field<&PartFormat::fill>("fill"),
           field<&PartFormat::borders>("borders"), field<&PartFormat::align>("align"),
           field<&PartFormat::v_align>("vAlign"))
QDJ_RECORD(Numbering, "Numbering", field<&Numbering::abstracts>("abstracts"), field<&Numbering::nums>("nums"))
QDJ_RECORD(AbstractNum, "AbstractNum", field<&AbstractNum::id>("id"), field<&AbstractNum::name>("name"),
           field<&AbstractNum::levels>("levels"), field<&AbstractNum::nsid>("nsid", kOmitEmpty),
           field<&AbstractNum::tmpl>("tmpl", kOmitEmpty),
           field<&AbstractNum::multi_level_type>("multi_level_type", kOmitEmpty))
QDJ_RECORD(Level, "Level", field<&Level::start>("start"), field<&Level::format>("format"),
           field<&Level::text>("text"), field<&Level::align>("align"), field<&Level::indent>("indent"),
           field<&Level::hanging>("hanging"), field<&Level::suffix>("suffix"), field<&Level::chr>("chr"),
           field<&Level::restart>("restart"), field<&Level::restart_after>("restartAfter", kOmitEmpty),
           field<&Level::tab>("tab", kOmitEmpty), field<&Level::legal>("legal"), field<&Level::style>("style"))
QDJ_RECORD(Num, "Num", field<&Num::id>("id"), field<&Num::abstract_id>("abstractId"),
           field<&Num::start_overrides>("startOverrides"),
           field<&Num::level_overrides>("levelOverrides", kOmitEmpty))
const RecordSpec& record_spec(Tag<StartOverride>) {
  static constexpr FieldSpec kFields[] = {field<&StartOverride::level>("level", kRequired),
                                          field<&StartOverride::start>("start", kRequired)};
  static constexpr RecordSpec kSpec{"StartOverride", kFields, nullptr, nullptr, true};
  return kSpec;
}
const RecordSpec& record_spec(Tag<LevelOverride>) {
  static constexpr FieldSpec kFields[] = {field<&LevelOverride::level>("level", kRequired),
                                          field<&LevelOverride::def>("def", kRequired)};
  static constexpr RecordSpec kSpec{"LevelOverride", kFields, nullptr, nullptr, true};
  return kSpec;
}

}  // namespace quiltavel::engine::docjson

#include "engine/docjson/internal/record_macros_end.hpp"
