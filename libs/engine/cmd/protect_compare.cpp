#include "engine/cmd/protect_compare.hpp"

#include <set>
#include <utility>

#include "doc/control_marks.hpp"
#include "doc/permissions.hpp"
#include "engine/cmd/protect_gate.hpp"
#include "engine/cmd/story_enumeration.hpp"

namespace quiltavel::engine {

namespace {

constexpr std::string_view kObjectPlaceholder = "\xEF\xBF\xBC";  // U+FFFC
constexpr unsigned kProtectedTableDepth = 17;

bool compare_is_char_boundary(std::string_view text, std::uint64_t off) {
    return off == 0 || off >= text.size() || (static_cast<unsigned char>(text[off]) & 0xC0) != 0x80;
}

std::size_t compare_char_len(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    return 4;
}

void compare_add_prefixes(const doc::BlockPath& path, std::set<doc::BlockPath>& into) {
    for (std::size_t n = 1; n < path.size(); ++n) into.emplace(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(n));
}

void collect_protected_tables(const doc::BlockList& blocks, const doc::BlockPath& prefix, const std::set<doc::BlockPath>& produced,
                              const std::set<doc::BlockPath>& visited, std::vector<ProtectedItem>& items, unsigned depth) {
    if (depth >= kProtectedTableDepth) {
        if (!blocks.empty()) items.emplace_back(ProtectedDeepBlocks{blocks});
        return;
    }
    const auto counts = [&](const doc::BlockPath& p) { return produced.count(p) > 0 || visited.count(p) == 0; };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const doc::Table* table = blocks[i]->table();
        if (table == nullptr) continue;
        doc::BlockPath t = prefix;
        t.push_back(static_cast<std::uint32_t>(i));
        if (counts(t)) items.emplace_back(ProtectedTable{table->props, table->grid});
        for (std::size_t r = 0; r < table->rows.size(); ++r) {
            doc::BlockPath rp = t;
            rp.push_back(static_cast<std::uint32_t>(r));
            if (counts(rp)) items.emplace_back(ProtectedRow{table->rows[r].props});
            for (std::size_t c = 0; c < table->rows[r].cells.size(); ++c) {
                doc::BlockPath cp = rp;
                cp.push_back(static_cast<std::uint32_t>(c));
                const doc::Cell& cell = table->rows[r].cells[c];
                if (counts(cp)) items.emplace_back(ProtectedCell{cell.props});
                collect_protected_tables(cell.blocks, cp, produced, visited, items, depth + 1);
            }
        }
    }
}

// The walk of one story's paragraphs.
struct ProtectedStoryWalk {
    const doc::Document& document;
    const std::optional<std::string>& user;
    const std::set<std::uint32_t>& editable_ids;
    std::set<std::pair<doc::BlockPath, std::uint64_t>> control_bounds;
    std::vector<std::uint32_t> open_regions;
    std::vector<bool> controls;
    std::string piece;
    std::vector<ProtectedItem>& items;

    bool inside() const {
        if (user) return !open_regions.empty();
        return !controls.empty() && controls.back();
    }

    void close_piece(const doc::CharProps& props) {
        if (!piece.empty()) items.emplace_back(ProtectedText{std::move(piece), props});
        piece.clear();
    }

    void paragraph(const doc::BlockPath& path, const doc::Paragraph& para) {
        std::uint64_t at = 0;
        std::size_t object_index = 0;
        // The n-th placeholder is the n-th object, wherever its run starts.
        const auto object_number_at = [&](std::uint64_t off) {
            std::size_t n = 0;
            for (std::size_t p = para.text.find(kObjectPlaceholder); p != std::string::npos && p < off;
                 p = para.text.find(kObjectPlaceholder, p + 3)) {
                ++n;
            }
            return n;
        };
        for (const doc::Run& run : para.runs) {
            const std::uint64_t start = at;
            const std::uint64_t end = std::min<std::uint64_t>(at + run.len, para.text.size());
            at += run.len;
            if (!compare_is_char_boundary(para.text, start) || !compare_is_char_boundary(para.text, end) || start >= end) {
                continue;
            }
            object_index = object_number_at(start);
            std::uint64_t i = start;
            while (i < end) {
                const std::size_t len = compare_char_len(static_cast<unsigned char>(para.text[i]));
                const std::string_view ch = std::string_view(para.text).substr(i, len);
                if (ch != kObjectPlaceholder) {
                    if (!inside()) piece.append(ch);
                    i += len;
                    continue;
                }
                const doc::InlineObject* object = object_index < para.objects.size() ? &para.objects[object_index] : nullptr;
                ++object_index;
                if (marker(path, i, object, run.props)) {
                    i += len;
                    continue;
                }
                if (!inside()) {
                    close_piece(run.props);
                    items.emplace_back(ProtectedObject{object ? std::optional<doc::InlineObject>(*object) : std::nullopt});
                }
                i += len;
            }
            if (inside()) {
                piece.clear();
            } else {
                close_piece(run.props);
            }
        }
        if (!inside()) items.emplace_back(ProtectedParagraphEnd{para.props, para.mark});
    }

