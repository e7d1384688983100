#include "docx/read/tables.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "docx/read/read_context.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::tables_test {
namespace {

class TableReader : public ::testing::Test {
 protected:
  TableReader() : ctx(parts) {}
  std::optional<doc::Table> read(std::string_view inner, std::uint64_t depth = 0) {
    auto parsed = parse_xml_part(testing::xml_part("w:tbl", inner));
    EXPECT_TRUE(parsed.has_value());
    return read_table(ctx, story, parsed ? *parsed : XmlElement{}, {}, depth);
  }
  PartMap parts;
  ReadContext ctx;
  StoryState story;
};

std::string cell(std::string_view text, std::string_view tc_pr = {}) {
  std::string out = "<w:tc>";
  if (!tc_pr.empty()) out += "<w:tcPr>" + std::string(tc_pr) + "</w:tcPr>";
  return out + "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p></w:tc>";
}

std::string cell_text(const doc::Cell& c) {
  std::string out;
  for (const doc::BlockPtr& block : c.blocks) {
    if (const doc::Paragraph* p = block->para()) out += p->text;
  }
  return out;
}

TEST_F(TableReader, NoRowWithACellGivesNoTable) {
  EXPECT_EQ(read(R"(<w:tblPr/><w:tblGrid><w:gridCol w:w="100"/></w:tblGrid>)"), std::nullopt);
  EXPECT_EQ(read(R"(<w:tr><w:trPr/></w:tr><w:tr/>)"), std::nullopt);
}

TEST_F(TableReader, GridCellsAndText) {
  std::optional<doc::Table> t =
      read(R"(<w:tblPr><w:tblW w:w="2880"/></w:tblPr><w:tblGrid><w:gridCol w:w="1440"/><w:gridCol w:w="-5"/>)"
           R"(<w:gridCol w:w="x"/></w:tblGrid><w:tr>)" +
           cell("A") + cell("B") + "</w:tr><w:tr><w:trPr><w:tblHeader/></w:trPr>" + cell("C") + "</w:tr>");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->grid, (std::vector<float>{72.0f, 0.0f, 0.0f}));
  EXPECT_EQ(t->props.width, 144.0f);
  ASSERT_EQ(t->rows.size(), 2u);
  ASSERT_EQ(t->rows[0].cells.size(), 2u);
  EXPECT_EQ(cell_text(t->rows[0].cells[0]), "A");
  EXPECT_EQ(cell_text(t->rows[0].cells[1]), "B");
  EXPECT_EQ(cell_text(t->rows[1].cells[0]), "C");
  EXPECT_TRUE(t->rows[1].props.header);
  EXPECT_EQ(t->rows[0].cells[0].props.span, 1u);
}

// Without w:tblGrid the widest row (in spans) decides the made-up grid.
TEST_F(TableReader, MadeUpGrid) {
  std::optional<doc::Table> t = read("<w:tr>" + cell("a") + cell("b", R"(<w:gridSpan w:val="2"/>)") + "</w:tr><w:tr>" +
                                     cell("1") + cell("2") + cell("3") + cell("4") + "</w:tr>");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->grid, std::vector<float>(4, 72.0f));

  std::string wide = "<w:tr>";
  for (int i = 0; i < 2; ++i) wide += cell("x", R"(<w:gridSpan w:val="50"/>)");
  std::optional<doc::Table> capped = read(wide + "</w:tr>");
  ASSERT_TRUE(capped);
  EXPECT_EQ(capped->grid.size(), 63u);
}

// A horizontally merged cell folds into its neighbour and its text is dropped.
TEST_F(TableReader, HorizontalMerge) {
  std::optional<doc::Table> t =
      read("<w:tr>" + cell("first", R"(<w:hMerge w:val="restart"/>)") + cell("gone", "<w:hMerge/>") + cell("third") +
           "</w:tr><w:tr>" + cell("lead", "<w:hMerge/>") + "</w:tr>");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->rows[0].cells.size(), 2u);
  EXPECT_EQ(t->rows[0].cells[0].props.span, 2u);
  EXPECT_EQ(cell_text(t->rows[0].cells[0]), "first");
  EXPECT_EQ(cell_text(t->rows[0].cells[1]), "third");
  // A continuing cell that starts its row is an ordinary cell.
  ASSERT_EQ(t->rows[1].cells.size(), 1u);
  EXPECT_EQ(cell_text(t->rows[1].cells[0]), "lead");

  std::optional<doc::Table> big = read("<w:tr>" + cell("a", R"(<w:gridSpan w:val="60"/>)") +
                                       cell("b", R"(<w:hMerge/><w:gridSpan w:val="10"/>)") + "</w:tr>");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->rows[0].cells[0].props.span, 63u);
}

