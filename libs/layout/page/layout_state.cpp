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

}  // namespace

ParaKeyHasher::ParaKeyHasher() : seed(next_hasher_seed()) {}

std::size_t ParaKeyHasher::operator()(const ParaKey& k) const {
    std::uint64_t h = seed;
    h = mix(h, k.rev);
    h = mix(h, k.width);
    h = k.label ? mix_text(mix(h, 1), *k.label) : mix(h, 0);
    if (k.page) {
        h = mix(h, (static_cast<std::uint64_t>(k.page->page) << 32) | k.page->page_count);
        h = mix(h, (static_cast<std::uint64_t>(k.page->section_pages) << 32) | k.page->section);
        h = mix(h, k.page->bookmark_fp);
        h = mix(h, static_cast<std::uint64_t>(k.page->page_format));
    } else {
        h = mix(h, 0xFFFF);
    }
    h = mix(h, k.marks_hash);
    h = mix(h, k.props_fp);
    h = mix(h, k.notes_fp);
    h = mix(h, k.exclusions_fp);
    h = mix(h, k.eq_start);
    h = mix(h, k.read_value ? (0x100000000ULL | *k.read_value) : 0);
    h = mix(h, (static_cast<std::uint64_t>(k.grid_line) << 32) | k.grid_char);
    h = mix(h, (static_cast<std::uint64_t>(k.grid_font) << 16) | (k.grid_chars << 8) | k.in_text_box);
    h = mix(h, k.heights_fp);
    h = mix(h, (k.flag_a << 8) | k.flag_b);
    h = mix(h, k.styleref_fp);
    if (k.caret_overlay) {
        h = mix(h, k.caret_overlay->first);
        h = mix(h, k.caret_overlay->second);
    }
    h = mix(h, k.doc_texts_fp);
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
}

void begin_cache_run(LayoutState& state, std::uint64_t global_key) {
    if (global_key != state.global_key) {
        state.paragraphs.clear();
        state.widths.clear();
        state.global_key = global_key;
    }
    state.used_keys.clear();
}

void prune_layout_caches(LayoutState& state) {
    const std::size_t used = state.used_keys.size();
    if (std::max<std::size_t>(used, 1024) * 4 < state.paragraphs.size() + state.widths.size()) {
        std::erase_if(state.paragraphs, [&](const auto& entry) { return !state.used_keys.contains(entry.first); });
        std::erase_if(state.widths, [&](const auto& entry) { return !state.used_keys.contains(entry.first); });
    }
    state.used_keys = std::unordered_set<ParaKey, ParaKeyHasher>{};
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
