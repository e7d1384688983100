#include "doc/block_list.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "doc/block.hpp"

namespace quiltavel::doc {

BlockList::BlockList(std::initializer_list<BlockPtr> blocks) : blocks_(blocks) {}

void BlockList::push_back(BlockPtr block) { blocks_.push_back(std::move(block)); }

void BlockList::push_back(Block block) { blocks_.push_back(make_block(std::move(block))); }

void BlockList::insert(std::size_t index, BlockPtr block) {
    index = std::min(index, blocks_.size());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(index), std::move(block));
}

void BlockList::insert(std::size_t index, Block block) { insert(index, make_block(std::move(block))); }

BlockPtr BlockList::erase(std::size_t index) {
    BlockPtr removed = std::move(blocks_[index]);
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(index));
    return removed;
}

void BlockList::erase(std::size_t first, std::size_t last) {
    last = std::min(last, blocks_.size());
    if (first >= last) return;
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(first),
                  blocks_.begin() + static_cast<std::ptrdiff_t>(last));
}

void BlockList::replace(std::size_t index, BlockPtr block) { blocks_[index] = std::move(block); }

void BlockList::append(const BlockList& other) {
    blocks_.insert(blocks_.end(), other.blocks_.begin(), other.blocks_.end());
}

bool BlockList::is_unique(std::size_t index) const noexcept { return blocks_[index].use_count() == 1; }

Block& BlockList::make_unique(std::size_t index) {
    BlockPtr& slot = blocks_[index];
    if (slot.use_count() != 1) slot = std::make_shared<Block>(*slot);
    // Every block is created non-const by make_block, so writing it while
    // this list is its only owner is sound.
    return const_cast<Block&>(*slot);
}

Block BlockList::take(std::size_t index) {
    BlockPtr removed = erase(index);
    if (removed.use_count() == 1) return std::move(const_cast<Block&>(*removed));
    return Block(*removed);
}

bool operator==(const BlockList& a, const BlockList& b) {
    return std::equal(a.blocks_.begin(), a.blocks_.end(), b.blocks_.begin(), b.blocks_.end(),
                      [](const BlockPtr& x, const BlockPtr& y) { return x == y || (x && y && *x == *y); });
}

}  // namespace quiltavel::doc