TEST_F(TableReader, VerticalMergeIsKeptAsWritten) {
  std::optional<doc::Table> t = read("<w:tr>" + cell("a", "<w:vMerge/>") + "</w:tr>");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->rows[0].cells[0].props.vmerge, doc::VMerge::Continue);
}

TEST_F(TableReader, RowAndCellLimits) {
  std::string row = "<w:tr>";
  for (int i = 0; i < 70; ++i) row += cell("c");
  row += "</w:tr>";
  std::optional<doc::Table> t = read(row);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->rows[0].cells.size(), 63u);

  std::string rows;
  for (int i = 0; i < 32770; ++i) rows += "<w:tr><w:tc/></w:tr>";
  std::optional<doc::Table> tall = read(rows);
  ASSERT_TRUE(tall);
  EXPECT_EQ(tall->rows.size(), 32767u);
  // A cell with only its properties keeps an empty block list for the final normalisation.
  EXPECT_TRUE(tall->rows[0].cells[0].blocks.empty());
}

TEST_F(TableReader, ContentControlsAroundRows) {
  std::string sdt = R"(<w:sdt><w:sdtPr><w:tag w:val="rows"/></w:sdtPr><w:sdtContent>)";
  std::optional<doc::Table> t =
      read("<w:tr>" + cell("1") + "</w:tr>" + sdt + "<w:tr>" + cell("2") + "</w:tr><w:tr>" + cell("3") +
           "</w:tr></w:sdtContent></w:sdt><w:sdt><w:sdtContent><w:bookmarkStart w:id=\"1\" w:name=\"b\"/>"
           "</w:sdtContent></w:sdt><w:customXml><w:tr>" +
           cell("4") + "</w:tr></w:customXml><w:sdt><w:sdtPr/><w:tr>" + cell("lost") + "</w:tr></w:sdt>");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->rows.size(), 4u);
  EXPECT_TRUE(t->rows[0].controls.open.empty());
  ASSERT_EQ(t->rows[1].controls.open.size(), 1u);
  EXPECT_TRUE(t->rows[1].controls.open[0].block);
  EXPECT_EQ(t->rows[1].controls.close, 0u);
  EXPECT_TRUE(t->rows[2].controls.open.empty());
  EXPECT_EQ(t->rows[2].controls.close, 1u);
  // The control around no row is dropped; custom XML leaves no trace.
  EXPECT_EQ(t->rows[3].controls, doc::ControlWrap{});
  EXPECT_EQ(cell_text(t->rows[3].cells[0]), "4");
}

TEST(CollectWrappedChildren, NestedControlsAndDepthLimit) {
  auto parsed = parse_xml_part(testing::xml_part(
      "w:tbl", R"(<w:sdt><w:sdtContent><w:sdt><w:sdtContent><w:tr/></w:sdtContent></w:sdt><w:tr/>)"
               R"(</w:sdtContent></w:sdt>)"));
  ASSERT_TRUE(parsed);
  std::vector<WrappedChild> out;
  std::vector<doc::ContentControl> pending;
  collect_wrapped_children(*parsed, "w:tr", out, pending);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].wrap.open.size(), 2u);
  EXPECT_EQ(out[0].wrap.close, 1u);
  EXPECT_TRUE(out[1].wrap.open.empty());
  EXPECT_EQ(out[1].wrap.close, 1u);

  auto nest = [](int levels) {
    std::string inner = "<w:tr/>";
    for (int i = 0; i < levels; ++i) inner = "<w:customXml>" + inner + "</w:customXml>";
    auto el = parse_xml_part(testing::xml_part("w:tbl", inner));
    std::vector<WrappedChild> found;
    std::vector<doc::ContentControl> none;
    collect_wrapped_children(*el, "w:tr", found, none);
    return found.size();
  };
  EXPECT_EQ(nest(8), 1u);
  EXPECT_EQ(nest(9), 0u);
}

