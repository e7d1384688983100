#pragma once

// A story other than the body (header, footer, note, comment, text box),
// kept in the document's parts under a 32-bit id.

#include <array>
#include <cstdint>
#include <optional>

#include "doc/block_list.hpp"
#include "doc/color.hpp"

namespace quiltavel::doc {

enum class PartKind { Header, Footer, Footnote, Endnote, Comment, TextBox };

enum class TextVert { Horz, Vert, Vert270, Stacked };

enum class TextAnchor { Top, Center, Bottom };

// Body properties of a part; text boxes use them.
struct TextBody {
    TextVert vert = TextVert::Horz;
    TextAnchor anchor = TextAnchor::Top;
    std::optional<std::uint32_t> next;  // next text box of a linked chain
    std::optional<std::array<std::uint32_t, 4>> inset;
    bool auto_fit = false;
    std::optional<Rgb> auto_color;

    bool is_default() const { return *this == TextBody{}; }
    bool operator==(const TextBody&) const = default;
};

struct Part {
    PartKind kind = PartKind::Header;
    BlockList blocks;
    TextBody body;

    bool operator==(const Part&) const = default;
};

}  // namespace quiltavel::doc
