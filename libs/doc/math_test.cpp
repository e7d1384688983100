#include "doc/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quiltavel::doc::math_test {
namespace {

MNode run(std::string text) { return MNode::run(MRun::create(std::move(text))); }

MNode run_with(std::string text, void (*set)(MRun&)) {
    MRun r = MRun::create(std::move(text));
    set(r);
    return MNode::run(std::move(r));
}

std::vector<std::string> run_texts(const MathList& list) {
    std::vector<std::string> out;
    for (const MNode& n : list) {
        const MRun* r = n.as_run();
        out.push_back(r != nullptr ? r->text : std::string("<node>"));
    }
    return out;
}

// `inner` placed `levels` list levels deep, each level a Boxed node; the
// returned list is level 0.
MathList nest(std::size_t levels, MathList inner) {
    for (std::size_t i = 0; i < levels; ++i) {
        MathList outer;
        outer.push_back(MNode(MNode::Boxed{std::move(inner)}));
        inner = std::move(outer);
    }
    return inner;
}

// The list `levels` levels below `top` through the Boxed chain.
const MathList& descend(const MathList& top, std::size_t levels) {
    const MathList* list = &top;
    for (std::size_t i = 0; i < levels; ++i) list = list->front().child(0);
    return *list;
}

TEST(MathRun, CreateLeavesEveryPropertyUnset) {
    const MRun r = MRun::create("x");
    EXPECT_EQ(r.text, "x");
    EXPECT_FALSE(r.sty.has_value());
    EXPECT_EQ(r.scr, MathScr::Roman);
    EXPECT_FALSE(r.nor);
    EXPECT_FALSE(r.lit);
    EXPECT_FALSE(r.size.has_value());
    EXPECT_FALSE(r.color.has_value());
    EXPECT_FALSE(r.font.has_value());
    EXPECT_FALSE(r.brk.has_value());
}

TEST(MathNode, TagValuesFollowTheVariantOrder) {
    EXPECT_EQ(run("a").index(), 0U);
    EXPECT_EQ(MNode(MNode::Frac{}).index(), 1U);
    EXPECT_EQ(MNode(MNode::Delim{}).index(), 5U);
    EXPECT_EQ(MNode(MNode::Phant{}).index(), 15U);
}

TEST(MathMerge, EqualRunsJoinAndBreaksKeepThemApart) {
    MathList plain{run("a"), run("b")};
    EXPECT_EQ(run_texts(merge_adjacent_math_runs(plain)), (std::vector<std::string>{"ab"}));

    MathList second_breaks{run("a"), run_with("b", [](MRun& r) { r.brk = 0; })};
    EXPECT_EQ(run_texts(merge_adjacent_math_runs(second_breaks)), (std::vector<std::string>{"a", "b"}));

    MathList first_breaks{run_with("a", [](MRun& r) { r.brk = 3; }), run("b")};
    const MathList merged = merge_adjacent_math_runs(first_breaks);
    ASSERT_EQ(run_texts(merged), (std::vector<std::string>{"ab"}));
    EXPECT_EQ(merged[0].as_run()->brk, std::optional<std::uint8_t>(3));
}

TEST(MathMerge, DifferentPropertiesStayApart) {
    const std::vector<void (*)(MRun&)> setters = {
        [](MRun& r) { r.sty = MathSty::Bold; },     [](MRun& r) { r.scr = MathScr::Fraktur; },
        [](MRun& r) { r.nor = true; },              [](MRun& r) { r.lit = true; },
        [](MRun& r) { r.size = 12.0F; },            [](MRun& r) { r.color = Rgb{1, 2, 3}; },
        [](MRun& r) { r.font = std::string("X"); },
    };
    for (std::size_t i = 0; i < setters.size(); ++i) {
        MathList list{run("a"), run_with("b", setters[i])};
        EXPECT_EQ(merge_adjacent_math_runs(list).size(), 2U) << "property " << i;
    }
    MathList same_size{run_with("a", [](MRun& r) { r.size = 12.0F; }), run_with("b", [](MRun& r) { r.size = 12.0F; })};
    EXPECT_EQ(merge_adjacent_math_runs(same_size).size(), 1U);
}

TEST(MathMerge, NanSizesNeverMerge) {
    auto nan = [](MRun& r) { r.size = std::numeric_limits<float>::quiet_NaN(); };
    MathList list{run_with("a", nan), run_with("b", nan)};
    EXPECT_EQ(merge_adjacent_math_runs(list).size(), 2U);
}

TEST(MathMerge, KeepsEmptyRunsAndMergesThem) {
    MathList list{run(""), run("a"), MNode(MNode::Boxed{}), run("")};
    const MathList merged = merge_adjacent_math_runs(list);
    EXPECT_EQ(run_texts(merged), (std::vector<std::string>{"a", "<node>", ""}));
}

TEST(MathMerge, ReachesFractionsDelimitersAndMatrixCells) {
    MNode::Frac frac;
    frac.num = {run("1"), run("2")};
    MNode::Delim delim;
    delim.beg = U'(';
    delim.elems = {{run("x"), run("y")}, {run("p"), run("q")}};
    MNode::Matrix matrix;
    matrix.rows = {{{run("a"), run("b")}}, {{run("c"), run("d")}, {}}};
    matrix.col_jc = {ColJc::Left};

    const MathList merged = merge_adjacent_math_runs({MNode(frac), MNode(delim), MNode(matrix)});
    ASSERT_EQ(merged.size(), 3U);
    EXPECT_EQ(run_texts(merged[0].get_if<MNode::Frac>()->num), (std::vector<std::string>{"12"}));
    const auto* d = merged[1].get_if<MNode::Delim>();
    EXPECT_EQ(d->beg, std::optional<char32_t>(U'('));
    EXPECT_EQ(run_texts(d->elems[1]), (std::vector<std::string>{"pq"}));
    const auto* m = merged[2].get_if<MNode::Matrix>();
    EXPECT_EQ(run_texts(m->rows[1][0]), (std::vector<std::string>{"cd"}));
    EXPECT_TRUE(m->rows[1][1].empty());
    EXPECT_EQ(m->col_jc, (std::vector<ColJc>{ColJc::Left}));
}

// Merging descends into child lists down to level 64 and leaves deeper lists as they are.
TEST(MathMerge, StopsDescendingBelowLevel64) {
    const MathList at64 = merge_adjacent_math_runs(nest(64, {run("a"), run("b")}));
    EXPECT_EQ(run_texts(descend(at64, 64)), (std::vector<std::string>{"ab"}));

    const MathList at65 = merge_adjacent_math_runs(nest(65, {run("a"), run("b")}));
    EXPECT_EQ(run_texts(descend(at65, 65)), (std::vector<std::string>{"a", "b"}));
}

TEST(MathMerge, VeryDeepTreeIsMergedOnlyNearTheTop) {
    MathList deep = nest(1000, {run("x"), run("y")});
    // A mergeable pair at level 1, beside the deep chain.
    MathList top;
    top.push_back(MNode(MNode::Boxed{{run("p"), run("q")}}));
    for (MNode& n : deep) top.push_back(std::move(n));

    const MathList merged = merge_adjacent_math_runs(std::move(top));
    ASSERT_EQ(merged.size(), 2U);
    EXPECT_EQ(run_texts(*merged[0].child(0)), (std::vector<std::string>{"pq"}));
    const MathList* list = merged[1].child(0);
    for (std::size_t level = 2; level <= 1000; ++level) list = list->front().child(0);
    EXPECT_EQ(run_texts(*list), (std::vector<std::string>{"x", "y"}));
}

TEST(MathDepth, ThirtyOneNestedFractionsExceed) {
    auto chain = [](std::size_t count) {
        MNode node = run("z");
        for (std::size_t i = 0; i < count; ++i) {
            MNode::Frac f;
            f.num.push_back(std::move(node));
            node = MNode(std::move(f));
        }
        return node;
    };
    EXPECT_FALSE(math_exceeds_depth(run("a")));
    EXPECT_FALSE(math_exceeds_depth(chain(30)));
    EXPECT_TRUE(math_exceeds_depth(chain(31)));
}

TEST(MathWalk, VisitsRunsInDocumentOrderDownToLevel64) {
    MNode::Script script;
    script.kind = ScriptKind::SubSup;
    script.base = {run("b")};
    script.sub = {run("s")};
    script.sup = {run("p")};
    MNode::Frac frac;
    frac.num = {run("n"), MNode(script)};
    frac.den = {run("d")};
    const MathList list{run("start"), MNode(frac), run("end")};
    std::vector<std::string> seen;
    MNode::walk(list, [&](const MRun& r) { seen.push_back(r.text); }, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "n", "b", "s", "p", "d", "end"}));

    for (const auto& [levels, visited] : {std::pair{64U, true}, std::pair{65U, false}}) {
        const MathList deep = nest(levels, {run("deep")});
        std::size_t count = 0;
        MNode::walk(deep, [&](const MRun&) { ++count; }, 0);
        EXPECT_EQ(count, visited ? 1U : 0U) << "level " << levels;
    }
}

