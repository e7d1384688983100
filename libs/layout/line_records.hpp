#pragma once

// The records of a laid-out paragraph that the canvas, rendering, PDF export
// and caret queries read: style runs, glyphs, clusters, the list label, ruby
// and enclosure records, and the lines with their metrics and visual order.
// They refer to each other by index, never by pointer (faces excepted, which
// live as long as the process).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doc/connectors.hpp"
#include "doc/para_props.hpp"
#include "doc/paragraph.hpp"
#include "doc/resolved_char.hpp"

namespace quiltavel::fonts {
class FontFace;
}

namespace quiltavel::layout {

// One positioned glyph. `dx` is measured from the start of its cluster
// (points); `dy` is the shaper's vertical offset scaled to points, y up.
struct Glyph {
    std::uint32_t gid = 0;
    float dx = 0.0f;
    float dy = 0.0f;

    bool operator==(const Glyph&) const = default;
};

// One distinct character style of a paragraph: the face and formatting that
// its glyphs are drawn with. Clusters, glyph runs and label runs refer to it
// by index.
struct StyleRun {
    const fonts::FontFace* face = nullptr;  // lives as long as the process
    float size = 0.0f;
    bool synth_bold = false;
    bool synth_italic = false;
    std::shared_ptr<const doc::ResolvedChar> rc;
    float ascent = 0.0f;   // above the baseline, points
    float descent = 0.0f;  // below the baseline, positive, points
    float shift = 0.0f;    // baseline shift, positive raises
};

enum class ClusterKind : std::uint8_t {
    Text,
    Space,
    Tab,
    LineBreak,
    PageBreak,
    ColumnBreak,
    Object,  // the cluster's `object` holds the inline object's index
    Marker,  // zero-width place holder
};

// The unit of line breaking and caret movement. Kept for every character of
// a laid-out paragraph, so its fields are ordered to leave no padding.
struct Cluster {
    std::uint64_t start = 0;  // byte offsets into the paragraph text, half-open
    std::uint64_t end = 0;
    float adv = 0.0f;
    std::uint32_t object = 0;  // index into the paragraph's objects when kind is Object
    std::uint32_t style = 0;   // index into ParaLayout::styles
    std::uint32_t g0 = 0;      // the cluster's glyphs are glyphs[g0..g1]
    std::uint32_t g1 = 0;
    float obj_h = 0.0f;        // object height above the baseline (0 for text)
    float obj_d = 0.0f;        // object depth below the baseline
    ClusterKind kind = ClusterKind::Text;
    bool break_after = false;  // a line may end after this cluster
    bool dot = false;          // the cluster is exactly "." or "," (decimal tabs)

    bool operator==(const Cluster&) const = default;
};

// A text drawn by a cluster in place of the paragraph's own text (field
// results, note marks, drop-down entries, ruby bases, object texts).
struct ShownText {
    std::string text;
    std::uint64_t cluster = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;  // byte range of `text` per glyph of the cluster

    bool operator==(const ShownText&) const = default;
};

struct DropCap {
    std::uint64_t clusters = 0;  // the first `clusters` clusters form the drop cap
    std::uint8_t lines = 0;      // lines it spans
    float indent = 0.0f;         // push of the lines beside it; 0 in the margin

    bool operator==(const DropCap&) const = default;
};

struct LabelRun {
    std::uint32_t style = 0;
    std::pair<std::uint32_t, std::uint32_t> glyphs;  // range of Label::glyphs drawn in `style`
    std::string text;   // the part of the label text those glyphs show

    bool operator==(const LabelRun&) const = default;
};

// The list label in front of the first line.
struct Label {
    std::string text;
    float ascent = 0.0f;
    std::uint32_t style = 0;
    std::vector<Glyph> glyphs;  // dx from the label's start
    std::vector<LabelRun> runs;
    float x = 0.0f;  // placed by the line builder
    float width = 0.0f;

    bool operator==(const Label&) const = default;
};

struct RubyGlyph {
    std::uint32_t style = 0;
    std::uint32_t gid = 0;
    float dx = 0.0f;  // from the base cluster's pen position
    float dy = 0.0f;

    bool operator==(const RubyGlyph&) const = default;
};

// A phonetic guide over its base cluster.
struct RubyLayout {
    float raise = 0.0f;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;  // byte range of `text` per ruby glyph
    std::string text;
    std::vector<RubyGlyph> glyphs;
    std::uint64_t cluster = 0;  // the base cluster

    bool operator==(const RubyLayout&) const = default;
};

// The enclosing shape of an enclosed character.
struct Enclosed {
    doc::ShapeKind kind = doc::ShapeKind::Ellipse;  // Ellipse, Rectangle, Triangle or Diamond
    float x = 0.0f;
    float top = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float stroke = 0.0f;

