#include "doc/block_list.hpp"

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

#include "doc/block.hpp"

namespace quiltavel::doc {

struct BlockList::Chunk {
    std::vector<BlockPtr> items;
};

struct BlockList::Spine {
    // Chunks in order, none of them empty.
    std::vector<std::shared_ptr<const Chunk>> chunks;
    // ends[c]: the number of blocks in chunks 0..c.
    std::vector<std::size_t> ends;

    std::size_t total() const noexcept { return ends.empty() ? 0 : ends.back(); }

    void recount_from(std::size_t c) {
        ends.resize(chunks.size());
        std::size_t before = c == 0 ? 0 : ends[c - 1];
        for (std::size_t i = c; i < chunks.size(); ++i) {
            before += chunks[i]->items.size();
            ends[i] = before;
        }
    }
};

namespace {

// Spines and chunks are created non-const and handed out as pointers to
// const, like blocks; a list writes one only while it is the only owner.
template <class T>
T& block_list_writable(const std::shared_ptr<const T>& owned) {
    return const_cast<T&>(*owned);
}

}  // namespace

BlockList::~BlockList() = default;

BlockList::BlockList(std::initializer_list<BlockPtr> blocks) {
    for (const BlockPtr& block : blocks) push_back(block);
}

const BlockPtr& BlockList::const_iterator::operator*() const { return spine_->chunks[chunk_]->items[item_]; }

BlockList::const_iterator& BlockList::const_iterator::operator++() {
    if (++item_ == spine_->chunks[chunk_]->items.size()) {
        ++chunk_;
        item_ = 0;
    }
    return *this;
}

std::size_t BlockList::size() const noexcept { return spine_ ? spine_->total() : 0; }

std::size_t BlockList::chunk_count() const noexcept { return spine_ ? spine_->chunks.size() : 0; }

std::vector<std::pair<std::size_t, std::size_t>> BlockList::ranges_not_shared_with(const BlockList& other) const {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    if (!spine_ || spine_ == other.spine_) return out;
    const auto& mine = spine_->chunks;
    const std::size_t theirs_count = other.spine_ ? other.spine_->chunks.size() : 0;
    // Edits are local: the chunks before the first and after the last
    // written one are the same objects in both spines, so matching from both
    // ends leaves one range in the middle.
    std::size_t front = 0;
    while (front < mine.size() && front < theirs_count && mine[front] == other.spine_->chunks[front]) ++front;
    std::size_t back = 0;
    while (back < mine.size() - front && back < theirs_count - std::min(front, theirs_count) &&
           mine[mine.size() - 1 - back] == other.spine_->chunks[theirs_count - 1 - back]) {
        ++back;
    }
    if (front + back >= mine.size()) return out;
    const std::size_t first = front == 0 ? 0 : spine_->ends[front - 1];
    out.emplace_back(first, spine_->ends[mine.size() - 1 - back]);
    return out;
}

bool BlockList::shares_storage_with(const BlockList& other) const noexcept {
    if (spine_ == other.spine_) return true;
    if (!spine_ || !other.spine_) return false;
    return spine_->chunks == other.spine_->chunks;
}

BlockList::const_iterator BlockList::begin() const noexcept {
    if (!spine_ || spine_->chunks.empty()) return end();
    return const_iterator(spine_.get(), 0, 0);
}

BlockList::const_iterator BlockList::end() const noexcept {
    if (!spine_) return const_iterator();
    return const_iterator(spine_.get(), spine_->chunks.size(), 0);
}

std::pair<std::size_t, std::size_t> BlockList::locate(std::size_t index) const {
    const auto& ends = spine_->ends;
    const std::size_t c =
        static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), index) - ends.begin());
    return {c, index - (c == 0 ? 0 : ends[c - 1])};
}

const BlockPtr& BlockList::operator[](std::size_t index) const {
    const auto [c, i] = locate(index);
    return spine_->chunks[c]->items[i];
}

BlockList::Spine& BlockList::own_spine() {
    if (!spine_) {
        spine_ = std::make_shared<Spine>();
    } else if (spine_.use_count() != 1) {
        spine_ = std::make_shared<Spine>(*spine_);
    }
    return block_list_writable(spine_);
}

BlockList::Chunk& BlockList::own_chunk(Spine& spine, std::size_t c) {
    std::shared_ptr<const Chunk>& slot = spine.chunks[c];
    if (slot.use_count() != 1) slot = std::make_shared<Chunk>(*slot);
    return block_list_writable(slot);
}

void BlockList::reserve(std::size_t count) {
    Spine& spine = own_spine();
    spine.chunks.reserve(count / kChunkCapacity + 1);
    spine.ends.reserve(count / kChunkCapacity + 1);
}

void BlockList::push_back(BlockPtr block) { insert(size(), std::move(block)); }

void BlockList::push_back(Block block) { push_back(make_block(std::move(block))); }

