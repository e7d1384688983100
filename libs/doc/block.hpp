#pragma once

// One entry of a block list: a paragraph or a table. Blocks live behind
// shared pointers (see block_list.hpp); a copy of a paragraph keeps its change
// stamp, a copy of a table copies its rows and cells while the cells' block
// lists only share their blocks.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "doc/block_list.hpp"
#include "doc/paragraph.hpp"
#include "doc/table.hpp"

namespace quiltavel::doc {

// Tables nest at most this many levels below a story.
inline constexpr unsigned kMaxTableDepth = 16;

struct Block {
    std::variant<Paragraph, Table> content;

    Block(const Paragraph& paragraph) : content(std::in_place_type<Paragraph>, paragraph) {}
    Block(Paragraph&& paragraph) : content(std::in_place_type<Paragraph>, std::move(paragraph)) {}
    Block(const Table& table) : content(std::in_place_type<Table>, table) {}
    Block(Table&& table) : content(std::in_place_type<Table>, std::move(table)) {}
    // A block holding Paragraph::empty(), built where it lives: a reader that
    // fills the paragraph in place then moves no paragraph at all.
    struct EmptyParagraph {};
    explicit Block(EmptyParagraph);

    // Defined in block.cpp, so that the code that copies, moves, compares and frees a block is compiled once
    // rather than in every file that handles blocks.
    Block(const Block& other);
    Block(Block&& other) noexcept;
    Block& operator=(const Block& other);
    Block& operator=(Block&& other) noexcept;
    ~Block();

    bool is_para() const noexcept { return std::holds_alternative<Paragraph>(content); }
    bool is_table() const noexcept { return std::holds_alternative<Table>(content); }

    const Paragraph* para() const noexcept { return std::get_if<Paragraph>(&content); }
    Paragraph* para() noexcept { return std::get_if<Paragraph>(&content); }
    const Table* table() const noexcept { return std::get_if<Table>(&content); }
    Table* table() noexcept { return std::get_if<Table>(&content); }

    bool operator==(const Block& other) const;

    // Calls `visit(const Paragraph&)` for every paragraph of the block in
    // document order, nested tables at any depth. Uses an explicit stack.
    template <class Visitor>
    void for_each_paragraph(Visitor&& visit) const;

    // The same walk for change: `visit(Paragraph&)`. Blocks inside cells
    // that are shared with another owner are copied before they are handed
    // out; the block itself must already be held exclusively by the caller.
    template <class Visitor>
    void for_each_paragraph_mut(Visitor&& visit);

    // Whether the block refers to the style id (paragraph style, mark style
    // or run style; cells searched while depth is below 16).
    bool uses_style(std::string_view style, unsigned depth) const;

    // Replaces every reference that `uses_style` finds by `new_style`, or
    // unsets it when there is none. Copies shared nested blocks on write.
    // Returns the number of paragraphs changed.
    std::size_t replace_style(std::string_view old_style, const std::optional<std::string>& new_style,
                              unsigned depth);

    // Whether the block, placed at table level `depth`, holds a table at
    // level 16 or deeper that has a row with a cell.
    bool nests_tables_too_deep(unsigned depth) const;
    bool table_depth_exceeds(unsigned depth) const { return nests_tables_too_deep(depth); }
};

// A block in a new shared pointer (count 1), created non-const so that
// BlockList::make_unique may write it while it is the only owner.
BlockPtr make_block(Block block);
BlockPtr make_block(const Paragraph& paragraph);
BlockPtr make_block(Paragraph&& paragraph);
BlockPtr make_block(const Table& table);
BlockPtr make_block(Table&& table);

template <class Visitor>
void Block::for_each_paragraph(Visitor&& visit) const {
    if (const Paragraph* p = para()) {
        visit(*p);
        return;
    }
    std::vector<const Block*> stack{this};
    while (!stack.empty()) {
        const Block* top = stack.back();
        stack.pop_back();
        if (const Paragraph* p = top->para()) {
            visit(*p);
            continue;
        }
        const Table& t = *top->table();
        for (auto row = t.rows.rbegin(); row != t.rows.rend(); ++row) {
            for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell) {
                for (std::size_t i = cell->blocks.size(); i-- > 0;) {
                    stack.push_back(cell->blocks[i].get());
                }
            }
        }
    }
}

template <class Visitor>
void Block::for_each_paragraph_mut(Visitor&& visit) {
    if (Paragraph* p = para()) {
        visit(*p);
        return;
    }
    std::vector<Block*> stack{this};
    while (!stack.empty()) {
        Block* top = stack.back();
        stack.pop_back();
        if (Paragraph* p = top->para()) {
            visit(*p);
            continue;
        }
        Table& t = *top->table();
        for (auto row = t.rows.rbegin(); row != t.rows.rend(); ++row) {
            for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell) {
                for (std::size_t i = cell->blocks.size(); i-- > 0;) {
                    stack.push_back(&cell->blocks.make_unique(i));
                }
            }
        }
    }
}

}  // namespace quiltavel::doc
