#include "layout/page/collectors.hpp"

#include <algorithm>
#include <cmath>

#include "doc/block.hpp"
#include "doc/part.hpp"

namespace quiltavel::layout {

std::vector<std::size_t> continuous_break_empty_paragraphs(const std::vector<doc::SectionBreak>& sections,
                                                           const doc::BlockList& body) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
        if (sections[i + 1].second.start != doc::SectionStart::Continuous) continue;
        const std::size_t index = sections[i].first;
        if (index >= body.size()) continue;
        const doc::Paragraph* para = body[index]->para();
        if (para && para->text.empty()) out.push_back(index);
    }
    return out;
}

std::vector<std::size_t> hidden_empty_paragraphs(const doc::BlockList& body, std::size_t start) {
    std::vector<std::size_t> out;
    std::size_t index = start;
    for (const doc::BlockPtr& block : body) {
        const doc::Paragraph* para = block->para();
        if (para && para->mark.hidden.value_or(false) && para->visible_text().empty()) out.push_back(index);
        ++index;
    }
    return out;
}

std::size_t line_of_offset(const ParaLayout& layout, std::uint64_t offset) {
    const std::size_t n = layout.lines.size();
    std::size_t line = 0;
    while (n > 0 && line + 1 < n) {
        const Line& here = layout.lines[line];
        const bool break_char = here.end == LineEnd::LineBreak || here.end == LineEnd::PageBreak ||
                                here.end == LineEnd::ColumnBreak;
        if (offset >= layout.lines[line + 1].start && (!break_char || offset >= here.stop)) {
            ++line;
        } else {
            break;
        }
    }
    return line;
}

void assign_bookmarks_to_page(std::vector<PendingBookmark>& pending, const ParaLayout& layout, std::size_t l0,
                              std::size_t l1, const Page& page, const std::vector<RunSection>& sections,
                              BookmarkPages& pages) {
    const doc::NumFormat format =
        page.section < sections.size() ? sections[page.section].props.page_num_format : doc::NumFormat::Decimal;
    std::erase_if(pending, [&](PendingBookmark& bookmark) {
        if (!bookmark.memo_valid || bookmark.memo_layout != &layout) {
            bookmark.memo_line = line_of_offset(layout, bookmark.offset);
            bookmark.memo_layout = &layout;
            bookmark.memo_valid = true;
        }
        if (bookmark.memo_line < l0 || bookmark.memo_line >= l1) return false;
        pages.insert_or_assign(bookmark.name, FormattedNumber{page.number, format});
        return true;
    });
}

void keep_notes_of_kept_lines(std::vector<PlacedNote>& notes,
                              std::span<const std::pair<std::uint64_t, std::uint32_t>> refs, std::uint64_t limit) {
    std::erase_if(notes, [&](const PlacedNote& note) {
        return std::none_of(refs.begin(), refs.end(), [&](const auto& ref) {
            return ref.second == note.part && ref.first < limit;
        });
    });
}

std::vector<EndnoteEntry> endnote_entries(const std::map<std::uint32_t, std::pair<std::uint64_t, std::uint32_t>>& map,
                                          const doc::Document& document) {
    std::vector<EndnoteEntry> out;
    for (const auto& [part, record] : map) {
        auto it = document.parts.find(part);
        if (it == document.parts.end() || it->second.kind != doc::PartKind::Endnote) continue;
        out.push_back(EndnoteEntry{record.second, part, record.first});
    }
    return out;
}

std::vector<Exclusion> carry_exclusions(const std::vector<Exclusion>& current, float y_limit, float bottom_cap,
                                        const std::vector<Exclusion>& fresh, float y_threshold, float width,
                                        float min_top) {
    std::vector<Exclusion> out;
    for (const Exclusion& e : current) {
        if (!(y_limit > e.top)) continue;
        Exclusion kept = e;
        kept.bottom = std::isnan(e.bottom) ? bottom_cap : std::min(e.bottom, bottom_cap);
        out.push_back(std::move(kept));
    }
    for (const Exclusion& e : fresh) {
        if (!(e.bottom > y_threshold && e.right > -width && e.left < 2.0f * width)) continue;
        Exclusion kept = e;
        if (!kept.contour && kept.top < min_top) kept.top = min_top;
        out.push_back(std::move(kept));
    }
    return out;
}

std::vector<std::size_t> header_row_run(const std::vector<doc::Row>& rows) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < rows.size() && rows[i].props.header; ++i) out.push_back(i);
    return out;
}

std::vector<const Rect*> story_table_cell_rects(const PageItems& items, std::uint32_t part_id,
                                                const doc::BlockList& blocks) {
    std::vector<const Rect*> out;
    for (const PageItem& item : items) {
        const auto* cell = item.get_if<PageItem::Cell>();
        if (!cell || cell->story.is_body() || cell->story.id != part_id || cell->table.size() != 1) continue;
        const std::size_t index = cell->table.front();
        if (index >= blocks.size()) continue;
        const doc::Table* table = blocks[index]->table();
        if (!table || table->props.float_) continue;
        out.push_back(&cell->rect);
    }
    return out;
}

std::vector<std::uint64_t> values_between(std::span<const std::uint64_t> values, std::uint64_t lo,
                                          std::uint64_t hi) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t v : values) {
        if (lo < v && v < hi) out.push_back(v);
    }
    return out;
}

PageItems item_chain(PageItems first, PageItems second, PageItems third) {
    item_append(first, std::move(second));
    item_append(first, std::move(third));
    return first;
}

void item_append(PageItems& to, PageItems&& from) {
    to.reserve(to.size() + from.size());
    for (PageItem& item : from) to.push_back(std::move(item));
    from.clear();
}

}  // namespace quiltavel::layout