void BlockList::insert(std::size_t index, BlockPtr block) {
    Spine& spine = own_spine();
    index = std::min(index, spine.total());
    if (spine.chunks.empty()) {
        auto chunk = std::make_shared<Chunk>();
        chunk->items.reserve(kChunkCapacity);
        chunk->items.push_back(std::move(block));
        spine.chunks.push_back(std::move(chunk));
        spine.recount_from(0);
        return;
    }
    // An append goes to the last chunk; any other index to the chunk holding it.
    std::size_t c = 0;
    std::size_t i = 0;
    if (index == spine.total()) {
        c = spine.chunks.size() - 1;
        i = spine.chunks[c]->items.size();
    } else {
        std::tie(c, i) = locate(index);
    }
    if (index == spine.total() && spine.chunks[c]->items.size() >= kChunkCapacity) {
        auto fresh = std::make_shared<Chunk>();
        fresh->items.reserve(kChunkCapacity);
        fresh->items.push_back(std::move(block));
        spine.chunks.push_back(std::move(fresh));
        spine.recount_from(c + 1);
        return;
    }
    Chunk& chunk = own_chunk(spine, c);
    chunk.items.insert(chunk.items.begin() + static_cast<std::ptrdiff_t>(i), std::move(block));
    if (chunk.items.size() > kChunkCapacity) {
        // Split: the upper half moves to a new chunk right after this one.
        const std::size_t half = chunk.items.size() / 2;
        auto upper = std::make_shared<Chunk>();
        upper->items.reserve(kChunkCapacity);
        upper->items.assign(std::make_move_iterator(chunk.items.begin() + static_cast<std::ptrdiff_t>(half)),
                            std::make_move_iterator(chunk.items.end()));
        chunk.items.resize(half);
        spine.chunks.insert(spine.chunks.begin() + static_cast<std::ptrdiff_t>(c + 1), std::move(upper));
    }
    spine.recount_from(c);
}

void BlockList::insert(std::size_t index, Block block) { insert(index, make_block(std::move(block))); }

BlockPtr BlockList::erase(std::size_t index) {
    const auto [c, i] = locate(index);
    Spine& spine = own_spine();
    Chunk& chunk = own_chunk(spine, c);
    BlockPtr removed = std::move(chunk.items[i]);
    chunk.items.erase(chunk.items.begin() + static_cast<std::ptrdiff_t>(i));
    if (chunk.items.empty()) spine.chunks.erase(spine.chunks.begin() + static_cast<std::ptrdiff_t>(c));
    spine.recount_from(c);
    return removed;
}

void BlockList::erase(std::size_t first, std::size_t last) {
    last = std::min(last, size());
    if (first >= last) return;
    if (first == 0 && last == size()) {
        clear();
        return;
    }
    Spine& spine = own_spine();
    const std::size_t first_chunk = locate(first).first;
    std::size_t c = first_chunk;
    std::size_t remaining = last - first;
    std::size_t at = first - (c == 0 ? 0 : spine.ends[c - 1]);
    while (remaining > 0) {
        const std::size_t held = spine.chunks[c]->items.size();
        const std::size_t take = std::min(remaining, held - at);
        if (at == 0 && take == held) {
            spine.chunks.erase(spine.chunks.begin() + static_cast<std::ptrdiff_t>(c));
        } else {
            Chunk& chunk = own_chunk(spine, c);
            chunk.items.erase(chunk.items.begin() + static_cast<std::ptrdiff_t>(at),
                              chunk.items.begin() + static_cast<std::ptrdiff_t>(at + take));
            ++c;
        }
        remaining -= take;
        at = 0;
    }
    spine.recount_from(first_chunk);
}

void BlockList::replace(std::size_t index, BlockPtr block) {
    const auto [c, i] = locate(index);
    Spine& spine = own_spine();
    own_chunk(spine, c).items[i] = std::move(block);
}

void BlockList::append(const BlockList& other) {
    if (other.empty()) return;
    if (empty()) {
        spine_ = other.spine_;
        return;
    }
    // Whole chunks are shared with `other`; only the spine grows.
    const std::shared_ptr<const Spine> keep = other.spine_;  // `other` may be this list
    Spine& spine = own_spine();
    const std::size_t from = spine.chunks.size();
    spine.chunks.insert(spine.chunks.end(), keep->chunks.begin(), keep->chunks.end());
    spine.recount_from(from);
}

bool BlockList::is_unique(std::size_t index) const noexcept {
    const auto [c, i] = locate(index);
    const auto& chunk = spine_->chunks[c];
    return spine_.use_count() == 1 && chunk.use_count() == 1 && chunk->items[i].use_count() == 1;
}

Block& BlockList::make_unique(std::size_t index) {
    const auto [c, i] = locate(index);
    Spine& spine = own_spine();
    BlockPtr& slot = own_chunk(spine, c).items[i];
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
    if (a.size() != b.size()) return false;
    if (a.spine_ == b.spine_) return true;
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const BlockPtr& x, const BlockPtr& y) { return x == y || (x && y && *x == *y); });
}

}  // namespace quiltavel::doc
