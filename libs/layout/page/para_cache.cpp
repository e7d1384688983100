#include "layout/page/para_cache.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "layout/field_results.hpp"
#include "layout/internal/siphash.hpp"
#include "layout/styleref.hpp"

#include "layout/page/text_box_layout.hpp"

namespace quiltavel::layout {

namespace {

constexpr std::size_t kPropsMemoLimit = 64;
// Past this many distinct records the intern lists start again; the caches
// that hold fingerprints of the old positions are emptied with them.
constexpr std::size_t kInternLimit = 4096;

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

void put_u64(internal::SipHasher13& h, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) h.write_byte(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_u32(internal::SipHasher13& h, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) h.write_byte(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Which fields of the paragraph matter to its key.
struct FieldScan {
    bool page_dependent = false;
    bool page_count = false;  // NUMPAGES or SECTIONPAGES
    bool styleref = false;
    bool doc_texts = false;  // TITLE, AUTHOR or FILENAME
    bool note_ref = false;
};

FieldScan scan_objects(const doc::Paragraph& para) {
    FieldScan scan;
    for (const doc::InlineObject& obj : para.objects) {
        if (std::holds_alternative<doc::objects::NoteRef>(obj.value)) {
            scan.note_ref = true;
            continue;
        }
        const auto* field = std::get_if<doc::objects::Field>(&obj.value);
        if (field == nullptr) continue;
        const std::string kw = field_keyword(field->instr);
        if (kw == "PAGE" || kw == "PAGEREF" || kw == "NUMPAGES" || kw == "SECTIONPAGES" || kw == "SECTION") {
            scan.page_dependent = true;
        }
        if (kw == "NUMPAGES" || kw == "SECTIONPAGES") scan.page_count = true;
        if (kw == "STYLEREF") scan.styleref = true;
        if (kw == "TITLE" || kw == "AUTHOR" || kw == "FILENAME") scan.doc_texts = true;
    }
    return scan;
}

void reset_interns_if_full(LayoutState& state) {
    if (state.props_intern.size() + state.char_intern.size() < kInternLimit) return;
    state.props_intern.clear();
    state.char_intern.clear();
    state.paragraphs.clear();
    state.widths.clear();
}

std::uint64_t intern_digest(std::string_view tag, std::size_t index) {
    return stable_text_hash(fmt::format("{}#{}", tag, index));
}

std::uint64_t char_props_fp(LayoutState& state, const doc::CharProps& chr) {
    auto it = std::find(state.char_intern.begin(), state.char_intern.end(), chr);
    if (it == state.char_intern.end()) {
        reset_interns_if_full(state);
        state.char_intern.push_back(chr);
        it = std::prev(state.char_intern.end());
    }
    return intern_digest("chr", static_cast<std::size_t>(it - state.char_intern.begin()));
}

std::uint64_t inherited_fp(LayoutContext& ctx, const StyleOverride& inherited) {
    for (const auto& [para, chr, fp] : ctx.props_memo) {
        if (para == inherited.para && chr == inherited.chr) return fp;
    }
    LayoutState& state = *ctx.state;
    auto it = std::find_if(state.props_intern.begin(), state.props_intern.end(), [&](const StyleOverride& o) {
        return o.para == inherited.para && o.chr == inherited.chr;
    });
    if (it == state.props_intern.end()) {
        reset_interns_if_full(state);
        state.props_intern.push_back(inherited);
        it = std::prev(state.props_intern.end());
    }
    const std::uint64_t fp = intern_digest("props", static_cast<std::size_t>(it - state.props_intern.begin()));
    if (ctx.props_memo.size() >= kPropsMemoLimit) ctx.props_memo.clear();
    ctx.props_memo.emplace_back(inherited.para, inherited.chr, fp);
    return fp;
}

std::string label_text(LayoutState& state, const ParaLabel& label) {
    const doc::Level& lv = label.level;
    return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", label.text, lv.start, static_cast<int>(lv.format),
                       lv.text, static_cast<int>(lv.align), bits(lv.indent), bits(lv.hanging),
                       static_cast<int>(lv.suffix), lv.restart,
                       lv.restart_after ? static_cast<int>(*lv.restart_after) : -1,
                       lv.tab ? static_cast<std::int64_t>(bits(*lv.tab)) : -1, lv.legal, lv.style.value_or("\x01"),
                       char_props_fp(state, lv.chr));
}

std::string exclusions_text(const std::vector<Exclusion>& exclusions) {
    std::string out;
    for (const Exclusion& e : exclusions) {
        out += fmt::format("{},{},{},{},{},{},{};", bits(e.top), bits(e.bottom), bits(e.left), bits(e.right),
                           e.top_bottom, e.contour ? e.contour->hash : 0, static_cast<int>(e.side));
    }
    return out;
}

std::string heights_text(const AutoHeights& heights) {
    std::string out;
    for (const auto& [index, h] : heights) out += fmt::format("{}:{};", index, bits(h));
    return out;
}

std::uint64_t marks_digest(const std::vector<PageStart>& marks) {
    internal::SipHasher13 h(0, 0);
    put_u64(h, marks.size());
    for (const PageStart& m : marks) {
        put_u64(h, m.offset);
        put_u32(h, m.page);
    }
    return h.finish();
}

float clamp_adv(float adv) {
    if (!std::isfinite(adv)) return 0.0f;
    return std::clamp(adv, 0.0f, 100000.0f);
}

float positive_finite(float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; }

bool in_chain(const doc::Document& document, std::uint32_t part_id) {
    for (const auto& [id, part] : document.parts) {
        if (part.kind == doc::PartKind::TextBox && part.body.next && *part.body.next == part_id) return true;
    }
    return false;
}

ParaLayout run_layout(LayoutContext& ctx, const doc::Paragraph& para, float width, const StyleOverride* inherited,
                      const std::vector<Exclusion>& exclusions, std::optional<ParaLabel> label,
                      const AutoHeights& heights, std::int32_t eq_before) {
    const FieldContext fields = ctx.field_context();
    ParaContext pc = paragraph_context(ctx, fields);
    pc.label = std::move(label);
    pc.style_override = inherited;
    pc.exclusions = exclusions;
    pc.object_heights = heights;
    pc.width = width;
    std::int32_t eq = eq_before;
    pc.equation_state = &eq;
    ParaLayout out = layout_paragraph(para, pc);
    ctx.equation_counter = std::max(ctx.equation_counter, eq);
    ++ctx.fresh_count;
    return out;
}

}  // namespace

std::uint64_t stable_text_hash(std::string_view bytes) {
    internal::SipHasher13 h(0, 0);
    h.write(bytes);
    h.write_byte(0xFF);
    return h.finish();
}

ParaContext paragraph_context(const LayoutContext& ctx, const FieldContext& fields) {
    ParaContext pc;
    const LayoutOptions& opt = *ctx.options;
    pc.doc = ctx.doc;
    pc.fields = &fields;
    if (ctx.grid) {
        pc.line_grid.kind = ctx.grid_kind;
        pc.line_grid.pitch = ctx.grid->line_pitch;
        pc.char_grid.chars = ctx.grid->chars;
        pc.char_grid.char_pitch = ctx.grid->char_pitch;
        pc.char_grid.base_size = ctx.grid->base_size;
        pc.char_grid.snap_chars = ctx.grid->snap_chars;
    }
    // display_a hides tracked deletions, display_b deletions that are moves;
    // show_hidden shows hidden text, field_codes shows field codes.
    pc.hide_deleted = ctx.display_a;
    pc.hide_moved_from = ctx.display_b;
    pc.show_hidden = opt.show_hidden;
    pc.show_field_codes = opt.field_codes != 0;
    pc.numerals = opt.numeral_mode;
    return pc;
}

AutoHeights text_box_auto_heights(LayoutContext& ctx, const doc::Paragraph& para) {
    AutoHeights out;
    for (std::size_t n = 0; n < para.objects.size(); ++n) {
        const auto* shape = std::get_if<doc::objects::Shape>(&para.objects[n].value);
        if (shape == nullptr || !shape->story) continue;
        if (shape->float_.wrap != doc::Wrap::Inline || shape->float_.rot != 0.0f) continue;
        const auto key = std::make_pair(*shape->story, bits(shape->w));
        auto it = ctx.text_box_heights.find(key);
        if (it == ctx.text_box_heights.end()) {
            it = ctx.text_box_heights.emplace(key, text_box_content_height(ctx, *shape->story, shape->w)).first;
        }
        if (it->second.first) out.emplace_back(n, it->second.second);
    }
    return out;
}

std::pair<bool, float> text_box_content_height(LayoutContext& ctx, std::uint32_t part_id, float width) {
    const doc::Document& document = *ctx.doc;
    const auto part_it = document.parts.find(part_id);
    if (part_it == document.parts.end()) return {false, 0.0f};
    const doc::Part& part = part_it->second;
    const doc::TextBody& body = part.body;
    if (!body.auto_fit || body.vert == doc::TextVert::Vert || body.vert == doc::TextVert::Vert270 || body.next) {
        return {false, 0.0f};
    }
    if (in_chain(document, part_id)) return {false, 0.0f};
    float left = 7.2f;
    float top = 3.6f;
    float right = 7.2f;
    float bottom = 3.6f;
    if (body.inset) {
        auto pt = [](std::uint32_t emu) { return std::min(static_cast<float>(emu) / 12700.0f, 1584.0f); };
        left = pt((*body.inset)[0]);
        top = pt((*body.inset)[1]);
        right = pt((*body.inset)[2]);
        bottom = pt((*body.inset)[3]);
    }
    if (!ctx.story_guard.enter(part_id)) return {false, 0.0f};
    const NumberingCounters saved_numbering = ctx.numbering;
    const std::int32_t saved_eq = ctx.equation_counter;
    float inner = (std::isfinite(width) ? width : 0.0f) - left - right;
    if (!(inner >= 12.0f)) inner = 12.0f;
    const PageItems items = text_box_block_layout(ctx, part_id, part.blocks, inner, body.vert, 0);
    ctx.numbering = saved_numbering;
    ctx.equation_counter = saved_eq;
    ctx.story_guard.leave(part_id);
    const float h = top + items_bottom(items) + bottom;
    return {std::isfinite(h), h};
}

std::pair<ParaKey, std::int32_t> build_para_key(LayoutContext& ctx, const doc::Paragraph& para, float width,
                                                const StyleOverride* inherited,
                                                const std::vector<Exclusion>& exclusions,
                                                const std::optional<ParaLabel>& label, const AutoHeights& heights) {
    const LayoutOptions& opt = *ctx.options;
    const FieldScan scan = scan_objects(para);
    ParaKey key;
    key.rev = ctx.state != nullptr ? content_stamp(*ctx.state, para) : para.rev;
    key.width = bits(width);
    if (scan.page_dependent) {
        key.page = PageKeyPart{ctx.page_fields.page,          ctx.page_fields.total_pages,
                               ctx.page_fields.section_pages, ctx.page_fields.section,
                               ctx.bookmark_fp,               ctx.page_fields.page_format};
        key.marks_hash = marks_digest(ctx.page_marks);
    }
    if (ctx.counts_pages && !ctx.page_count_needed && scan.page_count) ctx.page_count_needed = true;

    // Equation layout reports no numbered rows yet, so no paragraph adds to the counter.
    const std::int32_t eq_before = ctx.equation_counter;
    key.eq_start = 0;

    if (inherited != nullptr) key.props_fp = inherited_fp(ctx, *inherited);
    if (scan.note_ref) key.notes_fp = ctx.note_fp;
    if (!exclusions.empty()) key.exclusions_fp = stable_text_hash(exclusions_text(exclusions));
    if (!heights.empty()) key.heights_fp = stable_text_hash(heights_text(heights));
    if (label) key.label = label_text(*ctx.state, *label);
    if (opt.view_mode == static_cast<std::uint8_t>(ViewMode::Read) && opt.read_value) {
        key.read_value = bits(*opt.read_value);
    }
    if (ctx.grid) {
        key.grid_line = bits(ctx.grid->line_pitch);
        key.grid_char = ctx.grid->chars ? bits(ctx.grid->char_pitch) : 0;
        key.grid_font = bits(ctx.grid->base_size);
        key.grid_chars = ctx.grid->chars ? 1 : 0;
    }
    key.in_text_box = ctx.text_box_depth != 0 ? 1 : 0;
    key.hide_deleted = ctx.display_a ? 1 : 0;
    key.hide_moved_from = ctx.display_b ? 1 : 0;
    if (scan.styleref && ctx.styleref_scope && !ctx.styleref_scope->is_none()) {
        key.styleref_fp = styleref_fingerprint(ctx.field_context(), para);
    }
    if (opt.caret_overlay && opt.caret_overlay->stamp == para.rev) {
        key.caret_overlay = std::make_pair(opt.caret_overlay->first, opt.caret_overlay->second);
    }
    // The document texts are not part of the change stamp: a paragraph that
    // shows them must see a new key when they change.
    if (scan.doc_texts) key.doc_texts_fp = ctx.doc_texts_fp;
    return {std::move(key), eq_before};
}

std::shared_ptr<const ParaLayout> cached_paragraph_layout(LayoutContext& ctx, const doc::Paragraph& para, float width,
                                                          const StyleOverride* inherited,
                                                          std::vector<Exclusion> exclusions,
                                                          std::optional<ParaLabel> label) {
    AutoHeights heights = text_box_auto_heights(ctx, para);
    if (ctx.state == nullptr) {
        // A context without layout state (a one-off measurement) lays out
        // without caching.
        return std::make_shared<const ParaLayout>(run_layout(ctx, para, width, inherited, exclusions,
                                                             std::move(label), heights, ctx.equation_counter));
    }
    auto [key, eq_before] = build_para_key(ctx, para, width, inherited, exclusions, label, heights);
    LayoutState& state = *ctx.state;
    mark_key_used(state, key);
    if (!state.paragraphs.empty()) {
        if (auto it = state.paragraphs.find(key); it != state.paragraphs.end()) {
            ++state.hits;
            return it->second;
        }
    }
    ++state.misses;
    auto result = std::make_shared<const ParaLayout>(
        run_layout(ctx, para, width, inherited, exclusions, std::move(label), heights, eq_before));
    state.paragraphs.insert_or_assign(std::move(key), result);
    return result;
}

std::pair<float, float> cached_paragraph_widths(LayoutContext& ctx, const doc::Paragraph& para, float width,
                                                const StyleOverride* inherited, std::optional<ParaLabel> label) {
    const std::vector<Exclusion> none;
    AutoHeights heights = text_box_auto_heights(ctx, para);
    auto [key, eq_before] = build_para_key(ctx, para, width, inherited, none, label, heights);
    LayoutState& state = *ctx.state;
    mark_key_used(state, key);
    if (!state.widths.empty()) {
        if (auto it = state.widths.find(key); it != state.widths.end()) {
            ++state.hits;
            return it->second;
        }
    }
    ++state.misses;
    const ParaLayout laid = run_layout(ctx, para, width, inherited, none, std::move(label), heights, eq_before);

    float run = 0.0f, line = 0.0f, pending = 0.0f, max_run = 0.0f, max_line = 0.0f;
    for (const Cluster& c : laid.clusters) {
        const float w = clamp_adv(c.adv);
        switch (c.kind) {
            case ClusterKind::LineBreak:
            case ClusterKind::PageBreak:
            case ClusterKind::ColumnBreak:
                max_run = std::max(max_run, run);
                max_line = std::max(max_line, line);
                run = line = pending = 0.0f;
                break;
            case ClusterKind::Space:
                max_run = std::max(max_run, run);
                pending += w;
                run = 0.0f;
                break;
            default:
                run += w;
                line += pending + w;
                pending = 0.0f;
                if (c.break_after) {
                    max_run = std::max(max_run, run);
                    run = 0.0f;
                }
                break;
        }
    }
    max_run = std::max(max_run, run);
    max_line = std::max(max_line, line);
    const float extra =
        positive_finite(laid.rp.indent_first) + positive_finite(laid.rp.indent_left) + positive_finite(laid.rp.indent_right);
    const std::pair<float, float> result{max_run + extra, max_line + extra};
    state.widths.insert_or_assign(std::move(key), result);
    return result;
}

}  // namespace quiltavel::layout
