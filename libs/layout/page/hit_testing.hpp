#pragma once

// What lies under a point of a page: the document position of a click in a
// story, the line start beside a left-margin click, the header or footer band,
// the story whose text is under the pointer and the caret slot inside an
// inline equation; and the Up and Down caret moves, which look for the
// nearest line above or below the caret.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "doc/position.hpp"
#include "layout/page/page_items.hpp"

namespace quiltavel::layout {

// One horizontal line of a story on a page.
struct LineBox {
    doc::StoryRef story;
    const doc::BlockPath* path = nullptr;
    const ParaLayout* para = nullptr;
    std::size_t line = 0;
    float x = 0.0f;  // the line origin
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
};

// The header or footer band of a page: with the part it shows, or without one.
struct BandHit {
    struct WithPart {
        std::uint32_t part = 0;
        bool header = false;
        bool operator==(const WithPart&) const = default;
    };
    struct NoPart {
        bool header = false;
        bool operator==(const NoPart&) const = default;
    };
    std::variant<WithPart, NoPart> value;

    bool operator==(const BandHit&) const = default;
};

// A click into an inline equation: the equation's position and the caret slot.
struct EquationHit {
    doc::Pos pos;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> slot_path;
    std::uint64_t slot_off = 0;

    bool operator==(const EquationHit&) const = default;
};

// The Lines items of `story` on the page in scan order: the body's in `items`;
// any other story's in `header_items`, `footer_items`, then `items`.
std::vector<const PageItem::Lines*> page_story_items(const Page& page, const doc::StoryRef& story);

// One box per line of the story's horizontal Lines items on the page.
std::vector<LineBox> page_line_boxes(const Page& page, const doc::StoryRef& story);

// The position in `story` nearest to the point; none only for an invalid page
// or a page without lines of the story.
std::optional<doc::Pos> hit_test(const LayoutResult& layout, std::size_t page, float x, float y,
                                 const doc::StoryRef& story);

// The body line box nearest to height y (top-level paragraphs only when asked).
std::optional<LineBox> nearest_line_box(const Page& page, float y, bool top_level_only);

// The start of the top-level body line nearest to height y.
std::optional<doc::Pos> line_start_near(const LayoutResult& layout, std::size_t page, float y);

// The start of the body line beside a click in the left margin.
std::optional<doc::Pos> margin_line_start(const LayoutResult& layout, std::size_t page, float x, float y);

// The header band above the body area or the footer band below it.
std::optional<BandHit> header_footer_band_at(const LayoutResult& layout, std::size_t page, float y);

// The story a click at the point enters: a text box in front, text among the
// page's items, or a text box behind the text.
std::optional<doc::StoryRef> story_at_point(const LayoutResult& layout, std::size_t page, float x, float y);

// The text box (of `items`, top-most first) whose unrotated frame holds the
// point; `behind` selects text boxes placed behind the text, else the others.
std::optional<std::uint32_t> text_box_at_point(const Page& page, float x, float y, bool behind);

// The story of the first Lines item of `items` (text boxes and the note
// separator left out) whose band holds the point.
std::optional<doc::StoryRef> text_story_at_point(const Page& page, float x, float y);

std::optional<EquationHit> equation_hit(const LayoutResult& layout, std::size_t page, float x, float y,
                                        const doc::StoryRef& story);

// The caret moved one line up (direction < 0) or down, keeping the goal x;
// returns the new position and the goal to remember.
std::optional<std::pair<doc::Pos, float>> vertical_caret_move(const LayoutResult& layout, const doc::Pos& pos,
                                                              std::optional<float> goal_x, int direction,
                                                              std::size_t page_hint);

// The part id of the note separator story.
inline constexpr std::uint32_t kNoteSeparatorStory = 4294967295u;

}  // namespace quiltavel::layout
