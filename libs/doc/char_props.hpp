#pragma once

// Character formatting: every field optional, an absent field inheriting from the
// layer below. Records are plain owned values; copies behave as deep copies. Large
// or seldom set fields are HeapOptional and the names are SharedText (both one
// pointer wide, used like std::optional) so that the record stays small: every run
// of every paragraph holds one.

#include <cstdint>
#include <optional>
#include <string>

#include "doc/border.hpp"
#include "doc/color.hpp"
#include "doc/heap_optional.hpp"
#include "doc/prop_change.hpp"
#include "doc/prop_values.hpp"
#include "doc/shared_text.hpp"
#include "doc/text_effects.hpp"

namespace quiltavel::doc {

enum class VertAlign : std::uint8_t {
    Baseline,
    Superscript,
    Subscript,
};

// Combined characters and vertical text inside a horizontal line.
struct EastAsianLayout {
    std::optional<std::int32_t> id;
    std::optional<bool> combine;
    std::optional<CombineBrackets> combine_brackets;
    std::optional<bool> vert;
    std::optional<bool> vert_compress;

    bool operator==(const EastAsianLayout&) const = default;
};

struct CharProps {
    // Fields that own memory come first, each one pointer wide, so that copying and freeing a record
    // touches as few cache lines as possible; the plain values follow in their usual order.
    SharedText style;
    SharedText font;
    SharedText lang;
    SharedText link;
    HeapOptional<std::string> sym_font;
    HeapOptional<std::string> font_cs;
    HeapOptional<std::string> font_ea;
    HeapOptional<std::string> lang_bidi;
    HeapOptional<TextEffects> text_effects;
    HeapOptional<EastAsianLayout> east_asian_layout;
    Boxed<PropChange<CharProps>> fmt_change;
    std::optional<float> size;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<Underline> underline;
    std::optional<Rgb> underline_color;
    std::optional<bool> strike;
    std::optional<bool> double_strike;
    std::optional<Color> color;
    std::optional<Highlight> highlight;
    std::optional<Rgb> shading;
    std::optional<Border> border;
    std::optional<VertAlign> vert_align;
    std::optional<bool> caps;
    std::optional<bool> small_caps;
    std::optional<bool> hidden;
    std::optional<float> spacing;
    std::optional<float> scale;
    std::optional<float> position;
    std::optional<float> kern;
    std::optional<Ligatures> ligatures;
    std::optional<bool> outline;
    std::optional<bool> shadow;
    std::optional<bool> emboss;
    std::optional<bool> engrave;
    std::optional<bool> no_proof;
    std::optional<bool> rtl;
    std::optional<bool> cs;
    std::optional<float> size_cs;
    std::optional<bool> bold_cs;
    std::optional<bool> italic_cs;
    std::optional<std::uint32_t> ins;
    std::optional<std::uint32_t> del;

    // Defined in char_props.cpp, so that the code that copies, moves, compares and frees this large
    // record is compiled once rather than in every file that handles properties.
    CharProps() = default;
    CharProps(const CharProps& other);
    CharProps(CharProps&& other) noexcept;
    CharProps& operator=(const CharProps& other);
    CharProps& operator=(CharProps&& other) noexcept;
    ~CharProps();

    // True when no field is present (a present false flag or empty effects count).
    bool is_empty() const;

    // Lays `source` over this record: present fields replace ours whole, except text
    // effects, which merge part by part. Absent fields never clear anything.
    void overlay(const CharProps& source);
    // This record with `source` laid over it.
    CharProps overlaid(const CharProps& source) const;

    // Drops every compared field that equals the same field of `base`; font_ea,
    // text_effects and fmt_change are always kept.
    CharProps without_matching(const CharProps& base) const;
    // A copy without link, ins, del and fmt_change.
    CharProps clone_without_revisions() const;
    // A copy without sym_font.
    CharProps without_sym_font() const;
    // Only sym_font, link, ins, del and fmt_change kept; every other field absent.
    CharProps reset_keeping_links() const;
    // A copy without link and, when a link was present, without a "Hyperlink" style.
    CharProps without_hyperlink() const;

    friend bool operator==(const CharProps&, const CharProps&);
};

}  // namespace quiltavel::doc
