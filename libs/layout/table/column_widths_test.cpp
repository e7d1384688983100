#include "layout/table/column_widths.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "layout/table/table_test_support.hpp"

namespace quiltavel::layout::column_widths_test {
namespace {

using table_test::grid_table;

ColumnSizing sizing(float available, std::uint32_t compat = 15) {
    ColumnSizing s;
    s.available = available;
    s.compat_mode = compat;
    return s;
}

TEST(TableColumns, EmptyGridTakesAvailableOverColumnCount) {
    doc::Table table = grid_table(2, 3, 10.0f);
    table.grid.clear();
    const TableColumns cols = table_columns(table, nullptr, sizing(300.0f));
    ASSERT_EQ(cols.count, 3u);
    EXPECT_EQ(cols.widths, (std::vector<float>{100.0f, 100.0f, 100.0f}));
    EXPECT_EQ(cols.positions, (std::vector<float>{0.0f, 100.0f, 200.0f, 300.0f}));
    EXPECT_FLOAT_EQ(cols.width, 300.0f);
}

TEST(TableColumns, BadGridEntriesAreReplaced) {
    doc::Table table = grid_table(1, 4, 10.0f);
    table.grid = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.0f, -3.0f};
    const TableColumns cols = table_columns(table, nullptr, sizing(1000.0f));
    EXPECT_EQ(cols.widths, (std::vector<float>{72.0f, 72.0f, 4.0f, 4.0f}));
}

TEST(TableColumns, SpansWidenTheGridAndCapAt63) {
    doc::Table table = grid_table(1, 1, 10.0f);
    table.rows[0].cells[0].props.span = 70;
    EXPECT_EQ(declared_column_count(table), 63u);
    table.rows[0].cells[0].props.span = 0;
    EXPECT_EQ(row_grid_width(table.rows[0]), 1u);
}

TEST(TableColumns, PercentTargetIsCappedAtTenTimesThenGuarded) {
    doc::Table table = grid_table(1, 2, 50.0f);
    table.props.width_pct = 2000.0f;
    table.props.fixed = true;  // keeps the overflow guard out: the target shows
    ColumnSizing s = sizing(300.0f);
    s.pct_base = 400.0f;
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, s).width, 4000.0f);
    table.props.fixed = false;
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, s).width, 300.0f);
    // Nested tables take percentages of the available width.
    table.props.fixed = true;
    s.depth = 2;
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, s).width, 3000.0f);
}

TEST(TableColumns, TinyGridScalesProportionallyToTarget) {
    doc::Table table = grid_table(1, 2, 0.25f);
    table.grid = {0.125f, 0.375f};
    table.props.width = 200.0f;
    const TableColumns cols = table_columns(table, nullptr, sizing(1000.0f));
    EXPECT_FLOAT_EQ(cols.widths[0], 50.0f);
    EXPECT_FLOAT_EQ(cols.widths[1], 150.0f);
}

TEST(TableColumns, OverflowGuardSparesFixedTables) {
    doc::Table table = grid_table(1, 2, 80.0f);  // 160 = 1.6 x 100
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, sizing(100.0f)).width, 100.0f);
    table.props.fixed = true;
    bool measured = false;
    ColumnSizing s = sizing(100.0f);
    s.content_widths = [&] {
        measured = true;
        return std::optional<std::vector<ContentWidth>>{};
    };
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, s).width, 160.0f);
    EXPECT_FALSE(measured);
}

TEST(TableColumns, UniformCellWidthsReplaceTheGrid) {
    doc::Table table = grid_table(2, 2, 50.0f);
    for (auto& row : table.rows) {
        row.cells[0].props.width = 30.0f;
        row.cells[1].props.width = 70.0f;
    }
    EXPECT_EQ(table_columns(table, nullptr, sizing(500.0f)).widths, (std::vector<float>{30.0f, 70.0f}));
    table.rows[1].cells[1].props.width = 69.0f;
    EXPECT_EQ(table_columns(table, nullptr, sizing(500.0f)).widths, (std::vector<float>{50.0f, 50.0f}));
}

TEST(ColumnFitting, PreferredWidthTakesDeficitEvenlyFromSlack) {
    std::vector<float> widths{70.0f, 60.0f, 200.0f};
    const std::vector<ContentWidth> contents{{100.0f, 100.0f}, {50.0f, 50.0f}, {100.0f, 100.0f}};
    fit_columns_to_content(widths, contents, 1000.0f, 330.0f, false);
    EXPECT_FLOAT_EQ(widths[0], 100.0f);
    EXPECT_FLOAT_EQ(widths[1], 50.0f);
    EXPECT_FLOAT_EQ(widths[2], 180.0f);
}

