#include "doc/position.hpp"

#include <gtest/gtest.h>

namespace quiltavel::doc::position_test {
namespace {

TEST(Position, PathDisplayAndErrorTexts) {
    EXPECT_EQ(path_display({2, 0, 1, 3}), "2/0/1/3");
    EXPECT_EQ(path_display({}), "");
    EXPECT_EQ(EditError::no_paragraph({2, 0, 1, 3}).message(), "no paragraph at 2/0/1/3");
    EXPECT_EQ(EditError::no_story(StoryRef::part(9)).message(), "no story Part(9)");
    EXPECT_EQ(EditError::no_story(StoryRef::body()).message(), "no story Body");
    EXPECT_EQ(EditError::not_char_boundary(5).message(), "offset 5 is not a character boundary in the paragraph");
    EXPECT_EQ(EditError::plain("range spans stories").message(), "range spans stories");
}

TEST(Position, PathsAndPositionsSortInDocumentOrder) {
    const BlockPath a{2};
    const BlockPath b{2, 0, 0, 0};
    const BlockPath c{3};
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(Pos::in_body(5, 9), (Pos{StoryRef::part(0), {0}, 0}));
    EXPECT_LT((Pos{StoryRef::part(2), {9}, 0}), (Pos{StoryRef::part(7), {0}, 0}));
    EXPECT_LT(Pos::in_body(1, 3), Pos::in_body(1, 4));
    EXPECT_EQ(Pos::in_body(1, 4), (Pos{StoryRef::body(), block_path_single(1), 4}));
}

TEST(Position, CellOfPathAndSiblingPaths) {
    EXPECT_EQ(cell_of_path({2, 1, 0, 3}), (CellOfPath{{2}, 1, 0}));
    EXPECT_EQ(cell_of_path({4, 0, 1, 2, 3, 0, 1}), (CellOfPath{{4, 0, 1, 2}, 3, 0}));
    EXPECT_EQ(cell_of_path({5}), std::nullopt);
    EXPECT_EQ(cell_of_path({5, 1, 2}), std::nullopt);
    EXPECT_EQ(with_last_index({2, 1, 0, 3}, 7), (BlockPath{2, 1, 0, 7}));
    EXPECT_EQ(with_last_index({}, 7), BlockPath{});
}

}  // namespace
}  // namespace quiltavel::doc::position_test
