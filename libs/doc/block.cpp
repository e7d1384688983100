#include "doc/block.hpp"

#include <memory>
#include <utility>

#include "doc/change_stamp.hpp"

namespace quiltavel::doc {

namespace {

bool paragraph_uses_style(const Paragraph& p, std::string_view style) {
    if (p.props.style && *p.props.style == style) return true;
    if (p.mark.style && *p.mark.style == style) return true;
    for (const Run& run : p.runs) {
        if (run.props.style && *run.props.style == style) return true;
    }
    return false;
}

// Sets a matching style reference to the new name, or unsets it.
bool replace_one(SharedText& slot, std::string_view old_style,
                 const std::optional<std::string>& new_style) {
    if (!slot || *slot != old_style) return false;
    slot = new_style;
    return true;
}

std::size_t replace_in_paragraph(Paragraph& p, std::string_view old_style,
                                 const std::optional<std::string>& new_style) {
    bool changed = replace_one(p.props.style, old_style, new_style);
    changed = replace_one(p.mark.style, old_style, new_style) || changed;
    for (Run& run : p.runs) changed = replace_one(run.props.style, old_style, new_style) || changed;
    if (!changed) return 0;
    p.merge_runs();
    p.rev = next_change_stamp();
    return 1;
}

}  // namespace

Block::Block(EmptyParagraph) : content(std::in_place_type<Paragraph>) {
    std::get<Paragraph>(content).rev = next_change_stamp();
}

Block::Block(const Block& other) = default;
Block::Block(Block&& other) noexcept = default;
Block& Block::operator=(const Block& other) = default;
Block& Block::operator=(Block&& other) noexcept = default;
Block::~Block() = default;
bool Block::operator==(const Block& other) const = default;

BlockPtr make_block(Block block) { return std::make_shared<Block>(std::move(block)); }
BlockPtr make_block(const Paragraph& paragraph) { return std::make_shared<Block>(paragraph); }
BlockPtr make_block(Paragraph&& paragraph) { return std::make_shared<Block>(std::move(paragraph)); }
BlockPtr make_block(const Table& table) { return std::make_shared<Block>(table); }
BlockPtr make_block(Table&& table) { return std::make_shared<Block>(std::move(table)); }

bool Block::uses_style(std::string_view style, unsigned depth) const {
    if (const Paragraph* p = para()) return paragraph_uses_style(*p, style);
    if (depth >= kMaxTableDepth) return false;
    for (const Row& row : table()->rows) {
        for (const Cell& cell : row.cells) {
            for (const BlockPtr& inner : cell.blocks) {
                if (inner->uses_style(style, depth + 1)) return true;
            }
        }
    }
    return false;
}

std::size_t Block::replace_style(std::string_view old_style, const std::optional<std::string>& new_style,
                                 unsigned depth) {
    if (Paragraph* p = para()) return replace_in_paragraph(*p, old_style, new_style);
    if (depth >= kMaxTableDepth) return 0;
    std::size_t total = 0;
    for (Row& row : table()->rows) {
        for (Cell& cell : row.cells) {
            for (std::size_t i = 0; i < cell.blocks.size(); ++i) {
                const Block& inner = *cell.blocks[i];
                bool handle = false;
                if (const Paragraph* ip = inner.para()) {
                    handle = paragraph_uses_style(*ip, old_style);
                } else if (depth + 1 < kMaxTableDepth) {
                    handle = inner.uses_style(old_style, depth + 1);
                }
                if (!handle) continue;
                total += cell.blocks.make_unique(i).replace_style(old_style, new_style, depth + 1);
            }
        }
    }
    return total;
}

bool Block::nests_tables_too_deep(unsigned depth) const {
    const Table* t = table();
    if (!t || t->rows.empty()) return false;
    if (depth >= kMaxTableDepth) {
        for (const Row& row : t->rows) {
            if (!row.cells.empty()) return true;
        }
        return false;
    }
    for (const Row& row : t->rows) {
        for (const Cell& cell : row.cells) {
            for (const BlockPtr& inner : cell.blocks) {
                if (inner->nests_tables_too_deep(depth + 1)) return true;
            }
        }
    }
    return false;
}

}  // namespace quiltavel::doc