TEST(ColumnFitting, AutomaticTablesInterpolateBetweenMinimaAndMaxima) {
    const std::vector<ContentWidth> contents{{10.0f, 100.0f}, {20.0f, 50.0f}};
    struct Case {
        float available;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {200.0f, {100.0f, 50.0f}},   // room for the maxima
        {90.0f, {55.0f, 35.0f}},     // halfway
        {20.0f, {6.6666665f, 13.333333f}},  // minima, then capped to the limit
    };
    for (const Case& c : cases) {
        std::vector<float> widths{1.0f, 1.0f};
        fit_columns_to_content(widths, contents, c.available, 2.0f, true);
        ASSERT_EQ(widths.size(), 2u);
        EXPECT_NEAR(widths[0], c.expected[0], 1e-4) << c.available;
        EXPECT_NEAR(widths[1], c.expected[1], 1e-4) << c.available;
    }
}

TEST(ColumnFitting, AutomaticColumnsNeverNarrowerThanFour) {
    std::vector<float> widths{50.0f, 50.0f};
    fit_columns_to_content(widths, {{0.0f, 0.0f}, {0.0f, 0.0f}}, 100.0f, 100.0f, true);
    EXPECT_EQ(widths, (std::vector<float>{4.0f, 4.0f}));
}

TEST(ColumnFitting, MeasuredListOfOtherLengthOnlyCaps) {
    std::vector<float> widths{300.0f, 300.0f};
    fit_columns_to_content(widths, {{1.0f, 2.0f}}, 400.0f, 500.0f, true);
    EXPECT_FLOAT_EQ(widths[0] + widths[1], 500.0f);
}

TEST(TableOffset, FollowsAlignmentIndentAndCompatibilityMode) {
    doc::Table table = grid_table(1, 1, 100.0f);
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, sizing(300.0f, 14)).x, -5.4f);
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, sizing(300.0f, 15)).x, 0.0f);
    doc::Borders borders;
    borders.left = doc::Border{doc::BorderStyle::Single, 1.0f, std::nullopt, 0.0f};
    table.rows[0].cells[0].props.borders = borders;
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, sizing(300.0f, 15)).x, 0.5f);
    table.props.indent = 10.0f;
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, sizing(300.0f, 15)).x, 10.5f);
    table.props.align = doc::Align::Right;
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, sizing(300.0f, 15)).x, 200.0f);
    table.props.bidi_visual = true;
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, sizing(300.0f, 15)).x, 0.0f);
    table.props.align = doc::Align::Left;
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, sizing(300.0f, 15)).x, 200.0f - 10.5f);
    table.props.bidi_visual = false;
    table.props.align = doc::Align::Center;
    table.props.fixed = true;
    table.grid = {500.0f};
    EXPECT_FLOAT_EQ(table_columns(table, nullptr, sizing(300.0f, 15)).x, -100.0f);
}

TEST(CellMargins, TableThenStyleThenCellSides) {
    doc::StyleSheet sheet;
    doc::Style style;
    style.id = "Grid";
    style.kind = doc::StyleKind::Table;
    style.table = doc::TableStyleParts{};
    style.table->cell_margins = doc::CellMargins{5.0f, 6.0f, 7.0f, 8.0f};
    sheet.styles.push_back(style);

    doc::Table table = grid_table(1, 1, 100.0f);
    EXPECT_EQ(effective_cell_margins(sheet, table, 0, 0), kDefaultCellMargins);
    table.props.style = "Grid";
    EXPECT_EQ(effective_cell_margins(sheet, table, 0, 0), (MarginRecord{5.0f, 6.0f, 7.0f, 8.0f}));
    table.props.style = "Missing";
    EXPECT_EQ(effective_cell_margins(sheet, table, 0, 0), kDefaultCellMargins);
    table.props.style = "Grid";
    table.props.cell_margins = MarginRecord{1.0f, 2.0f, 3.0f, 4.0f};
    std::array<std::optional<float>, 4> partial{};
    partial[3] = 9.0f;
    table.rows[0].cells[0].props.partial_margins = partial;
    EXPECT_EQ(effective_cell_margins(sheet, table, 0, 0), (MarginRecord{1.0f, 2.0f, 3.0f, 9.0f}));
    EXPECT_EQ(effective_cell_margins(sheet, table, 3, 0), (MarginRecord{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_FLOAT_EQ(table_first_cell_margin(sheet, doc::Table{}), 5.4f);
}

}  // namespace
}  // namespace quiltavel::layout::column_widths_test
