#include "layout/page/driver.hpp"
#include "base/numeric.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>

#include "layout/internal/siphash.hpp"
#include "layout/page/body_placement.hpp"
#include "layout/page/collectors.hpp"
#include "layout/page/column_balance.hpp"
#include "layout/page/driver_passes.hpp"
#include "layout/page/end_notes.hpp"
#include "layout/page/header_footer_extents.hpp"
#include "layout/page/note_numbering.hpp"
#include "layout/page/note_separators.hpp"
#include "layout/page/page_advance.hpp"
#include "layout/page/para_cache.hpp"
#include "layout/page/para_prefetch.hpp"
#include "layout/table/table_flow.hpp"

namespace quiltavel::layout {

namespace {

constexpr std::size_t kMaxCarriedNotePages = 10000;
constexpr std::size_t kBalanceWindowPages = 16;
constexpr int kBalanceSearchProbes = 12;

using Hasher = internal::SipHasher13;

void put_u8(Hasher& h, std::uint8_t v) { h.write_byte(v); }
void hash_u32(Hasher& h, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) h.write_byte(static_cast<std::uint8_t>(v >> (8 * i)));
}
void hash_u64(Hasher& h, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) h.write_byte(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_text(Hasher& h, std::string_view text) {
    hash_u64(h, text.size());
    h.write(text);
}

// A key that no earlier run has used: a style-sheet fingerprint that cannot be
// built must never match the previous run's key.
std::uint64_t fresh_key(std::uint64_t previous) {
    static std::atomic<std::uint64_t> counter{1};
    Hasher h(0x66726573684b6579ULL, 0);
    hash_u64(h, counter.fetch_add(1, std::memory_order_relaxed));
    std::uint64_t key = h.finish();
    if (key == previous || key == 0) key = previous + 1 == 0 ? 1 : previous + 1;
    return key;
}

// The digest of the style sheet, numbering definitions, default tab stop and
// footnote number format. With a fingerprint writer in the state, the digest
// of its text; without one, an equal set of records reuses the digest
// remembered in the state and a changed one draws a new digest. Empty (none)
// when it cannot be built.
std::optional<std::uint64_t> style_fingerprint(const doc::Document& d, LayoutState& state) {
    if (state.fingerprint_writer != nullptr) {
        std::string text;
        text.reserve(128);
        state.fingerprint_writer(d, text);
        return fingerprint_digest(text);
    }
    auto& memo = state.fingerprint_memo;
    const float tab = d.settings.default_tab;
    const doc::NumFormat fmt = d.settings.footnote_format;
    if (memo && memo->default_tab == tab && memo->footnote_format == fmt && memo->styles == d.styles &&
        memo->numbering == d.numbering) {
        return memo->digest;
    }
    static std::atomic<std::uint64_t> generation{1};
    Hasher h(0, 0);
    h.write("styles#");
    hash_u64(h, generation.fetch_add(1, std::memory_order_relaxed));
    h.write_byte(0xFF);
    LayoutState::FingerprintMemo next{d.styles, d.numbering, tab, fmt, h.finish()};
    memo = std::move(next);
    return memo->digest;
}

bool has_note_parts(const doc::Document& d) {
    return std::any_of(d.parts.begin(), d.parts.end(), [](const auto& e) {
        return e.second.kind == doc::PartKind::Footnote || e.second.kind == doc::PartKind::Endnote;
    });
}

// Note numbers of the body, reused from the state while the body's blocks and
// the global key are unchanged and no page-dependent numbering is involved.
std::shared_ptr<const NoteNumbers> note_table(LayoutContext& ctx, const std::vector<doc::SectionBreak>& breaks,
                                              const NotePageMap& note_pages) {
    const doc::Document& d = *ctx.doc;
    LayoutState& state = *ctx.state;
    if (!has_note_parts(d)) return std::make_shared<const NoteNumbers>();
    const doc::BlockList& body = d.body;
    if (note_pages.empty() && state.notes_table && state.notes_table->key == state.global_key &&
        state.notes_table->blocks.size() == body.size()) {
        bool same = true;
        for (std::size_t i = 0; i < body.size() && same; ++i) same = state.notes_table->blocks[i] == body[i];
        if (same) return state.notes_table->table;
    }
    std::vector<ResolvedNoteNumbering> resolved;
    section_note_props(breaks, d, resolved);
    const MaskView view{ctx.options->show_hidden, ctx.display_a, ctx.display_b};
    const NoteMap map = number_note_refs(d, breaks, resolved, note_pages, view);
    auto table = std::make_shared<NoteNumbers>();
    for (const auto& [id, entry] : map) {
        const auto part = d.parts.find(id);
        const bool endnote = part != d.parts.end() && part->second.kind == doc::PartKind::Endnote;
        const doc::NumFormat fallback = endnote ? d.settings.endnote_format : d.settings.footnote_format;
        (*table)[id] = FormattedNumber{entry.number, entry.format.value_or(fallback)};
    }
    NotesTable stored;
    stored.blocks.assign(body.begin(), body.end());
    stored.key = state.global_key;
    stored.table = table;
    state.notes_table = std::move(stored);
    return table;
}

std::uint64_t note_fingerprint(const doc::Document& d, const NoteNumbers& numbers) {
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint64_t>> entries;
    for (const auto& [id, n] : numbers) {
        const auto part = d.parts.find(id);
        const std::uint64_t kind = part != d.parts.end() && part->second.kind == doc::PartKind::Endnote ? 1 : 0;
        entries.emplace_back(id, n.number, kind);
    }
    std::sort(entries.begin(), entries.end());
    Hasher h(0, 0);
    hash_u64(h, entries.size());
    for (const auto& [id, number, kind] : entries) {
        hash_u32(h, id);
        hash_u32(h, number);
        hash_u64(h, kind);
    }
    return h.finish();
}

// Endnote references of the body with their block index, in block order.
std::vector<EndnoteRef> endnote_queue(const doc::Document& d) {
    std::vector<EndnoteRef> queue;
    for (std::size_t i = 0; i < d.body.size(); ++i) {
        d.body[i]->for_each_paragraph([&](const doc::Paragraph& p) {
            for (const doc::InlineObject& obj : p.objects) {
                const auto* ref = std::get_if<doc::objects::NoteRef>(&obj.value);
                if (ref == nullptr) continue;
                const auto part = d.parts.find(ref->id);
                if (part != d.parts.end() && part->second.kind == doc::PartKind::Endnote) queue.push_back({i, ref->id});
            }
        });
    }
    return queue;  // already in block order
}

std::uint64_t doc_texts_digest(const LayoutContext& ctx) {
    Hasher h(0, 0);
    put_text(h, *ctx.title);
    put_text(h, *ctx.author);
    put_text(h, *ctx.file_name);
    return h.finish();
}

// The body extents of a section's pages: top below the header, footer limit.
struct Extents {
    float top = 0.0f;
    float bottom = kNoFooterLimit;
};

struct SectionExtents {
    Extents normal;
    std::optional<Extents> first;
};

SectionExtents section_extents(LayoutContext& ctx, std::size_t s, const doc::SectionProps& sec, bool plain) {
    SectionExtents out;
    if (plain) {
        out.normal.top = sec.margin_top;
        return out;
    }
    auto pair = [&](std::uint8_t kind) {
        Extents e;
        std::size_t owner = s;
        const auto header = choose_header_part(ctx.sections, s, kind, false, &owner);
        const float own_width = section_text_width(sec);
        auto with_inherit = [&](std::size_t who, auto&& measure) {
            const InheritedWidth saved = ctx.inherited_part;
            const float w = section_text_width(ctx.sections[who].props);
            ctx.inherited_part = (who != s && std::fabs(w - own_width) > 0.01f) ? InheritedWidth{1, w}
                                                                                 : InheritedWidth{0, own_width};
            const float v = measure();
            ctx.inherited_part = saved;
            return v;
        };
        e.top = with_inherit(owner, [&] { return header_body_top(ctx, sec, header); });
        const auto footer = choose_header_part(ctx.sections, s, kind, true, &owner);
        e.bottom = with_inherit(owner, [&] { return footer_body_bottom(ctx, sec, footer); });
        return e;
    };
    out.normal = pair(0);
    if (sec.title_page) out.first = pair(1);
    return out;
}

float nan_safe_max(float a, float b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::max(a, b);
}

// Drops the last page when a page break left it empty before a new section.
void drop_empty_page(FlowCursor& cursor, std::size_t items_at_start) {
    if (!cursor.suppress_space) return;
    if (cursor.pages.size() > 1 && cursor.page().items.size() == items_at_start &&
        std::fabs(cursor.y - cursor.col_top) <= 0.01f && cursor.notes.empty()) {
        cursor.pages.pop_back();
        cursor.behind_counts.pop_back();
        if (cursor.page_number > 0) --cursor.page_number;
        cursor.suppress_space = false;
    }
}

bool parity_even(std::uint32_t n) { return n == base::kMaxU32 || n % 2 == 0; }

}  // namespace

std::atomic<std::uint64_t>& proofing_generation() {
    static std::atomic<std::uint64_t> generation{0};
    return generation;
}

std::uint64_t layout_global_key(const doc::Document& d, LayoutState& state, const LayoutOptions& o) {
    return compose_global_key(style_fingerprint(d, state), state.global_key, d, o);
}

std::uint64_t compose_global_key(std::optional<std::uint64_t> fp, std::uint64_t previous, const doc::Document& d,
                                 const LayoutOptions& o) {
    if (!fp) return fresh_key(previous);
    Hasher h(0, 0);
    hash_u64(h, *fp);
    h.write_byte(255);
    put_u8(h, o.show_hidden);
    put_u8(h, o.hide_markup);
    put_u8(h, o.hide_deleted);
    put_u8(h, o.hide_moved_from);
    put_u8(h, o.revisions_in_balloons);
    put_u8(h, o.show_marks);
    hash_u64(h, o.numeral_mode);
    put_u8(h, o.field_codes);
    for (std::uint8_t m : o.marks) put_u8(h, m);
    hash_u64(h, proofing_generation().load(std::memory_order_relaxed));
    const doc::Settings& s = d.settings;
    put_u8(h, s.auto_hyphenation);
    hash_u32(h, std::bit_cast<std::uint32_t>(s.hyphenation_zone));
    put_u8(h, s.hyphenate_caps);
    hash_u32(h, s.consecutive_hyphen_limit);
    const bool outline = o.view_mode == static_cast<std::uint8_t>(ViewMode::Outline);
    hash_u64(h, outline ? 1 : 0);
    if (outline) put_u8(h, o.outline.hide_formatting & 1);
    // Document-wide inputs of paragraph layout that a paragraph's change stamp
    // does not cover: the compatibility mode, the roman-font substitutions and
    // the move names of the revisions.
    hash_u32(h, s.compat_mode);
    hash_u64(h, s.roman_fonts.size());
    for (const std::string& f : s.roman_fonts) put_text(h, f);
    hash_u64(h, d.revisions.size());
    for (const doc::Revision& r : d.revisions) {
        put_u8(h, r.move_name ? 1 : 0);
        if (r.move_name) put_text(h, *r.move_name);
    }
    return h.finish();
}

doc::SectionProps view_section(const doc::SectionProps& first, const LayoutOptions& o) {
    doc::SectionProps v = first;
    v.page_w = std::isfinite(o.width) ? std::clamp(o.width, 144.0f, 20000.0f) : 300.0f;
    v.margin_left = 18.0f;
    v.margin_right = 18.0f;
    v.margin_top = 18.0f;
    v.gutter = 0.0f;
    v.columns = doc::Columns{};
    v.columns.count = 1;
    v.columns.space = 36.0f;
    v.columns.separator = false;
    if (o.view_mode == static_cast<std::uint8_t>(ViewMode::Read)) {
        v.page_h = std::isfinite(o.read_height) ? std::clamp(o.read_height, 144.0f, 20000.0f) : 500.0f;
        v.margin_bottom = 18.0f;
    }
    return v;
}

DriverOutcome layout_driver(const doc::Document& document, LayoutState& state, const LayoutOptions& options,
                            const NotePageMap& note_pages, const PageCounts& counts, bool may_ask_again) {
    // Preparation.
    begin_cache_run(state, layout_global_key(document, state, options));

    LayoutContext ctx;
    ctx.doc = &document;
    ctx.state = &state;
    ctx.options = &options;
    const bool forced = options.hide_markup || options.revisions_in_balloons;
    ctx.display_a = forced || options.hide_deleted;
    ctx.display_b = forced || options.hide_moved_from;
    ctx.note_pages = note_pages;
    ctx.page_counts = counts;
    ctx.page_fields.total_pages = std::max<std::uint32_t>(1, counts.total);
    ctx.title = std::make_shared<const std::string>(document.core.title);
    ctx.author = std::make_shared<const std::string>(document.core.creator);
    ctx.file_name = std::make_shared<const std::string>();
    ctx.doc_texts_fp = doc_texts_digest(ctx);
    ctx.line_item_flag = false;

    const std::vector<doc::SectionBreak> breaks = document.section_breaks();
    const bool continuous = options.continuous();
    const bool unpaginated = options.unpaginated();
    ctx.mirrored = document.settings.mirror_margins && !unpaginated;
    for (const auto& [end, props] : breaks) ctx.sections.push_back(RunSection{end + 1, props});
    if (ctx.sections.empty()) ctx.sections.push_back(RunSection{document.body.size(), document.last_section});

    ctx.note_numbers = note_table(ctx, breaks, note_pages);
    ctx.note_fp = note_fingerprint(document, *ctx.note_numbers);
    ctx.endnote_queue = endnote_queue(document);

    std::vector<std::size_t> zero = continuous_break_empty_paragraphs(breaks, document.body);
    if (!options.show_hidden) {
        const std::vector<std::size_t> hidden = hidden_empty_paragraphs(document.body, 0);
        zero.insert(zero.end(), hidden.begin(), hidden.end());
    }
    std::sort(zero.begin(), zero.end());
    zero.erase(std::unique(zero.begin(), zero.end()), zero.end());
    ctx.zero_height = std::move(zero);

    std::optional<doc::SectionProps> view;
    if (unpaginated) view = view_section(ctx.sections.front().props, options);
    prefetch_body_paragraphs(ctx, view);

    FlowCursor cursor;
    cursor.unpaginated = continuous;
    ctx.counts_pages = true;
    ctx.paginating = doc::StoryRef::body();

    // The section walk.
    const std::size_t body_size = document.body.size();
    std::size_t block = 0;
    for (std::size_t s = 0; s < ctx.sections.size(); ++s) {
        const doc::SectionProps& own = ctx.sections[s].props;
        const doc::SectionProps& sec = view ? *view : own;
        const std::size_t end = std::min(ctx.sections[s].end_block, body_size);
        const bool vertical = sec.text_direction != doc::TextDirection::Horizontal;

        ctx.page_fields.section = static_cast<std::uint32_t>(std::min<std::size_t>(s + 1, base::kMaxU32));
        ctx.page_fields.section_pages = s < counts.sections.size() ? counts.sections[s] : 1;
        ctx.page_fields.page_format = sec.page_num_format;
        ctx.grid = doc_grid_metrics(document, sec);
        ctx.grid_kind = sec.doc_grid ? static_cast<std::uint32_t>(sec.doc_grid->kind) : 0;

        const float text_width = section_text_width(sec);
        cursor.separators = {};
        if (!continuous && !document.footnote_separators.is_empty()) {
            const doc::NoteSeparators& ns = document.footnote_separators;
            if (ns.separator) cursor.separators[0] = layout_note_separator(ctx, *ns.separator, text_width);
            if (ns.continuation_separator) {
                cursor.separators[1] = layout_note_separator(ctx, *ns.continuation_separator, text_width);
            }
            if (ns.continuation_notice) {
                cursor.separators[2] = layout_note_separator(ctx, *ns.continuation_notice, text_width);
            }
        }
        const SectionExtents ext = section_extents(ctx, s, sec, vertical || unpaginated);
        const Extents first_ext = ext.first.value_or(ext.normal);

        const doc::SectionProps* prev = s > 0 ? &(view ? *view : ctx.sections[s - 1].props) : nullptr;
        doc::SectionStart start = s == 0 ? doc::SectionStart::NextPage : sec.start;
        if (continuous && s > 0) start = doc::SectionStart::Continuous;
        cursor.section_change = s + 1 < ctx.sections.size() &&
                                (view ? view->start : ctx.sections[s + 1].props.start) != doc::SectionStart::Continuous;

        auto restart_number = [&]() -> std::optional<std::uint32_t> {
            if (unpaginated || !sec.page_num_start) return std::nullopt;
            return *sec.page_num_start;
        };
        auto begin_section_page = [&](const Extents& e) {
            cursor.section = sec;
            cursor.section_index = s;
            cursor.footer_limit = e.bottom;
            if (auto n = restart_number()) {
                cursor.preset = true;
                cursor.preset_number = *n;
            }
            new_page(ctx, cursor, block, e.top);
            cursor.footer_limit = ext.normal.bottom;
        };
        // A blank page that keeps odd numbers on odd physical pages.
        auto blank_page = [&]() {
            cursor.section = sec;
            cursor.section_index = s;
            cursor.footer_limit = ext.normal.bottom;
            const bool preset = cursor.preset;
            cursor.preset = false;
            new_page(ctx, cursor, block, ext.normal.top);
            cursor.preset = preset;
        };

        if (start == doc::SectionStart::Continuous && cursor.has_page() && prev != nullptr &&
            prev->text_direction == sec.text_direction) {
            const float top = nan_safe_max(cursor.y, cursor.earlier_columns_depth);
            const float lowest = nan_safe_max(top, cursor.content_depth);
            cursor.section = sec;
            cursor.section_index = s;
            cursor.columns = doc::section_columns(sec);
            cursor.column = 0;
            cursor.col_top = lowest;
            cursor.y = lowest;
            cursor.earlier_columns_depth = lowest;
            cursor.footer_limit = ext.normal.bottom;
        } else {
            if (cursor.has_page()) drop_empty_page(cursor, cursor.first_content);
            if (start == doc::SectionStart::EvenPage || start == doc::SectionStart::OddPage) {
                const bool want_even = start == doc::SectionStart::EvenPage;
                std::optional<std::uint32_t> n = restart_number();
                if (n && parity_even(*n) != want_even && *n != base::kMaxU32) *n += 1;
                const bool blank_needed = s > 0 && cursor.has_page() &&
                                          (!n || document.settings.even_odd_headers || document.settings.mirror_margins) &&
                                          parity_even(cursor.page().number) == want_even;
                if (blank_needed && !unpaginated) blank_page();
                cursor.section = sec;
                cursor.section_index = s;
                cursor.footer_limit = first_ext.bottom;
                if (n) {
                    cursor.preset = true;
                    cursor.preset_number = *n;
                } else {
                    cursor.preset = false;
                }
                new_page(ctx, cursor, block, first_ext.top);
                cursor.footer_limit = ext.normal.bottom;
            } else {
                const auto n = restart_number();
                if (s > 0 && cursor.has_page() && document.settings.even_odd_headers && n &&
                    (cursor.pages.size() % 2 == 0) == (*n % 2 == 0)) {
                    blank_page();
                }
                begin_section_page(first_ext);
            }
        }

        // Balancing checkpoint.
        const bool next_continuous =
            s + 1 < ctx.sections.size() && ctx.sections[s + 1].props.start == doc::SectionStart::Continuous;
        const bool balance = !unpaginated && doc::section_columns(sec).size() >= 2 &&
                             sec.valign == doc::PageVAlign::Top && s + 1 < ctx.sections.size() && next_continuous;
        std::optional<BalanceCheckpoint> checkpoint;
        std::size_t checkpoint_block = block;
        if (balance) checkpoint = take_balance_checkpoint(ctx, cursor);

        const float body_top = ext.normal.top;
        for (; block < end; ++block) {
            std::optional<BalanceCheckpoint> candidate;
            const std::size_t pages_before = cursor.pages.size();
            if (checkpoint && block > checkpoint_block) candidate = take_balance_checkpoint(ctx, cursor);
            const doc::Block& b = *document.body[block];
            if (const doc::Paragraph* p = b.para()) {
                place_body_paragraph(ctx, cursor, *p, block, body_top);
            } else if (const doc::Table* t = b.table()) {
                flow_table(ctx, cursor, *t, block, body_top);
            }
            if (candidate && cursor.pages.size() > pages_before) {
                checkpoint = std::move(candidate);
                checkpoint_block = block;
            }
        }

        // Section end: endnotes placed after the section's text.
        const doc::NoteNumbering en = document.note_props(own, true);
        if (en.position == doc::NotePos::SectEnd && cursor.has_page()) {
            std::vector<std::uint32_t> ids;
            auto it = ctx.endnote_queue.begin();
            while (it != ctx.endnote_queue.end() && it->block < end) {
                ids.push_back(it->part);
                ++it;
            }
            ctx.endnote_queue.erase(ctx.endnote_queue.begin(), it);
            if (!ids.empty()) place_end_notes(ctx, cursor, std::move(ids), end);
        }

        // Column balancing.
        if (checkpoint && cursor.has_page()) {
            const std::size_t fresh_before = ctx.fresh_count;
            const float top = cursor.col_top;
            const float bottom = cursor.col_bottom;
            const float notes = cursor.notes.empty() ? 0.0f : cursor.note_area_height();
            const float available = bottom - notes - top;
            float lowest = nan_safe_max(cursor.earlier_columns_depth, cursor.content_depth);
            const float content = (std::isnan(lowest) ? bottom - notes : std::min(lowest, bottom - notes)) - top;
            const std::size_t since = cursor.pages.size() > checkpoint->page_count
                                          ? cursor.pages.size() - checkpoint->page_count
                                          : 0;
            const bool skip = (cursor.balance.active && cursor.balance.page == cursor.pages.size() - 1) ||
                              since > kBalanceWindowPages || content <= 1.0f || available <= 1.0f ||
                              cursor.columns.size() < 2;
            if (!skip) {
                BalanceProbe probe;
                probe.checkpoint = &*checkpoint;
                probe.first = checkpoint_block;
                probe.last = end;
                probe.page = cursor.pages.size() - 1;
                probe.top = top;
                probe.body_top = body_top;
                const float cols = static_cast<float>(cursor.columns.size());
                float lo = std::max(0.0f, content / cols - 1.0f);
                float hi = available;
                bool content_fit = false;
                if (content < available - kBalanceSlack) {
                    content_fit = balance_trial(probe, ctx, cursor, content);
                    hi = content_fit ? content : available;
                }
                std::optional<float> last_probe = content_fit ? std::optional<float>(content) : std::nullopt;
                bool last_fit = content_fit;
                if (hi - lo <= 1.0f && hi == content && content_fit) {
                    // That probe's state stands.
                } else {
                    int probes = 0;
                    while (hi - lo > 1.0f && probes < kBalanceSearchProbes) {
                        const float mid = (lo + hi) * 0.5f;
                        last_fit = balance_trial(probe, ctx, cursor, mid);
                        last_probe = mid;
                        ++probes;
                        if (last_fit) {
                            hi = mid;
                        } else {
                            lo = mid;
                        }
                    }
                    if (!(last_probe && *last_probe == hi && last_fit)) {
                        const bool fit = balance_trial(probe, ctx, cursor, hi);
                        if (!fit && available > hi) balance_trial(probe, ctx, cursor, available);
                    }
                }
            }
            ctx.trial_fresh_count += ctx.fresh_count - fresh_before;
        }
        block = std::max(block, end);
    }

    if (!cursor.has_page()) {
        const doc::SectionProps& sec = view ? *view : ctx.sections.front().props;
        cursor.section = sec;
        cursor.section_index = 0;
        cursor.footer_limit = kNoFooterLimit;
        new_page(ctx, cursor, 0, sec.margin_top);
    }

    // End of the body.
    if (!ctx.endnote_queue.empty()) {
        std::vector<std::uint32_t> ids;
        for (const EndnoteRef& r : ctx.endnote_queue) ids.push_back(r.part);
        ctx.endnote_queue.clear();
        place_end_notes(ctx, cursor, std::move(ids), body_size);
    }
    align_page_body(cursor);
    place_page_notes(cursor);
    for (std::size_t extra = 0; !cursor.unpaginated && !cursor.carried.empty() && extra < kMaxCarriedNotePages;
         ++extra) {
        cursor.valign = 0;  // the page was finished above
        new_page(ctx, cursor, body_size, cursor.col_top);
        align_page_body(cursor);
        place_page_notes(cursor);
    }
    cursor.carried.clear();
    ctx.counts_pages = false;
    ctx.paginating.reset();

    return finish_layout_run(ctx, std::move(cursor.pages), may_ask_again);
}

}  // namespace quiltavel::layout
