// layout_document end to end: pagination of the body, the line index, the
// warm cache, the continuous views, page-count passes, and the numeral-mode helpers.

#include "layout/page/layout_entry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "doc/doc_test_builders.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout::layout_entry_test {
namespace {

using doc::builders::para;
using doc::builders::words;
using doc::builders::para_of;

doc::Document paragraphs(int count, int words_each) {
    std::vector<doc::Block> blocks;
    for (int i = 0; i < count; ++i) blocks.emplace_back(para(words(words_each, i)));
    return doc::builders::doc_of(std::move(blocks));
}

std::size_t count_lines_items(const PageItems& items) {
    std::size_t n = 0;
    for (const PageItem& item : items) n += item.is<PageItem::Lines>() ? 1 : 0;
    return n;
}

// The texts the fields of a Lines item show.
std::string shown_texts(const PageItems& items) {
    std::string out;
    for (const PageItem& item : items) {
        if (const auto* lines = item.get_if<PageItem::Lines>()) {
            for (const ShownText& s : lines->para->shown) out += s.text + ";";
        }
    }
    return out;
}

TEST(LayoutDocumentTest, EmptyBodyGivesOnePageWithoutText) {
    doc::Document d = doc::Document::create();
    d.body.clear();
    LayoutState state;
    const LayoutResult r = layout_document(d, state, LayoutOptions{});
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(count_lines_items(r.pages[0].items), 0u);
    EXPECT_EQ(r.pages[0].number, 1u);
    EXPECT_FLOAT_EQ(r.pages[0].body.y, d.last_section.margin_top);
    EXPECT_TRUE(r.line_index.empty());
    EXPECT_GE(r.elapsed_ms, 0.0);
}

TEST(LayoutDocumentTest, LongBodyFlowsOverNumberedPagesWithinTheBodyArea) {
    const doc::Document d = paragraphs(120, 40);
    LayoutState state;
    const LayoutResult r = layout_document(d, state, LayoutOptions{});
    ASSERT_GE(r.pages.size(), 3u);
    std::size_t indexed = 0;
    for (std::size_t p = 0; p < r.pages.size(); ++p) {
        const Page& page = r.pages[p];
        EXPECT_EQ(page.number, p + 1);
        EXPECT_FLOAT_EQ(page.width, d.last_section.page_w);
        EXPECT_FLOAT_EQ(page.height, d.last_section.page_h);
        for (const PageItem& item : page.items) {
            const auto* lines = item.get_if<PageItem::Lines>();
            if (lines == nullptr) continue;
            ++indexed;
            const Line& first = lines->para->lines[lines->l0];
            const Line& last = lines->para->lines[lines->l1 - 1];
            const float bottom = lines->y + last.top + last.height - first.top;
            EXPECT_GE(lines->y, page.body.y - 0.01f);
            EXPECT_LE(bottom, page.body.y + page.body.h + 0.01f);
        }
    }
    // Every paragraph is indexed, one entry per page it reaches, in page order.
    std::size_t entries = 0;
    bool some_split = false;
    for (const auto& [key, refs] : r.line_index) {
        entries += refs.size();
        some_split = some_split || refs.size() > 1;
        for (std::size_t i = 1; i < refs.size(); ++i) EXPECT_LT(refs[i - 1].first, refs[i].first);
    }
    EXPECT_EQ(r.line_index.size(), 120u);
    EXPECT_EQ(entries, indexed);
    EXPECT_TRUE(some_split);
}

TEST(LayoutDocumentTest, WarmStateReusesEveryParagraphAndGivesEqualPages) {
    const doc::Document d = paragraphs(60, 30);
    LayoutState state;
    const LayoutResult first = layout_document(d, state, LayoutOptions{});
    const std::uint64_t misses = state.misses;
    const std::uint64_t hits = state.hits;
    const LayoutResult second = layout_document(d, state, LayoutOptions{});
    EXPECT_EQ(state.misses, misses);
    EXPECT_GT(state.hits, hits);
    EXPECT_EQ(second.fresh_count, 0u);
    ASSERT_EQ(first.pages.size(), second.pages.size());
    for (std::size_t p = 0; p < first.pages.size(); ++p) {
        ASSERT_EQ(first.pages[p].items.size(), second.pages[p].items.size());
        for (std::size_t i = 0; i < first.pages[p].items.size(); ++i) {
            const auto* a = first.pages[p].items[i].get_if<PageItem::Lines>();
            const auto* b = second.pages[p].items[i].get_if<PageItem::Lines>();
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (a == nullptr) continue;
            EXPECT_EQ(a->para.get(), b->para.get());
            EXPECT_EQ(a->l0, b->l0);
            EXPECT_EQ(a->l1, b->l1);
            EXPECT_FLOAT_EQ(a->y, b->y);
        }
    }
    // A fresh state gives the same pagination.
    LayoutState cold;
    const LayoutResult third = layout_document(d, cold, LayoutOptions{});
    ASSERT_EQ(third.pages.size(), first.pages.size());
    EXPECT_EQ(third.line_index.size(), first.line_index.size());
}

TEST(LayoutDocumentTest, OneEditedParagraphIsTheOnlyMiss) {
    doc::Document d = paragraphs(40, 30);
    LayoutState state;
    (void)layout_document(d, state, LayoutOptions{});
    const std::uint64_t misses = state.misses;
    doc::Paragraph edited = *d.body[20]->para();
    (void)edited.insert_text(0, "x", doc::CharProps{});
    d.body.replace(20, doc::make_block(doc::Block(std::move(edited))));
    const LayoutResult r = layout_document(d, state, LayoutOptions{});
    EXPECT_EQ(state.misses, misses + 1);
    EXPECT_EQ(r.fresh_count, 1u);
}

// Every item of every page list, compared field by field; laid-out lines by
// content, since a warm state shares them and a fresh one makes new ones.
void expect_same_items(const PageItems& a, const PageItems& b, const std::string& where) {
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string at = where + " item " + std::to_string(i);
        ASSERT_EQ(a[i].value.index(), b[i].value.index()) << at;
        if (const auto* x = a[i].get_if<PageItem::Lines>()) {
            const auto* y = b[i].get_if<PageItem::Lines>();
            EXPECT_EQ(x->story, y->story) << at;
            EXPECT_EQ(x->path, y->path) << at;
            EXPECT_EQ(x->l0, y->l0) << at;
            EXPECT_EQ(x->l1, y->l1) << at;
            EXPECT_EQ(x->x, y->x) << at;
            EXPECT_EQ(x->y, y->y) << at;
            ASSERT_TRUE(x->para && y->para) << at;
            EXPECT_TRUE(x->para->lines == y->para->lines) << at;
            EXPECT_EQ(x->para->height, y->para->height) << at;
        } else if (const auto* x = a[i].get_if<PageItem::Rule>()) {
            const auto* y = b[i].get_if<PageItem::Rule>();
            EXPECT_EQ(std::tie(x->x0, x->y0, x->x1, x->y1), std::tie(y->x0, y->y0, y->x1, y->y1)) << at;
        } else if (const auto* x = a[i].get_if<PageItem::Fill>()) {
            EXPECT_EQ(x->rect, b[i].get_if<PageItem::Fill>()->rect) << at;
        }
    }
}

