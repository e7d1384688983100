#include "layout/field_results.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "doc/text_helpers.hpp"
#include "layout/internal/field_text.hpp"
#include "layout/number_format_switch.hpp"
#include "layout/styleref.hpp"
#include "base/ascii.hpp"

namespace quiltavel::layout {
namespace {

using doc::NumFormat;

FieldResult stored_result(std::string_view stored) { return FieldResult{std::string(stored), false}; }

std::string_view trim_leading_white_space(std::string_view text);

// The instruction after its first word (white space before the rest kept).
std::string_view text_after_first_word(std::string_view instr) {
    std::size_t pos = 0;
    bool in_word = false;
    while (pos < instr.size()) {
        const std::size_t here = pos;
        const bool space = doc::is_unicode_white_space(base::decode_utf8(instr, pos));
        if (space && in_word) return instr.substr(here);
        if (!space) in_word = true;
    }
    return instr.substr(instr.size());
}

std::string_view trim_leading_white_space(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!doc::is_unicode_white_space(base::decode_utf8(text, next))) break;
        pos = next;
    }
    return text.substr(pos);
}

// Whether a `\p` switch stands anywhere in the instruction.
bool has_relative_switch(std::string_view instr) {
    for (std::size_t i = 0; i + 1 < instr.size(); ++i) {
        if (instr[i] == '\\' && (instr[i + 1] == 'p' || instr[i + 1] == 'P') &&
            internal::switch_ends_at(instr, i + 2)) {
            return true;
        }
    }
    return false;
}

// The bookmark name of a PAGEREF instruction, or none.
std::optional<std::string> pageref_name(std::string_view instr) {
    const std::string_view rest = trim_leading_white_space(text_after_first_word(instr));
    if (rest.starts_with('"')) {
        const std::string_view quoted = rest.substr(1);
        const std::string_view name = quoted.substr(0, quoted.find('"'));
        if (!name.empty()) return std::string(name);
    }
    const std::vector<std::string_view> words = internal::white_space_words(instr);
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string_view part = words[i].substr(0, words[i].find('\\'));
        while (part.starts_with('"')) part.remove_prefix(1);
        while (part.ends_with('"')) part.remove_suffix(1);
        if (!part.empty()) return std::string(part);
    }
    return std::nullopt;
}

FieldResult pageref_result(std::string_view instr, std::string_view stored, const FieldContext& ctx,
                           std::optional<NumFormat> format) {
    const std::optional<std::string> name = pageref_name(instr);
    if (!name || has_relative_switch(instr) || !ctx.bookmark_pages) return stored_result(stored);
    const auto found = ctx.bookmark_pages->find(*name);
    if (found == ctx.bookmark_pages->end()) return stored_result(stored);
    return FieldResult{doc::format_number(format.value_or(found->second.format), found->second.number), true};
}

// Document information: the context's text when the field has none stored.
FieldResult info_result(std::string_view stored, const std::shared_ptr<const std::string>& info) {
    if (!stored.empty() || !info) return stored_result(stored);
    return FieldResult{*info, false};
}

const StyleRefIndex& empty_styleref_index() {
    static const StyleRefIndex empty;
    return empty;
}

}  // namespace

std::string field_keyword(std::string_view instr) {
    const std::vector<std::string_view> words = internal::white_space_words(instr);
    if (words.empty()) return {};
    std::string_view word = words.front();
    while (word.starts_with('=')) word.remove_prefix(1);
    std::string keyword(word);
    for (char& ch : keyword) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return keyword;
}

std::uint32_t field_page_at(const FieldContext& ctx, std::uint64_t offset) {
    const auto after = std::upper_bound(ctx.page_starts.begin(), ctx.page_starts.end(), offset,
                                        [](std::uint64_t off, const PageStart& start) { return off < start.offset; });
    if (after == ctx.page_starts.begin()) return ctx.page;
    return std::prev(after)->page;
}

FieldResult field_result_text(std::string_view instr, std::string_view stored, const FieldContext& ctx,
                              std::uint32_t page) {
    const std::string keyword = field_keyword(instr);
    const std::optional<NumFormat> format = field_format_switch(instr);
    if (keyword == "PAGE") return {doc::format_number(format.value_or(ctx.page_format), page), true};
    if (keyword == "SECTION") return {doc::format_number(format.value_or(NumFormat::Decimal), ctx.section), true};
    if (keyword == "NUMPAGES") return {doc::format_number(format.value_or(NumFormat::Decimal), ctx.total_pages), true};
    if (keyword == "SECTIONPAGES") {
        return {doc::format_number(format.value_or(NumFormat::Decimal), ctx.section_pages), true};
    }
    if (keyword == "PAGEREF") return pageref_result(instr, stored, ctx, format);
    if (keyword == "STYLEREF") {
        if (ctx.styleref_scope.is_none()) return stored_result(stored);
        const StyleRefIndex& index = ctx.styleref_index ? *ctx.styleref_index : empty_styleref_index();
        return {styleref_result(index, instr, ctx.styleref_scope), true};
    }
    if (keyword == "TITLE") return info_result(stored, ctx.title);
    if (keyword == "AUTHOR") return info_result(stored, ctx.author);
    if (keyword == "FILENAME") return info_result(stored, ctx.file_name);
    if (keyword == "ASK" || keyword == "SET") return {};
    return stored_result(stored);
}

std::optional<std::string> ref_link_target(std::string_view instr) {
    const std::vector<std::string_view> words = internal::white_space_words(instr);
    if (words.empty() || !base::equals_ascii_ci(words.front(), "REF")) return std::nullopt;
    const std::string_view rest = trim_leading_white_space(text_after_first_word(instr));

    std::string_view name;
    std::string_view after;
    if (rest.starts_with('"')) {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) return std::nullopt;
        name = rest.substr(1, close - 1);
        after = rest.substr(close + 1);
    } else {
        std::size_t pos = 0;
        std::size_t end = rest.size();
        while (pos < rest.size()) {
            const std::size_t here = pos;
            const char32_t c = base::decode_utf8(rest, pos);
            if (c == '\\' || doc::is_unicode_white_space(c)) {
                end = here;
                break;
            }
        }
        name = rest.substr(0, end);
        after = rest.substr(end);
    }
    if (name.empty()) return std::nullopt;

    // Look for `\h` outside quoted text; inside quotes a backslash escapes the next character.
    bool quoted = false;
    std::size_t pos = 0;
    while (pos < after.size()) {
        const char32_t c = base::decode_utf8(after, pos);
        if (quoted) {
            if (c == '\\') {
                if (pos < after.size()) base::decode_utf8(after, pos);
            } else if (c == '"') {
                quoted = false;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == '\\' && pos < after.size()) {
            const char32_t letter = base::decode_utf8(after, pos);
            if ((letter == 'h' || letter == 'H') && internal::switch_ends_at(after, pos)) {
                return "#" + std::string(name);
            }
        }
    }
    return std::nullopt;
}

std::string field_code_text(std::string_view instr) {
    return "{ " + std::string(doc::trim_unicode_white_space(instr)) + " }";
}

std::string note_mark_text(const FieldContext& ctx, std::uint32_t note_id, NumFormat default_format) {
    if (ctx.note_numbers) {
        const auto found = ctx.note_numbers->find(note_id);
        if (found != ctx.note_numbers->end()) return doc::format_number(found->second.format, found->second.number);
    }
    return doc::format_number(default_format, 1);
}

}  // namespace quiltavel::layout
