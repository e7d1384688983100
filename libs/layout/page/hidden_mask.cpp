#include "layout/page/hidden_mask.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

#include "doc/resolved_char.hpp"

namespace quiltavel::layout {

namespace {

// The byte offsets of the object characters (U+FFFC) of a text, in order.
std::vector<std::uint64_t> object_char_offsets(std::string_view text) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t i = 0; i + 3 <= text.size(); ++i) {
        if (doc::is_object_char_at(text, i)) {
            out.push_back(i);
            i += 2;
        }
    }
    return out;
}

bool flag_of(const doc::Document& document, const doc::ResolvedChar& rc, MaskView view) {
    if (!view.show_hidden && rc.hidden) return true;
    if (!rc.del) return false;
    if (*rc.del < document.revisions.size() && document.revisions[*rc.del].move_name) return view.hide_moved;
    return view.hide_deleted;
}

}  // namespace

ObjectMask object_hidden_mask(const doc::Document& document, const doc::Paragraph& paragraph,
                              const doc::CharProps* extra, MaskView view) {
    ObjectMask mask;
    mask.paragraph = &paragraph;
    if ((view.show_hidden && !view.hide_deleted && !view.hide_moved) || paragraph.objects.empty()) return mask;

    const std::vector<std::uint64_t> offsets = object_char_offsets(paragraph.text);
    const std::optional<std::string_view> style =
        paragraph.props.style ? std::optional<std::string_view>(*paragraph.props.style) : std::nullopt;

    mask.flags.reserve(offsets.size());
    // Runs follow each other from offset 0; objects in the same run share one answer.
    std::size_t run = 0;
    std::uint64_t run_start = 0;
    std::optional<std::size_t> answered_run;  // paragraph.runs.size() stands for the mark
    bool answer = false;
    for (std::uint64_t off : offsets) {
        while (run < paragraph.runs.size() && off >= run_start + paragraph.runs[run].len) {
            run_start += paragraph.runs[run].len;
            ++run;
        }
        if (answered_run != run) {
            const doc::CharProps& props = run < paragraph.runs.size() ? paragraph.runs[run].props : paragraph.mark;
            answer = flag_of(document, document.styles.resolve_char(style, extra, props), view);
            answered_run = run;
        }
        mask.flags.push_back(answer);
    }
    return mask;
}

}  // namespace quiltavel::layout
