#include "layout/math/math_nodes.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/utf8.hpp"
#include "fonts/font_face.hpp"
#include "layout/plain_shaping.hpp"

namespace quiltavel::layout::math {

namespace {

// Indexes of the MATH constants among the value records.
constexpr std::size_t kAxisHeight = 1;
constexpr std::size_t kSubscriptShiftDown = 4;
constexpr std::size_t kSuperscriptShiftUp = 7;
constexpr std::size_t kUpperLimitGapMin = 14;
constexpr std::size_t kLowerLimitGapMin = 16;
constexpr std::size_t kFractionNumeratorShiftUp = 28;
constexpr std::size_t kFractionNumeratorDisplayShiftUp = 29;
constexpr std::size_t kFractionDenominatorShiftDown = 30;
constexpr std::size_t kFractionDenominatorDisplayShiftDown = 31;
constexpr std::size_t kFractionNumeratorGapMin = 32;
constexpr std::size_t kFractionRuleThickness = 34;
constexpr std::size_t kFractionDenominatorGapMin = 35;
constexpr std::size_t kOverbarVerticalGap = 39;
constexpr std::size_t kOverbarRuleThickness = 40;
constexpr std::size_t kRadicalVerticalGap = 45;
constexpr std::size_t kRadicalRuleThickness = 47;

constexpr float kMinRule = 0.4f;
constexpr std::size_t kMaxArrayRows = 1000;
constexpr std::size_t kMaxArrayCells = 64;

enum class AtomClass : std::uint8_t { Ord, Bin, Rel, Punct, Open, Close };

AtomClass class_of(char32_t c) {
    switch (c) {
        case U'+': case U'\u2212': case U'\u00B1': case U'\u2213': case U'\u00D7': case U'\u00F7':
        case U'\u22C5': case U'\u2219': case U'\u2217': case U'\u2218': case U'\u2229': case U'\u222A':
        case U'\u2295': case U'\u2297':
            return AtomClass::Bin;
        case U'=': case U'<': case U'>': case U'\u2260': case U'\u2264': case U'\u2265': case U'\u2248':
        case U'\u2261': case U'\u223C': case U'\u2243': case U'\u2245': case U'\u221D': case U'\u2192':
        case U'\u2190': case U'\u2194': case U'\u21D2': case U'\u21D4': case U'\u2208': case U'\u2209':
        case U'\u2282': case U'\u2283': case U'\u2286': case U'\u2287': case U'\u226A': case U'\u226B':
        case U'\u2223': case U'\u2225': case U'\u22A5': case U'\u21A6':
            return AtomClass::Rel;
        case U',': case U';':
            return AtomClass::Punct;
        case U'(': case U'[': case U'{': case U'\u27E8': case U'\u230A': case U'\u2308':
            return AtomClass::Open;
        case U')': case U']': case U'}': case U'\u27E9': case U'\u230B': case U'\u2309': case U'!':
            return AtomClass::Close;
        default:
            return AtomClass::Ord;
    }
}

// The math alphanumeric a letter becomes in italic math text; other
// characters as they are ('-' becomes the minus sign).
char32_t math_char(char32_t c, bool italic) {
    if (c == U'-') return U'\u2212';
    if (c == U'*') return U'\u2217';
    if (!italic) return c;
    if (c == U'h') return U'\u210E';
    if (c >= U'a' && c <= U'z') return U'\U0001D44E' + (c - U'a');
    if (c >= U'A' && c <= U'Z') return U'\U0001D434' + (c - U'A');
    if (c >= U'\u03B1' && c <= U'\u03C9') return U'\U0001D6FC' + (c - U'\u03B1');
    return c;
}

bool run_is_italic(const doc::MRun& run) {
    if (run.nor || (run.sty && (*run.sty == doc::MathSty::Plain || *run.sty == doc::MathSty::Bold))) return false;
    return run.scr == doc::MathScr::Roman;
}

struct GlyphInk {
    float ascent = 0;
    float descent = 0;
};

// The ink extent of a glyph in points at `em` points per em.
GlyphInk glyph_ink(const MathEnv& env, std::uint32_t gid, float em) {
    const auto box = fonts::math_glyph_cache_get(*env.font.face, gid);
    const float k = static_cast<float>(em / env.units_per_em());
    if (!box) return GlyphInk{};
    return GlyphInk{std::max(0.0f, -(*box)[1] * k), std::max(0.0f, (*box)[3] * k)};
}

struct ShapedChar {
    std::vector<PlainGlyph> glyphs;
    float advance = 0;  // points
    GlyphInk ink;
};

ShapedChar shape_char(const MathEnv& env, const std::string& text, int level, float em) {
    ShapedChar out;
    if (env.font.face == nullptr) return out;
    PlainFeature ssty;
    ssty.tag[0] = 's';
    ssty.tag[1] = 's';
    ssty.tag[2] = 't';
    ssty.tag[3] = 'y';
    ssty.value = static_cast<std::uint32_t>(std::min(level, 2));
    std::span<const PlainFeature> features;
    if (level > 0) features = std::span<const PlainFeature>(&ssty, 1);
    out.glyphs = shape_plain_text(*env.font.face, text, features);
    const float k = static_cast<float>(em / env.units_per_em());
    for (const PlainGlyph& g : out.glyphs) {
        out.advance += static_cast<float>(g.x_advance) * k;
        const GlyphInk ink = glyph_ink(env, g.gid, em);
        out.ink.ascent = std::max(out.ink.ascent, ink.ascent);
        out.ink.descent = std::max(out.ink.descent, ink.descent);
    }
    return out;
}

MathItem::Glyphs glyph_item(const MathEnv& env, float em) {
    MathItem::Glyphs item;
    item.face = env.font.face;
    item.size = em;
    item.color = env.color;
    return item;
}

// A box holding one character, at the baseline.
MathBox char_box(const MathEnv& env, char32_t c, int level) {
    const float em = env.size * level_scale(env, level);
    std::string text;
    base::append_utf8(text, c);
    const ShapedChar shaped = shape_char(env, text, level, em);
    MathBox box;
    box.width = shaped.advance;
    box.ascent = shaped.ink.ascent;
    box.descent = shaped.ink.descent;
    MathItem::Glyphs item = glyph_item(env, em);
    item.text = text;
    const float k = static_cast<float>(em / env.units_per_em());
    float pen = 0;
    for (const PlainGlyph& g : shaped.glyphs) {
        item.glyphs.push_back({g.gid, pen + static_cast<float>(g.x_offset) * k, static_cast<float>(g.y_offset) * k});
        pen += static_cast<float>(g.x_advance) * k;
    }
    if (!item.glyphs.empty()) box.items.emplace_back(std::move(item));
    return box;
}

float math_mu(const MathEnv& env, int level) { return env.size * level_scale(env, level) / 18.0f; }

MathBox run_box(const MathEnv& env, const doc::MRun& run, int level, bool upright_names, AtomClass& previous,
                bool& first) {
    const float em = env.size * level_scale(env, level);
    const float k = static_cast<float>(em / env.units_per_em());
    const bool italic = !upright_names && run_is_italic(run);
    MathBox box;
    MathItem::Glyphs item = glyph_item(env, em);
    if (run.color) item.color = *run.color;
    item.synth_bold = run.sty && (*run.sty == doc::MathSty::Bold || *run.sty == doc::MathSty::BoldItalic);
    item.text = run.text;
    float pen = 0;
    std::size_t pos = 0;
    while (pos < run.text.size()) {
        const char32_t raw = base::decode_utf8(run.text, pos);
        const char32_t c = math_char(raw, italic && !run.lit);
        AtomClass cls = run.nor ? AtomClass::Ord : class_of(c);
        // A binary operator with nothing to its left, or after another
        // operator or an opening, is a sign.
        if (cls == AtomClass::Bin &&
            (first || previous == AtomClass::Bin || previous == AtomClass::Rel || previous == AtomClass::Open ||
             previous == AtomClass::Punct)) {
            cls = AtomClass::Ord;
        }
        if (level == 0 && !first) {
            if (cls == AtomClass::Rel && previous != AtomClass::Rel) pen += 5 * math_mu(env, level);
            if (cls == AtomClass::Bin) pen += 4 * math_mu(env, level);
            if (previous == AtomClass::Rel && cls != AtomClass::Rel) pen += 5 * math_mu(env, level);
            if (previous == AtomClass::Bin) pen += 4 * math_mu(env, level);
            if (previous == AtomClass::Punct) pen += 3 * math_mu(env, level);
        }
        std::string text;
        base::append_utf8(text, c);
        const ShapedChar shaped = shape_char(env, text, level, em);
        for (const PlainGlyph& g : shaped.glyphs) {
            item.glyphs.push_back({g.gid, pen + static_cast<float>(g.x_offset) * k, static_cast<float>(g.y_offset) * k});
            pen += static_cast<float>(g.x_advance) * k;
        }
        box.ascent = std::max(box.ascent, shaped.ink.ascent);
        box.descent = std::max(box.descent, shaped.ink.descent);
        previous = cls;
        first = false;
    }
    box.width = pen;
    if (!item.glyphs.empty()) box.items.emplace_back(std::move(item));
    return box;
}

// Appends `next` to the right of `row` on the same baseline.
void append_right(MathBox& row, const MathBox& next, float gap = 0) {
    place_box(next, row.width + gap, 0, row);
    cover_box(next, 0, row);
    row.width += gap + next.width;
}

MathBox empty_slot(const MathEnv& env, int level) {
    MathBox box;
    box.width = 0;
    box.ascent = 0.5f * env.size * level_scale(env, level);
    return box;
}

MathItem::Rect math_rule(float x, float y, float w, float h, doc::Rgb color) {
    return MathItem::Rect{x, y, w, std::max(h, kMinRule), color};
}

// The glyph variant of `c` whose size along the axis is at least `target`
// points (the largest when none is), from the MATH table; the plain glyph
// when the face has no table or no variants for it.
MathBox stretched_char(const MathEnv& env, char32_t c, int level, float target, bool vertical) {
    MathBox plain = char_box(env, c, level);
    if (!env.font.table || env.font.face == nullptr) return plain;
    const auto gid = env.font.face->cmap_glyph(c);
    if (!gid) return plain;
    const auto& table = vertical ? env.font.table->vert_constructions : env.font.table->horiz_constructions;
    const auto found = table.find(*gid);
    if (found == table.end() || found->second.variants.empty()) return plain;
    const float em = env.size * level_scale(env, level);
    const float k = static_cast<float>(em / env.units_per_em());
    std::uint32_t chosen = found->second.variants.back().first;
    for (const auto& [variant, advance] : found->second.variants) {
        if (advance * k >= target) {
            chosen = variant;
            break;
        }
    }
    MathBox box;
    MathItem::Glyphs item = glyph_item(env, em);
    base::append_utf8(item.text, c);
    item.glyphs.push_back({chosen, 0, 0});
    box.width = static_cast<float>(env.font.face->glyph_advance(chosen)) * k;
    const GlyphInk ink = glyph_ink(env, chosen, em);
    box.ascent = ink.ascent;
    box.descent = ink.descent;
    box.items.emplace_back(std::move(item));
    return box;
}

// A vertical delimiter covering `a` above and `d` below the baseline,
// centred on the math axis.
MathBox delimiter_box(const MathEnv& env, char32_t c, int level, float a, float d) {
    const float axis = env.constant(kAxisHeight, level_scale(env, level), 0.25f);
    const float half = std::max(a - axis, d + axis);
    MathBox box = stretched_char(env, c, level, 2.0f * half * 0.95f, true);
    // Centre the glyph on the axis.
    const float shift = axis - (box.ascent - box.descent) / 2.0f;
    MathBox centred;
    centred.width = box.width;
    place_box(box, 0, shift, centred);
    centred.ascent = box.ascent + shift;
    centred.descent = box.descent - shift;
    return centred;
}

MathBox layout_node(const MathEnv& env, const doc::MNode& node, int level, std::size_t depth, AtomClass& previous,
                    bool& first);

MathBox fraction_box(const MathEnv& env, const doc::MNode::Frac& frac, int level, std::size_t depth) {
    const bool display = env.display && level == 0;
    const int inner = display ? level : level + 1;
    MathBox num = layout_list(env, frac.num, inner, depth + 1);
    MathBox den = layout_list(env, frac.den, inner, depth + 1);
    const float scale = level_scale(env, level);
    if (frac.kind == doc::FracKind::Linear || frac.kind == doc::FracKind::Skewed) {
        MathBox row;
        append_right(row, num);
        append_right(row, char_box(env, U'/', level), math_mu(env, level));
        append_right(row, den, math_mu(env, level));
        return row;
    }
    const float axis = env.constant(kAxisHeight, scale, 0.25f);
    const float t = std::max(env.constant(kFractionRuleThickness, scale, 0.05f), kMinRule);
    const float num_gap = env.constant(kFractionNumeratorGapMin, scale, 0.07f);
    const float den_gap = env.constant(kFractionDenominatorGapMin, scale, 0.07f);
    float up = env.constant(display ? kFractionNumeratorDisplayShiftUp : kFractionNumeratorShiftUp, scale, 0.4f);
    float down =
        env.constant(display ? kFractionDenominatorDisplayShiftDown : kFractionDenominatorShiftDown, scale, 0.35f);
    up = std::max(up, axis + t / 2 + num_gap + num.descent);
    down = std::max(down, den.ascent + den_gap + t / 2 - axis);
    const float pad = math_mu(env, level);
    const float width = std::max(num.width, den.width) + 2 * pad;
    MathBox box;
    box.width = width;
    place_box(num, (width - num.width) / 2, up, box);
    place_box(den, (width - den.width) / 2, -down, box);
    cover_box(num, up, box);
    cover_box(den, -down, box);
    if (frac.kind == doc::FracKind::Bar) box.items.emplace_back(math_rule(0, axis - t / 2, width, t, env.color));
    return box;
}

MathBox scripts_box(const MathEnv& env, const doc::MNode::Script& script, int level, std::size_t depth) {
    const MathBox base = layout_list(env, script.base, level, depth + 1);
    const float scale = level_scale(env, level);
    const bool has_sup = script.kind != doc::ScriptKind::Sub;
    const bool has_sub = script.kind != doc::ScriptKind::Sup;
    const MathBox sup = has_sup ? layout_list(env, script.sup, level + 1, depth + 1) : MathBox{};
    const MathBox sub = has_sub ? layout_list(env, script.sub, level + 1, depth + 1) : MathBox{};
    const float up = std::max(env.constant(kSuperscriptShiftUp, scale, 0.36f), base.ascent - 0.3f * env.size * scale);
    const float down = std::max(env.constant(kSubscriptShiftDown, scale, 0.2f), base.descent);
    const float scripts_w = std::max(has_sup ? sup.width : 0.0f, has_sub ? sub.width : 0.0f);
    const float gap = 0.5f * math_mu(env, level);
    MathBox box;
    float x = 0;
    if (script.kind == doc::ScriptKind::Pre) {
        if (has_sup) place_box(sup, scripts_w - sup.width, up, box);
        if (has_sub) place_box(sub, scripts_w - sub.width, -down, box);
        x = scripts_w + gap;
        place_box(base, x, 0, box);
        box.width = x + base.width;
    } else {
        place_box(base, 0, 0, box);
        x = base.width + gap;
        if (has_sup) place_box(sup, x, up, box);
        if (has_sub) place_box(sub, x, -down, box);
        box.width = x + scripts_w + gap;
    }
    cover_box(base, 0, box);
    if (has_sup) cover_box(sup, up, box);
    if (has_sub) cover_box(sub, -down, box);
    return box;
}

MathBox radical_box(const MathEnv& env, const doc::MNode::Rad& rad, int level, std::size_t depth) {
    const MathBox body = layout_list(env, rad.e, level, depth + 1);
    const float scale = level_scale(env, level);
    const float gap = env.constant(kRadicalVerticalGap, scale, 0.08f);
    const float t = std::max(env.constant(kRadicalRuleThickness, scale, 0.05f), kMinRule);
    const float need = body.ascent + body.descent + gap + t;
    MathBox sign = stretched_char(env, U'\u221A', level, need, true);
    // The sign's top carries the bar over the body.
    const float top = std::max(body.ascent + gap + t, sign.ascent);
    const float lift = top - sign.ascent;
    MathBox box;
    float x = 0;
    if (!rad.deg_hide && !rad.deg.empty()) {
        const MathBox degree = layout_list(env, rad.deg, level + 2, depth + 1);
        place_box(degree, 0, 0.6f * top, box);
        cover_box(degree, 0.6f * top, box);
        x = std::max(0.0f, degree.width - 0.5f * sign.width);
    }
    place_box(sign, x, lift, box);
    cover_box(sign, lift, box);
    x += sign.width;
    place_box(body, x, 0, box);
    cover_box(body, 0, box);
    box.items.emplace_back(math_rule(x, top - t, body.width + math_mu(env, level), t, env.color));
    box.ascent = std::max(box.ascent, top);
    box.width = x + body.width + math_mu(env, level);
    return box;
}

// `base` with `over` centred above it and `under` centred below it.
MathBox limits_box(const MathEnv& env, const MathBox& base, const MathBox* over, const MathBox* under, int level) {
    const float scale = level_scale(env, level);
    const float over_gap = env.constant(kUpperLimitGapMin, scale, 0.1f);
    const float under_gap = env.constant(kLowerLimitGapMin, scale, 0.1f);
    float width = base.width;
    if (over) width = std::max(width, over->width);
    if (under) width = std::max(width, under->width);
    MathBox box;
    box.width = width;
    place_box(base, (width - base.width) / 2, 0, box);
    cover_box(base, 0, box);
    if (over) {
        const float dy = base.ascent + over_gap + over->descent;
        place_box(*over, (width - over->width) / 2, dy, box);
        cover_box(*over, dy, box);
    }
    if (under) {
        const float dy = -(base.descent + under_gap + under->ascent);
        place_box(*under, (width - under->width) / 2, dy, box);
        cover_box(*under, dy, box);
    }
    return box;
}

MathBox nary_box(const MathEnv& env, const doc::MNode::Nary& nary, int level, std::size_t depth) {
    const bool display = env.display && level == 0;
    const float scale = level_scale(env, level);
    const float min_height = env.font.table
                                 ? static_cast<float>(env.font.table->display_operator_min_height / env.units_per_em()) *
                                       env.size * scale
                                 : 1.4f * env.size * scale;
    MathBox op = display ? stretched_char(env, nary.chr, level, min_height, true) : char_box(env, nary.chr, level);
    const float axis = env.constant(kAxisHeight, scale, 0.25f);
    const float shift = axis - (op.ascent - op.descent) / 2.0f;
    MathBox centred;
    centred.width = op.width;
    place_box(op, 0, shift, centred);
    centred.ascent = op.ascent + shift;
    centred.descent = op.descent - shift;
    const bool has_sub = !nary.sub_hide && !nary.sub.empty();
    const bool has_sup = !nary.sup_hide && !nary.sup.empty();
    const MathBox sub = has_sub ? layout_list(env, nary.sub, level + 1, depth + 1) : MathBox{};
    const MathBox sup = has_sup ? layout_list(env, nary.sup, level + 1, depth + 1) : MathBox{};
    const bool integral = nary.chr >= U'\u222B' && nary.chr <= U'\u2233';
    const bool under_over = nary.lim_loc ? *nary.lim_loc == doc::LimLoc::UndOvr : (!integral && display);
    MathBox with_limits;
    if (under_over) {
        with_limits = limits_box(env, centred, has_sup ? &sup : nullptr, has_sub ? &sub : nullptr, level);
    } else {
        with_limits = centred;
        const float x = centred.width + 0.5f * math_mu(env, level);
        float scripts_w = 0;
        if (has_sup) {
            const float dy = centred.ascent - 0.5f * sup.ascent;
            place_box(sup, x, dy, with_limits);
            cover_box(sup, dy, with_limits);
            scripts_w = std::max(scripts_w, sup.width);
        }
        if (has_sub) {
            const float dy = -(centred.descent - 0.5f * sub.ascent) - sub.ascent * 0.5f;
            place_box(sub, x - (integral ? 0.3f * centred.width : 0.0f), dy, with_limits);
            cover_box(sub, dy, with_limits);
            scripts_w = std::max(scripts_w, sub.width);
        }
        with_limits.width = x + scripts_w;
    }
    MathBox row = with_limits;
    append_right(row, layout_list(env, nary.e, level, depth + 1), 3 * math_mu(env, level));
    return row;
}

MathBox delim_box(const MathEnv& env, const doc::MNode::Delim& delim, int level, std::size_t depth) {
    MathBox inner;
    for (std::size_t i = 0; i < delim.elems.size(); ++i) {
        if (i > 0) {
            const char32_t sep = delim.sep.value_or(U'|');
            append_right(inner, char_box(env, sep, level), math_mu(env, level));
            inner.width += math_mu(env, level);
        }
        append_right(inner, layout_list(env, delim.elems[i], level, depth + 1));
    }
    const char32_t open = delim.beg.value_or(U'(');
    const char32_t close = delim.end.value_or(U')');
    MathBox row;
    if (open != 0) {
        append_right(row, delim.grow ? delimiter_box(env, open, level, inner.ascent, inner.descent)
                                     : char_box(env, open, level));
    }
    append_right(row, inner);
    if (close != 0) {
        append_right(row, delim.grow ? delimiter_box(env, close, level, inner.ascent, inner.descent)
                                     : char_box(env, close, level));
    }
    return row;
}

MathBox accent_box(const MathEnv& env, const doc::MNode::Acc& acc, int level, std::size_t depth) {
    const MathBox body = layout_list(env, acc.e, level, depth + 1);
    // A combining accent shows its spacing form when it stands alone.
    char32_t shown = acc.chr;
    switch (acc.chr) {
        case U'\u0302': shown = U'\u02C6'; break;
        case U'\u0303': shown = U'\u02DC'; break;
        case U'\u0304': case U'\u0305': shown = U'\u00AF'; break;
        case U'\u0307': shown = U'\u02D9'; break;
        case U'\u0308': shown = U'\u00A8'; break;
        case U'\u030C': shown = U'\u02C7'; break;
        case U'\u0301': shown = U'\u00B4'; break;
        case U'\u0300': shown = U'`'; break;
        case U'\u20D7': shown = U'\u2192'; break;
        default: break;
    }
    const int mark_level = level + (shown == U'\u2192' ? 1 : 0);
    MathBox mark = char_box(env, shown, mark_level);
    const float gap = env.constant(kOverbarVerticalGap, level_scale(env, level), 0.1f) * 0.5f;
    // The mark's ink starts well above its own baseline: its lowest point,
    // not its baseline, goes just over the body.
    float ink_bottom = 0;
    if (const auto* glyphs = mark.items.empty() ? nullptr : mark.items.front().get_if<MathItem::Glyphs>();
        glyphs != nullptr && !glyphs->glyphs.empty() && env.font.face != nullptr) {
        if (const auto box = fonts::math_glyph_cache_get(*env.font.face, glyphs->glyphs.front().gid)) {
            ink_bottom = -(*box)[3] * static_cast<float>(glyphs->size / env.units_per_em());
        }
    }
    const float dy = body.ascent + gap - ink_bottom;
    MathBox box;
    box.width = std::max(body.width, mark.width);
    place_box(body, (box.width - body.width) / 2, 0, box);
    cover_box(body, 0, box);
    place_box(mark, (box.width - mark.width) / 2, dy, box);
    cover_box(mark, dy, box);
    return box;
}

MathBox bar_box(const MathEnv& env, const doc::MNode::Bar& bar, int level, std::size_t depth) {
    MathBox box = layout_list(env, bar.e, level, depth + 1);
    const float scale = level_scale(env, level);
    const float gap = env.constant(kOverbarVerticalGap, scale, 0.15f);
    const float t = std::max(env.constant(kOverbarRuleThickness, scale, 0.05f), kMinRule);
    if (bar.top) {
        const float y = box.ascent + gap;
        box.items.emplace_back(math_rule(0, y, box.width, t, env.color));
        box.ascent = y + t + t;
    } else {
        const float y = -box.descent - gap - t;
        box.items.emplace_back(math_rule(0, y, box.width, t, env.color));
        box.descent = -y + t;
    }
    return box;
}

MathBox border_box(const MathEnv& env, const doc::MNode::BorderBox& frame, int level, std::size_t depth) {
    const MathBox body = layout_list(env, frame.e, level, depth + 1);
    const float pad = 2 * math_mu(env, level);
    const float t = std::max(env.size * level_scale(env, level) / 18.0f * 0.8f, kMinRule);
    MathBox box;
    box.width = body.width + 2 * pad;
    box.ascent = body.ascent + pad;
    box.descent = body.descent + pad;
    place_box(body, pad, 0, box);
    const float x0 = 0;
    const float x1 = box.width;
    const float y0 = -box.descent;
    const float y1 = box.ascent;
    auto line = [&](float ax, float ay, float bx, float by) {
        box.items.emplace_back(MathItem::Line{ax, ay, bx, by, t, env.color, false});
    };
    if (!frame.hide[0]) line(x0, y1, x1, y1);
    if (!frame.hide[1]) line(x0, y0, x1, y0);
    if (!frame.hide[2]) line(x0, y0, x0, y1);
    if (!frame.hide[3]) line(x1, y0, x1, y1);
    if (frame.strike[0]) line(x0, (y0 + y1) / 2, x1, (y0 + y1) / 2);
    if (frame.strike[1]) line((x0 + x1) / 2, y0, (x0 + x1) / 2, y1);
    if (frame.strike[2]) line(x0, y0, x1, y1);
    if (frame.strike[3]) line(x0, y1, x1, y0);
    return box;
}

// Rows of cells stacked and centred on the math axis; each column as wide as
// its widest cell, cells aligned by `align` (0 centre, 1 left, 2 right).
MathBox array_box(const MathEnv& env, const std::vector<std::vector<MathBox>>& rows,
                  const std::vector<std::uint8_t>& align, int level) {
    std::vector<float> widths;
    for (const auto& row : rows) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0.0f);
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].width);
    }
    const float em = env.size * level_scale(env, level);
    const float column_gap = em;
    const float row_gap = 0.25f * em;
    float total_w = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) total_w += widths[c] + (c > 0 ? column_gap : 0.0f);
    // Baselines from the top.
    std::vector<float> baselines;
    float y = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        float a = 0.7f * em;
        float d = 0.3f * em;
        for (const MathBox& cell : rows[r]) {
            a = std::max(a, cell.ascent);
            d = std::max(d, cell.descent);
        }
        if (r > 0) y += row_gap;
        y += a;
        baselines.push_back(y);
        y += d;
    }
    const float axis = env.constant(kAxisHeight, level_scale(env, level), 0.25f);
    const float top = y / 2 + axis;  // the array's middle on the axis
    MathBox box;
    box.width = total_w;
    box.ascent = top;
    box.descent = y - top;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        float x = 0;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const MathBox& cell = rows[r][c];
            const std::uint8_t a = c < align.size() ? align[c] : 0;
            float dx = (widths[c] - cell.width) / 2;
            if (a == 1) dx = 0;
            if (a == 2) dx = widths[c] - cell.width;
            place_box(cell, x + dx, top - baselines[r], box);
            x += widths[c] + column_gap;
        }
    }
    return box;
}

