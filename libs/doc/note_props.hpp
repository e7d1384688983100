#pragma once

// Footnote and endnote numbering of a section or of the document settings.
// Every member is optional: an unset member falls back to the next layer.

#include <cstdint>
#include <optional>

#include "doc/number_format.hpp"

namespace quiltavel::doc {

enum class NotePos { PageBottom, BeneathText, SectEnd, DocEnd };

enum class NoteRestart { Continuous, EachSect, EachPage };

struct NoteProps {
    std::optional<NotePos> pos;
    std::optional<NumFormat> num_fmt;
    std::optional<std::uint32_t> num_start;
    std::optional<NoteRestart> num_restart;

    bool is_unset() const noexcept { return !pos && !num_fmt && !num_start && !num_restart; }
    bool operator==(const NoteProps&) const = default;
};

}  // namespace quiltavel::doc
