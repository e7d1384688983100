#pragma once

// Document-wide settings and the values a new document starts with.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doc/color.hpp"
#include "doc/math.hpp"
#include "doc/note_props.hpp"
#include "doc/number_format.hpp"

namespace quiltavel::doc {

// The page background picture.
struct PagePicture {
    std::string media;  // name of the picture in the document's media
    std::string fill_type;
    std::string title;

    bool operator==(const PagePicture&) const = default;
};

struct Watermark {
    std::string text;
    std::string font;
    Rgb color;
    bool diagonal = false;
    bool semitransparent = false;

    bool operator==(const Watermark&) const = default;
};

enum class ZoomFit { OnePage, PageWidth, TextWidth };

struct Zoom {
    std::uint32_t percent = 100;
    std::optional<ZoomFit> fit;

    bool operator==(const Zoom&) const = default;
};

struct Settings {
    bool track_changes = false;
    bool track_moves = true;
    float default_tab = 36.0f;
    bool even_odd_headers = false;
    bool mirror_margins = false;
    bool auto_hyphenation = false;
    float hyphenation_zone = 18.0f;
    bool hyphenate_caps = true;
    std::uint32_t consecutive_hyphen_limit = 0;
    std::optional<Rgb> page_color;
    std::optional<PagePicture> page_picture;
    std::optional<Watermark> watermark;
    std::string major_font = "Aptos Display";
    std::string minor_font = "Aptos";
    std::vector<Rgb> theme_colors;
    std::string theme_name = "Tavel";
    NumFormat footnote_format = NumFormat::Decimal;
    NumFormat endnote_format = NumFormat::LowerRoman;
    NoteProps footnote_pr;
    NoteProps endnote_pr;
    std::optional<std::string> protection;
    bool protect_formatting = false;
    std::vector<std::pair<std::string, std::string>> protect_hash;
    std::uint32_t compat_mode = 15;
    std::vector<std::string> roman_fonts;
    bool sum_paragraph_spacing = false;
    bool allow_space_of_same_style_in_table = false;
    float grid_h = 9.0f;
    float grid_v = 9.0f;
    std::optional<MathProps> math;
    std::optional<std::string> bib_style;
    std::optional<std::string> attached_template;
    bool link_styles = false;
    std::optional<Zoom> zoom;
    bool remove_personal_info = false;
    bool remove_date_time = false;

    bool operator==(const Settings&) const = default;
};

// The twelve theme colours of a new document, slots dk1, lt1, dk2, lt2,
// accent1 to accent6, hlink, folHlink.
std::vector<Rgb> default_theme_colors();

// Settings of a new document; the JSON reader also takes from it every field
// a stored settings object lacks.
Settings default_settings();

}  // namespace quiltavel::doc
