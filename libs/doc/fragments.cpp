#include "doc/fragments.hpp"

#include <limits>
#include <set>

#include "base/utf8.hpp"
#include "doc/document.hpp"
#include "doc/text_helpers.hpp"

namespace quiltavel::doc {

namespace {

using IdMap = std::map<std::uint32_t, std::uint32_t>;

bool remap_story(std::optional<std::uint32_t>& story, const IdMap& ids) {
    if (!story) return false;
    const auto it = ids.find(*story);
    if (it == ids.end() || it->second == *story) return false;
    story = it->second;
    return true;
}

// Points the shapes of a paragraph (and the direct shape children of its
// groups) at their new text-box ids; a changed paragraph takes a new stamp.
void remap_paragraph(Paragraph& p, const IdMap& ids) {
    bool changed = false;
    for (InlineObject& object : p.objects) {
        if (auto* shape = object.get_if<InlineObject::Shape>()) {
            changed = remap_story(shape->story, ids) || changed;
        } else if (auto* group = object.get_if<InlineObject::Group>()) {
            for (GroupChild& child : group->children) {
                if (auto* inner = child.obj.get_if<InlineObject::Shape>()) {
                    changed = remap_story(inner->story, ids) || changed;
                }
            }
        }
    }
    if (changed) p.renew_stamp();
}

void remap_block(Block& block, const IdMap& ids) {
    block.for_each_paragraph_mut([&](Paragraph& p) { remap_paragraph(p, ids); });
}

// Hands out ids above the target's largest; once the 32-bit range is used
// up, the smallest ids nobody holds. Never an id the target already has.
class IdAllocator {
public:
    explicit IdAllocator(const std::map<std::uint32_t, Part>& parts) {
        for (const auto& [id, part] : parts) used_.insert(id);
        next_ = parts.empty() ? 1 : static_cast<std::uint64_t>(parts.rbegin()->first) + 1;
    }

    std::optional<std::uint32_t> next() {
        constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
        while (next_ <= kMax && used_.contains(static_cast<std::uint32_t>(next_))) ++next_;
        if (next_ <= kMax) return take(static_cast<std::uint32_t>(next_++));
        for (std::uint64_t id = 1; id <= kMax; ++id) {
            if (!used_.contains(static_cast<std::uint32_t>(id))) return take(static_cast<std::uint32_t>(id));
        }
        return std::nullopt;
    }

private:
    std::uint32_t take(std::uint32_t id) {
        used_.insert(id);
        return id;
    }

    std::set<std::uint32_t> used_;
    std::uint64_t next_ = 1;
};

}  // namespace

Fragment Fragment::from_text(std::string_view text) {
    Fragment fragment;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        std::string_view line =
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        fragment.blocks.emplace_back(Paragraph::create(line, CharProps{}));
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return fragment;
}

void Fragment::append(Fragment other) {
    if (other.blocks.empty()) return;

    const Block& last = other.blocks.back();
    const Paragraph* last_para = last.para();
    if (other.blocks.size() == 1 || !last_para || !last_para->text.empty()) {
        Paragraph separator = Paragraph::empty();
        if (last_para) separator.props = last_para->props;
        other.blocks.emplace_back(std::move(separator));
    }

    IdMap ids;
    IdAllocator allocator(parts);
    for (const auto& [old_id, part] : other.parts) {
        if (const std::optional<std::uint32_t> id = allocator.next()) ids.emplace(old_id, *id);
    }

    for (Block& block : other.blocks) remap_block(block, ids);

    for (auto& [old_id, part] : other.parts) {
        const auto mapped = ids.find(old_id);
        if (mapped == ids.end()) continue;  // no id left for it
        for (std::size_t i = 0; i < part.blocks.size(); ++i) remap_block(part.blocks.make_unique(i), ids);
        parts.emplace(mapped->second, std::move(part));
    }

    if (blocks.size() >= 2) {
        const Paragraph* tail = blocks.back().para();
        if (tail && tail->text.empty()) blocks.pop_back();
    }
    for (Block& block : other.blocks) blocks.push_back(std::move(block));
}

std::string fragment_text(const std::vector<Block>& blocks) {
    const Document doc = Document::from_blocks(blocks);
    return doc.story_text(StoryRef::body(), 0);
}

std::optional<std::pair<std::string_view, bool>> lone_equation(const std::vector<Block>& blocks) {
    const InlineObject::Equation* taken = nullptr;
    for (const Block& block : blocks) {
        const Paragraph* p = block.para();
        if (!p) return std::nullopt;
        const std::string_view text = p->text;
        std::size_t pos = 0;
        while (pos < text.size()) {
            const char32_t c = base::decode_utf8(text, pos);
            if (is_unicode_white_space(c)) continue;
            if (c != U'\uFFFC' || taken || p->objects.empty()) return std::nullopt;
            taken = p->objects.front().get_if<InlineObject::Equation>();
            if (!taken) return std::nullopt;
        }
    }
    if (!taken) return std::nullopt;
    return std::pair<std::string_view, bool>{taken->linear, taken->display};
}

}  // namespace quiltavel::doc
