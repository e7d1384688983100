#pragma once

// The field format switch (`\* roman`, `\*ALPHABETIC` ...) and the serialised
// form of number formats. The formats themselves and the text of a number in
// a format are the document model's (doc/number_format.hpp).

#include <optional>
#include <string_view>

#include "doc/number_format.hpp"

namespace quiltavel::layout {

// The format named by the first `\*` switch of the instruction whose argument
// is a known name; none when there is no such switch. Never fails.
std::optional<doc::NumFormat> field_format_switch(std::string_view instr);

// Writes the format's name ("upperRoman") through the serializer, which needs
// a `serialize_str(std::string_view)` member; its result (and failure) is the
// serializer's own.
template <class Serializer>
auto serialize_num_format(doc::NumFormat format, Serializer& serializer)
    -> decltype(serializer.serialize_str(std::string_view{})) {
    return serializer.serialize_str(doc::num_format_name(format));
}

}  // namespace quiltavel::layout
