#include "layout/para_layout.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/utf8.hpp"
#include "doc/resolved_char.hpp"
#include "doc/style_sheet.hpp"
#include "layout/auto_spacing.hpp"
#include "layout/drop_cap_label.hpp"
#include "layout/east_asian_breaks.hpp"
#include "layout/grid_metrics.hpp"
#include "layout/inline_objects.hpp"
#include "layout/line_builder.hpp"
#include "layout/proofing_stub.hpp"
#include "layout/shaping.hpp"

namespace quiltavel::layout {

namespace {

using SharedChar = std::shared_ptr<const doc::ResolvedChar>;

constexpr char32_t kObjectCodePoint = U'\uFFFC';

bool is_special(char32_t c) {
    return c == U'\t' || c == U'\n' || c == U'\f' || c == U'\r' || c == U'\x0E' || c == kObjectCodePoint;
}

bool is_rtl_class(char32_t c) {
    const auto dir = u_charDirection(static_cast<UChar32>(c));
    return dir == U_RIGHT_TO_LEFT || dir == U_RIGHT_TO_LEFT_ARABIC;
}

bool is_alpha(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }

// The characters after a "/" that keep the Unicode breaker from breaking after it.
bool glues_to_slash(char32_t c) {
    if (c < 0x80) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    }
    if (c >= 0xAA && is_alpha(c)) {
        return true;
    }
    return c >= 0xB2 && u_getNumericValue(static_cast<UChar32>(c)) != U_NO_NUMERIC_VALUE;
}

bool is_myanmar(char32_t c) {
    return (c >= 0x1000 && c <= 0x109F) || (c >= 0xA9E0 && c <= 0xA9FF) ||
           (c >= 0xAA60 && c <= 0xAA7F);
}

bool starts_myanmar_syllable(char32_t c) {
    return (c >= 0x1000 && c <= 0x102A) || c == 0x103F || (c >= 0x1050 && c <= 0x1055) ||
           (c >= 0x105A && c <= 0x105D) || c == 0x1061 || c == 0x1065 || c == 0x1066 ||
           (c >= 0x106E && c <= 0x1070) || (c >= 0x1075 && c <= 0x1081) || c == 0x108E;
}

void sort_unique(std::vector<std::uint64_t>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

struct UTextCloser {
    void operator()(UText* t) const { utext_close(t); }
};

// The Unicode line-break opportunities of `text`, without the positions at
// 0 and at the end that the breaker always reports, and without a break
// after a "/" that a letter or digit follows.
std::vector<std::uint64_t> unicode_breaks(std::string_view text) {
    std::vector<std::uint64_t> out;
    if (text.empty()) {
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextCloser> ut(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    // Making a line breaker loads its rules, which costs more than breaking a
    // paragraph; each thread keeps one and gives it every paragraph's text.
    thread_local std::unique_ptr<icu::BreakIterator> breaker;
    if (!breaker) {
        UErrorCode create_status = U_ZERO_ERROR;
        breaker.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), create_status));
        if (U_FAILURE(create_status)) breaker.reset();
    }
    icu::BreakIterator* it = breaker.get();
    if (U_FAILURE(status) || !ut || !it) {
        return out;
    }
    it->setText(ut.get(), status);
    if (U_FAILURE(status)) {
        return out;
    }
    for (int32_t b = it->first(); b != icu::BreakIterator::DONE; b = it->next()) {
        const auto pos = static_cast<std::uint64_t>(b);
        if (pos == 0 || pos >= text.size()) {
            continue;
        }
        if (text[pos - 1] == '/') {
            std::size_t p = pos;
            if (glues_to_slash(base::decode_utf8(text, p))) {
                continue;
            }
        }
        out.push_back(pos);
    }
    return out;
}

// Break positions before each Myanmar syllable start.
void add_myanmar_breaks(std::string_view text, std::vector<std::uint64_t>& breaks) {
    bool any = false;
    for (std::size_t p = 0; p < text.size() && !any;) {
        any = is_myanmar(base::decode_utf8(text, p));
    }
    if (!any) {
        return;
    }
    char32_t prev = 0;
    bool has_prev = false;
    for (std::size_t p = 0; p < text.size();) {
        const std::size_t start = p;
        const char32_t c = base::decode_utf8(text, p);
        if (has_prev && starts_myanmar_syllable(c) && is_myanmar(prev) && prev != 0x1039 &&
            prev != 0x17D2 && prev != 0x1A60) {
            std::size_t q = p;
            char32_t next = q < text.size() ? base::decode_utf8(text, q) : 0;
            if ((next == 0x103B || next == 0x103E) && q < text.size()) {
                next = base::decode_utf8(text, q);
            }
            if (next != 0x1037 && next != 0x1039 && next != 0x103A) {
                breaks.push_back(start);
            }
        }
        prev = c;
        has_prev = true;
    }
    sort_unique(breaks);
}

// The paragraph text with left-out ranges removed, and for each kept
// character (offset after it in the break text, offset after it in the
// paragraph text).
struct BreakText {
    std::string text;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> map;  // empty: identity

