#pragma once

// Properties of one section of the body: page, margins, columns, header and
// footer stories, numbering and the document grid. Always complete; no overlay.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/border.hpp"
#include "doc/note_props.hpp"
#include "doc/number_format.hpp"
#include "doc/prop_change.hpp"
#include "doc/prop_values.hpp"

namespace quiltavel::doc {

enum class SectionStart : std::uint8_t {
    NextPage,
    Continuous,
    EvenPage,
    OddPage,
    NextColumn,
};

enum class PageVAlign : std::uint8_t {
    Top,
    Center,
    Justify,
    Bottom,
};

struct Columns {
    std::uint32_t count = 0;  // 0 reads as 1, above 45 as 45
    float space = 0.0f;       // between equal columns, points
    bool separator = false;
    // Explicit (width, space after) pairs; used only when there is one per column.
    std::vector<std::pair<float, float>> widths;

    bool operator==(const Columns&) const;
};

// Part ids of the header or footer stories of a section.
struct HeaderSet {
    std::optional<std::uint32_t> default_;  // `default` is a keyword
    std::optional<std::uint32_t> first;
    std::optional<std::uint32_t> even;

    bool operator==(const HeaderSet&) const = default;
};

enum class LineNumberRestart : std::uint8_t {
    Page,
    Section,
    Continuous,
};

struct LineNumbering {
    std::uint32_t count_by = 0;
    std::uint32_t start = 0;
    float distance = 0.0f;  // points
    LineNumberRestart restart = LineNumberRestart::Page;

    bool operator==(const LineNumbering&) const = default;
};

enum class DocGridType : std::uint8_t {
    Default,
    Lines,
    LinesAndChars,
    SnapToChars,
};

struct DocGrid {
    DocGridType kind = DocGridType::Default;
    float line_pitch = 0.0f;      // points
    std::int32_t char_space = 0;  // 1/4096 point, may be negative

    bool operator==(const DocGrid&) const = default;
};

struct SectionProps {
    SectionStart start = SectionStart::NextPage;
    float page_w = 0.0f;
    float page_h = 0.0f;
    bool landscape = false;
    float margin_top = 0.0f;
    float margin_bottom = 0.0f;
    float margin_left = 0.0f;
    float margin_right = 0.0f;
    float header = 0.0f;
    float footer = 0.0f;
    float gutter = 0.0f;
    Columns columns;
    HeaderSet headers;
    HeaderSet footers;
    bool title_page = false;
    std::optional<std::uint32_t> page_num_start;
    NumFormat page_num_format = NumFormat::Decimal;
    bool page_num_set = false;
    std::optional<LineNumbering> line_numbers;
    PageVAlign valign = PageVAlign::Top;
    std::optional<bool> form_prot;
    std::optional<Borders> page_borders;
    bool rtl = false;
    TextDirection text_direction = TextDirection::Horizontal;
    bool text_direction_set = false;
    Boxed<PropChange<SectionProps>> fmt_change;
    std::optional<DocGrid> doc_grid;
    std::optional<NoteProps> footnote_pr;
    std::optional<NoteProps> endnote_pr;

    // Characters per line of the document grid at this font size; at least 1.
    std::uint32_t chars_per_line(float font_size) const;
    // Lines per page of the document grid (18-point pitch without grid); at least 1.
    std::uint32_t lines_per_page() const;

    // Each of the six header and footer references that is unset here takes the
    // source's; references set here stay. Nothing else changes.
    void inherit_headers(const SectionProps& source);

    friend bool operator==(const SectionProps&, const SectionProps&);
};

// The (x, width) of each column in points, x measured from the left margin;
// mirrored inside the text width when the section is right to left.
std::vector<std::pair<float, float>> section_columns(const SectionProps& section);

// "default", "lines", "linesAndChars", "snapToChars"; anything else is absent.
std::optional<DocGridType> parse_doc_grid_type(std::string_view name);

}  // namespace quiltavel::doc