    bool operator==(const Enclosed&) const = default;
};

// Why a line ended.
enum class LineEnd : std::uint8_t {
    Wrap,
    LineBreak,
    PageBreak,
    ColumnBreak,
    Para,
};

// The visual place of one cluster of a bidirectional line.
struct VisCl {
    float x = 0.0f;
    float w = 0.0f;
    std::uint8_t level = 0;  // odd: right to left

    bool operator==(const VisCl&) const = default;
};

// A tab of a line that draws a leader.
struct LineLeader {
    std::uint64_t cluster = 0;
    doc::TabLeader leader = doc::TabLeader::None;

    bool operator==(const LineLeader&) const = default;
};

// The hyphen drawn at the end of a hyphenated line.
struct LineHyphen {
    std::uint32_t style = 0;
    std::uint32_t gid = 0;
    float width = 0.0f;

    bool operator==(const LineHyphen&) const = default;
};

// A horizontal stretch of a line, points.
struct XSpan {
    float left = 0.0f;
    float right = 0.0f;

    bool operator==(const XSpan&) const = default;
};

// One laid-out line. x from the paragraph's left edge, y from the top of the
// paragraph's first line.
struct Line {
    float top = 0.0f;
    float height = 0.0f;
    float baseline = 0.0f;
    float text_asc = 0.0f;
    float text_desc = 0.0f;
    std::uint64_t c0 = 0;  // first cluster
    std::uint64_t c1 = 0;  // one past the last cluster
    // x of every cluster of the line in logical order, then the x where the
    // content ends (after the hyphen, if any).
    std::vector<float> xs;
    std::vector<LineLeader> leaders;
    LineEnd end = LineEnd::Para;
    std::uint64_t start = 0;  // byte range of the line's text
    std::uint64_t stop = 0;
    float left = 0.0f;  // horizontal extent available to the line
    float right = 0.0f;
    std::optional<LineHyphen> hyphen;
    bool beside = false;  // a later piece of a band split by floats
    std::vector<VisCl> vis;  // bidirectional lines only: one per cluster, logical order
    bool rtl = false;

    // The spans, sorted by x and merged, that clusters [first, end) cover.
    std::vector<XSpan> visual_spans(std::uint64_t first, std::uint64_t end) const;

    bool operator==(const Line&) const = default;
};

// ---- line finishing: metrics, alignment, visual order, paragraph end ----

struct ParaLayout;   // layout/para_layout.hpp
struct ParaContext;  // layout/para_layout.hpp

// Per-paragraph constants shared by the line builder and the finishing steps.
struct ParaConstants {
    float width = 1.0f;        // available width, at least 1
    float right_limit = 1.0f;  // width - right indent, at least 1
    float indent_left = 0.0f;
    float indent_right = 0.0f;
    float first_start = 0.0f;  // left indent + first-line indent
    bool hanging = false;      // negative first-line indent
    float default_tab = 36.0f;
    float hyph_zone = 18.0f;
    std::uint32_t hyphen_limit = 0;  // consecutive hyphenated lines; 0 = no limit
    bool compress = false;  // justified, compatibility mode above 14
    bool grid = false;      // snap to the line grid
    float grid_pitch = 0.0f;
    float est_line_height = 14.0f;
    std::uint32_t mark_style = 0;
};

ParaConstants para_constants(const ParaLayout& layout, const ParaContext& ctx,
                             std::uint32_t mark_style);

// Vertical metrics of one line.
struct LineMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float text_asc = 0.0f;
    float text_desc = 0.0f;
    float height = 0.0f;
    float baseline = 0.0f;  // offset from the line's top
};

// The metrics of clusters [c0, c1) under the paragraph's line spacing.
LineMetrics line_metrics(const ParaLayout& layout, const ParaConstants& k, std::uint64_t c0,
                         std::uint64_t c1, bool first_line);

// Shifts the part of `line.xs` after the line's last tab for alignment and
// justification. `last_tab` is the index within the line of its last tab
// cluster. On the first line without a tab a centred or right-aligned label
// moves with the text through `label_x`.
void align_line(const ParaLayout& layout, const ParaConstants& k, Line& line,
                std::optional<std::size_t> last_tab, float* label_x);

// Fills `line.vis` and replaces `line.xs` with visual positions; mirrors an
// empty line and the line's extent in a right-to-left paragraph.
void order_line_visually(const ParaLayout& layout, const ParaConstants& k, Line& line);

// After the last line: the empty line of the paragraph mark after a final
// forced break, the paragraph height, the drop cap's glyph shifts and the
// mirrored label. `y` is the bottom of the last line and advances with the
// added line.
void finish_paragraph(ParaLayout& layout, const ParaConstants& k, float& y);

}  // namespace quiltavel::layout
