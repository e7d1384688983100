// What keeps layout work and memory proportional to what changed and to what
// the result needs: shared layouts of equal short paragraphs, keep-with-next
// measuring through the paragraph cache, and long runs shaped in pieces.

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <memory>
#include <string>
#include <vector>

#include "doc/doc_test_builders.hpp"
#include "layout/page/layout_entry.hpp"
#include "layout/page/layout_state.hpp"
#include "layout/page/para_prefetch.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout::layout_scale_test {
namespace {

using doc::builders::para;

std::vector<const page_items::Lines*> scale_lines_items(const LayoutResult& r) {
    std::vector<const page_items::Lines*> out;
    for (const Page& page : r.pages) {
        for (const PageItem& item : page.items) {
            if (const auto* lines = item.get_if<PageItem::Lines>()) out.push_back(lines);
        }
    }
    return out;
}

doc::Paragraph centred_para(std::string text) {
    doc::Paragraph p = para(text);
    p.props.align = doc::Align::Center;
    return p;
}

TEST(ContentStampTest, EqualShortParagraphsShareTheFirstOnesStamp) {
    struct Case {
        const char* name;
        doc::Paragraph other;
        bool shared;
    };
    const doc::Paragraph first = para("Chapter");
    std::vector<Case> cases;
    cases.push_back({"equal text, new stamp", para("Chapter"), true});
    cases.push_back({"other text", para("Chapter 2"), false});
    cases.push_back({"other formatting", centred_para("Chapter"), false});
    cases.push_back({"long text is never compared", para(std::string(65, 'x')), false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutState state;
        ASSERT_NE(first.rev, c.other.rev);
        EXPECT_EQ(content_stamp(state, first), first.rev);
        EXPECT_EQ(content_stamp(state, c.other), c.shared ? first.rev : c.other.rev);
        // Asking again gives the same answer.
        EXPECT_EQ(content_stamp(state, c.other), c.shared ? first.rev : c.other.rev);
    }
}

TEST(ContentStampTest, LongParagraphsKeepTheirOwnStamp) {
    LayoutState state;
    const doc::Paragraph a = para(std::string(200, 'y'));
    const doc::Paragraph b = para(std::string(200, 'y'));
    EXPECT_EQ(content_stamp(state, a), a.rev);
    EXPECT_EQ(content_stamp(state, b), b.rev);
}

// Catches one laid-out paragraph (and one cache entry) per empty line: a
// file of a million empty paragraphs then took gigabytes.
TEST(LayoutScaleTest, EqualEmptyParagraphsShareOneLayoutAndEqualTheUnsharedLayout) {
    std::vector<doc::Block> blocks;
    for (int i = 0; i < 30; ++i) blocks.emplace_back(i % 10 == 9 ? centred_para("") : para(""));
    const doc::Document d = doc::builders::doc_of(std::move(blocks));
    LayoutState state;
    const LayoutResult r = layout_document(d, state, LayoutOptions{});
    const auto items = scale_lines_items(r);
    ASSERT_EQ(items.size(), 30u);
    EXPECT_EQ(state.paragraphs.size(), 2u);
    EXPECT_EQ(state.resolved.size(), 2u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->path, doc::BlockPath{static_cast<std::uint32_t>(i)});
        const bool centred_line = i % 10 == 9;
        EXPECT_EQ(items[i]->para, centred_line ? items[9]->para : items[0]->para);
        // The shared layout is the one the paragraph gets on its own.
        ParaContext pc;
        pc.doc = &d;
        pc.width = r.pages[0].body.w;
        const ParaLayout own = layout_paragraph(*d.body[i]->para(), pc);
        EXPECT_EQ(own.lines, items[i]->para->lines);
        EXPECT_EQ(own.clusters, items[i]->para->clusters);
        EXPECT_FLOAT_EQ(own.height, items[i]->para->height);
    }
    // Consecutive lines stand one line height apart on the page.
    EXPECT_GT(items[1]->y, items[0]->y);
}

// Catches the keep-with-next measurement laying the next paragraph out
// outside the cache, which cost a second layout of it on every run.
TEST(LayoutScaleTest, KeepWithNextMeasuresTheNextParagraphThroughTheCache) {
    doc::Paragraph heading = para("A heading that stays with the text below it");
    heading.props.keep_next = true;
    std::vector<doc::Block> blocks;
    blocks.emplace_back(std::move(heading));
    blocks.emplace_back(para(doc::builders::words(80, 3)));
    const doc::Document d = doc::builders::doc_of(std::move(blocks));
    LayoutState state;
    const LayoutResult first = layout_document(d, state, LayoutOptions{});
    // The heading and the text each laid out once; placing the text finds
    // the layout the measurement made.
    EXPECT_EQ(state.misses, 2u);
    EXPECT_EQ(state.hits, 1u);
    const auto items = scale_lines_items(first);
    ASSERT_EQ(items.size(), 2u);
    const std::uint64_t misses = state.misses;
    const LayoutResult again = layout_document(d, state, LayoutOptions{});
    EXPECT_EQ(state.misses, misses);
    const auto items_again = scale_lines_items(again);
    ASSERT_EQ(items_again.size(), 2u);
    EXPECT_EQ(items_again[1]->para, items[1]->para);
    EXPECT_EQ(items_again[1]->y, items[1]->y);
}

// Item by item: the same pages, the same items at the same places, and
// text items showing equal paragraph layouts.
void expect_same_layout(const LayoutResult& a, const LayoutResult& b) {
    ASSERT_EQ(a.pages.size(), b.pages.size());
    for (std::size_t p = 0; p < a.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const PageItems& x = a.pages[p].items;
        const PageItems& y = b.pages[p].items;
        ASSERT_EQ(x.size(), y.size());
        EXPECT_EQ(a.pages[p].number, b.pages[p].number);
        EXPECT_EQ(a.pages[p].first_block, b.pages[p].first_block);
        for (std::size_t i = 0; i < x.size(); ++i) {
            ASSERT_EQ(x[i].value.index(), y[i].value.index());
            const auto* l = x[i].get_if<PageItem::Lines>();
            const auto* m = y[i].get_if<PageItem::Lines>();
            if (l == nullptr) continue;
            EXPECT_EQ(l->path, m->path);
            EXPECT_EQ(l->l0, m->l0);
            EXPECT_EQ(l->l1, m->l1);
            EXPECT_EQ(l->x, m->x);
            EXPECT_EQ(l->y, m->y);
            EXPECT_EQ(l->para->lines, m->para->lines);
            EXPECT_EQ(l->para->clusters, m->para->clusters);
            EXPECT_EQ(l->para->glyphs, m->para->glyphs);
        }
    }
}

// A document of many distinct paragraphs: plain ones, a keep-with-next
// heading, a numbered one, an indented one, and a two-column section.
doc::Document mixed_document() {
    std::vector<doc::Block> blocks;
    for (int i = 0; i < 90; ++i) {
        doc::Paragraph p = para(doc::builders::words(20 + i % 37, i));
        if (i % 15 == 0) p.props.keep_next = true;
        if (i % 11 == 0) p.props.indent_left = 36.0f;
        if (i == 45) {
            doc::SectionProps two = doc::Document::create().last_section;
            two.columns.count = 2;
            two.columns.space = 36.0f;
            p.section = two;
        }
        blocks.emplace_back(std::move(p));
    }
    return doc::builders::doc_of(std::move(blocks));
}

// Catches paragraphs laid out ahead on the thread pool under another key or
// with another context than the flow's: the result must be the one a single
// thread gives, and the flow must find the paragraphs in the cache.
TEST(LayoutScaleTest, ParagraphsLaidOutAheadGiveTheSingleThreadResult) {
    const doc::Document d = mixed_document();
    LayoutState threaded;
    const LayoutResult many = layout_document(d, threaded, LayoutOptions{});
    ASSERT_GE(many.pages.size(), 3u);
    // Nearly every paragraph was ready when the flow asked for it.
    EXPECT_GE(threaded.hits, 80u);
    LayoutState single;
    LayoutResult one;
    {
        tbb::global_control only_one(tbb::global_control::max_allowed_parallelism, 1);
        one = layout_document(d, single, LayoutOptions{});
    }
    expect_same_layout(many, one);
    EXPECT_EQ(many.fresh_count, one.fresh_count);
    // And the same as a warm run of the same state.
    const LayoutResult warm = layout_document(d, threaded, LayoutOptions{});
    expect_same_layout(many, warm);
}

}  // namespace
}  // namespace quiltavel::layout::layout_scale_test
