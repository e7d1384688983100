// The paragraph cache: keys of page-dependent paragraphs, fingerprints of the
// bulky inputs, hit and miss counting, and the width measure.

#include "layout/page/para_cache.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"
#include "layout/page/driver.hpp"
#include "layout/page/context_test_support.hpp"

namespace quiltavel::layout::para_cache_test {
namespace {

using doc::builders::para;
using doc::builders::para_of;

doc::InlineObject field(const std::string& instr) {
    doc::InlineObject::Field f;
    f.instr = instr;
    f.result = "1";
    return f;
}

class ParaCacheTest : public ::testing::Test {
protected:
    ParaCacheTest() : doc_(doc::Document::create()) {
        testing::wire_test_context(ctx_, doc_, state_, options_);
        ctx_.title = std::make_shared<const std::string>("Title one");
    }

    ParaKey key(const doc::Paragraph& p, float width = 300.0f, const StyleOverride* inherited = nullptr,
                const std::vector<Exclusion>& exclusions = {}) {
        return build_para_key(ctx_, p, width, inherited, exclusions, std::nullopt, {}).first;
    }

    doc::Document doc_;
    LayoutState state_;
    LayoutOptions options_;
    LayoutContext ctx_;
};

TEST_F(ParaCacheTest, PlainParagraphIsLaidOutOnceForAllPages) {
    const doc::Paragraph p = para("Some text that does not depend on the page.");
    ctx_.page_fields.page = 3;
    const auto first = cached_paragraph_layout(ctx_, p, 300.0f, nullptr, {}, std::nullopt);
    ctx_.page_fields.page = 4;
    const auto second = cached_paragraph_layout(ctx_, p, 300.0f, nullptr, {}, std::nullopt);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(state_.misses, 1u);
    EXPECT_EQ(state_.hits, 1u);
    EXPECT_EQ(state_.used_keys.size(), 1u);
    // Another width is another layout.
    (void)cached_paragraph_layout(ctx_, p, 200.0f, nullptr, {}, std::nullopt);
    EXPECT_EQ(state_.misses, 2u);
}

TEST_F(ParaCacheTest, PageFieldPutsThePageContextAndMarksIntoTheKey) {
    const doc::Paragraph p = para_of({std::string("Page "), field("PAGE")});
    ctx_.page_fields.page = 1;
    const ParaKey k1 = key(p);
    ASSERT_TRUE(k1.page.has_value());
    ctx_.page_fields.page = 2;
    const ParaKey k2 = key(p);
    EXPECT_NE(k1, k2);
    ctx_.page_fields.page = 1;
    EXPECT_EQ(key(p), k1);
    ctx_.page_marks = {PageStart{4, 2}};
    const ParaKey marked = key(p);
    EXPECT_NE(marked, k1);
    EXPECT_NE(marked.marks_hash, 0u);
    ctx_.page_marks = {PageStart{4, 3}};
    EXPECT_NE(key(p), marked);

    const auto a = cached_paragraph_layout(ctx_, p, 300.0f, nullptr, {}, std::nullopt);
    const auto b = cached_paragraph_layout(ctx_, p, 300.0f, nullptr, {}, std::nullopt);
    EXPECT_EQ(a.get(), b.get());
}

TEST_F(ParaCacheTest, PlainParagraphKeyIgnoresPageContext) {
    const doc::Paragraph p = para("no fields");
    ctx_.page_fields.page = 1;
    ctx_.bookmark_fp = 11;
    const ParaKey k1 = key(p);
    ctx_.page_fields.page = 9;
    ctx_.bookmark_fp = 12;
    ctx_.page_marks = {PageStart{1, 9}};
    EXPECT_EQ(key(p), k1);
    EXPECT_FALSE(k1.page.has_value());
    EXPECT_EQ(k1.marks_hash, 0u);
}

TEST_F(ParaCacheTest, PageCountFlagOnlyForCountFieldsWhileWatching) {
    struct Case {
        const char* instr;
        bool watch;
        bool raised;
    };
    for (const Case c : {Case{"SECTION", true, false}, Case{"PAGE", true, false}, Case{"PAGEREF _Toc1 \\h", true, false},
                         Case{"NUMPAGES", true, true}, Case{"SECTIONPAGES", true, true}, Case{"NUMPAGES", false, false}}) {
        ctx_.counts_pages = c.watch;
        ctx_.page_count_needed = false;
        const ParaKey k = key(para_of({field(c.instr)}));
        EXPECT_TRUE(k.page.has_value()) << c.instr;
        EXPECT_EQ(ctx_.page_count_needed, c.raised) << c.instr << " watch " << c.watch;
    }
}

TEST_F(ParaCacheTest, BookmarkFingerprintChangesEveryPageDependentKey) {
    const doc::Paragraph page_para = para_of({field("PAGE")});
    const doc::Paragraph ref_para = para_of({field("PAGEREF mark")});
    ctx_.bookmark_fp = 1;
    const ParaKey a1 = key(page_para);
    const ParaKey b1 = key(ref_para);
    ctx_.bookmark_fp = 2;
    EXPECT_NE(key(page_para), a1);
    EXPECT_NE(key(ref_para), b1);
}

TEST_F(ParaCacheTest, BulkyInputsEnterAsFingerprints) {
    const doc::Paragraph p = para("text");
    const ParaKey plain = key(p);
    EXPECT_EQ(plain.props_fp, 0u);
    EXPECT_EQ(plain.exclusions_fp, 0u);
    EXPECT_EQ(plain.heights_fp, 0u);
    Exclusion e;
    e.top = 0;
    e.bottom = 20;
    e.left = 0;
    e.right = 50;
    const ParaKey excl = key(p, 300.0f, nullptr, {e});
    EXPECT_NE(excl.exclusions_fp, 0u);
    e.right = 60;
    EXPECT_NE(key(p, 300.0f, nullptr, {e}).exclusions_fp, excl.exclusions_fp);
}

TEST_F(ParaCacheTest, InheritedFingerprintsStayEqualAcrossTheMemoReset) {
    const doc::Paragraph p = para("cell text");
    StyleOverride first;
    first.para.indent_left = 1.0f;
    const std::uint64_t fp_first = key(p, 300.0f, &first).props_fp;
    EXPECT_NE(fp_first, 0u);
    for (int i = 2; i <= 64; ++i) {
        StyleOverride o;
        o.para.indent_left = static_cast<float>(i);
        (void)key(p, 300.0f, &o);
    }
    EXPECT_EQ(ctx_.props_memo.size(), 64u);
    StyleOverride extra;
    extra.para.indent_left = 65.0f;
    (void)key(p, 300.0f, &extra);
    EXPECT_EQ(ctx_.props_memo.size(), 1u);  // emptied before the 65th
    EXPECT_EQ(key(p, 300.0f, &first).props_fp, fp_first);
    // A later run (fresh context, same state) gives the same fingerprint.
    LayoutContext again = ctx_;
    again.props_memo.clear();
    EXPECT_EQ(build_para_key(again, p, 300.0f, &first, {}, std::nullopt, {}).first.props_fp, fp_first);
}

TEST_F(ParaCacheTest, DocumentTextsEnterTheKeyOfParagraphsShowingThem) {
    const doc::Paragraph titled = para_of({field("TITLE")});
    const doc::Paragraph plain = para("body");
    ctx_.doc_texts_fp = stable_text_hash("Title one");
    const ParaKey t1 = key(titled);
    const ParaKey p1 = key(plain);
    ctx_.doc_texts_fp = stable_text_hash("Title two");
    EXPECT_NE(key(titled), t1);
    EXPECT_EQ(key(plain), p1);
    for (const char* instr : {"AUTHOR", "FILENAME \\p"}) {
        const doc::Paragraph p = para_of({field(instr)});
        ctx_.doc_texts_fp = 1;
        const ParaKey a = key(p);
        ctx_.doc_texts_fp = 2;
        EXPECT_NE(key(p), a) << instr;
    }
}

TEST_F(ParaCacheTest, CaretOverlayEntersOnlyItsParagraph) {
    const doc::Paragraph a = para("a");
    const doc::Paragraph b = para("b");
    options_.caret_overlay = CaretOverlay{a.rev, 5, 6};
    EXPECT_EQ(key(a).caret_overlay, std::make_optional(std::make_pair<std::uint64_t, std::uint64_t>(5, 6)));
    EXPECT_FALSE(key(b).caret_overlay.has_value());
}

TEST_F(ParaCacheTest, WidthsOfWordsSpacesAndBreaks) {
    const auto w = [&](const std::string& text) {
        doc::Paragraph p = para(text);
        return cached_paragraph_widths(ctx_, p, 100000.0f, nullptr, std::nullopt);
    };
    const auto hello = w("Hello");
    const auto world = w("worldwide");
    const auto both = w("Hello worldwide");
    EXPECT_FLOAT_EQ(hello.first, hello.second);
    EXPECT_FLOAT_EQ(both.first, std::max(hello.first, world.first));
    EXPECT_GT(both.second, hello.second + world.second);  // the space counts between the words
    EXPECT_FLOAT_EQ(w("Hello worldwide ").second, both.second);  // not a trailing one
    const auto broken = w("Hello\nworldwide");
    EXPECT_FLOAT_EQ(broken.second, std::max(hello.second, world.second));

    doc::Paragraph indented = para("Hello");
    indented.props.indent_left = 36.0f;
    indented.props.indent_first = -10.0f;
    indented.renew_stamp();
    const auto ind = cached_paragraph_widths(ctx_, indented, 100000.0f, nullptr, std::nullopt);
    EXPECT_FLOAT_EQ(ind.first, hello.first + 36.0f);
    EXPECT_FLOAT_EQ(ind.second, hello.second + 36.0f);

    const std::uint64_t misses = state_.misses;
    (void)w("Hello");  // a new paragraph of equal short content shares the key
    EXPECT_EQ(state_.misses, misses);
    (void)w("Hello!");  // other content: a new key
    EXPECT_EQ(state_.misses, misses + 1);
}

TEST(StableTextHash, IsFixedKeyAndSeparatesInputs) {
    EXPECT_EQ(stable_text_hash("abc"), stable_text_hash("abc"));
    EXPECT_NE(stable_text_hash("abc"), stable_text_hash("abd"));
    EXPECT_NE(stable_text_hash(""), 0u);
}

// The global key: every document-wide input of paragraph layout that a
// paragraph's change stamp does not cover must change it.
class GlobalKeyTest : public ::testing::Test {
protected:
    GlobalKeyTest() : doc_(doc::Document::create()) {}
    std::uint64_t key() { return compose_global_key(std::uint64_t{42}, 0, doc_, options_); }
    doc::Document doc_;
    LayoutOptions options_;
};

TEST_F(GlobalKeyTest, ChangesWithCompatModeRomanFontsAndMoveNames) {
    const std::uint64_t base = key();
    EXPECT_EQ(key(), base);
    doc_.settings.compat_mode = 14;
    const std::uint64_t compat = key();
    EXPECT_NE(compat, base);
    doc_.settings.roman_fonts = {"Times New Roman"};
    const std::uint64_t roman = key();
    EXPECT_NE(roman, compat);
    doc_.settings.roman_fonts = {"Times New Roma", "n"};
    EXPECT_NE(key(), roman);
    doc_.revisions.push_back(doc::Revision{doc::RevisionKind::Delete, "a", "", std::string("move1")});
    const std::uint64_t moved = key();
    doc_.revisions.back().move_name = "move2";
    EXPECT_NE(key(), moved);
}

TEST_F(GlobalKeyTest, ChangesWithOptionsThatChangeParagraphs) {
    const std::uint64_t base = key();
    options_.numeral_mode = 1;
    EXPECT_NE(key(), base);
    options_.numeral_mode = 0;
    options_.marks[2] = 1;
    EXPECT_NE(key(), base);
    options_.marks[2] = 0;
    EXPECT_EQ(key(), base);
    // The view width is not part of it (it reaches the keys through the widths).
    options_.width = 640.0f;
    EXPECT_EQ(key(), base);
}

TEST_F(GlobalKeyTest, MissingFingerprintNeverRepeatsTheLastKey) {
    const std::uint64_t previous = key();
    const std::uint64_t a = compose_global_key(std::nullopt, previous, doc_, options_);
    const std::uint64_t b = compose_global_key(std::nullopt, a, doc_, options_);
    EXPECT_NE(a, previous);
    EXPECT_NE(b, a);
    EXPECT_NE(a, 0u);
    LayoutState state;
    state.global_key = a;
    state.paragraphs.emplace(ParaKey{}, std::make_shared<const ParaLayout>());
    begin_cache_run(state, b);
    EXPECT_TRUE(state.paragraphs.empty());
}

TEST_F(GlobalKeyTest, StyleChangeEmptiesTheCachesOnTheNextRun) {
    LayoutState state;
    const std::uint64_t k1 = layout_global_key(doc_, state, options_);
    begin_cache_run(state, k1);
    state.paragraphs.emplace(ParaKey{}, std::make_shared<const ParaLayout>());
    EXPECT_EQ(layout_global_key(doc_, state, options_), k1);  // unchanged styles, same key
    doc_.styles.default_para.indent_left = 12.0f;
    const std::uint64_t k2 = layout_global_key(doc_, state, options_);
    EXPECT_NE(k2, k1);
    begin_cache_run(state, k2);
    EXPECT_TRUE(state.paragraphs.empty());
}

// A fingerprint writer that covers the default tab interval only.
void tab_only_fingerprint(const doc::Document& d, std::string& out) { out += std::to_string(d.settings.default_tab); }

// Catches a driver that ignores the state's fingerprint writer: with one, the
// key follows the writer's text and nothing else of the style sheet.
TEST_F(GlobalKeyTest, FingerprintWriterDecidesTheStyleKey) {
    LayoutState state;
    state.fingerprint_writer = &tab_only_fingerprint;
    const std::uint64_t k1 = layout_global_key(doc_, state, options_);
    EXPECT_EQ(layout_global_key(doc_, state, options_), k1);
    doc_.styles.default_para.indent_left = 12.0f;  // outside this writer's text
    EXPECT_EQ(layout_global_key(doc_, state, options_), k1);
    doc_.settings.default_tab = 18.0f;
    EXPECT_NE(layout_global_key(doc_, state, options_), k1);
    EXPECT_EQ(fingerprint_digest("a"), fingerprint_digest("a"));
    EXPECT_NE(fingerprint_digest("a"), fingerprint_digest("b"));
}

}  // namespace
}  // namespace quiltavel::layout::para_cache_test
