#include "doc/document.hpp"

namespace quiltavel::doc {

namespace {

bool needs_trailing_paragraph(const BlockList& blocks) { return blocks.empty() || blocks.back()->is_table(); }

bool cell_needs_repair(const Cell& cell) { return needs_trailing_paragraph(cell.blocks); }

// Asks for the line that tells a block's kind (a variant keeps its index after
// its storage, at the block's end). The body's blocks were written long before
// this pass and have left the cache: asking for them a few ahead lets the
// misses overlap instead of costing one after another.
void prefetch_kind(const Block& block) { __builtin_prefetch(reinterpret_cast<const char*>(&block) + sizeof(Block) - 1); }

constexpr std::size_t kPrefetchAhead = 16;

bool table_needs_repair(const Table& table) {
    for (const Row& row : table.rows) {
        for (const Cell& cell : row.cells) {
            if (cell_needs_repair(cell)) return true;
        }
    }
    return false;
}

// A table standing directly in the body whose cells end without a paragraph
// gets one in each such cell (copied first when shared).
void repair_body_table_at(Document& doc, std::size_t i) {
    const Table* table = doc.body[i]->table();
    if (!table || !table_needs_repair(*table)) return;
    Table& writable = *doc.body.make_unique(i).table();
    for (Row& row : writable.rows) {
        for (Cell& cell : row.cells) {
            if (cell_needs_repair(cell)) cell.blocks.push_back(make_block(Paragraph::empty()));
        }
    }
}

void give_empty_parts_a_paragraph(Document& doc) {
    for (auto& [id, part] : doc.parts) {
        if (part.blocks.empty()) part.blocks.push_back(make_block(Paragraph::empty()));
    }
}

}  // namespace

void normalize_blocks(Document& doc) {
    if (needs_trailing_paragraph(doc.body)) doc.body.push_back(make_block(Paragraph::empty()));

    // Only tables standing directly in the body; nested cells may end with a table.
    for (std::size_t i = 0; i < doc.body.size(); ++i) {
        if (i + kPrefetchAhead < doc.body.size()) prefetch_kind(*doc.body[i + kPrefetchAhead]);
        repair_body_table_at(doc, i);
    }

    give_empty_parts_a_paragraph(doc);
}

void normalize_blocks_changed(Document& doc, const Document& before) {
    if (needs_trailing_paragraph(doc.body)) doc.body.push_back(make_block(Paragraph::empty()));
    for (const auto& [first, last] : doc.body.ranges_not_shared_with(before.body)) {
        for (std::size_t i = first; i < last && i < doc.body.size(); ++i) {
            repair_body_table_at(doc, i);
        }
    }
    give_empty_parts_a_paragraph(doc);
}

}  // namespace quiltavel::doc
