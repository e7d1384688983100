#include "layout/page/text_prep.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "base/utf8.hpp"
#include "doc/block.hpp"
#include "doc/change_stamp.hpp"
#include "layout/proofing_stub.hpp"

namespace quiltavel::layout {

namespace {

// The first character of the full uppercase mapping (ß gives S).
char32_t first_upper(char32_t c) {
    icu::UnicodeString s(static_cast<UChar32>(c));
    s.toUpper(icu::Locale::getRoot());
    return s.isEmpty() ? c : static_cast<char32_t>(s.char32At(0));
}

bool is_lower(char32_t c) {
    return (c >= U'a' && c <= U'z') || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE);
}

char32_t caps_rule(char32_t c, const doc::ResolvedChar& rc) {
    if (rc.caps) return first_upper(c);
    if (rc.small_caps && is_lower(c)) return first_upper(c);
    return c;
}

std::size_t utf8_size(char32_t c) {
    std::string tmp;
    base::append_utf8(tmp, c);
    return tmp.size();
}

}  // namespace

void caps_text(std::string& out, std::string_view text, const doc::ResolvedChar& rc) {
    if (!rc.caps && !rc.small_caps) {
        out.append(text);
        return;
    }
    std::size_t pos = 0;
    while (pos < text.size()) base::append_utf8(out, caps_rule(base::decode_utf8(text, pos), rc));
}

void caps_text_same_length(std::string& out, std::string_view text, const doc::ResolvedChar& rc) {
    if (!rc.caps && !rc.small_caps) {
        out.append(text);
        return;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = base::decode_utf8(text, pos);
        const char32_t m = caps_rule(c, rc);
        if (m != c && utf8_size(m) == pos - start) {
            base::append_utf8(out, m);
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
}

void control_chars_to_spaces(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = base::decode_utf8(text, pos);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            out.push_back(' ');
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
}

std::vector<ProofingSpan> proofing_spans(const doc::Document& document, const doc::Paragraph& para,
                                         const doc::CharProps* extra) {
    std::vector<ProofingSpan> spans;
    spans.reserve(para.runs.size());
    std::uint64_t offset = 0;
    const std::optional<std::string_view> style =
        para.props.style ? std::optional<std::string_view>(*para.props.style) : std::nullopt;
    for (const doc::Run& run : para.runs) {
        const doc::ResolvedChar rc = document.styles.resolve_char(style, extra, run.props);
        ProofingSpan span;
        span.start = offset;
        span.end = offset + run.len;
        span.language = proof_language_from_tag(rc.lang ? std::optional<std::string_view>(*rc.lang) : std::nullopt);
        span.skip = rc.hidden || rc.no_proof || rc.link.has_value();
        spans.push_back(span);
        offset = span.end;
    }
    return spans;
}

std::vector<doc::BlockPtr> prepared_block_copies(std::span<const doc::BlockPtr> blocks) {
    std::vector<doc::BlockPtr> out;
    out.reserve(blocks.size());
    for (const doc::BlockPtr& block : blocks) {
        const doc::Paragraph* para = block->para();
        if (para == nullptr) {
            out.push_back(block);
            continue;
        }
        doc::Paragraph copy = *para;
        for (doc::Run& run : copy.runs) run.props.spacing = 12.0f;
        copy.props.word_wrap = false;
        copy.rev = doc::next_change_stamp();
        out.push_back(std::make_shared<const doc::Block>(std::move(copy)));
    }
    return out;
}

}  // namespace quiltavel::layout