TEST(MathWalk, MutableVisitorChangesEveryRun) {
    MNode::Rad rad;
    rad.e = {run("x")};
    MathList list{run("a"), MNode(rad)};
    MNode::walk(list, [](MRun& r) { r.color = Rgb{9, 8, 7}; }, 0);
    EXPECT_EQ(list[0].as_run()->color, (Rgb{9, 8, 7}));
    EXPECT_EQ(list[1].child(1)->front().as_run()->color, (Rgb{9, 8, 7}));
}

TEST(MathHashRun, OnlyPlainTopLevelRunsCount) {
    EXPECT_TRUE(math_has_hash_run({run("E=mc^2#(1)")}));
    EXPECT_FALSE(math_has_hash_run({run_with("x#1", [](MRun& r) { r.nor = true; })}));
    EXPECT_FALSE(math_has_hash_run({run_with("x#1", [](MRun& r) { r.lit = true; })}));
    MNode::Frac frac;
    frac.num = {run("#")};
    EXPECT_FALSE(math_has_hash_run({MNode(frac)}));
}

TEST(MathChildren, NumberingOfEveryVariant) {
    MNode::Matrix matrix;
    matrix.rows = {{}, {{run("c0")}, {run("c1")}}, {{run("c2")}}};
    const MNode m(matrix);
    EXPECT_EQ(m.child_count(), 3U);
    EXPECT_EQ(m.child(0)->front().as_run()->text, "c0");
    EXPECT_EQ(m.child(2)->front().as_run()->text, "c2");
    EXPECT_EQ(m.child(3), nullptr);

    MNode::Nary nary;
    nary.e = {run("e")};
    const MNode n(nary);
    EXPECT_EQ(n.child_count(), 3U);
    EXPECT_EQ(n.child(2)->front().as_run()->text, "e");

    MNode::Lim lim;
    lim.lim = {run("l")};
    EXPECT_EQ(MNode(lim).child(1)->front().as_run()->text, "l");

    EXPECT_EQ(MNode(MNode::Script{}).child(3), nullptr);
    EXPECT_EQ(run("r").child(0), nullptr);
    EXPECT_EQ(run("r").child_count(), 0U);
    MNode::Delim delim;
    delim.elems.resize(2);
    EXPECT_EQ(MNode(delim).child_count(), 2U);
    EXPECT_EQ(MNode(delim).child(2), nullptr);
}