TEST_F(TableReader, PropertyChangesAndExceptions) {
  std::optional<doc::Table> t = read(
      R"(<w:tblPr><w:jc w:val="center"/><w:tblPrChange w:id="1" w:author="Ann" w:date="2024-01-01T00:00:00Z">)"
      R"(<w:tblPr><w:jc w:val="right"/></w:tblPr></w:tblPrChange></w:tblPr>)"
      R"(<w:tr><w:tblPrEx><w:jc w:val="left"/></w:tblPrEx><w:trPr><w:cantSplit/>)"
      R"(<w:trPrChange w:author="Bob" w:date="d"/></w:trPr>)" +
      cell("x", R"(<w:shd w:val="clear" w:fill="FF0000"/><w:tcPrChange w:author="Ann" w:date="2024-01-01T00:00:00Z">)"
                R"(<w:tcPr><w:gridSpan w:val="2"/></w:tcPr></w:tcPrChange>)") +
      "</w:tr>");
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->props.fmt_change);
  EXPECT_EQ(t->props.fmt_change->old.align, doc::Align::Right);
  const doc::Revision& table_rev = ctx.doc.revisions.at(t->props.fmt_change->rev);
  EXPECT_EQ(table_rev.kind, doc::RevisionKind::Format);
  EXPECT_EQ(table_rev.author, "Ann");

  const doc::Row& row = t->rows[0];
  ASSERT_TRUE(row.props.exceptions);
  EXPECT_EQ(row.props.exceptions->align, doc::Align::Left);
  ASSERT_TRUE(row.props.fmt_change);
  EXPECT_FALSE(row.props.fmt_change->old.cant_split);
  EXPECT_EQ(ctx.doc.revisions.at(row.props.fmt_change->rev).author, "Bob");

  const doc::CellProps& cp = row.cells[0].props;
  EXPECT_EQ(cp.shading, doc::Rgb(255, 0, 0));
  ASSERT_TRUE(cp.fmt_change);
  EXPECT_EQ(cp.fmt_change->old.span, 2u);
  // Equal revision records are interned once.
  EXPECT_EQ(cp.fmt_change->rev, t->props.fmt_change->rev);
}

// Cells are read four levels deeper; a nested table at the flattening depth keeps only its text.
TEST_F(TableReader, NestedTablesCountDepth) {
  std::string inner_table = "<w:tbl><w:tr>" + cell("inner") + "</w:tr></w:tbl>";
  std::string outer = "<w:tr><w:tc>" + inner_table + "</w:tc></w:tr>";
  std::optional<doc::Table> shallow = read(outer, 0);
  ASSERT_TRUE(shallow);
  ASSERT_FALSE(shallow->rows[0].cells[0].blocks.empty());
  EXPECT_TRUE(shallow->rows[0].cells[0].blocks[0]->is_table());

  std::optional<doc::Table> deep = read(outer, 92);
  ASSERT_TRUE(deep);
  const doc::BlockList& blocks = deep->rows[0].cells[0].blocks;
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_TRUE(blocks[0]->is_para());
  EXPECT_EQ(blocks[0]->para()->text, "inner");
}

TEST(ReadGridColumns, LimitAndClamp) {
  auto grid = parse_xml_part(testing::xml_part(
      "w:tblGrid", R"(<w:gridCol w:w="400000"/><w:foo/><w:gridCol w:w="2in"/><w:gridCol w:w="20"/>)"));
  ASSERT_TRUE(grid);
  EXPECT_EQ(read_grid_columns(*grid, 63), (std::vector<float>{14400.0f, 144.0f, 1.0f}));
  EXPECT_EQ(read_grid_columns(*grid, 2), (std::vector<float>{14400.0f, 144.0f}));
}

}  // namespace
}  // namespace quiltavel::docx::tables_test