MathBox layout_node(const MathEnv& env, const doc::MNode& node, int level, std::size_t depth, AtomClass& previous,
                    bool& first) {
    if (const auto* run = node.get_if<doc::MNode::Run>()) {
        return run_box(env, run->run, level, false, previous, first);
    }
    previous = AtomClass::Ord;
    first = false;
    if (const auto* frac = node.get_if<doc::MNode::Frac>()) return fraction_box(env, *frac, level, depth);
    if (const auto* script = node.get_if<doc::MNode::Script>()) return scripts_box(env, *script, level, depth);
    if (const auto* rad = node.get_if<doc::MNode::Rad>()) return radical_box(env, *rad, level, depth);
    if (const auto* nary = node.get_if<doc::MNode::Nary>()) return nary_box(env, *nary, level, depth);
    if (const auto* delim = node.get_if<doc::MNode::Delim>()) return delim_box(env, *delim, level, depth);
    if (const auto* func = node.get_if<doc::MNode::Func>()) {
        MathBox row;
        AtomClass name_class = AtomClass::Ord;
        bool name_first = true;
        for (const doc::MNode& part : func->name) {
            if (const auto* r = part.get_if<doc::MNode::Run>()) {
                append_right(row, run_box(env, r->run, level, true, name_class, name_first));
            } else {
                append_right(row, layout_node(env, part, level, depth + 1, name_class, name_first));
            }
        }
        append_right(row, layout_list(env, func->e, level, depth + 1), 3 * math_mu(env, level));
        return row;
    }
    if (const auto* lim = node.get_if<doc::MNode::Lim>()) {
        const MathBox base = layout_list(env, lim->e, level, depth + 1);
        const MathBox limit = layout_list(env, lim->lim, level + 1, depth + 1);
        return limits_box(env, base, lim->upper ? &limit : nullptr, lim->upper ? nullptr : &limit, level);
    }
    if (const auto* acc = node.get_if<doc::MNode::Acc>()) return accent_box(env, *acc, level, depth);
    if (const auto* bar = node.get_if<doc::MNode::Bar>()) return bar_box(env, *bar, level, depth);
    if (const auto* frame = node.get_if<doc::MNode::BorderBox>()) return border_box(env, *frame, level, depth);
    if (const auto* boxed = node.get_if<doc::MNode::Boxed>()) return layout_list(env, boxed->e, level, depth + 1);
    if (const auto* group = node.get_if<doc::MNode::GroupChr>()) {
        const MathBox body = layout_list(env, group->e, level, depth + 1);
        const MathBox mark = stretched_char(env, group->chr, level, body.width, false);
        return limits_box(env, body, group->top ? &mark : nullptr, group->top ? nullptr : &mark, level);
    }
    if (const auto* arr = node.get_if<doc::MNode::EqArr>()) {
        std::vector<std::vector<MathBox>> rows;
        for (std::size_t r = 0; r < arr->rows.size() && r < kMaxArrayRows; ++r) {
            rows.push_back({layout_list(env, arr->rows[r], level, depth + 1)});
        }
        return array_box(env, rows, {1}, level);
    }
    if (const auto* matrix = node.get_if<doc::MNode::Matrix>()) {
        std::vector<std::vector<MathBox>> rows;
        for (std::size_t r = 0; r < matrix->rows.size() && r < kMaxArrayRows; ++r) {
            std::vector<MathBox> cells;
            for (std::size_t c = 0; c < matrix->rows[r].size() && c < kMaxArrayCells; ++c) {
                cells.push_back(layout_list(env, matrix->rows[r][c], level, depth + 1));
            }
            rows.push_back(std::move(cells));
        }
        std::vector<std::uint8_t> align;
        for (const doc::ColJc jc : matrix->col_jc) {
            align.push_back(jc == doc::ColJc::Left ? 1 : jc == doc::ColJc::Right ? 2 : 0);
        }
        return array_box(env, rows, align, level);
    }
    if (const auto* phant = node.get_if<doc::MNode::Phant>()) {
        MathBox body = layout_list(env, phant->e, level, depth + 1);
        if (!phant->show) body.items.clear();
        if (phant->zero_wid) body.width = 0;
        if (phant->zero_asc) body.ascent = 0;
        if (phant->zero_desc) body.descent = 0;
        return body;
    }
    return MathBox{};
}

}  // namespace

