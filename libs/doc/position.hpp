#pragma once

#include <compare>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace quiltavel::doc {

// Which story a position lives in.
enum class StoryKind : std::uint8_t { Body, Part };

// A story: the body, or a part held in the document's `parts` under `id`.
// Stories order the body first, then parts by ascending id.
struct StoryRef {
    StoryKind kind = StoryKind::Body;
    std::uint32_t id = 0;  // meaningful only for parts

    static constexpr StoryRef body() { return StoryRef{}; }
    static constexpr StoryRef part(std::uint32_t part_id) { return StoryRef{StoryKind::Part, part_id}; }

    constexpr bool is_body() const { return kind == StoryKind::Body; }

    // "Body" or "Part(7)", as used in error texts.
    std::string debug_text() const;

    // The body compares equal to the body whatever `id` holds.
    friend constexpr bool operator==(const StoryRef& a, const StoryRef& b) {
        return a.kind == b.kind && (a.kind == StoryKind::Body || a.id == b.id);
    }
    friend constexpr std::strong_ordering operator<=>(const StoryRef& a, const StoryRef& b) {
        if (a.kind != b.kind) return a.kind == StoryKind::Body ? std::strong_ordering::less : std::strong_ordering::greater;
        if (a.kind == StoryKind::Body) return std::strong_ordering::equal;
        return a.id <=> b.id;
    }
};

// Block path: [b] names block b of a story; each table level appends row, cell and block index.
// Compared element by element as unsigned numbers, a proper prefix first (std::vector's ordering).
using BlockPath = std::vector<std::uint32_t>;

// "3/1/0/2": the indexes in decimal joined by '/'.
std::string path_display(const BlockPath& path);

// The path made of the single block index `block`.
BlockPath block_path_single(std::uint32_t block);

// The innermost table cell holding `path`: the table's path, the row and the cell.
struct CellOfPath {
    BlockPath table;
    std::uint64_t row = 0;
    std::uint64_t cell = 0;
    friend bool operator==(const CellOfPath&, const CellOfPath&) = default;
};

// The table path, row and cell around `path`; none for paths of three indexes or fewer.
std::optional<CellOfPath> cell_of_path(const BlockPath& path);

// A copy of `path` whose last index is `index` (the sibling in the same block list); empty stays empty.
BlockPath with_last_index(const BlockPath& path, std::uint32_t index);

// A text position: story, paragraph path and byte offset into the paragraph's text.
struct Pos {
    StoryRef story;
    BlockPath path;
    std::uint64_t off = 0;

    // The position at byte `off` of body block `block`.
    static Pos in_body(std::uint32_t block, std::uint64_t off);

    // Document order: story, then path, then offset.
    friend bool operator==(const Pos&, const Pos&) = default;
    friend std::strong_ordering operator<=>(const Pos& a, const Pos& b) {
        if (auto c = a.story <=> b.story; c != 0) return c;
        if (auto c = a.path <=> b.path; c != 0) return c;
        return a.off <=> b.off;
    }
};

// The one failure of the model's lookups and edits.
struct EditError {
    struct NotCharBoundary {
        std::uint64_t offset = 0;
        friend bool operator==(const NotCharBoundary&, const NotCharBoundary&);
    };
    struct NoParagraph {
        std::string path;  // already in path display form
        friend bool operator==(const NoParagraph&, const NoParagraph&);
    };
    struct NoStory {
        StoryRef story;
        friend bool operator==(const NoStory&, const NoStory&);
    };
    struct Message {
        std::string text;
        friend bool operator==(const Message&, const Message&);
    };
    using Kind = std::variant<NotCharBoundary, NoParagraph, NoStory, Message>;

    Kind kind;

    // Every edit result carries this type: its copies, moves and destruction are defined in
    // position.cpp, so that the variant's code is generated once.
    // Spelled out: inside this class, clang does not yet count NotCharBoundary (which has member
    // initialisers) as default-constructible, and so deletes a defaulted constructor.
    EditError() : kind(NotCharBoundary{}) {}
    EditError(Kind k);
    EditError(const EditError& other);
    EditError(EditError&& other) noexcept;
    EditError& operator=(const EditError& other);
    EditError& operator=(EditError&& other) noexcept;
    ~EditError();

    static EditError not_char_boundary(std::uint64_t offset);
    static EditError no_paragraph(const BlockPath& path);
    static EditError no_story(StoryRef story);
    static EditError plain(std::string text);

    // The English display text, e.g. "no paragraph at 2/0/1/3".
    std::string message() const;
    std::string to_string() const { return message(); }

    friend bool operator==(const EditError&, const EditError&);
};

template <class T>
using EditResult = std::expected<T, EditError>;

}  // namespace quiltavel::doc
