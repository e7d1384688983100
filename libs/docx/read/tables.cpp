#include "docx/read/tables.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "docx/read/attr_values.hpp"
#include "docx/read/blocks.hpp"
#include "docx/read/read_context.hpp"
#include "docx/read/reader_helpers.hpp"
#include "docx/read/table_props.hpp"

namespace quiltavel::docx {
namespace {

// Each table level counts this much against the block-list reader's depth.
constexpr std::uint64_t kTableDepthStep = 4;
constexpr float kMaxGridWidth = 14400.0f;
constexpr float kMadeUpColumnWidth = 72.0f;
constexpr std::uint32_t kMaxSpan = 63;

std::uint32_t clamped_span(std::uint32_t span) { return std::clamp<std::uint32_t>(span, 1, kMaxSpan); }

// The first w:xxxChange child of a property element and the properties inside it.
const XmlElement* change_of(const XmlElement* props, std::string_view change_name) {
  return props ? props->child(change_name) : nullptr;
}

}  // namespace

void collect_wrapped_children(const XmlElement& element, std::string_view child_name,
                              std::vector<WrappedChild>& out, std::vector<doc::ContentControl>& pending,
                              std::size_t depth) {
  if (depth >= kMaxWrapperDepth) return;
  for (const XmlNode& node : element.children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    if (child->named(child_name)) {
      doc::ControlWrap wrap;
      wrap.open = std::move(pending);
      pending.clear();
      out.push_back(WrappedChild{child, std::move(wrap)});
    } else if (child->named("w:sdt")) {
      const XmlElement* content = child->child("w:sdtContent");
      if (!content) continue;
      doc::ContentControl control = read_control_props(child->child("w:sdtPr"), true);
      control.block = true;
      control.end_pr_xml = read_end_props_markup(child->child("w:sdtEndPr"));
      std::size_t before = out.size();
      pending.push_back(std::move(control));
      collect_wrapped_children(*content, child_name, out, pending, depth + 1);
      if (out.size() > before) {
        std::uint32_t& close = out.back().wrap.close;
        if (close < std::numeric_limits<std::uint32_t>::max()) ++close;
      } else if (!pending.empty()) {
        // The control wrapped nothing that is kept.
        pending.pop_back();
      }
    } else if (child->named("w:customXml")) {
      collect_wrapped_children(*child, child_name, out, pending, depth + 1);
    }
  }
}

std::vector<float> read_grid_columns(const XmlElement& tbl_grid, std::size_t limit) {
  std::vector<float> widths;
  for (const XmlNode& node : tbl_grid.children) {
    const XmlElement* col = node.element();
    if (!col || !col->named("w:gridCol")) continue;
    if (widths.size() >= limit) break;
    widths.push_back(std::clamp(twips_attr(*col, "w:w").value_or(0.0f), 0.0f, kMaxGridWidth));
  }
  return widths;
}

std::optional<doc::Table> read_table(ReadContext& ctx, StoryState& story, const XmlElement& element,
                                     const std::vector<Relationship>& rels, std::uint64_t depth) {
  doc::Table table;
  if (const XmlElement* tbl_pr = element.child("w:tblPr")) {
    table.props = read_table_props(ctx, *tbl_pr);
    if (const XmlElement* change = change_of(tbl_pr, "w:tblPrChange")) {
      const XmlElement* old = change->child("w:tblPr");
      doc::TableProps earlier = old ? read_table_props(ctx, *old) : read_table_props(ctx, XmlElement{});
      std::uint32_t rev = ctx.intern_revision(doc::RevisionKind::Format, *change);
      table.props.fmt_change = doc::PropChange<doc::TableProps>{rev, std::move(earlier)};
    }
  } else {
    table.props.look = default_table_look();
  }
  if (const XmlElement* grid = element.child("w:tblGrid")) table.grid = read_grid_columns(*grid, kMaxReadGridColumns);

  std::vector<WrappedChild> rows;
  std::vector<doc::ContentControl> pending;
  collect_wrapped_children(element, "w:tr", rows, pending, 0);
  if (rows.size() > kMaxReadTableRows) rows.resize(kMaxReadTableRows);

  for (WrappedChild& wrapped_row : rows) {
    const XmlElement& tr = *wrapped_row.element;
    doc::Row row;
    row.controls = std::move(wrapped_row.wrap);
    const XmlElement* tr_pr = tr.child("w:trPr");
    if (tr_pr) row.props = read_row_props(*tr_pr);
    if (const XmlElement* ex = tr.child("w:tblPrEx")) row.props.exceptions = read_table_props(ctx, *ex);
    if (const XmlElement* change = change_of(tr_pr, "w:trPrChange")) {
      const XmlElement* old = change->child("w:trPr");
      doc::RowProps earlier = old ? read_row_props(*old) : doc::RowProps{};
      std::uint32_t rev = ctx.intern_revision(doc::RevisionKind::Format, *change);
      row.props.fmt_change = doc::PropChange<doc::RowProps>{rev, std::move(earlier)};
    }

    std::vector<WrappedChild> cells;
    std::vector<doc::ContentControl> cell_pending;
    collect_wrapped_children(tr, "w:tc", cells, cell_pending, 0);
    if (cells.size() > kMaxReadRowCells) cells.resize(kMaxReadRowCells);

    for (WrappedChild& wrapped_cell : cells) {
      const XmlElement& tc = *wrapped_cell.element;
      const XmlElement* tc_pr = tc.child("w:tcPr");
      doc::CellProps props;
      props.span = 1;
      bool continues_merge = false;
      if (tc_pr) std::tie(props, continues_merge) = read_cell_props(ctx, *tc_pr);
      if (continues_merge && !row.cells.empty()) {
        // Folded into the previous cell: its span grows, this cell leaves no trace.
        doc::CellProps& previous = row.cells.back().props;
        std::uint32_t grown = std::max<std::uint32_t>(previous.span, 1) + std::max<std::uint32_t>(props.span, 1);
        previous.span = std::min(grown, kMaxSpan);
        continue;
      }
      if (const XmlElement* change = change_of(tc_pr, "w:tcPrChange")) {
        const XmlElement* old = change->child("w:tcPr");
        doc::CellProps earlier;
        earlier.span = 1;
        if (old) earlier = read_cell_props(ctx, *old).first;
        std::uint32_t rev = ctx.intern_revision(doc::RevisionKind::Format, *change);
        props.fmt_change = doc::PropChange<doc::CellProps>{rev, std::move(earlier)};
      }
      doc::Cell cell;
      cell.props = std::move(props);
      cell.controls = std::move(wrapped_cell.wrap);
      read_blocks(ctx, story, tc, rels, cell.blocks, depth + kTableDepthStep);
      story.flush_pending(cell.blocks);
      row.cells.push_back(std::move(cell));
    }
    if (!row.cells.empty()) table.rows.push_back(std::move(row));
  }
  if (table.rows.empty()) return std::nullopt;

  if (table.grid.empty()) {
    std::uint32_t columns = 1;
    for (const doc::Row& row : table.rows) {
      std::uint32_t sum = 0;
      for (const doc::Cell& cell : row.cells) sum += clamped_span(cell.props.span);
      columns = std::max(columns, sum);
    }
    table.grid.assign(std::min(columns, kMaxSpan), kMadeUpColumnWidth);
  }
  return table;
}

}  // namespace quiltavel::docx