void expect_same_pages(const LayoutResult& a, const LayoutResult& b) {
    ASSERT_EQ(a.pages.size(), b.pages.size());
    for (std::size_t p = 0; p < a.pages.size(); ++p) {
        const Page& x = a.pages[p];
        const Page& y = b.pages[p];
        const std::string where = "page " + std::to_string(p);
        EXPECT_EQ(x.number, y.number) << where;
        EXPECT_EQ(x.section, y.section) << where;
        EXPECT_EQ(x.first_block, y.first_block) << where;
        EXPECT_EQ(x.body, y.body) << where;
        EXPECT_EQ(x.header_part, y.header_part) << where;
        EXPECT_EQ(x.footer_part, y.footer_part) << where;
        expect_same_items(x.items, y.items, where + " main");
        expect_same_items(x.header_items, y.header_items, where + " header");
        expect_same_items(x.footer_items, y.footer_items, where + " footer");
    }
    ASSERT_EQ(a.line_index.size(), b.line_index.size());
    EXPECT_TRUE(a.line_index == b.line_index);
}

TEST(LayoutDocumentTest, WarmStateAfterEditsGivesTheSamePagesAsAFreshState) {
    // Paragraphs that keep with the next, break before a page or hold a PAGE
    // field, a footer showing the page number, and edits that move every
    // later page break.
    std::vector<doc::Block> blocks;
    for (int i = 0; i < 90; ++i) {
        doc::Paragraph p = para(words(25 + (i * 7) % 40, i));
        if (i % 11 == 3) p.props.keep_next = true;
        if (i % 29 == 17) p.props.page_break_before = true;
        if (i % 23 == 5) {
            doc::InlineObject::Field page;
            page.instr = "PAGE";
            page.result = "1";
            (void)p.insert_object(p.text.size(), doc::InlineObject(page), doc::CharProps{});
        }
        blocks.emplace_back(std::move(p));
    }
    doc::Document d = doc::builders::doc_of(std::move(blocks));
    doc::InlineObject::Field page;
    page.instr = "PAGE";
    page.result = "1";
    const std::uint32_t footer =
        doc::builders::add_part(d, doc::PartKind::Footer, {doc::Block(para_of({std::string("Page "), page}))});
    d.last_section.footers.default_ = footer;

    LayoutState warm;
    (void)layout_document(d, warm, LayoutOptions{});
    const std::size_t edits[] = {40, 2, 85, 40};
    for (std::size_t at : edits) {
        doc::Paragraph edited = *d.body[at]->para();
        (void)edited.insert_text(0, words(30, static_cast<int>(at)) + " ", doc::CharProps{});
        d.body.replace(at, doc::make_block(doc::Block(std::move(edited))));
        const LayoutResult from_warm = layout_document(d, warm, LayoutOptions{});
        LayoutState fresh;
        const LayoutResult from_fresh = layout_document(d, fresh, LayoutOptions{});
        SCOPED_TRACE("edit at " + std::to_string(at));
        EXPECT_GT(from_fresh.fresh_count, from_warm.fresh_count);
        expect_same_pages(from_warm, from_fresh);
    }

    // A changed style reaches every paragraph of a warm state too: the space
    // between paragraphs grows and pages break elsewhere.
    doc::Style* normal = d.styles.get("Normal");
    ASSERT_NE(normal, nullptr);
    normal->para.space_after = 30.0f;
    const LayoutResult restyled = layout_document(d, warm, LayoutOptions{});
    LayoutState fresh;
    const LayoutResult from_fresh = layout_document(d, fresh, LayoutOptions{});
    SCOPED_TRACE("restyled");
    expect_same_pages(restyled, from_fresh);
}

