#pragma once

// The readers that the argument readers call for one another's members; they
// assume the nesting of the value has been checked by the public entry point.

#include <utility>

#include "doc/char_props.hpp"
#include "doc/para_props.hpp"
#include "doc/position.hpp"
#include "doc/section_props.hpp"
#include "doc/text_effects.hpp"
#include "engine/args/internal/read_helpers.hpp"
#include "engine/args/json_depth.hpp"

namespace quiltavel::engine::args_detail {

ParamResult<doc::StoryRef> read_story_ref(Json& value);
// A text colour: "auto"/"automatic" in any case, a hexadecimal colour, or {"Auto": null} / {"Rgb": colour}.
ParamResult<doc::Color> read_color(Json& value);

ParamResult<doc::TextFrame> read_text_frame(Json& value);
ParamResult<doc::Border> read_border(Json& value);
ParamResult<doc::Borders> read_borders(Json& value);
ParamResult<doc::ParaProps> read_para_props(Json& value);
ParamResult<doc::TextEffects> read_text_effects(Json& value);
ParamResult<doc::CharProps> read_char_props(Json& value);
ParamResult<doc::SectionProps> read_section_props(Json& value);

// The public entry: the nesting check, then `read` on the value.
template <class Read>
auto read_argument(Json& value, Read&& read) -> decltype(read(value)) {
    ParamResult<void> shallow = check_argument_nesting(value);
    if (!shallow) return std::unexpected(std::move(shallow.error()));
    return read(value);
}

}  // namespace quiltavel::engine::args_detail
