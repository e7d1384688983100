#include "doc/char_props.hpp"

#include <utility>

namespace quiltavel::doc {
namespace {

// Takes std::optional and HeapOptional fields.

template <class Opt>
void drop_if_equal(Opt& field, const Opt& base) {
    if (field == base) field.reset();
}

}  // namespace

CharProps::CharProps(const CharProps& other) = default;
CharProps::CharProps(CharProps&& other) noexcept = default;
CharProps& CharProps::operator=(const CharProps& other) = default;
CharProps& CharProps::operator=(CharProps&& other) noexcept = default;
CharProps::~CharProps() = default;
bool operator==(const CharProps&, const CharProps&) = default;

bool CharProps::is_empty() const { return *this == CharProps{}; }

void CharProps::overlay(const CharProps& source) {
    take_if_present(style, source.style);
    take_if_present(font, source.font);
    take_if_present(sym_font, source.sym_font);
    take_if_present(size, source.size);
    take_if_present(bold, source.bold);
    take_if_present(italic, source.italic);
    take_if_present(underline, source.underline);
    take_if_present(underline_color, source.underline_color);
    take_if_present(strike, source.strike);
    take_if_present(double_strike, source.double_strike);
    take_if_present(color, source.color);
    take_if_present(highlight, source.highlight);
    take_if_present(shading, source.shading);
    take_if_present(border, source.border);
    take_if_present(vert_align, source.vert_align);
    take_if_present(caps, source.caps);
    take_if_present(small_caps, source.small_caps);
    take_if_present(hidden, source.hidden);
    take_if_present(spacing, source.spacing);
    take_if_present(scale, source.scale);
    take_if_present(position, source.position);
    take_if_present(kern, source.kern);
    take_if_present(ligatures, source.ligatures);
    take_if_present(outline, source.outline);
    take_if_present(shadow, source.shadow);
    take_if_present(emboss, source.emboss);
    take_if_present(engrave, source.engrave);
    // The one merged field: parts of the source's effects replace ours one by one.
    if (source.text_effects) {
        if (!text_effects) text_effects.emplace();
        text_effects->overlay(*source.text_effects);
    }
    take_if_present(lang, source.lang);
    take_if_present(no_proof, source.no_proof);
    take_if_present(rtl, source.rtl);
    take_if_present(cs, source.cs);
    take_if_present(font_cs, source.font_cs);
    take_if_present(font_ea, source.font_ea);
    take_if_present(size_cs, source.size_cs);
    take_if_present(bold_cs, source.bold_cs);
    take_if_present(italic_cs, source.italic_cs);
    take_if_present(lang_bidi, source.lang_bidi);
    take_if_present(east_asian_layout, source.east_asian_layout);
    take_if_present(link, source.link);
    take_if_present(ins, source.ins);
    take_if_present(del, source.del);
    if (source.fmt_change) fmt_change = source.fmt_change;
}

CharProps CharProps::overlaid(const CharProps& source) const {
    CharProps out = *this;
    out.overlay(source);
    return out;
}

CharProps CharProps::without_matching(const CharProps& base) const {
    CharProps out = *this;
    drop_if_equal(out.style, base.style);
    drop_if_equal(out.font, base.font);
    drop_if_equal(out.sym_font, base.sym_font);
    drop_if_equal(out.size, base.size);
    drop_if_equal(out.bold, base.bold);
    drop_if_equal(out.italic, base.italic);
    drop_if_equal(out.underline, base.underline);
    drop_if_equal(out.underline_color, base.underline_color);
    drop_if_equal(out.strike, base.strike);
    drop_if_equal(out.double_strike, base.double_strike);
    drop_if_equal(out.color, base.color);
    drop_if_equal(out.highlight, base.highlight);
    drop_if_equal(out.shading, base.shading);
    drop_if_equal(out.border, base.border);
    drop_if_equal(out.vert_align, base.vert_align);
    drop_if_equal(out.caps, base.caps);
    drop_if_equal(out.small_caps, base.small_caps);
    drop_if_equal(out.hidden, base.hidden);
    drop_if_equal(out.spacing, base.spacing);
    drop_if_equal(out.scale, base.scale);
    drop_if_equal(out.position, base.position);
    drop_if_equal(out.kern, base.kern);
    drop_if_equal(out.outline, base.outline);
    drop_if_equal(out.shadow, base.shadow);
    drop_if_equal(out.emboss, base.emboss);
    drop_if_equal(out.engrave, base.engrave);
    drop_if_equal(out.lang, base.lang);
    drop_if_equal(out.no_proof, base.no_proof);
    drop_if_equal(out.rtl, base.rtl);
    drop_if_equal(out.cs, base.cs);
    drop_if_equal(out.font_cs, base.font_cs);
    drop_if_equal(out.size_cs, base.size_cs);
    drop_if_equal(out.bold_cs, base.bold_cs);
    drop_if_equal(out.italic_cs, base.italic_cs);
    drop_if_equal(out.lang_bidi, base.lang_bidi);
    drop_if_equal(out.east_asian_layout, base.east_asian_layout);
    drop_if_equal(out.link, base.link);
    drop_if_equal(out.ins, base.ins);
    drop_if_equal(out.del, base.del);
    drop_if_equal(out.ligatures, base.ligatures);
    // font_ea, text_effects and fmt_change are never compared.
    return out;
}

CharProps CharProps::clone_without_revisions() const {
    CharProps out = *this;
    out.link.reset();
    out.ins.reset();
    out.del.reset();
    out.fmt_change.reset();
    return out;
}

CharProps CharProps::without_sym_font() const {
    CharProps out = *this;
    out.sym_font.reset();
    return out;
}

CharProps CharProps::reset_keeping_links() const {
    CharProps out;
    out.sym_font = sym_font;
    out.link = link;
    out.ins = ins;
    out.del = del;
    out.fmt_change = fmt_change;
    return out;
}

CharProps CharProps::without_hyperlink() const {
    CharProps out = *this;
    if (out.link) {
        out.link.reset();
        if (out.style && *out.style == "Hyperlink") out.style.reset();
    }
    return out;
}

}  // namespace quiltavel::doc
