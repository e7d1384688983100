// Field tables of blocks, paragraphs, tables, content controls, inline
// objects, drawings and equations.

#include "engine/docjson/internal/record_tables.hpp"
#include "engine/docjson/internal/tagged.hpp"
#include "engine/docjson/internal/record_macros.hpp"

namespace quiltavel::engine::docjson {

using doc::AltText;
using doc::CanvasStyle;
using doc::Cell;
using doc::ChartKind;
using doc::ChartSeries;
using doc::ChartSpec;
using doc::ColJc;
using doc::ConnEnd;
using doc::ContentControl;
using doc::ControlKind;
using doc::ControlLock;
using doc::ControlWrap;
using doc::Embedded;
using doc::EmbeddedRef;
using doc::FracKind;
using doc::FreePath;
using doc::Freeform;
using doc::GraphicItem;
using doc::GraphicKind;
using doc::GraphicTextAlign;
using doc::GroupChild;
using doc::LegendPos;
using doc::LimLoc;
using doc::ListItem;
using doc::Math;
using doc::MathJc;
using doc::MathScr;
using doc::MathSty;
using doc::MRun;
using doc::NoteKind;
using doc::Paragraph;
using doc::PenKind;
using doc::PositionalTabAlign;
using doc::PositionalTabRelativeTo;
using doc::Row;
using doc::Run;
using doc::RubyAlign;
using doc::ScriptKind;
using doc::ShapeEffects;
using doc::ShapeExtra;
using doc::ShapeKind;
using doc::SmartArtColors;
using doc::SmartArtItem;
using doc::SmartArtLayout;
using doc::SmartArtSpec;
using doc::Table;
using doc::TextWarp;
using doc::Wrap;
using doc::WrapPolygon;
using doc::WrapSide;
namespace obj = doc::objects;
namespace mn = doc::mnode;

QDJ_ENUM(ControlLock, "ControlLock", "unlocked", "sdtLocked", "contentLocked", "sdtContentLocked")
QDJ_ENUM(Wrap, "Wrap", "inline", "square", "tight", "through", "topAndBottom", "behindText", "inFrontOfText")
QDJ_ENUM(WrapSide, "WrapSide", "bothSides", "left", "right", "largest")
QDJ_ENUM(ShapeKind, "ShapeKind", "rectangle", "roundedRectangle", "ellipse", "flowchartOr", "triangle", "rightTriangle",
         "diamond", "line", "arrow", "star", "heart", "textBox", "freeform", "straightConnector", "elbowConnector",
         "curvedConnector")
QDJ_ENUM(PenKind, "PenKind", "pen", "pencil", "highlighter")
QDJ_ENUM(GraphicKind, "GraphicKind", "chart", "diagram", "ink")
QDJ_ENUM(GraphicTextAlign, "GraphicTextAlign", "left", "center", "right")
QDJ_ENUM(ChartKind, "ChartType", "column", "columnStacked", "bar", "barStacked", "line", "area", "pie", "doughnut",
         "scatter")
QDJ_ENUM(LegendPos, "LegendPos", "right", "left", "top", "bottom")
QDJ_ENUM(SmartArtLayout, "SmartArtLayout", "basicList", "process", "cycle", "hierarchy", "pyramid", "radial", "matrix",
         "venn")
QDJ_ENUM(SmartArtColors, "SmartArtColors", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6",
         "colorful")
QDJ_ENUM(NoteKind, "NoteKind", "footnote", "endnote")
QDJ_ENUM(RubyAlign, "RubyAlign", "center", "distributeLetter", "distributeSpace", "left", "right", "rightVertical")
QDJ_ENUM(PositionalTabAlign, "PositionalTabAlign", "left", "center", "right")
QDJ_ENUM(PositionalTabRelativeTo, "PositionalTabRelativeTo", "margin", "indent")
QDJ_ENUM(FracKind, "FracKind", "bar", "skewed", "linear", "noBar")
QDJ_ENUM(ScriptKind, "ScriptKind", "sup", "sub", "subSup", "pre")
QDJ_ENUM(LimLoc, "LimLoc", "undOvr", "subSup")
QDJ_ENUM(MathJc, "MathJc", "centerGroup", "center", "left", "right")
QDJ_ENUM(ColJc, "ColJc", "center", "left", "right")
QDJ_ENUM(MathSty, "MathSty", "plain", "bold", "italic", "boldItalic")
QDJ_ENUM(MathScr, "MathScr", "roman", "script", "fraktur", "doubleStruck", "sansSerif", "monospace")

namespace {
void paragraph_after_read(void* record) { static_cast<Paragraph*>(record)->renew_stamp(); }
}  // namespace

const RecordSpec& record_spec(Tag<Paragraph>) {
  static constexpr FieldSpec kFields[] = {
      field<&Paragraph::text>("text"),
      field<&Paragraph::runs>("runs"),
      field<&Paragraph::props>("props", kOmitEmpty),
      field<&Paragraph::mark>("mark", kOmitEmpty),
      field<&Paragraph::objects>("objects", kOmitEmpty),
      field<&Paragraph::section>("section", kOmitEmpty),
  };
  static constexpr RecordSpec kSpec{"Paragraph", kFields, &paragraph_after_read};
  return kSpec;
}
QDJ_RECORD(Run, "Run", field<&Run::len>("len", kRequired), field<&Run::props>("props"))
QDJ_RECORD(Table, "Table", field<&Table::props>("props"), field<&Table::grid>("grid"), field<&Table::rows>("rows"),
           field<&Table::controls>("controls", kOmitEmpty))
QDJ_RECORD(Row, "Row", field<&Row::props>("props"), field<&Row::cells>("cells"),
           field<&Row::controls>("controls", kOmitEmpty))
QDJ_RECORD(Cell, "Cell", field<&Cell::props>("props"), field<&Cell::blocks>("blocks"),
           field<&Cell::controls>("controls", kOmitEmpty))
QDJ_RECORD(ControlWrap, "ControlWrap", field<&ControlWrap::open>("open"), field<&ControlWrap::close>("close"))
QDJ_RECORD(ContentControl, "ContentControl", field<&ContentControl::id>("id", kOmitEmpty),
           field<&ContentControl::tag>("tag"), field<&ContentControl::title>("title"),
           field<&ContentControl::lock>("lock"), field<&ContentControl::placeholder>("placeholder"),
           field<&ContentControl::showing_placeholder>("showingPlaceholder"),
           field<&ContentControl::temporary>("temporary"), field<&ContentControl::kind>("kind"),
           field<&ContentControl::placeholder_text>("placeholderText"), field<&ContentControl::block>("block"),
           field<&ContentControl::rpr_xml>("rprXml", kOmitEmpty),
           field<&ContentControl::run_props>("runProps", kOmitEmpty),
           field<&ContentControl::extra>("extra", kOmitEmpty),
           field<&ContentControl::end_pr_xml>("endPrXml", kOmitEmpty))
QDJ_RECORD(ListItem, "ListItem", field<&ListItem::display>("display"), field<&ListItem::value>("value"))
QDJ_EMPTY_RECORD(ControlKind::RichText, "RichText")
QDJ_RECORD(ControlKind::Text, "Text", field<&ControlKind::Text::multi_line>("multiLine"))
QDJ_RECORD(ControlKind::CheckBox, "CheckBox", field<&ControlKind::CheckBox::checked>("checked"),
           field<&ControlKind::CheckBox::checked_char>("checkedChar"),
           field<&ControlKind::CheckBox::checked_font>("checkedFont"),
           field<&ControlKind::CheckBox::unchecked_char>("uncheckedChar"),
           field<&ControlKind::CheckBox::unchecked_font>("uncheckedFont"))
QDJ_RECORD(ControlKind::ComboBox, "ComboBox", field<&ControlKind::ComboBox::items>("items"),
           field<&ControlKind::ComboBox::last_value>("lastValue"))
QDJ_RECORD(ControlKind::DropDown, "DropDown", field<&ControlKind::DropDown::items>("items"),
           field<&ControlKind::DropDown::last_value>("lastValue"))
QDJ_RECORD(ControlKind::Date, "Date", field<&ControlKind::Date::full_date>("fullDate"),
           field<&ControlKind::Date::format>("format"), field<&ControlKind::Date::lid>("lid"),
           field<&ControlKind::Date::calendar>("calendar"), field<&ControlKind::Date::store_as>("storeAs"))
QDJ_EMPTY_RECORD(ControlKind::Picture, "Picture")
QDJ_RECORD(ControlKind::Gallery, "Gallery", field<&ControlKind::Gallery::list>("list"),
           field<&ControlKind::Gallery::gallery>("gallery"), field<&ControlKind::Gallery::category>("category"),
           field<&ControlKind::Gallery::unique>("unique"))
QDJ_RECORD(ControlKind::RepeatingSection, "RepeatingSection",
           field<&ControlKind::RepeatingSection::title>("title"),
           field<&ControlKind::RepeatingSection::no_insert_delete>("noInsertDelete"))
QDJ_EMPTY_RECORD(ControlKind::RepeatingSectionItem, "RepeatingSectionItem")

QDJ_RECORD(doc::Float, "Float", field<&doc::Float::wrap>("wrap"), field<&doc::Float::wrap_text>("wrapText", kOmitEmpty),
           field<&doc::Float::h_rel>("hRel"), field<&doc::Float::v_rel>("vRel"), field<&doc::Float::x>("x"),
           field<&doc::Float::y>("y"), field<&doc::Float::h_align>("hAlign"), field<&doc::Float::v_align>("vAlign"),
           field<&doc::Float::dist>("dist"), field<&doc::Float::dist_top>("distTop"),
           field<&doc::Float::dist_bottom>("distBottom"), field<&doc::Float::effect>("effect"),
           field<&doc::Float::rot>("rot"), field<&doc::Float::flip_h>("flipH"), field<&doc::Float::flip_v>("flipV"),
           field<&doc::Float::wrap_polygon>("wrapPolygon", kOmitEmpty), field<&doc::Float::alt>("alt", kOmitEmpty),
           field<&doc::Float::hidden>("hidden"), field<&doc::Float::outside_cell>("outsideCell"))
QDJ_RECORD(AltText, "AltText", field<&AltText::text>("text"), field<&AltText::title>("title"),
           field<&AltText::decorative>("decorative"))
QDJ_RECORD(WrapPolygon, "WrapPolygon", field<&WrapPolygon::edited>("edited"), field<&WrapPolygon::points>("points"))
QDJ_RECORD(CanvasStyle, "CanvasStyle", field<&CanvasStyle::fill>("fill"), field<&CanvasStyle::stroke>("stroke"),
           field<&CanvasStyle::stroke_width>("strokeWidth"))
QDJ_RECORD(GroupChild, "GroupChild", field<&GroupChild::x>("x"), field<&GroupChild::y>("y"),
           field<&GroupChild::obj>("obj", kRequired))
QDJ_RECORD(ShapeEffects, "ShapeEffects", field<&ShapeEffects::shadow>("shadow", kOmitEmpty),
           field<&ShapeEffects::glow>("glow", kOmitEmpty), field<&ShapeEffects::soft_edge>("softEdge", kOmitEmpty))
QDJ_RECORD(ShapeExtra, "ShapeExtra", field<&ShapeExtra::id>("id", kOmitEmpty),
           field<&ShapeExtra::warp>("warp", kOmitEmpty), field<&ShapeExtra::start>("start", kOmitEmpty),
           field<&ShapeExtra::end>("end", kOmitEmpty), field<&ShapeExtra::arrow_start>("arrowStart", kOmitEmpty),
           field<&ShapeExtra::arrow_end>("arrowEnd", kOmitEmpty), field<&ShapeExtra::corner>("corner", kOmitEmpty),
           field<&ShapeExtra::dash>("dash", kOmitEmpty))
QDJ_RECORD(ConnEnd, "ConnEnd", field<&ConnEnd::id>("id", kRequired), field<&ConnEnd::site>("site", kRequired))
QDJ_RECORD(TextWarp, "TextWarp", field<&TextWarp::preset>("preset", kRequired), field<&TextWarp::adj>("adj"))
const RecordSpec& record_spec(Tag<TextWarp::Adjustment>) {
  static constexpr FieldSpec kFields[] = {field<&TextWarp::Adjustment::name>("name", kRequired),
                                          field<&TextWarp::Adjustment::value>("value", kRequired)};
  static constexpr RecordSpec kSpec{"Adjustment", kFields, nullptr, nullptr, true};
  return kSpec;
}

QDJ_RECORD(obj::Image, "Image", field<&obj::Image::media>("media"), field<&obj::Image::w>("w"),
           field<&obj::Image::h>("h"), field<&obj::Image::alt>("alt"), field<&obj::Image::float_>("float"),
           field<&obj::Image::crop>("crop"), field<&obj::Image::ole>("ole", kOmitEmpty))
QDJ_RECORD(obj::Graphic, "Graphic", field<&obj::Graphic::w>("w"), field<&obj::Graphic::h>("h"),
           field<&obj::Graphic::alt>("alt"), field<&obj::Graphic::float_>("float"),
           field<&obj::Graphic::graphic>("graphic"))
QDJ_RECORD(obj::Shape, "Shape", field<&obj::Shape::kind>("kind"), field<&obj::Shape::w>("w"),
           field<&obj::Shape::h>("h"), field<&obj::Shape::fill>("fill"), field<&obj::Shape::stroke>("stroke"),
           field<&obj::Shape::stroke_width>("stroke_width"), field<&obj::Shape::float_>("float"),
           field<&obj::Shape::story>("story"), field<&obj::Shape::freeform>("freeform", kOmitEmpty),
           field<&obj::Shape::effects>("effects", kOmitEmpty), field<&obj::Shape::extra>("extra", kOmitEmpty))
QDJ_RECORD(obj::Group, "Group", field<&obj::Group::w>("w"), field<&obj::Group::h>("h"),
           field<&obj::Group::float_>("float"), field<&obj::Group::ch_w>("ch_w"), field<&obj::Group::ch_h>("ch_h"),
           field<&obj::Group::children>("children"), field<&obj::Group::canvas>("canvas", kOmitEmpty))
QDJ_RECORD(obj::Field, "Field", field<&obj::Field::instr>("instr"), field<&obj::Field::result>("result"),
           field<&obj::Field::locked>("locked"), field<&obj::Field::dirty>("dirty", kOmitEmpty),
           field<&obj::Field::code>("code", kOmitEmpty), field<&obj::Field::form>("form", kOmitEmpty))
QDJ_RECORD(obj::FieldStart, "FieldStart", field<&obj::FieldStart::instr>("instr"),
           field<&obj::FieldStart::locked>("locked"), field<&obj::FieldStart::dirty>("dirty", kOmitEmpty))
QDJ_EMPTY_RECORD(obj::FieldEnd, "FieldEnd")
QDJ_RECORD(obj::ControlStart, "ControlStart", field<&obj::ControlStart::control>("control", kRequired))
QDJ_EMPTY_RECORD(obj::ControlEnd, "ControlEnd")
QDJ_RECORD(obj::NoteRef, "NoteRef", field<&obj::NoteRef::kind>("kind"), field<&obj::NoteRef::id>("id"),
           field<&obj::NoteRef::custom>("custom"))
QDJ_RECORD(obj::BookmarkStart, "BookmarkStart", field<&obj::BookmarkStart::name>("name", kRequired))
QDJ_RECORD(obj::BookmarkEnd, "BookmarkEnd", field<&obj::BookmarkEnd::name>("name", kRequired))
QDJ_RECORD(obj::CommentStart, "CommentStart", field<&obj::CommentStart::id>("id", kRequired))
QDJ_RECORD(obj::CommentEnd, "CommentEnd", field<&obj::CommentEnd::id>("id", kRequired))
QDJ_RECORD(obj::PermStart, "PermStart", field<&obj::PermStart::id>("id", kRequired),
           field<&obj::PermStart::group>("group", kOmitEmpty), field<&obj::PermStart::editor>("editor", kOmitEmpty))
QDJ_RECORD(obj::PermEnd, "PermEnd", field<&obj::PermEnd::id>("id", kRequired))
QDJ_RECORD(obj::Equation, "Equation", field<&obj::Equation::linear>("linear"),
           field<&obj::Equation::display>("display"), field<&obj::Equation::math>("math", kOmitEmpty))
QDJ_RECORD(obj::Ruby, "Ruby", field<&obj::Ruby::base>("base"), field<&obj::Ruby::ruby>("ruby"),
           field<&obj::Ruby::align>("align"), field<&obj::Ruby::size>("size"), field<&obj::Ruby::raise>("raise"),
           field<&obj::Ruby::base_size>("base_size"), field<&obj::Ruby::lang>("lang", kOmitEmpty),
           field<&obj::Ruby::props>("props", kOmitEmpty))
QDJ_RECORD(obj::PositionalTab, "PositionalTab", field<&obj::PositionalTab::align>("align"),
           field<&obj::PositionalTab::relative_to>("relative_to"), field<&obj::PositionalTab::leader>("leader"))
QDJ_RECORD(obj::Opaque, "Opaque", field<&obj::Opaque::format>("format"), field<&obj::Opaque::xml>("xml"),
           field<&obj::Opaque::text>("text"))

QDJ_RECORD(doc::Graphic, "Graphic", field<&doc::Graphic::kind>("kind"), field<&doc::Graphic::items>("items"),
           field<&doc::Graphic::w>("w"), field<&doc::Graphic::h>("h"),
           field<&doc::Graphic::source>("source", kOmitEmpty),
           field<&doc::Graphic::smart_art>("smartArt", kOmitEmpty), field<&doc::Graphic::chart>("chart", kOmitEmpty))
QDJ_RECORD(GraphicItem::Shape, "Shape", field<&GraphicItem::Shape::rect>("rect"),
           field<&GraphicItem::Shape::kind>("kind"), field<&GraphicItem::Shape::fill>("fill"),
           field<&GraphicItem::Shape::stroke>("stroke"), field<&GraphicItem::Shape::stroke_width>("stroke_width"))
QDJ_RECORD(GraphicItem::Path, "Path", field<&GraphicItem::Path::segs>("segs"),
           field<&GraphicItem::Path::fill>("fill"), field<&GraphicItem::Path::stroke>("stroke"),
           field<&GraphicItem::Path::stroke_width>("stroke_width"))
QDJ_RECORD(GraphicItem::Text, "Text", field<&GraphicItem::Text::rect>("rect"),
           field<&GraphicItem::Text::text>("text"), field<&GraphicItem::Text::size>("size"),
           field<&GraphicItem::Text::color>("color"), field<&GraphicItem::Text::bold>("bold"),
           field<&GraphicItem::Text::align>("align"), field<&GraphicItem::Text::font>("font"))
QDJ_RECORD(GraphicItem::Image, "Image", field<&GraphicItem::Image::rect>("rect"),
           field<&GraphicItem::Image::media>("media"))
QDJ_RECORD(ChartSeries, "ChartSeries", field<&ChartSeries::name>("name"), field<&ChartSeries::values>("values"))
QDJ_RECORD(ChartSpec, "ChartSpec", field<&ChartSpec::kind>("type"), field<&ChartSpec::categories>("categories"),
           field<&ChartSpec::series>("series"), field<&ChartSpec::title>("title"),
           field<&ChartSpec::legend>("legend"), field<&ChartSpec::data_labels>("dataLabels"))
QDJ_RECORD(SmartArtItem, "SmartArtItem", field<&SmartArtItem::text>("text"), field<&SmartArtItem::level>("level"))
QDJ_RECORD(SmartArtSpec, "SmartArtSpec", field<&SmartArtSpec::layout>("layout"),
           field<&SmartArtSpec::items>("items"), field<&SmartArtSpec::colors>("colors"))
QDJ_RECORD(EmbeddedRef, "EmbeddedRef", field<&EmbeddedRef::id>("id"), field<&EmbeddedRef::kind>("kind"),
           field<&EmbeddedRef::target>("target"), field<&EmbeddedRef::external>("external"))
QDJ_RECORD(Embedded, "Embedded", field<&Embedded::xml>("xml"), field<&Embedded::refs>("refs"))
QDJ_RECORD(Freeform, "Freeform", field<&Freeform::w>("w"), field<&Freeform::h>("h"),
           field<&Freeform::paths>("paths"), field<&Freeform::alpha>("alpha"), field<&Freeform::ink>("ink"),
           field<&Freeform::order>("order"))
QDJ_RECORD(FreePath, "FreePath", field<&FreePath::pts>("pts"), field<&FreePath::closed>("closed"))

QDJ_RECORD(Math, "Math", field<&Math::nodes>("nodes", kOmitEmpty), field<&Math::omml>("omml", kOmitEmpty),
           field<&Math::jc>("jc", kOmitEmpty), field<&Math::linear>("linear", kOmitEmpty))
QDJ_RECORD(MRun, "MRun", field<&MRun::text>("text"), field<&MRun::sty>("sty", kOmitEmpty),
           field<&MRun::scr>("scr", kOmitEmpty), field<&MRun::nor>("nor", kOmitEmpty),
           field<&MRun::lit>("lit", kOmitEmpty), field<&MRun::size>("size", kOmitEmpty),
           field<&MRun::color>("color", kOmitEmpty), field<&MRun::font>("font", kOmitEmpty),
           field<&MRun::brk>("brk", kOmitEmpty))
QDJ_RECORD(mn::Run, "Run", nested_field<&mn::Run::run, &MRun::text>("text"),
           nested_field<&mn::Run::run, &MRun::sty>("sty", kOmitEmpty),
           nested_field<&mn::Run::run, &MRun::scr>("scr", kOmitEmpty),
           nested_field<&mn::Run::run, &MRun::nor>("nor", kOmitEmpty),
           nested_field<&mn::Run::run, &MRun::lit>("lit", kOmitEmpty),
           nested_field<&mn::Run::run, &MRun::size>("size", kOmitEmpty),
           nested_field<&mn::Run::run, &MRun::color>("color", kOmitEmpty),
           nested_field<&mn::Run::run, &MRun::font>("font", kOmitEmpty),
           nested_field<&mn::Run::run, &MRun::brk>("brk", kOmitEmpty))
QDJ_RECORD(mn::Frac, "Frac", field<&mn::Frac::kind>("kind"), field<&mn::Frac::num>("num"),
           field<&mn::Frac::den>("den"))
QDJ_RECORD(mn::Script, "Script", field<&mn::Script::kind>("kind"), field<&mn::Script::base>("base"),
           field<&mn::Script::sub>("sub"), field<&mn::Script::sup>("sup"))
QDJ_RECORD(mn::Rad, "Rad", field<&mn::Rad::deg>("deg"), field<&mn::Rad::deg_hide>("deg_hide"),
           field<&mn::Rad::e>("e"))
QDJ_RECORD(mn::Nary, "Nary", field<&mn::Nary::chr>("chr"), field<&mn::Nary::lim_loc>("lim_loc"),
           field<&mn::Nary::grow>("grow"), field<&mn::Nary::sub_hide>("sub_hide"),
           field<&mn::Nary::sup_hide>("sup_hide"), field<&mn::Nary::sub>("sub"), field<&mn::Nary::sup>("sup"),
           field<&mn::Nary::e>("e"))
QDJ_RECORD(mn::Delim, "Delim", field<&mn::Delim::beg>("beg"), field<&mn::Delim::end>("end"),
           field<&mn::Delim::sep>("sep"), field<&mn::Delim::grow>("grow"), field<&mn::Delim::shp_match>("shp_match"),
           field<&mn::Delim::elems>("elems"))
QDJ_RECORD(mn::Func, "Func", field<&mn::Func::name>("name"), field<&mn::Func::e>("e"))
QDJ_RECORD(mn::Lim, "Lim", field<&mn::Lim::upper>("upper"), field<&mn::Lim::e>("e"), field<&mn::Lim::lim>("lim"))
QDJ_RECORD(mn::Acc, "Acc", field<&mn::Acc::chr>("chr"), field<&mn::Acc::e>("e"))
QDJ_RECORD(mn::Bar, "Bar", field<&mn::Bar::top>("top"), field<&mn::Bar::e>("e"))
QDJ_RECORD(mn::BorderBox, "BorderBox", field<&mn::BorderBox::hide>("hide"), field<&mn::BorderBox::strike>("strike"),
           field<&mn::BorderBox::e>("e"))
QDJ_RECORD(mn::Boxed, "Boxed", field<&mn::Boxed::e>("e"))
QDJ_RECORD(mn::GroupChr, "GroupChr", field<&mn::GroupChr::chr>("chr", kRequired),
           field<&mn::GroupChr::top>("top", kRequired), field<&mn::GroupChr::e>("e", kRequired))
QDJ_RECORD(mn::EqArr, "EqArr", field<&mn::EqArr::rows>("rows"))
QDJ_RECORD(mn::Matrix, "Matrix", field<&mn::Matrix::rows>("rows"), field<&mn::Matrix::col_jc>("col_jc"))
QDJ_RECORD(mn::Phant, "Phant", field<&mn::Phant::show>("show"), field<&mn::Phant::zero_wid>("zero_wid"),
           field<&mn::Phant::zero_asc>("zero_asc"), field<&mn::Phant::zero_desc>("zero_desc"),
           field<&mn::Phant::e>("e"))

// ---- tagged unions and block lists ----

namespace {

constexpr std::string_view kBlockTags[] = {"para", "table"};
constexpr std::string_view kBlockNames[] = {"Para", "Table"};
struct BlockTraits {
  using Holder = doc::Block;
  using Variant = decltype(doc::Block::content);
  static Variant& get(Holder& h) { return h.content; }
  static const TaggedUnion& info() {
    static constexpr TaggedUnion kInfo{"Block", "kind", kBlockTags, kBlockNames};
    return kInfo;
  }
};

constexpr std::string_view kObjectTags[] = {
    "image",        "graphic",    "shape",         "group",       "field",        "fieldStart",    "fieldEnd",
    "controlStart", "controlEnd", "noteRef",       "bookmarkStart", "bookmarkEnd", "commentStart", "commentEnd",
    "permStart",    "permEnd",    "equation",      "ruby",        "positionalTab", "opaque"};
constexpr std::string_view kObjectNames[] = {
    "Image",        "Graphic",    "Shape",         "Group",       "Field",        "FieldStart",    "FieldEnd",
    "ControlStart", "ControlEnd", "NoteRef",       "BookmarkStart", "BookmarkEnd", "CommentStart", "CommentEnd",
    "PermStart",    "PermEnd",    "Equation",      "Ruby",        "PositionalTab", "Opaque"};
struct InlineObjectTraits {
  using Holder = doc::InlineObject;
  using Variant = doc::InlineObject::Kind;
  static Variant& get(Holder& h) { return h.value; }
  static const TaggedUnion& info() {
    static constexpr TaggedUnion kInfo{"InlineObject", "type", kObjectTags, kObjectNames};
    return kInfo;
  }
};

constexpr std::string_view kControlKindTags[] = {"richText", "text",    "checkBox", "comboBox",         "dropDown",
                                                 "date",     "picture", "gallery",  "repeatingSection", "repeatingSectionItem"};
constexpr std::string_view kControlKindNames[] = {"RichText", "Text",    "CheckBox", "ComboBox",         "DropDown",
                                                  "Date",     "Picture", "Gallery",  "RepeatingSection", "RepeatingSectionItem"};
struct ControlKindTraits {
  using Holder = ControlKind;
  using Variant = ControlKind::Kind;
  static Variant& get(Holder& h) { return h.value; }
  static const TaggedUnion& info() {
    static constexpr TaggedUnion kInfo{"ControlKind", "type", kControlKindTags, kControlKindNames};
    return kInfo;
  }
};

constexpr std::string_view kMNodeTags[] = {"run", "frac", "script", "rad",       "nary",  "delim",    "func",  "lim",
                                           "acc", "bar",  "borderBox", "boxed", "groupChr", "eqArr", "matrix", "phant"};
constexpr std::string_view kMNodeNames[] = {"Run", "Frac", "Script", "Rad",       "Nary",  "Delim",    "Func",  "Lim",
                                            "Acc", "Bar",  "BorderBox", "Boxed", "GroupChr", "EqArr", "Matrix", "Phant"};
struct MNodeTraits {
  using Holder = doc::MNode;
  using Variant = mn::Variant;
  static Variant& get(Holder& h) { return h.variant(); }
  static const TaggedUnion& info() {
    static constexpr TaggedUnion kInfo{"MNode", "t", kMNodeTags, kMNodeNames};
    return kInfo;
  }
};

constexpr std::string_view kGraphicItemTags[] = {"shape", "path", "text", "image"};
constexpr std::string_view kGraphicItemNames[] = {"Shape", "Path", "Text", "Image"};
struct GraphicItemTraits {
  using Holder = GraphicItem;
  using Variant = decltype(GraphicItem::value);
  static Variant& get(Holder& h) { return h.value; }
  static const TaggedUnion& info() {
    static constexpr TaggedUnion kInfo{"GraphicItem", "type", kGraphicItemTags, kGraphicItemNames};
    return kInfo;
  }
};

void write_block_list(JsonOut& out, const void* v) {
  out.begin_array();
  for (const doc::BlockPtr& block : *static_cast<const doc::BlockList*>(v))
    CodecFor<doc::Block>::value.write(out, block.get());
  out.end_array();
}

bool read_block_list(JsonIn& in, void* v) {
  auto& list = *static_cast<doc::BlockList*>(v);
  list.clear();
  if (in.peek() != JsonIn::Kind::Array) return in.invalid_type("a sequence");
  if (!in.begin_array()) return false;
  for (;;) {
    const int r = in.next_element();
    if (r < 0) return false;
    if (r == 0) break;
    doc::Block block{doc::Block::EmptyParagraph{}};
    if (!CodecFor<doc::Block>::value.read(in, &block)) return false;
    list.push_back(std::move(block));
  }
  return in.end_array();
}

bool block_list_is_empty(const void* v) { return static_cast<const doc::BlockList*>(v)->empty(); }

// Externally tagged values: a bare name for a variant without data, an
// object {name: data} for one with data.
constexpr std::string_view kDashNames[] = {"solid",        "dot",          "dash",          "longDash",
                                           "dashDot",      "longDashDot",  "longDashDotDot", "systemDash",
                                           "systemDot",    "systemDashDot", "systemDashDotDot", "custom"};

void write_line_dash(JsonOut& out, const void* v) {
  const auto& dash = *static_cast<const doc::LineDash*>(v);
  if (const auto* custom = std::get_if<doc::LineDash::Custom>(&dash.value)) {
    out.begin_object();
    out.key("custom");
    CodecFor<std::vector<std::pair<std::uint32_t, std::uint32_t>>>::value.write(out, &custom->pairs);
    out.end_object();
    return;
  }
  out.string(kDashNames[dash.value.index()]);
}

template <std::size_t... I>
void line_dash_emplace(doc::LineDash::Kind& kind, std::size_t index, std::index_sequence<I...>) {
  ((index == I ? (kind = std::variant_alternative_t<I, doc::LineDash::Kind>{}, 0) : 0), ...);
}

bool read_line_dash(JsonIn& in, void* v) {
  auto& dash = *static_cast<doc::LineDash*>(v);
  const JsonIn::Kind kind = in.peek();
  if (kind == JsonIn::Kind::String) {
    std::string_view name;
    if (!in.read_string(name)) return false;
    const int index = find_name(kDashNames, name);
    if (index < 0) return in.fail(unknown_variant_text(name, kDashNames));
    if (index == 11) return in.fail("invalid type: unit variant, expected newtype variant");
    line_dash_emplace(dash.value, static_cast<std::size_t>(index),
                      std::make_index_sequence<std::variant_size_v<doc::LineDash::Kind>>{});
    return true;
  }
  if (kind != JsonIn::Kind::Object) return in.invalid_type("string or map");
  if (!in.begin_object()) return false;
  std::string_view name;
  const int r = in.next_key(name);
  if (r < 0) return false;
  if (r == 0) return in.fail("invalid type: map, expected map with a single key");
  const int index = find_name(kDashNames, name);
  if (index < 0) return in.fail(unknown_variant_text(name, kDashNames));
  if (!in.enter_value()) return false;
  if (index == 11) {
    doc::LineDash::Custom custom;
    if (!CodecFor<std::vector<std::pair<std::uint32_t, std::uint32_t>>>::value.read(in, &custom.pairs)) return false;
    dash.value = std::move(custom);
  } else {
    if (in.peek() != JsonIn::Kind::Null) return in.invalid_type("unit");
    if (!in.read_null()) return false;
    line_dash_emplace(dash.value, static_cast<std::size_t>(index),
                      std::make_index_sequence<std::variant_size_v<doc::LineDash::Kind>>{});
  }
  std::string_view extra;
  const int more = in.next_key(extra);
  if (more < 0) return false;
  if (more > 0) return in.fail("invalid type: map, expected map with a single key");
  return in.end_object();
}

constexpr std::string_view kSegNames[] = {"move", "line", "cubic", "close"};

void write_path_seg(JsonOut& out, const void* v) {
  const auto& seg = *static_cast<const doc::PathSeg*>(v);
  if (std::holds_alternative<doc::PathSeg::Close>(seg.value)) {
    out.string("close");
    return;
  }
  out.begin_object();
  out.key(kSegNames[seg.value.index()]);
  out.begin_array();
  if (const auto* m = std::get_if<doc::PathSeg::Move>(&seg.value)) {
    out.f32(m->x);
    out.f32(m->y);
  } else if (const auto* l = std::get_if<doc::PathSeg::Line>(&seg.value)) {
    out.f32(l->x);
    out.f32(l->y);
  } else if (const auto* c = std::get_if<doc::PathSeg::Cubic>(&seg.value)) {
    for (float f : {c->x1, c->y1, c->x2, c->y2, c->x, c->y}) out.f32(f);
  }
  out.end_array();
  out.end_object();
}

bool read_path_seg(JsonIn& in, void* v) {
  auto& seg = *static_cast<doc::PathSeg*>(v);
  const JsonIn::Kind kind = in.peek();
  if (kind == JsonIn::Kind::String) {
    std::string_view name;
    if (!in.read_string(name)) return false;
    const int index = find_name(kSegNames, name);
    if (index < 0) return in.fail(unknown_variant_text(name, kSegNames));
    if (index != 3) return in.fail("invalid type: unit variant, expected tuple variant");
    seg.value = doc::PathSeg::Close{};
    return true;
  }
  if (kind != JsonIn::Kind::Object) return in.invalid_type("string or map");
  if (!in.begin_object()) return false;
  std::string_view name;
  const int r = in.next_key(name);
  if (r < 0) return false;
  if (r == 0) return in.fail("invalid type: map, expected map with a single key");
  const int index = find_name(kSegNames, name);
  if (index < 0) return in.fail(unknown_variant_text(name, kSegNames));
  if (!in.enter_value()) return false;
  if (index == 3) {
    if (in.peek() != JsonIn::Kind::Null) return in.invalid_type("unit");
    if (!in.read_null()) return false;
    seg.value = doc::PathSeg::Close{};
  } else {
    const std::size_t count = index == 2 ? 6 : 2;
    const std::string expecting = index == 2 ? "tuple variant PathSeg::Cubic with 6 elements"
                                             : std::string("tuple variant PathSeg::") +
                                                   (index == 0 ? "Move" : "Line") + " with 2 elements";
    float f[6] = {};
    if (!begin_fixed_array(in, "tuple variant")) return false;
    for (std::size_t i = 0; i < count; ++i) {
      if (!fixed_array_element(in, i, expecting) || !read_f32(in, f[i])) return false;
    }
    if (!in.end_record_array(count)) return false;
    if (index == 0) {
      seg.value = doc::PathSeg::Move{f[0], f[1]};
    } else if (index == 1) {
      seg.value = doc::PathSeg::Line{f[0], f[1]};
    } else {
      seg.value = doc::PathSeg::Cubic{f[0], f[1], f[2], f[3], f[4], f[5]};
    }
  }
  std::string_view extra;
  const int more = in.next_key(extra);
  if (more < 0) return false;
  if (more > 0) return in.fail("invalid type: map, expected map with a single key");
  return in.end_object();
}

bool tagged_never_empty(const void*) { return false; }

}  // namespace

const ValueCodec CodecFor<doc::Block>::value = TaggedCodec<BlockTraits>::value;
const ValueCodec CodecFor<doc::InlineObject>::value = TaggedCodec<InlineObjectTraits>::value;
const ValueCodec CodecFor<ControlKind>::value = TaggedCodec<ControlKindTraits>::value;
const ValueCodec CodecFor<doc::MNode>::value = TaggedCodec<MNodeTraits>::value;
const ValueCodec CodecFor<GraphicItem>::value = TaggedCodec<GraphicItemTraits>::value;
const ValueCodec CodecFor<doc::BlockList>::value{&write_block_list, &read_block_list, &block_list_is_empty};
const ValueCodec CodecFor<doc::LineDash>::value{&write_line_dash, &read_line_dash, &tagged_never_empty};
const ValueCodec CodecFor<doc::PathSeg>::value{&write_path_seg, &read_path_seg, &tagged_never_empty};

}  // namespace quiltavel::engine::docjson

#include "engine/docjson/internal/record_macros_end.hpp"
