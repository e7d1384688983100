#include "docx/read/toc_fields.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/utf8.hpp"
#include "doc/block.hpp"
#include "doc/text_helpers.hpp"

namespace quiltavel::docx {

namespace {
using doc::kObjectChar;
using doc::kObjectCharLen;

// The first white-space separated word of the text.
std::string_view first_word(std::string_view text) {
    std::size_t pos = 0;
    std::size_t start = text.size();
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t c = base::decode_utf8(text, pos);
        if (!doc::is_unicode_white_space(c)) {
            start = at;
            break;
        }
    }
    pos = start;
    std::size_t end = text.size();
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t c = base::decode_utf8(text, pos);
        if (doc::is_unicode_white_space(c)) {
            end = at;
            break;
        }
    }
    return text.substr(start, end - start);
}

const doc::Paragraph* para_at(const doc::BlockList& blocks, std::size_t index) {
    return index < blocks.size() ? blocks[index]->para() : nullptr;
}

bool is_toc_field_object(const doc::InlineObject& object) {
    const auto* field = object.get_if<doc::InlineObject::Field>();
    return field != nullptr && is_toc_instr(field->instr);
}

// The byte offsets of the object characters of a text, in order.
std::vector<std::uint64_t> object_offsets(std::string_view text) {
    std::vector<std::uint64_t> offsets;
    for (std::size_t pos = text.find(kObjectChar); pos != std::string_view::npos;
         pos = text.find(kObjectChar, pos + kObjectCharLen)) {
        offsets.push_back(pos);
    }
    return offsets;
}

// The paragraph holding the field end that closes the field begun at the start
// of block `first`, when the change may be made there; none otherwise.
std::optional<std::size_t> find_toc_field_end(const doc::BlockList& blocks, std::size_t first) {
    std::size_t depth = 0;
    for (std::size_t index = first; index < blocks.size(); ++index) {
        const doc::Paragraph* para = para_at(blocks, index);
        if (para == nullptr || !is_toc_entry(*para)) return std::nullopt;
        const auto offsets = object_offsets(para->text);
        for (std::size_t n = 0; n < para->objects.size() && n < offsets.size(); ++n) {
            const doc::InlineObject& object = para->objects[n];
            if (object.is<doc::InlineObject::FieldStart>()) {
                ++depth;
            } else if (object.is<doc::InlineObject::FieldEnd>()) {
                if (depth == 0) return std::nullopt;
                if (depth > 1) {
                    --depth;
                    continue;
                }
                const bool last_char = offsets[n] + kObjectCharLen == para->text.size();
                const doc::Paragraph* next = para_at(blocks, index + 1);
                const bool entry_follows = next != nullptr && is_toc_entry(*next);
                if (!last_char || entry_follows) return std::nullopt;
                return index;
            }
        }
    }
    return std::nullopt;
}

// The properties the moved field takes: N's first non-empty run, else its mark.
doc::CharProps first_run_props(const doc::Paragraph& para) {
    for (const doc::Run& run : para.runs) {
        if (run.len != 0) return run.props;
    }
    return para.mark;
}

}  // namespace

bool is_toc_instr(std::string_view instr) {
    const std::string_view word = first_word(instr);
    if (word.size() != 3) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(word[0]) == 't' && lower(word[1]) == 'o' && lower(word[2]) == 'c';
}

bool is_toc_heading(const doc::Paragraph& paragraph) { return paragraph.props.style == "TOCHeading"; }

bool is_toc_entry(const doc::Paragraph& paragraph) {
    if (paragraph.section.has_value() || !paragraph.props.style) return false;
    const std::string& style = *paragraph.props.style;
    return style.size() >= 3 && style.starts_with("TOC") && style != "TOCHeading";
}

void place_toc_fields(doc::BlockList& body) {
    for (std::size_t i = 1; i < body.size(); ++i) {
        const doc::Paragraph* heading = para_at(body, i - 1);
        if (heading == nullptr || !is_toc_heading(*heading)) continue;
        bool has_toc = false;
        for (const doc::InlineObject& object : heading->objects) has_toc = has_toc || is_toc_field_object(object);
        if (has_toc) continue;

        const doc::Paragraph* next = para_at(body, i);
        if (next == nullptr || next->text.size() <= 2 || !next->text.starts_with(kObjectChar) || next->objects.empty()) {
            continue;
        }
        const doc::InlineObject& first = next->objects.front();
        doc::InlineObject::Field moved;
        std::optional<std::size_t> end_paragraph;
        if (const auto* start = first.get_if<doc::InlineObject::FieldStart>(); start && is_toc_instr(start->instr)) {
            end_paragraph = find_toc_field_end(body, i);
            if (!end_paragraph) continue;
            moved.instr = start->instr;
            moved.locked = start->locked;
            moved.dirty = start->dirty;
        } else if (const auto* field = first.get_if<doc::InlineObject::Field>();
                   field && is_toc_instr(field->instr) && field->result.empty()) {
            moved = *field;
        } else {
            continue;
        }

        const doc::CharProps props = first_run_props(*next);
        if (end_paragraph) {
            doc::Paragraph& end = *body.make_unique(*end_paragraph).para();
            const std::uint64_t size = end.text.size();
            (void)end.delete_range(size - kObjectCharLen, size);
        }
        doc::Paragraph& entry = *body.make_unique(i).para();
        (void)entry.delete_range(0, kObjectCharLen);
        doc::Paragraph& target = *body.make_unique(i - 1).para();
        (void)target.insert_object(target.text.size(), doc::InlineObject(std::move(moved)), props);
    }
}

}  // namespace quiltavel::docx
