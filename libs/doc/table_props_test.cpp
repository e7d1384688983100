#include "doc/table_props.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quiltavel::doc::table_props_test {
namespace {

TEST(RowProps, UnsetValues) {
    RowProps row;
    EXPECT_EQ(row.height_rule, HeightRule::Auto);
    EXPECT_EQ(row.grid_before, 0u);
    EXPECT_EQ(row.grid_after, 0u);
    EXPECT_FALSE(row.header);
    EXPECT_FALSE(row.cant_split);
}

TEST(CellProps, CloneOfChangeChainIsIndependent) {
    CellProps oldest;
    oldest.span = 1;
    CellProps older;
    older.span = 2;
    older.fmt_change = PropChange<CellProps>{1, oldest};
    CellProps cell;
    cell.span = 3;
    cell.fmt_change = PropChange<CellProps>{2, older};

    CellProps copy = cell;
    ASSERT_TRUE(copy.fmt_change && copy.fmt_change->old.fmt_change);
    EXPECT_EQ(copy.fmt_change->old.fmt_change->old.span, 1u);
    copy.fmt_change->old.fmt_change->old.span = 9;
    copy.fmt_change->rev = 5;
    EXPECT_EQ(cell.fmt_change->old.fmt_change->old.span, 1u);
    EXPECT_EQ(cell.fmt_change->rev, 2u);
    EXPECT_NE(copy, cell);
}

TEST(RowProps, CloneCopiesExceptions) {
    RowProps row;
    row.exceptions = TableProps{};
    row.exceptions->style = "Grid";
    RowProps copy = row;
    copy.exceptions->style = "Plain";
    EXPECT_EQ(row.exceptions->style, "Grid");
}

TEST(TableProps, DebugFormNamesEveryFieldInOrder) {
    TableProps props;
    EXPECT_EQ(to_debug_string(props),
              "TableProps { style: None, width: None, width_pct: None, align: None, indent: None, "
              "borders: None, cell_margins: None, fixed: false, look: TableLook { header_row: false, "
              "total_row: false, banded_rows: false, first_column: false, last_column: false, "
              "banded_columns: false }, shading: None, caption: None, description: None, float: None, "
              "fmt_change: None, bidi_visual: false }");
}

TEST(TableProps, DebugFormOfValues) {
    TableProps props;
    props.style = "Grid \"A\"\n";
    props.width = 0.5f;
    props.width_pct = 1e16f;
    props.indent = -3.0f;
    props.cell_margins = std::array<float, 4>{0.0f, 1.5e-5f, std::nanf(""), 12.25f};
    props.shading = Rgb{255, 128, 0};
    props.align = Align::Center;
    const std::string text = to_debug_string(props);
    EXPECT_NE(text.find("style: Some(\"Grid \\\"A\\\"\\n\")"), std::string::npos) << text;
    EXPECT_NE(text.find("width: Some(0.5)"), std::string::npos) << text;
    EXPECT_NE(text.find("width_pct: Some(1e16)"), std::string::npos) << text;
    EXPECT_NE(text.find("indent: Some(-3.0)"), std::string::npos) << text;
    EXPECT_NE(text.find("cell_margins: Some([0.0, 1.5e-5, NaN, 12.25])"), std::string::npos) << text;
    EXPECT_NE(text.find("shading: Some(Rgb(255, 128, 0))"), std::string::npos) << text;
    EXPECT_NE(text.find("align: Some(Center)"), std::string::npos) << text;
}

TEST(CellProps, DebugFormPrintsChangeChainAndEnums) {
    CellProps cell;
    cell.vmerge = VMerge::Restart;
    cell.partial_margins = std::array<std::optional<float>, 4>{1.0f, std::nullopt, std::nullopt, 2.0f};
    cell.fmt_change = PropChange<CellProps>{4, CellProps{}};
    const std::string text = to_debug_string(cell);
    EXPECT_EQ(text.rfind("CellProps { width: None, width_pct: None, span: 0, vmerge: Restart,", 0), 0u) << text;
    EXPECT_NE(text.find("partial_margins: Some([Some(1.0), None, None, Some(2.0)])"), std::string::npos) << text;
    EXPECT_NE(text.find("fmt_change: Some(PropChange { rev: 4, old: CellProps { width: None"), std::string::npos)
        << text;
}

}  // namespace
}  // namespace quiltavel::doc::table_props_test
