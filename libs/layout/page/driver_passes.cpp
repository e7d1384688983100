#include "layout/page/driver_passes.hpp"
#include "base/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "layout/field_results.hpp"
#include "layout/internal/siphash.hpp"
#include "layout/page/collectors.hpp"
#include "layout/page/header_footer_extents.hpp"
#include "layout/page/header_footer_layout.hpp"
#include "layout/page/page_borders.hpp"
#include "layout/page/story_blocks.hpp"
#include "layout/styleref.hpp"

namespace quiltavel::layout {

namespace {

constexpr float kContinuousPad = 36.0f;

std::optional<std::uint32_t> header_slot(const doc::HeaderSet& set, std::uint8_t kind) {
    switch (kind) {
        case 1:
            return set.first;
        case 2:
            return set.even;
        default:
            return set.default_;
    }
}

const doc::HeaderSet& header_set(const doc::SectionProps& sec, bool footer) {
    return footer ? sec.footers : sec.headers;
}

// The section index holding top-level body block `block`.
std::size_t section_of_block(const std::vector<RunSection>& sections, std::size_t block) {
    const auto it = std::upper_bound(sections.begin(), sections.end(), block,
                                     [](std::size_t b, const RunSection& s) { return b < s.end_block; });
    return it == sections.end() ? sections.size() - 1 : static_cast<std::size_t>(it - sections.begin());
}

float lines_bottom(const PageItem::Lines& lines) {
    if (!lines.para || lines.l0 >= lines.l1 || lines.l1 > lines.para->lines.size()) return lines.y;
    const Line& first = lines.para->lines[lines.l0];
    const Line& last = lines.para->lines[lines.l1 - 1];
    return lines.y + last.top + last.height - first.top;
}

bool parts_have_pageref(const doc::Document& d) {
    for (const auto& [id, part] : d.parts) {
        if (part.kind != doc::PartKind::Header && part.kind != doc::PartKind::Footer &&
            part.kind != doc::PartKind::TextBox) {
            continue;
        }
        for (const doc::BlockPtr& b : part.blocks) {
            bool found = false;
            b->for_each_paragraph([&](const doc::Paragraph& p) {
                for (const doc::InlineObject& obj : p.objects) {
                    const auto* f = std::get_if<doc::objects::Field>(&obj.value);
                    if (f != nullptr && field_keyword(f->instr) == "PAGEREF") found = true;
                }
            });
            if (found) return true;
        }
    }
    return false;
}

// Bookmark pages of the body for PAGEREF fields in headers, footers and text boxes.
void bookmark_pages_pass(LayoutContext& ctx, const std::vector<Page>& pages) {
    const doc::Document& d = *ctx.doc;
    if (!parts_have_pageref(d)) {
        ctx.bookmark_pages.reset();
        ctx.bookmark_fp = 0;
        return;
    }
    std::map<doc::BlockPath, std::vector<PendingBookmark>> pending;
    for (const doc::BlockPath& path : d.paragraph_paths(doc::StoryRef::body())) {
        const doc::Paragraph* p = d.paragraph(doc::StoryRef::body(), path);
        if (p == nullptr) continue;
        std::size_t n = 0;
        for (std::size_t off = p->text.find("\xEF\xBF\xBC"); off != std::string::npos && n < p->objects.size();
             off = p->text.find("\xEF\xBF\xBC", off + 3), ++n) {
            if (const auto* b = std::get_if<doc::objects::BookmarkStart>(&p->objects[n].value)) {
                PendingBookmark pb;
                pb.name = b->name;
                pb.offset = off;
                pending[path].push_back(std::move(pb));
            }
        }
    }
    auto map = std::make_shared<BookmarkPages>();
    for (const Page& page : pages) {
        for (const PageItem& item : page.items) {
            const auto* lines = item.get_if<PageItem::Lines>();
            if (lines == nullptr || !lines->story.is_body() || !lines->para) continue;
            auto it = pending.find(lines->path);
            if (it == pending.end() || it->second.empty()) continue;
            assign_bookmarks_to_page(it->second, *lines->para, lines->l0, lines->l1, page, ctx.sections, *map);
        }
    }
    internal::SipHasher13 h(0, 0);
    auto put = [&](std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h.write_byte(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put(map->size(), 8);
    for (const auto& [name, number] : *map) {
        h.write(name);
        h.write_byte(255);
        put(number.number, 4);
        put(static_cast<std::uint64_t>(number.format), 8);
    }
    ctx.bookmark_fp = h.finish();
    ctx.bookmark_pages = std::move(map);
}

InheritedWidth inherited_for(const std::vector<RunSection>& sections, std::size_t s, std::size_t owner) {
    const float own = section_text_width(sections[s].props);
    if (owner == s) return InheritedWidth{0, own};
    const float theirs = section_text_width(sections[owner].props);
    return std::fabs(theirs - own) > 0.01f ? InheritedWidth{1, theirs} : InheritedWidth{0, own};
}

void headers_and_footers_pass(LayoutContext& ctx, std::vector<Page>& pages, const std::vector<std::uint32_t>& counts) {
    const doc::Document& d = *ctx.doc;
    const std::size_t n_sections = ctx.sections.size();
    std::vector<std::optional<std::size_t>> first_page(n_sections);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::size_t s = pages[i].section;
        if (s < n_sections && !first_page[s]) first_page[s] = i;
    }
    const bool unpaginated = ctx.options->unpaginated();
    // STYLEREF fields of headers and footers search the body from the page
    // they stand on; the index of the body is built only when such a field exists.
    const auto saved_index = ctx.styleref_index;
    const auto saved_scope = ctx.styleref_scope;
    std::shared_ptr<const StyleRefIndex> styleref_index;
    if (parts_have_styleref(d)) styleref_index = std::make_shared<const StyleRefIndex>(build_styleref_index(d));
    std::vector<PageLinesRef> page_lines;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Page& page = pages[i];
        const std::size_t s = page.section;
        if (s >= n_sections) continue;
        const doc::SectionProps& sec = ctx.sections[s].props;
        if (styleref_index) {
            page_lines.clear();
            for (const PageItem& item : page.items) {
                if (const auto* lines = item.get_if<PageItem::Lines>()) {
                    page_lines.push_back(PageLinesRef{lines->story.is_body(), lines->path});
                }
            }
            ctx.styleref_index = styleref_index;
            ctx.styleref_scope = styleref_scope_for_page(*styleref_index, page_lines, page.first_block);
        }
        ctx.page_fields.page = page.number;
        ctx.page_fields.total_pages = static_cast<std::uint32_t>(std::min<std::size_t>(pages.size(), base::kMaxU32));
        ctx.page_fields.section_pages = s < counts.size() ? counts[s] : 1;
        ctx.page_fields.section = static_cast<std::uint32_t>(std::min<std::size_t>(s + 1, base::kMaxU32));
        ctx.page_fields.page_format = sec.page_num_format;

        const std::uint8_t kind = page_header_kind(d, sec, first_page[s] == i, page.number);
        page.header_kind = kind;
        const float width = section_text_width(sec);
        const float x = sec.margin_left + sec.gutter;

        std::size_t owner = s;
        if (const auto part = choose_header_part(ctx.sections, s, kind, false, &owner)) {
            const auto it = d.parts.find(*part);
            if (it != d.parts.end()) {
                AnchorArea area;
                area.section = &sec;
                area.area_x = x;
                area.area_y = sec.header;
                area.page_number = page.number;
                area.mirror = ctx.mirrored ? AnchorArea::kMirrored : AnchorArea::kNotMirrored;
                PageItems items = layout_header_footer_part(inherited_for(ctx.sections, s, owner), *part,
                                                            it->second.blocks, width, area, ctx);
                for (PageItem& item : items) item.translate(x, sec.header);
                page.header_items = std::move(items);
                page.header_part = *part;
            }
        }
        owner = s;
        if (const auto part = choose_header_part(ctx.sections, s, kind, true, &owner)) {
            const auto it = d.parts.find(*part);
            if (it != d.parts.end()) {
                const InheritedWidth inherited = inherited_for(ctx.sections, s, owner);
                AnchorArea area;
                area.section = &sec;
                area.area_x = x;
                area.page_number = page.number;
                area.mirror = ctx.mirrored ? AnchorArea::kMirrored : AnchorArea::kNotMirrored;
                const InheritedWidth saved = ctx.inherited_part;
                ctx.inherited_part = inherited;
                const float h = layout_story_blocks(ctx, doc::StoryRef::part(*part), it->second.blocks,
                                                    doc::BlockPath{}, width, false, nullptr, 0, area)
                                    .height;
                ctx.inherited_part = saved;
                const float top = sec.page_h - sec.footer - h;
                area.area_y = top;
                PageItems items = layout_header_footer_part(inherited, *part, it->second.blocks, width, area, ctx);
                for (PageItem& item : items) item.translate(x, top);
                page.footer_items = std::move(items);
                page.footer_part = *part;
            }
        }
        (void)unpaginated;
    }
    ctx.styleref_index = saved_index;
    ctx.styleref_scope = saved_scope;
}

void mirror_pass(LayoutContext& ctx, std::vector<Page>& pages) {
    for (Page& page : pages) {
        if (page.number % 2 != 0 || page.section >= ctx.sections.size()) continue;
        const doc::SectionProps& sec = ctx.sections[page.section].props;
        const float d = sec.margin_right - sec.margin_left - sec.gutter;
        if (!std::isfinite(d) || std::fabs(d) < 0.001f) continue;
        const std::size_t borders = std::min(page_border_items(sec).size(), page.items.size());
        for (std::size_t i = borders; i < page.items.size(); ++i) page.items[i].translate(d, 0.0f);
        for (PageItem& item : page.header_items) item.translate(d, 0.0f);
        for (PageItem& item : page.footer_items) item.translate(d, 0.0f);
        page.body.x += d;
    }
}

}  // namespace

std::uint8_t page_header_kind(const doc::Document& document, const doc::SectionProps& section, bool first_of_section,
                              std::uint32_t number) {
    if (section.title_page && first_of_section) return 1;
    if (document.settings.even_odd_headers && number % 2 == 0) return 2;
    return 0;
}

std::optional<std::uint32_t> choose_header_part(const std::vector<RunSection>& sections, std::size_t section,
                                                std::uint8_t kind, bool footer, std::size_t* owner) {
    if (section >= sections.size()) return std::nullopt;
    auto find = [&](std::uint8_t k) -> std::optional<std::uint32_t> {
        for (std::size_t s = section + 1; s-- > 0;) {
            if (const auto id = header_slot(header_set(sections[s].props, footer), k)) {
                if (owner != nullptr) *owner = s;
                return id;
            }
        }
        return std::nullopt;
    };
    if (auto id = find(kind)) return id;
    if (kind == 2) return find(0);
    return std::nullopt;
}

std::vector<std::uint32_t> section_page_counts(const std::vector<Page>& pages,
                                               const std::vector<RunSection>& sections) {
    std::vector<std::uint32_t> counts(sections.size(), 0);
    if (sections.empty()) return counts;
    // The index of the last page that counted each section, so that a page
    // counts a section once however many of its items show it.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> counted_on(sections.size(), kNone);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const Page& page = pages[p];
        auto show = [&](std::size_t s) {
            if (counted_on[s] == p) return;
            counted_on[s] = p;
            if (counts[s] != base::kMaxU32) ++counts[s];
        };
        if (page.section < sections.size()) show(page.section);
        for (const PageItem& item : page.items) {
            const doc::BlockPath* path = nullptr;
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, PageItem::Lines> || std::is_same_v<T, PageItem::Graphic> ||
                                  std::is_same_v<T, PageItem::Object> || std::is_same_v<T, PageItem::Image>) {
                        if (v.story.is_body()) path = &v.path;
                    } else if constexpr (std::is_same_v<T, PageItem::Cell>) {
                        if (v.story.is_body()) path = &v.table;
                    }
                },
                item.value);
            if (path != nullptr && !path->empty()) show(section_of_block(sections, (*path)[0]));
        }
    }
    for (std::uint32_t& c : counts) c = std::max<std::uint32_t>(c, 1);
    return counts;
}

