#pragma once

// Small text preparations before shaping and proofing: the capitals
// transform, control characters shown as spaces, the proofing spans of a
// paragraph and the prepared block copies of vertical text boxes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc/block_list.hpp"
#include "doc/char_props.hpp"
#include "doc/document.hpp"
#include "doc/paragraph.hpp"
#include "doc/resolved_char.hpp"
#include "layout/para_text.hpp"
#include "layout/proofing_stub.hpp"  // ProofLanguage

namespace quiltavel::layout {

void caps_text(std::string& out, std::string_view text, const doc::ResolvedChar& rc);
// As caps_text, but a character whose mapping has another UTF-8 length stays.
void caps_text_same_length(std::string& out, std::string_view text, const doc::ResolvedChar& rc);
// Characters below U+0020 and U+007F..U+009F become U+0020.
void control_chars_to_spaces(std::string& out, std::string_view text);

struct ProofingSpan {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    ProofLanguage language = ProofLanguage::English;
    bool skip = false;

    bool operator==(const ProofingSpan&) const = default;
};

std::vector<ProofingSpan> proofing_spans(const doc::Document& document, const doc::Paragraph& para,
                                         const doc::CharProps* extra);

// Tables shared; paragraphs copied with character spacing 12, word wrap off
// and a fresh change stamp.
std::vector<doc::BlockPtr> prepared_block_copies(std::span<const doc::BlockPtr> blocks);

}  // namespace quiltavel::layout