float level_scale(const MathEnv& env, int level) {
    if (level <= 0) return 1.0f;
    float first = 0.7f;
    float second = 0.5f;
    if (env.font.table) {
        if (env.font.table->script_percent_scale_down > 0) first = env.font.table->script_percent_scale_down / 100.0f;
        if (env.font.table->script_script_percent_scale_down > 0) {
            second = env.font.table->script_script_percent_scale_down / 100.0f;
        }
    }
    return level == 1 ? first : second;
}

MathBox layout_list(const MathEnv& env, const doc::MathList& nodes, int level, std::size_t depth) {
    if (nodes.empty() || depth > doc::kMathMaxDepth) return empty_slot(env, level);
    MathBox row;
    AtomClass previous = AtomClass::Ord;
    bool first = true;
    for (const doc::MNode& node : nodes) {
        // A structure after an operator keeps the operator's room on its right.
        float gap = 0;
        if (!node.is<doc::MNode::Run>() && !first && level == 0) {
            if (previous == AtomClass::Rel) gap = 5 * math_mu(env, level);
            if (previous == AtomClass::Bin) gap = 4 * math_mu(env, level);
            if (previous == AtomClass::Punct) gap = 3 * math_mu(env, level);
        }
        append_right(row, layout_node(env, node, level, depth, previous, first), gap);
    }
    return row;
}

}  // namespace quiltavel::layout::math
