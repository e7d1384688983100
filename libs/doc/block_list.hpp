#pragma once

// The block list of a story or a table cell: an ordered list of shared,
// immutable blocks. Copying a list copies pointers only; a block is written
// only after `make_unique` has given this list its own copy (copy on write).
// Callers see a small vector-like interface; the container underneath is
// private so that it can become a chunked persistent vector later.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace quiltavel::doc {

struct Block;

// Blocks are created non-const (see make_block) and only ever handed out as
// pointers to const; `BlockList::make_unique` relies on that.
using BlockPtr = std::shared_ptr<const Block>;

class BlockList {
    using Storage = std::vector<BlockPtr>;

public:
    using value_type = BlockPtr;
    using const_iterator = Storage::const_iterator;

    BlockList() = default;
    BlockList(std::initializer_list<BlockPtr> blocks);

    std::size_t size() const noexcept { return blocks_.size(); }
    bool empty() const noexcept { return blocks_.empty(); }

    // The shared pointer at `index` (must be below size()).
    const BlockPtr& operator[](std::size_t index) const { return blocks_[index]; }
    const BlockPtr& front() const { return blocks_.front(); }
    const BlockPtr& back() const { return blocks_.back(); }

    const_iterator begin() const noexcept { return blocks_.begin(); }
    const_iterator end() const noexcept { return blocks_.end(); }

    void reserve(std::size_t count) { blocks_.reserve(count); }
    void clear() noexcept { blocks_.clear(); }

    void push_back(BlockPtr block);
    void push_back(Block block);
    // Inserts before `index`; index == size() appends.
    void insert(std::size_t index, BlockPtr block);
    void insert(std::size_t index, Block block);
    // Removes the entry at `index` and returns its pointer.
    BlockPtr erase(std::size_t index);
    // Removes the entries [first, last).
    void erase(std::size_t first, std::size_t last);
    void replace(std::size_t index, BlockPtr block);
    void append(const BlockList& other);

    // The block at `index` for writing: when another owner shares it, it is
    // copied first and the copy takes its place in this list.
    Block& make_unique(std::size_t index);
    // True when this list holds the only reference to the block at `index`.
    bool is_unique(std::size_t index) const noexcept;
    // Removes the entry at `index` and returns the block by value: moved out
    // when this list was its only owner, copied when someone else shares it.
    Block take(std::size_t index);

    // Equal when both hold equal blocks in the same order (contents compared).
    friend bool operator==(const BlockList& a, const BlockList& b);

private:
    Storage blocks_;
};

}  // namespace quiltavel::doc
