#include "doc/position.hpp"

#include <utility>

#include <fmt/format.h>

namespace quiltavel::doc {

std::string StoryRef::debug_text() const {
    if (is_body()) return "Body";
    return fmt::format("Part({})", id);
}

std::string path_display(const BlockPath& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) out.push_back('/');
        out += std::to_string(path[i]);
    }
    return out;
}

BlockPath block_path_single(std::uint32_t block) { return BlockPath{block}; }

std::optional<CellOfPath> cell_of_path(const BlockPath& path) {
    if (path.size() <= 3) return std::nullopt;
    const std::size_t n = path.size();
    CellOfPath out;
    out.table.assign(path.begin(), path.end() - 3);
    out.row = path[n - 3];
    out.cell = path[n - 2];
    return out;
}

BlockPath with_last_index(const BlockPath& path, std::uint32_t index) {
    BlockPath out = path;
    if (!out.empty()) out.back() = index;
    return out;
}

Pos Pos::in_body(std::uint32_t block, std::uint64_t off) {
    return Pos{StoryRef::body(), block_path_single(block), off};
}

bool operator==(const EditError::NotCharBoundary&, const EditError::NotCharBoundary&) = default;
bool operator==(const EditError::NoParagraph&, const EditError::NoParagraph&) = default;
bool operator==(const EditError::NoStory&, const EditError::NoStory&) = default;
bool operator==(const EditError::Message&, const EditError::Message&) = default;

EditError::EditError(Kind k) : kind(std::move(k)) {}
EditError::EditError(const EditError& other) = default;
EditError::EditError(EditError&& other) noexcept = default;
EditError& EditError::operator=(const EditError& other) = default;
EditError& EditError::operator=(EditError&& other) noexcept = default;
EditError::~EditError() = default;
bool operator==(const EditError&, const EditError&) = default;

EditError EditError::not_char_boundary(std::uint64_t offset) { return EditError(NotCharBoundary{offset}); }
EditError EditError::no_paragraph(const BlockPath& path) { return EditError(NoParagraph{path_display(path)}); }
EditError EditError::no_story(StoryRef story) { return EditError(NoStory{story}); }
EditError EditError::plain(std::string text) { return EditError(Message{std::move(text)}); }

std::string EditError::message() const {
    struct Visitor {
        std::string operator()(const NotCharBoundary& e) const {
            return fmt::format("offset {} is not a character boundary in the paragraph", e.offset);
        }
        std::string operator()(const NoParagraph& e) const { return fmt::format("no paragraph at {}", e.path); }
        std::string operator()(const NoStory& e) const { return fmt::format("no story {}", e.story.debug_text()); }
        std::string operator()(const Message& e) const { return e.text; }
    };
    return std::visit(Visitor{}, kind);
}

}  // namespace quiltavel::doc
