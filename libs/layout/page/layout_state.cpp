#include "layout/page/layout_state.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <random>

#include "layout/internal/siphash.hpp"

namespace quiltavel::layout {

namespace {

// Per-map random keys: a random base for the process, then the next value
// for every new hasher.
std::uint64_t next_hasher_seed() {
    static const std::uint64_t base = [] {
        std::random_device rd;
        return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    }();
    static std::atomic<std::uint64_t> counter{0};
    return base + 0x9E3779B97F4A7C15ULL * (counter.fetch_add(1, std::memory_order_relaxed) + 1);
}

inline std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 31);
}

std::uint64_t mix_text(std::uint64_t h, std::string_view text) {
    h = mix(h, text.size());
    std::uint64_t word = 0;
    std::size_t n = 0;
    for (char ch : text) {
        word = (word << 8) | static_cast<std::uint8_t>(ch);
        if (++n == 8) {
            h = mix(h, word);
            word = 0;
            n = 0;
        }
    }
    return mix(h, word);
}

// Replaces the used-key set by `fresh`, keeping the old set's nodes for reuse.
using UsedKeys = std::unordered_set<ParaKey, ParaKeyHasher>;

void retire_used_keys(LayoutState& state, UsedKeys fresh) {
    auto& used = state.used_keys;
    while (!used.empty()) state.spare_key_nodes.push_back(used.extract(used.begin()));
    used = std::move(fresh);
}

}  // namespace

ParaKeyHasher::ParaKeyHasher() : seed(next_hasher_seed()) {}

std::size_t ParaKeyHasher::operator()(const ParaKey& k) const {
    // Keys of one document differ mostly in the change stamp, the width, the
    // label and the page part; the other fields are folded into two words
    // (equal keys still hash equally), which keeps a lookup cheap.
    std::uint64_t h = seed;
    h = mix(h, k.rev);
    h = mix(h, (static_cast<std::uint64_t>(k.width) << 32) | k.eq_start);
    if (k.label) h = mix_text(h, *k.label);
    if (k.page) {
        h = mix(h, (static_cast<std::uint64_t>(k.page->page) << 32) | k.page->page_count);
        h = mix(h, (static_cast<std::uint64_t>(k.page->section_pages) << 32) | k.page->section);
        h = mix(h, k.page->bookmark_fp ^ std::rotl(static_cast<std::uint64_t>(k.page->page_format), 56));
    }
    const std::uint64_t digests = k.marks_hash ^ std::rotl(k.props_fp, 9) ^ std::rotl(k.notes_fp, 18) ^
                                  std::rotl(k.exclusions_fp, 27) ^ std::rotl(k.heights_fp, 36) ^
                                  std::rotl(k.styleref_fp, 45) ^ std::rotl(k.doc_texts_fp, 54);
    const std::uint64_t small = (static_cast<std::uint64_t>(k.grid_line) << 32 | k.grid_char) ^
                                std::rotl(static_cast<std::uint64_t>(k.grid_font), 17) ^
                                (static_cast<std::uint64_t>(k.grid_chars) << 1) ^
                                (static_cast<std::uint64_t>(k.in_text_box) << 3) ^
                                (static_cast<std::uint64_t>(k.hide_deleted) << 5) ^
                                (static_cast<std::uint64_t>(k.hide_moved_from) << 7) ^
                                (k.read_value ? std::rotl(0x100000000ULL | *k.read_value, 41) : 0);
    h = mix(h, digests ^ std::rotl(small, 31));
    if (k.caret_overlay) {
        h = mix(h, k.caret_overlay->first);
        h = mix(h, k.caret_overlay->second);
    }
    return static_cast<std::size_t>(h);
}

PictureContourKeyHasher::PictureContourKeyHasher() : seed(next_hasher_seed()) {}

std::size_t PictureContourKeyHasher::operator()(const PictureContourKey& k) const {
    std::uint64_t h = mix_text(seed, k.media);
    h = mix(h, reinterpret_cast<std::uintptr_t>(k.bytes));
    h = mix(h, k.length);
    for (std::uint32_t c : k.crop) h = mix(h, c);
    return static_cast<std::size_t>(h);
}

LayoutState LayoutState::create() { return LayoutState{}; }

void invalidate_layout_cache(LayoutState& state) {
    // clear() keeps the bucket arrays, so the next run refills without growing.
    state.paragraphs.clear();
    state.widths.clear();
    state.picture_contours.clear();
    state.notes_table.reset();
    state.resolved.clear();
}

void begin_cache_run(LayoutState& state, std::uint64_t global_key) {
    if (global_key != state.global_key) {
        state.paragraphs.clear();
        state.widths.clear();
        state.resolved.clear();
        state.global_key = global_key;
    }
    if (!state.used_keys.empty()) {
        retire_used_keys(state, UsedKeys(state.used_keys.bucket_count(), ParaKeyHasher{}));
    }
    state.resolved_asked = 0;
}

