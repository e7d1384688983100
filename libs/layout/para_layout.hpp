#pragma once

// Paragraph layout: one paragraph of the document model and the context it
// stands in become a ParaLayout of shaped clusters, glyphs, style runs and
// lines. `layout_paragraph` is the single entry; the page layout engine and
// the table layout call it and keep the result shared by reference count.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doc/char_props.hpp"
#include "doc/document.hpp"
#include "doc/numbering.hpp"
#include "doc/para_props.hpp"
#include "doc/paragraph.hpp"
#include "doc/resolved_para.hpp"
#include "layout/float_lines.hpp"
#include "layout/line_records.hpp"
#include "layout/para_text.hpp"

namespace quiltavel::layout {

struct FieldContext;  // layout/field_results.hpp
struct MathLayout;    // the laid-out equation of equation layout

// The list label as the caller computed it, and the level it came from
// (after the instance's overrides).
struct ParaLabel {
    std::string text;
    doc::Level level;
};

// The section's line grid; kinds 0 and 2 mean no line grid.
struct LineGrid {
    std::uint32_t kind = 0;
    float pitch = 0.0f;
};

// The section's character grid; `chars` is false when the section has none.
struct CharGrid {
    bool chars = false;
    float char_pitch = 0.0f;
    float base_size = 0.0f;
    bool snap_chars = false;
};

// Properties layered between the document defaults and the paragraph style
// (the table style's properties for a cell).
struct StyleOverride {
    doc::ParaProps para;
    doc::CharProps chr;
};

// What the caller tells paragraph layout about where the paragraph stands.
// Read only during layout.
struct ParaContext {
    std::optional<ParaLabel> label;
    std::optional<float> line_spacing_override;  // used only within [1, 2]
    LineGrid line_grid;
    CharGrid char_grid;
    const doc::Document* doc = nullptr;       // styles, revisions, settings; null: a new document's
    const FieldContext* fields = nullptr;     // field results and note marks; null: none known
    std::vector<std::pair<std::uint64_t, float>> object_heights;  // (object index, height)
    const StyleOverride* style_override = nullptr;
    std::uint8_t proofing = 2;  // 2: no grammar issues; the low bit goes to the checker
    std::array<std::uint8_t, 3> proofing_options = {0, 0, 0};
    float width = 0.0f;  // available to the lines, indents not yet subtracted
    std::vector<Exclusion> exclusions;
    std::int32_t* equation_state = nullptr;  // handed to equation layout
    bool hide_deleted = false;
    bool hide_moved_from = false;
    bool show_hidden = false;
    bool show_field_codes = false;
    bool fit_objects = false;
    std::uint8_t numerals = 0;
};

// A positional tab of the paragraph.
struct PositionalTabStop {
    std::uint64_t cluster = 0;
    std::uint8_t align = 0;        // 0 left, 1 centre, 2 right
    std::uint8_t relative_to = 0;  // non-zero: relative to the indent
    std::uint8_t leader = 0;       // a doc::TabLeader value
};

// A laid-out paragraph. Lengths in points, offsets in bytes of the
// paragraph's text; records refer to each other by index.
struct ParaLayout {
    doc::ResolvedPara rp;
    std::vector<StyleRun> styles;
    std::vector<Glyph> glyphs;
    std::vector<Cluster> clusters;
    std::vector<Line> lines;
    std::optional<Label> label;
    float height = 0.0f;
    std::uint64_t text_len = 0;
    bool has_page_fields = false;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> notes;  // (cluster, note id)
    std::vector<GrammarIssue> issues;
    std::optional<DropCap> drop_cap;
    std::vector<std::uint32_t> hyph_after;  // clusters after which a hyphenated break is allowed
    std::vector<std::uint8_t> bidi_levels;  // one per byte of text; empty: no reordering
    float drop_cap_w = 0.0f;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const MathLayout>>> maths;  // (object index, layout)
    std::vector<RubyLayout> rubies;
    std::vector<std::pair<std::uint64_t, std::uint8_t>> displays;  // (cluster, justification)
    std::vector<PositionalTabStop> ptabs;
    std::vector<doc::ByteRange> left_out;  // hidden or deleted text, ascending, merged
    std::vector<ShownText> shown;
    std::vector<std::pair<std::uint64_t, Enclosed>> enclosures;  // (cluster, shape)
    std::vector<std::pair<std::uint64_t, float>> auto_space;     // (cluster, space added)

    // Queries over the laid-out lines (line_queries.cpp).

    // The caret's x on line `line` for text offset `offset`; none past the last line.
    std::optional<float> caret_x(std::size_t line, std::uint64_t offset) const;
    // The text offsets at which a caret may stand on the line.
    std::vector<std::uint64_t> caret_stops(std::size_t line) const;
    // The caret stop nearest to `x`; text_len past the last line.
    std::uint64_t offset_at_x(std::size_t line, float x) const;
    // The spans of the line that cover the text between the two offsets.
    std::vector<XSpan> selection_spans(std::size_t line, std::uint64_t from, std::uint64_t to) const;
};

// Lays out one paragraph for one context. Never fails; reads the document
// and the process-wide font database and changes neither.
ParaLayout layout_paragraph(const doc::Paragraph& para, const ParaContext& ctx);

// The document a context without one lays out against (a new document's
// styles and settings).
const doc::Document& context_document(const ParaContext& ctx);

}  // namespace quiltavel::layout
