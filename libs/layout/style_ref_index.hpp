#pragma once

// The index of the body's paragraphs that STYLEREF fields are answered from:
// one summary per body paragraph in document order, built once from the
// document and only read afterwards.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "doc/position.hpp"

namespace quiltavel::doc {
class Document;
}

namespace quiltavel::layout {

// The text of one character style in a paragraph (neighbouring runs of that style merged).
struct CharStyleText {
    std::string style;
    std::string text;

    bool operator==(const CharStyleText&) const = default;
};

// The number one list level currently has, and whether the paragraph's own level text shows it.
struct LevelNumber {
    std::string text;
    bool shown = false;

    bool operator==(const LevelNumber&) const = default;
};

// What a STYLEREF result can be made of, for one body paragraph.
struct ParaSummary {
    doc::BlockPath path;
    // The paragraph's own style id, "Normal" when it names none.
    std::string style;
    // Visible text, control characters as spaces, trimmed.
    std::string text;
    std::vector<CharStyleText> runs;
    // Levels 0 to the paragraph's own, leaving out bullet and none levels.
    std::vector<LevelNumber> levels;
    // The list label; absent when not numbered or a bullet.
    std::optional<std::string> label;
    // How many body paragraphs of this style there are up to and including this one.
    std::uint32_t number = 0;

    bool operator==(const ParaSummary&) const = default;
};

// A style found by lower-cased name or id.
struct StyleKey {
    std::string id;
    bool is_character = false;

    bool operator==(const StyleKey&) const = default;
};

struct BlockPathHash {
    std::size_t operator()(const doc::BlockPath& path) const noexcept;
};

struct StyleRefIndex {
    std::vector<ParaSummary> paragraphs;
    std::unordered_map<doc::BlockPath, std::size_t, BlockPathHash> by_path;
    std::unordered_map<std::string, StyleKey> styles;
};

// Where a STYLEREF search starts; indexes are positions in StyleRefIndex::paragraphs.
struct StyleRefScope {
    // A header or footer of a page whose body paragraphs are first to last.
    struct Page {
        std::size_t first = 0;
        std::size_t last = 0;
        bool operator==(const Page&) const = default;
    };
    // A header or footer of a page without body paragraphs; next follows the page.
    struct Between {
        std::size_t next = 0;
        bool operator==(const Between&) const = default;
    };
    // A field in the body paragraph with this index.
    struct Body {
        std::size_t index = 0;
        bool operator==(const Body&) const = default;
    };
    // No search: STYLEREF fields keep their stored result.
    struct None {
        bool operator==(const None&) const = default;
    };

    std::variant<None, Page, Between, Body> value;

    StyleRefScope() = default;
    template <class T>
        requires std::is_constructible_v<decltype(value), T&&> &&
                 (!std::is_same_v<std::remove_cvref_t<T>, StyleRefScope>)
    StyleRefScope(T&& v) : value(std::forward<T>(v)) {}

    bool is_none() const { return std::holds_alternative<None>(value); }
    bool operator==(const StyleRefScope&) const = default;
};

// The full Unicode lower-case mapping of a whole text (no locale rules), by
// which style names are keyed and looked up.
std::string lower_style_name(std::string_view text);

// Builds the index of the document's body (paragraphs in table cells
// included; headers, footers, notes and comments never). Never fails.
StyleRefIndex build_styleref_index(const doc::Document& document);

}  // namespace quiltavel::layout
