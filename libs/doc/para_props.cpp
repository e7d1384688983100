#include "doc/para_props.hpp"

namespace quiltavel::doc {

ParaProps::ParaProps(const ParaProps& other) = default;
ParaProps::ParaProps(ParaProps&& other) noexcept = default;
ParaProps& ParaProps::operator=(const ParaProps& other) = default;
ParaProps& ParaProps::operator=(ParaProps&& other) noexcept = default;
ParaProps::~ParaProps() = default;
bool operator==(const ParaProps&, const ParaProps&) = default;

void ParaProps::overlay(const ParaProps& source) {
    take_if_present(style, source.style);
    take_if_present(align, source.align);
    take_if_present(indent_left, source.indent_left);
    take_if_present(indent_right, source.indent_right);
    take_if_present(indent_first, source.indent_first);
    take_if_present(indent_left_chars, source.indent_left_chars);
    take_if_present(indent_right_chars, source.indent_right_chars);
    take_if_present(indent_first_chars, source.indent_first_chars);
    take_if_present(space_before, source.space_before);
    take_if_present(space_after, source.space_after);
    take_if_present(space_before_auto, source.space_before_auto);
    take_if_present(space_after_auto, source.space_after_auto);
    take_if_present(line_spacing, source.line_spacing);
    take_if_present(contextual_spacing, source.contextual_spacing);
    take_if_present(mirror_indents, source.mirror_indents);
    take_if_present(keep_next, source.keep_next);
    take_if_present(keep_lines, source.keep_lines);
    take_if_present(page_break_before, source.page_break_before);
    take_if_present(widow_control, source.widow_control);
    take_if_present(outline_level, source.outline_level);
    take_if_present(numbering, source.numbering);
    // A present list, even an empty one, replaces ours entirely.
    take_if_present(tabs, source.tabs);
    take_if_present(shading, source.shading);
    take_if_present(borders, source.borders);
    take_if_present(suppress_hyphens, source.suppress_hyphens);
    take_if_present(suppress_line_numbers, source.suppress_line_numbers);
    take_if_present(bidi, source.bidi);
    take_if_present(drop_cap, source.drop_cap);
    take_if_present(drop_cap_margin, source.drop_cap_margin);
    take_if_present(drop_cap_distance, source.drop_cap_distance);
    take_if_present(drop_cap_font, source.drop_cap_font);
    take_if_present(frame, source.frame);
    take_if_present(kinsoku, source.kinsoku);
    take_if_present(word_wrap, source.word_wrap);
    take_if_present(overflow_punct, source.overflow_punct);
    take_if_present(top_line_punct, source.top_line_punct);
    take_if_present(auto_space_de, source.auto_space_de);
    take_if_present(auto_space_dn, source.auto_space_dn);
    // num_change and fmt_change are revision records: layering never carries them.
    take_if_present(snap_to_grid, source.snap_to_grid);
}

ParaProps ParaProps::clone_without_revisions() const {
    ParaProps out = *this;
    out.num_change.reset();
    out.fmt_change.reset();
    return out;
}

}  // namespace quiltavel::doc
