#include "doc/document.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "doc/fragments.hpp"
#include "doc/graphic.hpp"

namespace quiltavel::doc {

std::vector<Rgb> default_theme_colors() {
    return {
        Rgb{0x00, 0x00, 0x00}, Rgb{0xFF, 0xFF, 0xFF}, Rgb{0x0E, 0x28, 0x41}, Rgb{0xE8, 0xE8, 0xE8},
        Rgb{0x15, 0x60, 0x82}, Rgb{0xE9, 0x71, 0x32}, Rgb{0x19, 0x6B, 0x24}, Rgb{0x0F, 0x9E, 0xD5},
        Rgb{0xA0, 0x2B, 0x93}, Rgb{0x4E, 0xA7, 0x2E}, Rgb{0x46, 0x78, 0x86}, Rgb{0x96, 0x60, 0x7D},
    };
}

Settings default_settings() {
    Settings settings;
    settings.theme_colors = default_theme_colors();
    return settings;
}

Document::Document(const Document& other) = default;
Document::Document(Document&& other) noexcept = default;
Document& Document::operator=(const Document& other) = default;
Document& Document::operator=(Document&& other) noexcept = default;
Document::~Document() = default;
namespace {

// Stored parts compare by their bytes: two documents read from the same file
// hold equal pictures under different pointers.
bool same_part_bytes(const PartMap& a, const PartMap& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || !same_payload(i->second, j->second)) return false;
    }
    return true;
}

}  // namespace

bool Document::operator==(const Document& other) const {
    return body == other.body && last_section == other.last_section && parts == other.parts &&
           styles == other.styles && numbering == other.numbering && comments == other.comments &&
           revisions == other.revisions && settings == other.settings && core == other.core &&
           sources == other.sources && custom_props == other.custom_props &&
           footnote_separators == other.footnote_separators && endnote_separators == other.endnote_separators &&
           same_part_bytes(media, other.media) && same_part_bytes(passthrough, other.passthrough) &&
           glossary == other.glossary;
}

Document Document::create() {
    Document doc;
    doc.body.push_back(make_block(Paragraph::empty()));
    doc.last_section = default_last_section();
    doc.styles = default_style_sheet();
    doc.settings = default_settings();
    return doc;
}

Document Document::from_text(std::string_view text) {
    Document doc = create();
    BlockList body;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        std::string_view piece =
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        while (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        body.push_back(make_block(Paragraph::create(piece, CharProps{})));
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    doc.body = std::move(body);
    normalize_blocks(doc);
    return doc;
}

Document Document::from_blocks(const std::vector<Block>& blocks) {
    Document doc = create();
    BlockList body;
    body.reserve(blocks.size());
    for (const Block& block : blocks) body.push_back(make_block(block));
    doc.body = std::move(body);
    return doc;
}

namespace {

constexpr std::uint32_t kMaxPartId = std::numeric_limits<std::uint32_t>::max();

// The id for a new part: the largest plus one, or the first gap once the
// largest possible id is taken.
std::optional<std::uint32_t> free_part_id(const std::map<std::uint32_t, Part>& parts) {
    if (parts.empty()) return 1;
    const std::uint32_t largest = parts.rbegin()->first;
    if (largest < kMaxPartId) return largest + 1;
    // Map keys are already sorted and unique.
    std::uint64_t position = 0;
    for (const auto& [id, part] : parts) {
        if (static_cast<std::uint64_t>(id) > position + 1) return static_cast<std::uint32_t>(position + 1);
        ++position;
    }
    if (position + 1 > kMaxPartId) return std::nullopt;
    return static_cast<std::uint32_t>(position + 1);
}

}  // namespace

std::expected<std::uint32_t, EditError> Document::add_part(PartKind kind, BlockList blocks) {
    const std::optional<std::uint32_t> id = free_part_id(parts);
    if (!id) return std::unexpected(EditError::plain("no free part id"));
    if (blocks.empty()) blocks.push_back(make_block(Paragraph::empty()));
    parts[*id] = Part{kind, std::move(blocks), TextBody{}};
    return *id;
}

std::uint32_t Document::add_part_for_import(PartKind kind, BlockList blocks) {
    return add_part(kind, std::move(blocks)).value_or(0);
}

std::string Document::add_media(std::vector<std::uint8_t> bytes, std::string_view extension) {
    for (const auto& [name, buffer] : media) {
        if (buffer && *buffer == bytes) return name;
    }
    std::uint64_t n = media.size() + 1;
    std::string name;
    while (true) {
        name = "image" + std::to_string(n) + "." + std::string(extension);
        if (!media.contains(name)) break;
        ++n;
    }
    media.emplace(name, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
    return name;
}

const BlockList* Document::story_blocks(const StoryRef& story) const {
    if (story.is_body()) return &body;
    const auto it = parts.find(story.id);
    return it == parts.end() ? nullptr : &it->second.blocks;
}

BlockList* Document::story_blocks_mut(const StoryRef& story) {
    if (story.is_body()) return &body;
    const auto it = parts.find(story.id);
    return it == parts.end() ? nullptr : &it->second.blocks;
}

}  // namespace quiltavel::doc