void prune_layout_caches(LayoutState& state) {
    const std::size_t used = state.used_keys.size();
    if (std::max<std::size_t>(used, 1024) * 4 < state.paragraphs.size() + state.widths.size()) {
        std::erase_if(state.paragraphs, [&](const auto& entry) { return !state.used_keys.contains(entry.first); });
        std::erase_if(state.widths, [&](const auto& entry) { return !state.used_keys.contains(entry.first); });
    }
    // Resolved formatting of paragraphs that left the document goes in one
    // sweep once the map outgrows what the runs ask for.
    if (std::max<std::size_t>(state.resolved_asked, 1024) * 4 < state.resolved.size()) state.resolved.clear();
    state.resolved_asked = 0;
    // Fresh hasher keys, and room for as many keys as this run used, so that
    // the next run fills the set without rehashing it.
    retire_used_keys(state, UsedKeys(std::max<std::size_t>(used, 16), ParaKeyHasher{}));
}

void mark_key_used(LayoutState& state, const ParaKey& key) {
    if (state.spare_key_nodes.empty()) {
        state.used_keys.insert(key);
        return;
    }
    auto node = std::move(state.spare_key_nodes.back());
    state.spare_key_nodes.pop_back();
    node.value() = key;
    auto result = state.used_keys.insert(std::move(node));
    if (!result.inserted) state.spare_key_nodes.push_back(std::move(result.node));
}

std::uint64_t content_stamp(LayoutState& state, const doc::Paragraph& para) {
    // Longer paragraphs rarely repeat, and comparing them would cost more
    // than the sharing saves.
    constexpr std::size_t kShortText = 64;
    constexpr std::size_t kBucketEntries = 8;
    constexpr std::size_t kMaxEntries = 4096;
    if (para.text.size() > kShortText || !para.objects.empty()) return para.rev;
    if (state.last_content_stamp.first == para.rev && para.rev != 0) return state.last_content_stamp.second;
    std::uint64_t h = mix_text(0x636f6e74656e74ULL, para.text);
    h = mix(h, para.runs.size());
    std::vector<LayoutState::ContentStamp>& bucket = state.content_stamps[h];
    std::uint64_t stamp = para.rev;
    const auto found = std::find_if(bucket.begin(), bucket.end(),
                                    [&](const LayoutState::ContentStamp& e) { return e.content == para; });
    if (found != bucket.end()) {
        stamp = found->stamp;
    } else if (bucket.size() < kBucketEntries) {
        if (state.content_stamp_count >= kMaxEntries) {
            // Starting again only costs the sharing of paragraphs met before.
            state.content_stamps.clear();
            state.content_stamp_count = 0;
        }
        state.content_stamps[h].push_back(LayoutState::ContentStamp{para, para.rev});
        ++state.content_stamp_count;
    }
    state.last_content_stamp = {para.rev, stamp};
    return stamp;
}

bool StoryVisitGuard::enter(std::uint32_t part_id) {
    if (stack_.size() >= 4 || std::find(stack_.begin(), stack_.end(), part_id) != stack_.end()) return false;
    stack_.push_back(part_id);
    return true;
}

void StoryVisitGuard::leave(std::uint32_t part_id) {
    auto it = std::find(stack_.rbegin(), stack_.rend(), part_id);
    if (it != stack_.rend()) stack_.erase(std::next(it).base());
}

FieldContext LayoutContext::field_context() const {
    FieldContext fc;
    fc.styleref_index = styleref_index;
    if (styleref_scope) fc.styleref_scope = *styleref_scope;
    fc.page_starts = page_marks;
    fc.note_numbers = note_numbers;
    fc.title = title;
    fc.author = author;
    fc.file_name = file_name;
    fc.bookmark_pages = bookmark_pages;
    fc.page = page_fields.page;
    fc.total_pages = page_fields.total_pages;
    fc.section_pages = page_fields.section_pages;
    fc.section = page_fields.section;
    fc.page_format = page_fields.page_format;
    return fc;
}

float FlowCursor::note_area_height() const {
    if (notes.empty()) return 0.0f;
    const std::size_t kind = std::min<std::size_t>(notes.front().kind, separators.size() - 1);
    float h = separators[kind] ? separators[kind]->height : kAbsentSeparatorHeight;
    for (const PlacedNote& note : notes) h += note.height;
    return h;
}

float FlowCursor::column_width() const {
    if (column < columns.size()) return std::max(kMinBodyWidth, columns[column].second);
    return std::max(kMinBodyWidth, section.page_w - section.margin_left - section.margin_right - section.gutter);
}

float FlowCursor::column_x() const { return column < columns.size() ? columns[column].first : 0.0f; }

}  // namespace quiltavel::layout