    // True when the object is a region or control boundary that produces no item.
    bool marker(const doc::BlockPath& path, std::uint64_t off, const doc::InlineObject* object, const doc::CharProps& props) {
        if (object == nullptr) return false;
        if (user) {
            const auto* start = object->get_if<doc::InlineObject::PermStart>();
            const auto* end = object->get_if<doc::InlineObject::PermEnd>();
            const std::uint32_t id = start ? start->id : end ? end->id : 0;
            if ((start || end) && editable_ids.count(id)) {
                if (open_regions.empty()) close_piece(props);
                if (start) {
                    open_regions.push_back(id);
                } else if (const auto it = std::find(open_regions.rbegin(), open_regions.rend(), id); it != open_regions.rend()) {
                    open_regions.erase(std::next(it).base());
                }
                return true;
            }
            return false;
        }
        const auto* start = object->get_if<doc::InlineObject::ControlStart>();
        const bool is_end = object->is<doc::InlineObject::ControlEnd>();
        if ((start || is_end) && control_bounds.count({path, off})) {
            if (controls.empty() || !controls.back()) close_piece(props);
            if (start) {
                controls.push_back(start->control.lock == doc::ControlLock::Unlocked ||
                                   start->control.lock == doc::ControlLock::SdtLocked);
            } else if (!controls.empty()) {
                controls.pop_back();
            }
            return true;
        }
        return false;
    }
};

}  // namespace

std::vector<ProtectedItem> collect_protected_content(const doc::Document& document, const std::optional<std::string>& user) {
    std::set<std::uint32_t> editable_ids;
    if (user) {
        for (const doc::PermRange& range : document.permission_ranges()) {
            if (user_may_edit_range(range, *user)) editable_ids.insert(range.id);
        }
    }
    std::vector<ProtectedItem> items;
    for (const doc::StoryRef& story : all_story_refs(document, doc::StoryRef::body())) {
        ProtectedStoryWalk walk{document, user, editable_ids, {}, {}, {}, {}, items};
        if (!user) {
            for (const doc::ControlRange& range : document.content_controls(story)) {
                walk.control_bounds.emplace(range.start.path, range.start.off);
                walk.control_bounds.emplace(range.end.path, range.end.off);
            }
        }
        std::set<doc::BlockPath> produced;
        std::set<doc::BlockPath> visited;
        for (const doc::BlockPath& path : document.paragraph_paths(story)) {
            const doc::Paragraph* para = document.paragraph(story, path);
            if (para == nullptr) continue;
            const std::size_t before = items.size();
            walk.paragraph(path, *para);
            if (items.size() > before) compare_add_prefixes(path, produced);
            compare_add_prefixes(path, visited);
        }
        if (const doc::BlockList* blocks = document.story_blocks(story)) {
            collect_protected_tables(*blocks, {}, produced, visited, items, 0);
        }
    }
    return items;
}

std::vector<doc::SectionProps> body_section_breaks(const doc::Document& document) {
    return paragraph_sections(document.body);
}

bool protection_verify_changes(const doc::Document& before, const doc::Document& after, std::string_view user) {
    const std::optional<std::string> context =
        before.settings.protection && *before.settings.protection == "forms" ? std::nullopt
                                                                             : std::optional<std::string>(user);
    if (!(before.last_section == after.last_section)) return false;
    if (body_section_breaks(before) != body_section_breaks(after)) return false;
    if (!(before.styles.default_chr == after.styles.default_chr)) return false;
    if (!(before.styles.default_para == after.styles.default_para)) return false;
    for (const doc::Style& style : before.styles.styles) {
        const auto match = std::find_if(after.styles.styles.begin(), after.styles.styles.end(),
                                        [&](const doc::Style& s) { return s.id == style.id; });
        if (match == after.styles.styles.end() || !(*match == style)) return false;
    }
    return collect_protected_content(before, context) == collect_protected_content(after, context);
}

}  // namespace quiltavel::engine
