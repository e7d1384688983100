#pragma once

// Small pure helpers that prepare a paragraph's text for layout and proofing:
// bidirectional levels, the proofing text and runs, and offset lists.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/char_props.hpp"
#include "doc/document.hpp"
#include "doc/paragraph.hpp"
#include "doc/table.hpp"
#include "layout/line_records.hpp"

namespace quiltavel::layout {

// The one-byte proofing language code. Its values and the tag lookup
// (proof_language_from_tag) belong to the proofing service.
enum class ProofLanguage : std::uint8_t;

// A run's byte range with its proofing language and whether proofing skips it.
struct ProofingRun {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    ProofLanguage proof_language{};
    bool skip = false;

    bool operator==(const ProofingRun&) const = default;
};

// One grammar or style issue of a paragraph: its byte range in the text, its
// message and its suggestions.
struct GrammarIssue {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string message;
    std::vector<std::string> suggestions;

    bool operator==(const GrammarIssue&) const = default;
};

// The bidirectional embedding level of every byte of `text`; empty when
// `rtl` is false and no character is of class R or AL.
std::vector<std::uint8_t> compute_bidi_levels(std::string_view text, bool rtl);

// The text proofing reads: same byte length, each U+FFFC and every byte of
// tracked-deleted text replaced by 0x01.
std::string proofing_text(const doc::Paragraph& para);

// One ProofingRun per run of the paragraph, in run order.
std::vector<ProofingRun> proofing_runs(const doc::Document& doc, const doc::Paragraph& para,
                                       const doc::CharProps* extra);

// base + the offset just after every U+00AD of `text`.
std::vector<std::uint64_t> soft_hyphen_breaks(std::string_view text, std::uint64_t base);

// base + the byte offset of every character start of `text`.
std::vector<std::uint64_t> char_start_offsets(std::string_view text, std::uint64_t base);

// Indexes of the Text and Marker clusters whose end is one of the sorted `offsets`.
std::vector<std::uint32_t> cluster_indices_ending_at(const std::vector<Cluster>& clusters,
                                                     const std::vector<std::uint64_t>& offsets);

// The cells' widths when every cell has a finite width above 0; else none.
std::optional<std::vector<float>> row_cell_widths(const std::vector<doc::Cell>& cells);

}  // namespace quiltavel::layout
