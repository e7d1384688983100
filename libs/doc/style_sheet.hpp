#pragma once

// The document's style sheet: document-wide default formatting and the named
// styles that paragraphs, runs and tables refer to by id. Every lookup acts on
// the first style with a matching id; ids compare byte for byte.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/char_props.hpp"
#include "doc/para_props.hpp"
#include "doc/table_styles.hpp"

namespace quiltavel::doc {

struct ResolvedChar;  // doc/resolved_char.hpp
struct ResolvedPara;  // doc/resolved_para.hpp

// Kind of a style. Paragraph comes first and numbering last; keep the order.
enum class StyleKind : std::uint8_t {
    Paragraph,
    Character,
    Table,
    Numbering,
};

// The JSON and file name of a kind ("paragraph", "character", "table", "numbering").
std::string_view style_kind_name(StyleKind kind);
std::optional<StyleKind> parse_style_kind(std::string_view name);

struct Style {
    std::string id;
    std::string name;
    StyleKind kind = StyleKind::Paragraph;
    std::optional<std::string> based_on;
    std::optional<std::string> next;
    std::optional<std::string> linked;
    ParaProps para;
    CharProps chr;
    std::optional<std::uint32_t> priority;
    bool quick = false;
    bool hidden = false;
    bool builtin = false;
    bool locked = false;
    bool is_default = false;  // JSON key "default"
    std::optional<TableStyleParts> table;

    // A quick, built-in character style based on "DefaultParagraphFont".
    static Style builtin_character(std::string id, std::string name, std::uint32_t priority,
                                   CharProps chr);

    // A built-in table style based on "TableNormal", priority 60, whose
    // paragraph formatting is single spacing with no space after.
    static Style builtin_table(std::string id, std::string name, TableStyleParts parts);

    // The formatting stored in `parts` for `region`, as a new record.
    static PartFormat table_region_char(const TableStyleParts& parts, TableRegion region);

    // A region's formatting as the user sees it; the whole table's includes
    // the style's own character formatting and paragraph alignment.
    PartFormat region_format(TableRegion region) const;

    // Stores a region's formatting; drops `table` when the parts end up empty.
    void set_region_format(TableRegion region, PartFormat format);

    bool operator==(const Style&) const;
};

// Whether a style chain sets the indents that a list level would otherwise supply.
struct ListIndentsSet {
    bool left = false;
    bool first = false;

    bool operator==(const ListIndentsSet&) const;
};

struct StyleSheet {
    CharProps default_chr;               // JSON "defaultChr"
    ParaProps default_para;              // JSON "defaultPara"
    bool default_para_present = false;   // JSON "defaultParaPresent"
    std::vector<Style> styles;
    std::optional<std::string> latent_styles;  // JSON "latentStyles": XML text kept verbatim

    bool operator==(const StyleSheet&) const;

    // --- lookups -----------------------------------------------------------

    // The first style whose id equals `id`; null when none.
    const Style* get(std::string_view id) const;
    Style* get(std::string_view id);

    // By id first; failing that, by name with ASCII letters folded. Null when neither matches.
    const Style* find(std::string_view key) const;

    // The style `id` and its ancestors, root first, at most 32 and none twice;
    // empty when no style has `id`.
    std::vector<const Style*> based_on_chain(std::string_view id) const;

    // An unused id derived from a display name.
    std::string new_style_name(std::string_view display_name) const;

    // Replaces the first style with the same id in place, or appends.
    void upsert_style(Style style);

    // Removes the first style with `id` and repairs the references of the
    // others; none and no change when no style has `id`.
    std::optional<Style> remove_style(std::string_view id);

    // Whether the chain of `id`, from the style carrying list numbering down,
    // sets the left and the first-line indent.
    ListIndentsSet style_sets_list_indents(std::string_view id) const;

    // --- resolution --------------------------------------------------------

    // Effective character formatting of text with direct properties `run`, in
    // a paragraph of style `para_style` ("Normal" when none), over an optional
    // table-style base.
    ResolvedChar resolve_char(std::optional<std::string_view> para_style,
                              const CharProps* table_base, const CharProps& run) const;

    // Effective paragraph formatting of a paragraph with direct properties
    // `props`, over an optional table-style base.
    ResolvedPara resolve_para(const ParaProps& props, const ParaProps* table_base) const;

    // Layers the paragraph-style chain of `id` onto both accumulators; the
    // returned paragraph record has its `style` cleared.
    std::pair<ParaProps, CharProps> apply_para_style_chain(std::string_view id, ParaProps para,
                                                           CharProps chr) const;

    // The table style `id` layered along its chain; none unless `id` names a table style.
    std::optional<ResolvedTableStyle> resolve_table_style(std::string_view id) const;

    // --- quick styles ------------------------------------------------------

    // Gives a sheet that marks no style quick the quick styles of the default sheet.
    void complete_quick_styles();

    // The styles the quick-style gallery shows, in gallery order. The
    // pointers stay valid while the sheet is unchanged.
    std::vector<const Style*> gallery_styles() const;
};

// The style sheet of a new document. Every call builds a fresh, equal sheet.
StyleSheet default_style_sheet();

}  // namespace quiltavel::doc