TEST(MathMapChildren, KeepsScalarsAndMapsEveryList) {
    MNode::Nary nary;
    nary.chr = U'∫';
    nary.lim_loc = LimLoc::SubSup;
    nary.sub_hide = true;
    nary.sub = {run("0")};
    nary.sup = {run("1")};
    nary.e = {run("x")};
    const MNode mapped = MNode::map_children(MNode(nary), [](MathList l) {
        l.push_back(MNode::run(MRun::create("!")));
        return l;
    });
    const auto* out = mapped.get_if<MNode::Nary>();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->chr, U'∫');
    EXPECT_EQ(out->lim_loc, std::optional<LimLoc>(LimLoc::SubSup));
    EXPECT_TRUE(out->sub_hide);
    EXPECT_EQ(out->sub.size(), 2U);
    EXPECT_EQ(out->sup.size(), 2U);
    EXPECT_EQ(out->e.size(), 2U);

    const MNode r = MNode::map_children(run("leaf"), [](MathList) { return MathList{}; });
    EXPECT_EQ(r, run("leaf"));
}

TEST(MathEquality, IsStructural) {
    MNode::Frac a;
    a.num = {run("1")};
    a.den = {MNode(MNode::Bar{true, {run("x")}})};
    MNode::Frac b = a;
    EXPECT_TRUE(MNode::eq(MNode(a), MNode(b)));

    b.den = {MNode(MNode::Bar{true, {run("y")}})};
    EXPECT_FALSE(MNode::eq(MNode(a), MNode(b)));

    MNode::Frac c = a;
    c.num.push_back(run("2"));
    EXPECT_FALSE(MNode::eq(MNode(a), MNode(c)));

    EXPECT_FALSE(MNode::eq(MNode(MNode::Boxed{}), MNode(MNode::Bar{})));
}

}  // namespace
}  // namespace quiltavel::doc::math_test