DriverOutcome finish_layout_run(LayoutContext& ctx, std::vector<Page> pages, bool may_ask_again) {
    const LayoutOptions& o = *ctx.options;
    const bool print = o.view_mode == static_cast<std::uint8_t>(ViewMode::Print);

    // Continuous page height.
    if (o.continuous() && !pages.empty()) {
        float bottom = 0.0f;
        bool any = false;
        for (const PageItem& item : pages.front().items) {
            if (const auto* lines = item.get_if<PageItem::Lines>()) {
                const float b = lines_bottom(*lines);
                bottom = any ? std::max(bottom, b) : b;
                any = true;
            }
        }
        pages.front().height = any ? bottom + kContinuousPad : kContinuousPad;
    }

    // Section page counts.
    std::vector<std::uint32_t> counts = print ? section_page_counts(pages, ctx.sections) : ctx.page_counts.sections;

    // Page-count check.
    if (may_ask_again && ctx.page_count_needed) {
        const std::uint32_t total =
            std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::min<std::size_t>(pages.size(), base::kMaxU32)));
        if (total != ctx.page_counts.total || counts != ctx.page_counts.sections) {
            return PageCounts{std::move(counts), total};
        }
    }
    ctx.counts_pages = false;

    bookmark_pages_pass(ctx, pages);
    if (!o.continuous()) headers_and_footers_pass(ctx, pages, counts);
    if (print && ctx.doc->settings.mirror_margins) mirror_pass(ctx, pages);
    prune_layout_caches(*ctx.state);

    LayoutResult result;
    result.pages = std::move(pages);
    build_line_index(result);
    result.elapsed_ms = 0.0;
    result.fresh_count = ctx.fresh_count > ctx.trial_fresh_count ? ctx.fresh_count - ctx.trial_fresh_count : 0;
    return result;
}

void build_line_index(LayoutResult& result) {
    auto& index = result.line_index;
    index.clear();
    // Body paragraphs come in key order and a paragraph's pieces one after
    // the other, so most items extend the entry just used or go at the end.
    auto last = index.end();
    for (std::size_t p = 0; p < result.pages.size(); ++p) {
        const PageItems& items = result.pages[p].items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto* lines = items[i].get_if<PageItem::Lines>();
            if (lines == nullptr) continue;
            const auto key = std::tie(lines->story, lines->path);
            if (last == index.end() || std::tie(last->first.first, last->first.second) != key) {
                if (index.empty() || std::tie(index.rbegin()->first.first, index.rbegin()->first.second) < key) {
                    last = index.emplace_hint(index.end(), LineIndexKey{lines->story, lines->path},
                                              std::vector<ItemRef>{});
                } else {
                    last = index.try_emplace(LineIndexKey{lines->story, lines->path}).first;
                }
            }
            last->second.emplace_back(p, i);
        }
    }
}

}  // namespace quiltavel::layout
