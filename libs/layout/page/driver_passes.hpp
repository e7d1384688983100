#pragma once

// The passes of a run after the flow: continuous page height, section page
// counts, the page-count check, bookmark pages, headers and footers, mirrored
// margins, cache pruning and the line index.

#include <cstdint>
#include <optional>
#include <vector>

#include "layout/page/driver.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

// One count per section of the pages that show its body content (each at least 1).
std::vector<std::uint32_t> section_page_counts(const std::vector<Page>& pages,
                                               const std::vector<RunSection>& sections);

// Runs the passes over the finished pages; a page-count request ends the run.
DriverOutcome finish_layout_run(LayoutContext& ctx, std::vector<Page> pages, bool may_ask_again);

// The header kind (0 default, 1 first, 2 even) of a page.
std::uint8_t page_header_kind(const doc::Document& document, const doc::SectionProps& section, bool first_of_section,
                              std::uint32_t number);

// The part of that kind, inherited per kind from earlier sections; the even
// kind falls back to the default part. `owner` receives the index of the
// section whose set named the part.
std::optional<std::uint32_t> choose_header_part(const std::vector<RunSection>& sections, std::size_t section,
                                                std::uint8_t kind, bool footer, std::size_t* owner = nullptr);

}  // namespace quiltavel::layout