    // The paragraph offset of a break-text offset that ends a kept character.
    std::optional<std::uint64_t> to_para(std::uint64_t pos) const {
        if (map.empty()) {
            return pos;
        }
        const auto it = std::lower_bound(
            map.begin(), map.end(), pos,
            [](const std::pair<std::uint64_t, std::uint64_t>& e, std::uint64_t p) { return e.first < p; });
        if (it == map.end() || it->first != pos) {
            return std::nullopt;
        }
        return it->second;
    }
};

BreakText make_break_text(std::string_view text, const std::vector<doc::ByteRange>& left_out) {
    BreakText bt;
    if (left_out.empty()) {
        bt.text = std::string(text);
        return bt;
    }
    std::size_t range = 0;
    for (std::size_t p = 0; p < text.size();) {
        const std::size_t start = p;
        base::decode_utf8(text, p);
        while (range < left_out.size() && left_out[range].end <= start) {
            ++range;
        }
        if (range < left_out.size() && left_out[range].start <= start) {
            continue;
        }
        bt.text.append(text.substr(start, p - start));
        bt.map.emplace_back(bt.text.size(), p);
    }
    return bt;
}

// Whether the hide flag that applies to a tracked deletion `rev` is set.
bool deletion_hidden(const doc::Document& doc, const ParaContext& ctx, std::uint32_t rev) {
    if (rev < doc.revisions.size() && doc.revisions[rev].move_name.has_value()) {
        return ctx.hide_moved_from;
    }
    return ctx.hide_deleted;
}

bool is_upper_word(std::string_view word) {
    for (std::size_t p = 0; p < word.size();) {
        const char32_t c = base::decode_utf8(word, p);
        if (is_alpha(c) && !u_isUUppercase(static_cast<UChar32>(c))) {
            return false;
        }
    }
    return true;
}

bool is_word_char(char32_t c) {
    if (c < 0x80) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'\'';
    }
    return c == 0x2019 || (c > 0xA9 && is_alpha(c));
}

// The hyphenation points of the break text, as break-text offsets.
std::vector<std::uint64_t> automatic_hyphen_points(const BreakText& bt,
                                                   const std::vector<ProofingRun>& runs,
                                                   bool hyphenate_caps) {
    std::vector<std::uint64_t> points;
    const std::string_view text = bt.text;
    if (looks_vietnamese_text(text)) {
        return points;
    }
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t q = p;
        if (!is_word_char(base::decode_utf8(text, q))) {
            p = q;
            continue;
        }
        const std::size_t word_start = p;
        std::size_t chars = 0;
        bool rtl = false;
        std::size_t end = p;
        while (end < text.size()) {
            std::size_t r = end;
            const char32_t c = base::decode_utf8(text, r);
            if (!is_word_char(c)) {
                break;
            }
            rtl = rtl || is_rtl_class(c);
            ++chars;
            end = r;
        }
        p = end;
        const std::string_view word = text.substr(word_start, end - word_start);
        if (chars <= 4 || rtl || looks_vietnamese_word(word) ||
            (!hyphenate_caps && is_upper_word(word))) {
            continue;
        }
        // The language of the run that holds the word's first character.
        std::size_t first_len = word_start;
        base::decode_utf8(text, first_len);
        first_len -= word_start;
        const std::optional<std::uint64_t> para_after = bt.to_para(word_start + first_len);
        HyphenLanguage language{static_cast<ProofLanguage>(0), false};
        if (para_after) {
            const std::uint64_t off = *para_after - first_len;
            const auto run = std::find_if(runs.begin(), runs.end(),
                                          [&](const ProofingRun& r) { return r.end > off; });
            if (run != runs.end() && run->start <= off) {
                language = HyphenLanguage{run->proof_language, run->skip};
            }
        }
        const std::vector<std::uint64_t> starts = char_start_offsets(word, word_start);
        for (const std::size_t index : hyphenate(word, language)) {
            if (index < starts.size()) {
                points.push_back(starts[index]);
            }
        }
    }
    return points;
}