TEST(LayoutDocumentTest, WebLayoutIsOneContinuousPage) {
    const doc::Document d = paragraphs(30, 30);
    LayoutState state;
    LayoutOptions o;
    o.view_mode = 1;
    o.width = 500;
    const LayoutResult r = layout_document(d, state, o);
    ASSERT_EQ(r.pages.size(), 1u);
    const Page& page = r.pages[0];
    EXPECT_FLOAT_EQ(page.width, 500);
    EXPECT_FLOAT_EQ(page.body.x, 18);
    EXPECT_FLOAT_EQ(page.body.w, 464);
    float lowest = 0;
    for (const PageItem& item : page.items) {
        if (const auto* lines = item.get_if<PageItem::Lines>()) {
            const Line& first = lines->para->lines[lines->l0];
            const Line& last = lines->para->lines[lines->l1 - 1];
            lowest = std::max(lowest, lines->y + last.top + last.height - first.top);
        }
    }
    EXPECT_FLOAT_EQ(page.height, lowest + 36);

    doc::Document empty = doc::Document::create();
    empty.body.clear();
    const LayoutResult e = layout_document(empty, state, o);
    ASSERT_EQ(e.pages.size(), 1u);
    EXPECT_FLOAT_EQ(e.pages[0].height, 36);
}

