#include "doc/document.hpp"

namespace quiltavel::doc {

namespace {

bool needs_trailing_paragraph(const BlockList& blocks) { return blocks.empty() || blocks.back()->is_table(); }

bool cell_needs_repair(const Cell& cell) { return needs_trailing_paragraph(cell.blocks); }

bool table_needs_repair(const Table& table) {
    for (const Row& row : table.rows) {
        for (const Cell& cell : row.cells) {
            if (cell_needs_repair(cell)) return true;
        }
    }
    return false;
}

}  // namespace

void normalize_blocks(Document& doc) {
    if (needs_trailing_paragraph(doc.body)) doc.body.push_back(make_block(Paragraph::empty()));

    // Only tables standing directly in the body; nested cells may end with a table.
    for (std::size_t i = 0; i < doc.body.size(); ++i) {
        const Table* table = doc.body[i]->table();
        if (!table || !table_needs_repair(*table)) continue;
        Table& writable = *doc.body.make_unique(i).table();
        for (Row& row : writable.rows) {
            for (Cell& cell : row.cells) {
                if (cell_needs_repair(cell)) cell.blocks.push_back(make_block(Paragraph::empty()));
            }
        }
    }

    for (auto& [id, part] : doc.parts) {
        if (part.blocks.empty()) part.blocks.push_back(make_block(Paragraph::empty()));
    }
}

}  // namespace quiltavel::doc
