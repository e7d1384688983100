#include "layout/page/line_numbers.hpp"
#include "base/numeric.hpp"

#include <limits>
#include <string>

#include "doc/char_props.hpp"
#include "doc/color.hpp"
#include "doc/paragraph.hpp"

namespace quiltavel::layout {

namespace {

constexpr float kNumberWidth = 60.0f;       // width the number's text is laid out at
constexpr float kNumberSize = 10.0f;        // font size of the numbers
constexpr float kDefaultDistance = 18.0f;   // distance from the text with automatic spacing
constexpr float kFallbackMetric = 10.0f;    // width or baseline of a number without lines

std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) { return b > base::kMaxU32 - a ? base::kMaxU32 : a + b; }

// Right edge of the last cluster of the number's first line.
float number_width(const ParaLayout& layout) {
    if (layout.lines.empty()) return kFallbackMetric;
    const Line& line = layout.lines.front();
    if (line.c1 <= line.c0 || line.c1 > layout.clusters.size()) return kFallbackMetric;
    const std::size_t count = line.c1 - line.c0;
    if (line.xs.size() >= count) return line.xs[count - 1] + layout.clusters[line.c1 - 1].adv;
    return kFallbackMetric;
}

}  // namespace

std::shared_ptr<const ParaLayout> line_number_layout(LayoutContext& ctx, std::uint32_t number) {
    if (!ctx.line_numbers) ctx.line_numbers = std::make_shared<LineNumberCache>();
    auto& layouts = ctx.line_numbers->layouts;
    if (auto it = layouts.find(number); it != layouts.end()) return it->second;

    doc::CharProps props;
    props.size = kNumberSize;
    props.color = doc::Color(doc::Rgb{0x60, 0x60, 0x60});
    const doc::Paragraph para = doc::Paragraph::create(std::to_string(number), props);

    ParaContext pc;
    pc.doc = ctx.doc;
    pc.width = kNumberWidth;
    pc.numerals = ctx.options ? ctx.options->numeral_mode : 0;
    auto layout = std::make_shared<const ParaLayout>(layout_paragraph(para, pc));
    layouts.emplace(number, layout);
    return layout;
}

void emit_line_numbers(LayoutContext& ctx, FlowCursor& cursor, const ParaLayout& para, std::size_t first,
                       std::size_t end, float chunk_y, PageItems& out) {
    if (!cursor.section.line_numbers || cursor.unpaginated) return;
    if (para.rp.style == "Header" || para.rp.suppress_line_numbers) return;
    if (first >= para.lines.size()) return;
    if (end > para.lines.size()) end = para.lines.size();

    const doc::LineNumbering& rules = *cursor.section.line_numbers;
    const float distance = rules.distance > 0.0f ? rules.distance : kDefaultDistance;
    const float text_left = cursor.section.margin_left + cursor.section.gutter;
    const float chunk_top = para.lines[first].top;

    for (std::size_t k = first; k < end; ++k) {
        const Line& line = para.lines[k];
        if (line.beside) continue;  // a later piece of a band split by floats
        cursor.line_number = saturating_add(cursor.line_number, 1);
        const std::uint32_t number =
            rules.start == 0 ? cursor.line_number : saturating_add(cursor.line_number, rules.start - 1);
        if (rules.count_by > 1 && number % rules.count_by != 0) continue;

        std::shared_ptr<const ParaLayout> text = line_number_layout(ctx, number);
        const float w = number_width(*text);
        const float b = text->lines.empty() ? kFallbackMetric : text->lines.front().baseline;
        out.emplace_back(PageItem::Lines{doc::StoryRef::part(kLineNumberStory), {}, text, 0, 1,
                                         text_left - distance - w, chunk_y + (line.baseline - chunk_top) - b,
                                         Turn::Horizontal});
    }
}

}  // namespace quiltavel::layout
