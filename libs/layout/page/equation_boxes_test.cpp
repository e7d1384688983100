#include "layout/page/equation_boxes.hpp"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace quiltavel::layout::equation_test {

// A stand-in for the equation layout context: it records, for every box it
// makes, the path it saw.
struct FakeContext {
    std::vector<std::uint64_t> node_stack;
    std::vector<std::pair<std::uint64_t, std::size_t>> path_stack;
};

struct FakeBox {
    std::string kind;
    std::vector<std::pair<std::uint64_t, std::size_t>> path;
    std::uint32_t p32 = 0;
    std::uint64_t p64 = 0;
};

FakeBox math_sequence_box(FakeContext& ctx, const std::vector<int>& nodes, std::uint32_t p32, std::uint64_t p64) {
    return FakeBox{"seq" + std::to_string(nodes.size()), ctx.path_stack, p32, p64};
}

FakeBox math_empty_box(FakeContext& ctx, std::uint32_t p32) { return FakeBox{"empty", ctx.path_stack, p32, 0}; }

TEST(LayoutArguments, EmptyNumeratorAndRecordedIndices) {
    FakeContext ctx;
    ctx.node_stack = {5, 9};
    ctx.path_stack = {{5, 0}};
    const std::vector<std::vector<int>> args{{}, {1, 2}};
    std::vector<FakeBox> out;
    layout_arguments(args, 0, ctx, 7, 11, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, "empty");
    EXPECT_EQ(out[0].p32, 7u);
    EXPECT_EQ(out[1].kind, "seq2");
    EXPECT_EQ(out[1].p64, 11u);
    const std::vector<std::pair<std::uint64_t, std::size_t>> expected{{5, 0}, {9, 1}};
    EXPECT_EQ(out[1].path, expected);
    EXPECT_EQ(ctx.path_stack.size(), 1u);  // back to its earlier depth
}

TEST(LayoutArguments, RootRecordsNodeZeroFromTheFirstIndex) {
    FakeContext ctx;
    const std::vector<std::vector<int>> args{{1}};
    std::vector<FakeBox> out;
    layout_arguments(args, 3, ctx, 0, 0, out);
    ASSERT_EQ(out.size(), 1u);
    const std::vector<std::pair<std::uint64_t, std::size_t>> expected{{0, 3}};
    EXPECT_EQ(out[0].path, expected);
    EXPECT_TRUE(ctx.path_stack.empty());
}

}  // namespace quiltavel::layout::equation_test