TEST(LayoutDocumentTest, ReadModeBreaksIntoPagesOfTheReadHeight) {
    const doc::Document d = paragraphs(30, 30);
    LayoutState state;
    LayoutOptions o;
    o.view_mode = 3;
    o.width = 400;
    o.read_height = 300;
    const LayoutResult r = layout_document(d, state, o);
    ASSERT_GT(r.pages.size(), 1u);
    EXPECT_FLOAT_EQ(r.pages[0].height, 300);
    EXPECT_FLOAT_EQ(r.pages[0].width, 400);
}

TEST(LayoutDocumentTest, NumpagesIsLaidOutAgainWithTheRealCount) {
    std::vector<doc::Block> blocks;
    doc::InlineObject::Field numpages;
    numpages.instr = "NUMPAGES";
    numpages.result = "1";
    blocks.emplace_back(para_of({std::string("Pages: "), doc::InlineObject(numpages)}));
    for (int i = 0; i < 80; ++i) blocks.emplace_back(para(words(40, i)));
    const doc::Document d = doc::builders::doc_of(std::move(blocks));
    LayoutState state;
    const LayoutResult r = layout_document(d, state, LayoutOptions{});
    ASSERT_GT(r.pages.size(), 1u);
    const std::string shown = shown_texts({r.pages[0].items.front()});
    EXPECT_NE(shown.find(std::to_string(r.pages.size())), std::string::npos) << shown;
}

TEST(LayoutDocumentTest, HeaderStyleRefShowsTheHeadingOfEachPage) {
    auto heading = [](const std::string& text, bool new_page) {
        doc::Paragraph p = para(text);
        p.props.style = "Heading1";
        if (new_page) p.props.page_break_before = true;
        return p;
    };
    std::vector<doc::Block> blocks;
    blocks.emplace_back(heading("Alpha", false));
    blocks.emplace_back(para(words(30, 1)));
    blocks.emplace_back(heading("Beta", true));
    blocks.emplace_back(para(words(30, 2)));
    doc::Document d = doc::builders::doc_of(std::move(blocks));
    doc::InlineObject::Field ref;
    ref.instr = "STYLEREF \"Heading 1\"";
    ref.result = "stored";
    d.last_section.headers.default_ =
        doc::builders::add_part(d, doc::PartKind::Header, {doc::Block(para_of({std::string("In: "), ref}))});

    LayoutState state;
    const LayoutResult r = layout_document(d, state, LayoutOptions{});
    ASSERT_EQ(r.pages.size(), 2u);
    const std::string first = shown_texts(r.pages[0].header_items);
    const std::string second = shown_texts(r.pages[1].header_items);
    EXPECT_NE(first.find("Alpha"), std::string::npos) << first;
    EXPECT_EQ(first.find("Beta"), std::string::npos) << first;
    EXPECT_NE(second.find("Beta"), std::string::npos) << second;
    EXPECT_EQ(second.find("stored"), std::string::npos) << second;
}

TEST(NumeralModeTest, ResolvesSystemModeFromTheLocale) {
    struct Case {
        std::uint8_t mode;
        std::optional<std::string_view> locale;
        std::uint8_t expected;
    };
    for (const Case c : {Case{3, "fa_IR.UTF-8", 1}, Case{3, "en-US", 0}, Case{3, "ckb", 1}, Case{3, std::nullopt, 0},
                         Case{1, "en-US", 1}, Case{3, "-ar", 0}, Case{3, "AR@latin", 1}, Case{2, std::nullopt, 2}}) {
        EXPECT_EQ(resolve_numeral_mode(c.mode, c.locale), c.expected) << (c.locale ? *c.locale : "none");
    }
}

TEST(NumeralModeTest, ParsesNamesCaseInsensitively) {
    EXPECT_EQ(parse_numeral_mode("Hindi"), 1);
    EXPECT_EQ(parse_numeral_mode("ARABIC"), 0);
    EXPECT_EQ(parse_numeral_mode("context"), 2);
    EXPECT_EQ(parse_numeral_mode("System"), 3);
    EXPECT_EQ(parse_numeral_mode("arab"), 4);
    EXPECT_EQ(parse_numeral_mode(""), 4);
}

}  // namespace
}  // namespace quiltavel::layout::layout_entry_test
