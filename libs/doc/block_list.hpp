#pragma once

// The block list of a story or a table cell: an ordered list of shared,
// immutable blocks. Copying a list copies one pointer; a block is written
// only after `make_unique` has given this list its own copy (copy on write).
//
// Underneath, the blocks sit in chunks of at most `kChunkCapacity` pointers,
// reached through a spine that keeps each chunk and the running count of
// blocks up to its end. Copies share the spine and the chunks; a write copies
// the spine (one pointer a chunk) and the one chunk it touches, never the
// whole list, so a copy of a large document stays cheap however long it is.
// Callers see a small vector-like interface; nothing outside this file names
// the containers underneath.

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace quiltavel::doc {

struct Block;

// Blocks are created non-const (see make_block) and only ever handed out as
// pointers to const; `BlockList::make_unique` relies on that.
using BlockPtr = std::shared_ptr<const Block>;

class BlockList {
    struct Chunk;
    struct Spine;

public:
    // Most blocks one chunk holds; a chunk that grows beyond it is split in two.
    static constexpr std::size_t kChunkCapacity = 256;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = BlockPtr;
        using difference_type = std::ptrdiff_t;
        using pointer = const BlockPtr*;
        using reference = const BlockPtr&;

        const_iterator() = default;
        reference operator*() const;
        pointer operator->() const { return &**this; }
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.spine_ == b.spine_ && a.chunk_ == b.chunk_ && a.item_ == b.item_;
        }

    private:
        friend class BlockList;
        const_iterator(const Spine* spine, std::size_t chunk, std::size_t item)
            : spine_(spine), chunk_(chunk), item_(item) {}
        const Spine* spine_ = nullptr;
        std::size_t chunk_ = 0;
        std::size_t item_ = 0;
    };

    using value_type = BlockPtr;

    BlockList() = default;
    BlockList(std::initializer_list<BlockPtr> blocks);
    BlockList(const BlockList&) = default;
    BlockList(BlockList&&) noexcept = default;
    BlockList& operator=(const BlockList&) = default;
    BlockList& operator=(BlockList&&) noexcept = default;
    ~BlockList();

    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }

    // The shared pointer at `index` (must be below size()).
    const BlockPtr& operator[](std::size_t index) const;
    const BlockPtr& front() const { return (*this)[0]; }
    const BlockPtr& back() const { return (*this)[size() - 1]; }

    const_iterator begin() const noexcept;
    const_iterator end() const noexcept;

    // Kept for callers that know the final size; the chunks grow as needed.
    void reserve(std::size_t count);
    void clear() noexcept { spine_.reset(); }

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
    // True when this list holds the only reference to the block at `index`
    // (no other list shares it, directly or through a shared chunk).
    bool is_unique(std::size_t index) const noexcept;
    // Removes the entry at `index` and returns the block by value: moved out
    // when this list was its only owner, copied when someone else shares it.
    Block take(std::size_t index);

    // True when both lists hold the very same chunks (a fresh copy, unwritten
    // since). For tests and diagnostics of the sharing.
    bool shares_storage_with(const BlockList& other) const noexcept;
    // The index ranges [first, last) of this list whose blocks may differ from
    // `other`'s: every chunk that `other` does not also hold. A list copied
    // from `other` and written in one place gives one chunk's range, found in
    // time proportional to the number of chunks, not of blocks.
    std::vector<std::pair<std::size_t, std::size_t>> ranges_not_shared_with(const BlockList& other) const;
    // The number of chunks (for tests of the chunking).
    std::size_t chunk_count() const noexcept;

    // Equal when both hold equal blocks in the same order (contents compared).
    friend bool operator==(const BlockList& a, const BlockList& b);

private:
    // The spine, made this list's own (copied when shared); created when absent.
    Spine& own_spine();
    // Chunk `c` of an owned spine, made this list's own.
    Chunk& own_chunk(Spine& spine, std::size_t c);
    // The chunk holding `index` and the index inside it.
    std::pair<std::size_t, std::size_t> locate(std::size_t index) const;

    std::shared_ptr<const Spine> spine_;
};

}  // namespace quiltavel::doc
