#pragma once

// One layout run of a whole document: preparation, the section walk, and the
// passes after the flow. Gives a result or asks for another run with the page
// counts it measured.

#include <atomic>
#include <cstdint>
#include <optional>
#include <variant>

#include "doc/document.hpp"
#include "layout/page/layout_entry.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

using DriverOutcome = std::variant<LayoutResult, PageCounts>;

DriverOutcome layout_driver(const doc::Document& document, LayoutState& state, const LayoutOptions& options,
                            const NotePageMap& note_pages, const PageCounts& counts, bool may_ask_again);

// The 64-bit key under which the paragraph caches are valid for this document
// and these options (style sheet, numbering and settings fingerprint, options,
// proofing generation). A fingerprint that cannot be built gives a key never
// used before.
std::uint64_t layout_global_key(const doc::Document& document, LayoutState& state, const LayoutOptions& options);

// The global key from a style-sheet fingerprint (none when it could not be
// built: then a key that differs from `previous_key` and from every key made
// before) and the document's settings and the options.
std::uint64_t compose_global_key(std::optional<std::uint64_t> fingerprint, std::uint64_t previous_key,
                                 const doc::Document& document, const LayoutOptions& options);

// The process-wide proofing generation: proofing adds 1 whenever its
// dictionaries or word lists change, which changes every global key.
std::atomic<std::uint64_t>& proofing_generation();

// The single section that replaces the document's sections in the unpaginated views.
doc::SectionProps view_section(const doc::SectionProps& first, const LayoutOptions& options);

}  // namespace quiltavel::layout