// Drops a vector's spare capacity when it is more than an eighth of its size.
template <class T>
void trim_capacity(std::vector<T>& v) {
    if (v.capacity() - v.size() > v.size() / 8) v.shrink_to_fit();
}

// Clamps a resolved size behind indents given in characters.
float char_indent_size(float size) {
    return std::clamp(std::isfinite(size) ? size : 12.0f, 1.0f, 1638.0f);
}

}  // namespace

const doc::Document& context_document(const ParaContext& ctx) {
    if (ctx.doc != nullptr) {
        return *ctx.doc;
    }
    static const doc::Document fallback = doc::Document::create();
    return fallback;
}

ParaLayout layout_paragraph(const doc::Paragraph& para, const ParaContext& ctx) {
    const doc::Document& doc = context_document(ctx);
    const doc::StyleSheet& sheet = doc.styles;
    const std::string_view text = para.text;
    const doc::ParaProps& props = para.props;
    const doc::ParaProps* para_override = ctx.style_override ? &ctx.style_override->para : nullptr;
    const doc::CharProps* char_override = ctx.style_override ? &ctx.style_override->chr : nullptr;
    std::optional<std::string_view> para_style;
    if (props.style) {
        para_style = *props.style;
    }

    ParaLayout out;
    out.text_len = text.size();

    // 1-2. Formatting and the line spacing override.
    doc::ResolvedPara rp = sheet.resolve_para(props, para_override);
    if (ctx.line_spacing_override) {
        const float v = *ctx.line_spacing_override;
        if (std::isfinite(v) && v >= 1.0f && v <= 2.0f) {
            rp.line_spacing = doc::LineSpacing{doc::LineSpacing::Multiple{v}};
        }
    }

    // 7 (early: steps 3 and 9 need it). The paragraph mark's formatting.
    const SharedChar mark_rc =
        std::make_shared<const doc::ResolvedChar>(sheet.resolve_char(para_style, char_override, para.mark));

    // 3. Indents given in characters.
    if (rp.indent_chars[0] != 0.0f || rp.indent_chars[1] != 0.0f || rp.indent_chars[2] != 0.0f) {
        const float size = char_indent_size(mark_rc->size);
        float* targets[3] = {&rp.indent_left, &rp.indent_right, &rp.indent_first};
        for (int i = 0; i < 3; ++i) {
            if (rp.indent_chars[i] != 0.0f) {
                *targets[i] = std::clamp(rp.indent_chars[i] * size, -1584.0f, 1584.0f);
            }
        }
    }

    // 4. List indents.
    const bool left_direct = props.indent_left.has_value() ||
                             (props.indent_left_chars && *props.indent_left_chars != 0.0f);
    const bool first_direct = props.indent_first.has_value() ||
                              (props.indent_first_chars && *props.indent_first_chars != 0.0f);
    if (ctx.label) {
        const doc::Level& level = ctx.label->level;
        bool left_set = left_direct;
        bool first_set = first_direct;
        if (!props.numbering) {
            const doc::ListIndentsSet chain =
                sheet.style_sets_list_indents(para_style ? *para_style : std::string_view("Normal"));
            left_set = left_set || chain.left;
            first_set = first_set || chain.first;
        }
        if (!left_set) {
            rp.indent_left = level.indent;
        }
        if (!first_set) {
            rp.indent_first = -level.hanging;
        }
    } else if (props.numbering && props.numbering->num == 0) {
        if (!left_direct) {
            rp.indent_left = 0.0f;
        }
        if (!first_direct) {
            rp.indent_first = 0.0f;
        }
    }

    // 5-6. Bidirectional levels and the shape builder.
    ShapeBuilder builder(ctx, compute_bidi_levels(text, rp.bidi));
    // A cluster and a glyph per byte at most, and usually exactly that, so
    // the records are reserved rather than grown (and trimmed at the end).
    builder.clusters.reserve(text.size() + 1);
    builder.glyphs.reserve(text.size() + 1);

    // 7. Mark style.
    const std::uint32_t mark_style = builder.style_for(mark_rc, nullptr, false);

    // 8. Drop cap candidate.
    const std::optional<std::size_t> drop_len = drop_cap_char_len(text, rp.drop_cap);

    // 9. The run loop.
    std::vector<ProofingRun> proof_runs;
    proof_runs.reserve(para.runs.size());
    std::size_t object_index = 0;
    std::uint64_t o = 0;
    bool first_run = true;
    for (const doc::Run& run : para.runs) {
        const std::uint64_t e = o + run.len;
        const SharedChar rc =
            std::make_shared<const doc::ResolvedChar>(sheet.resolve_char(para_style, char_override, run.props));
        proof_runs.push_back(ProofingRun{
            o, e, proof_language_from_tag(rc->lang ? std::optional<std::string_view>(*rc->lang) : std::nullopt),
            rc->hidden || rc->no_proof || rc->link.has_value()});
        const bool was_first = first_run;
        first_run = false;
        const std::uint64_t run_start = o;
        o = e;

        if (e < run_start || e > text.size() || !base::is_char_boundary(text, run_start) ||
            !base::is_char_boundary(text, e)) {
            // No clusters; keep counting the objects whose characters it holds.
            const std::uint64_t stop = std::min<std::uint64_t>(std::max(e, run_start), text.size());
            for (std::uint64_t p = run_start; p + 3 <= stop; ++p) {
                if (doc::is_object_char_at(text, p)) {
                    ++object_index;
                    p += 2;
                }
            }
            continue;
        }

        bool hidden_out = !ctx.show_hidden && rc->hidden;
        const bool del_hidden = rc->del && deletion_hidden(doc, ctx, *rc->del);
        if (hidden_out || del_hidden) {
            if (!out.left_out.empty() && out.left_out.back().end == run_start) {
                out.left_out.back().end = e;
            } else {
                out.left_out.push_back({run_start, e});
            }
            const std::uint32_t style = builder.style_for(rc, nullptr, false);
            for (std::size_t p = run_start; p < e;) {
                const std::size_t start = p;
                const char32_t c = base::decode_utf8(text, p);
                const auto g = static_cast<std::uint32_t>(builder.glyphs.size());
                Cluster marker;
                marker.start = start;
                marker.end = std::min<std::uint64_t>(p, e);
                marker.kind = ClusterKind::Marker;
                marker.style = style;
                marker.g0 = marker.g1 = g;
                builder.clusters.push_back(marker);
                if (c == kObjectCodePoint && p - start == 3) {
                    if (object_index < para.objects.size() && !del_hidden) {
                        if (const auto* note = std::get_if<doc::objects::NoteRef>(&para.objects[object_index].value)) {
                            out.notes.emplace_back(builder.clusters.size() - 1, note->id);
                        }
                    }
                    ++object_index;
                }
            }
            continue;
        }

        // A shown run.
        std::uint64_t pos = run_start;
        if (was_first && run_start == 0 && drop_len && *drop_len <= e) {
            const DropCapResult cap = make_drop_cap(builder, rp, rc, text, *drop_len);
            out.drop_cap = cap.drop_cap;
            out.drop_cap_w = cap.width;
            pos = *drop_len;
        }
        const ObjectStep step{ctx, para, rp, run.props, rc};
        std::uint64_t seg = pos;
        auto flush = [&](std::uint64_t upto) {
            if (upto > seg && base::is_char_boundary(text, seg) && base::is_char_boundary(text, upto)) {
                builder.add_text(text.substr(seg, upto - seg), seg, rc, LevelSource::paragraph());
            }
        };
        while (pos < e) {
            const std::uint64_t start = pos;
            std::size_t p = pos;
            const char32_t c = base::decode_utf8(text, p);
            pos = std::min<std::uint64_t>(p, e);
            if (!is_special(c) || (c == kObjectCodePoint && pos - start != 3)) {
                continue;
            }
            flush(start);
            if (c == kObjectCodePoint) {
                place_inline_object(builder, out, step, object_index, start);
                ++object_index;
            } else {
                Cluster brk;
                brk.start = start;
                brk.end = pos;
                brk.style = builder.style_for(rc, nullptr, false);
                brk.g0 = brk.g1 = static_cast<std::uint32_t>(builder.glyphs.size());
                switch (c) {
                case U'\t': brk.kind = ClusterKind::Tab; break;
                case U'\n':
                case U'\r': brk.kind = ClusterKind::LineBreak; break;
                case U'\f':
                    brk.kind = ctx.style_override ? ClusterKind::Marker : ClusterKind::PageBreak;
                    break;
                default: brk.kind = ClusterKind::ColumnBreak; break;
                }
                builder.clusters.push_back(brk);
            }
            seg = pos;
        }
        flush(e);
    }

    // 10. Grid snapping, else East Asian auto spacing.
    if (!snap_to_char_grid(text, rp, ctx.char_grid, builder.clusters, builder.glyphs, builder.styles)) {
        out.auto_space =
            east_asian_auto_space(text, rp, builder.clusters, builder.styles, builder.shown);
    }

    // 11-12. Break text and break opportunities.
    const BreakText bt = make_break_text(text, out.left_out);
    std::vector<std::uint64_t> breaks = unicode_breaks(bt.text);
    for (std::size_t p = 0; p < bt.text.size(); ++p) {
        if (bt.text[p] == '/' && slash_starts_word(bt.text, p)) {
            breaks.push_back(p);
        }
    }
    sort_unique(breaks);
    add_myanmar_breaks(bt.text, breaks);
    refine_breaks(bt.text, breaks, rp.kinsoku, rp.word_wrap);

    // 13. break_after.
    std::vector<std::uint64_t> break_set;
    break_set.reserve(breaks.size());
    for (const std::uint64_t b : breaks) {
        if (const auto p = bt.to_para(b)) {
            break_set.push_back(*p);
        }
    }
    sort_unique(break_set);
    for (Cluster& c : builder.clusters) {
        c.break_after = std::binary_search(break_set.begin(), break_set.end(), c.end) ||
                        c.kind == ClusterKind::Tab || c.kind == ClusterKind::Object;
    }

    // 14. The list label.
    if (ctx.label) {
        out.label = make_label(builder, ctx, para, rp, mark_style);
    }

    // 15. Proofing issues.
    if (ctx.proofing != 2) {
        bool in_list = false;
        if (props.numbering) {
            in_list = props.numbering->num != 0;
        } else {
            const doc::ResolvedPara plain = sheet.resolve_para(props, nullptr);
            in_list = plain.numbering && plain.numbering->num != 0;
        }
        const GrammarChecker checker = [](std::string_view t, std::span<const CheckedRun> runs,
                                          std::array<std::uint8_t, 3> options, bool a, bool b) {
            std::vector<ProofingRun> as_runs;
            as_runs.reserve(runs.size());
            for (const CheckedRun& r : runs) {
                as_runs.push_back(ProofingRun{r.start, r.end, r.language, false});
            }
            return check_grammar_en(t, as_runs, options, a, b);
        };
        out.issues = paragraph_issues(para, proof_runs, ctx.proofing_options, (ctx.proofing & 1) != 0,
                                      in_list, checker);
    }

    // 16. Assemble.
    out.rp = std::move(rp);
    out.styles = std::move(builder.styles);
    out.glyphs = std::move(builder.glyphs);
    out.clusters = std::move(builder.clusters);
    out.bidi_levels = std::move(builder.bidi_levels);
    out.shown = std::move(builder.shown);

    // 17. Hyphenation points.
    std::vector<std::uint64_t> points = soft_hyphen_breaks(bt.text, 0);
    const doc::Settings& settings = doc.settings;
    if (settings.auto_hyphenation && !out.rp.suppress_hyphens) {
        std::vector<std::uint64_t> automatic =
            automatic_hyphen_points(bt, proof_runs, settings.hyphenate_caps);
        points.insert(points.end(), automatic.begin(), automatic.end());
    }
    std::vector<std::uint64_t> para_points;
    para_points.reserve(points.size());
    for (const std::uint64_t p : points) {
        if (const auto q = bt.to_para(p)) {
            para_points.push_back(*q);
        }
    }
    sort_unique(para_points);
    out.hyph_after = cluster_indices_ending_at(out.clusters, para_points);
    for (const std::uint32_t i : out.hyph_after) {
        out.clusters[i].break_after = true;
    }

    // 18. Lines.
    build_lines(out, ctx, mark_style, ctx.label ? &ctx.label->level : nullptr);

    // 19. A deleted paragraph mark whose text is all gone takes no room.
    if (mark_rc->del && deletion_hidden(doc, ctx, *mark_rc->del) &&
        (text.empty() || (!out.left_out.empty() && out.left_out.front().start == 0 &&
                          out.left_out.front().end == out.text_len))) {
        for (Line& line : out.lines) {
            line.top = 0.0f;
            line.height = 0.0f;
            line.baseline = 0.0f;
        }
        out.height = 0.0f;
        out.rp.space_before = 0.0f;
        out.rp.space_after = 0.0f;
        out.label.reset();
        out.rp.shading.reset();
        out.rp.borders.reset();
    }
    // 20. The result is kept (and shared) as long as its pages live: no spare
    // capacity in its large records.
    trim_capacity(out.clusters);
    trim_capacity(out.glyphs);
    trim_capacity(out.lines);
    for (Line& line : out.lines) trim_capacity(line.xs);
    return out;
}

}  // namespace quiltavel::layout
