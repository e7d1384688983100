#pragma once

// The session's view settings and their JSON form.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "doc/color.hpp"

namespace quiltavel::engine {

struct PenSettings {
    doc::Rgb color;
    float width = 1.0f;
};

struct DrawState {
    // "select", "lasso", "eraser", or a pen kind: "pen", "pencil", "highlighter".
    std::string mode = "select";
    bool mode_is_pen = false;
    PenSettings pen{doc::Rgb{0x00, 0x00, 0x00}, 1.5f};
    PenSettings pencil{doc::Rgb{0x59, 0x59, 0x59}, 1.0f};
    PenSettings highlighter{doc::Rgb{0xFF, 0xFF, 0x00}, 12.0f};
    std::vector<nlohmann::json> pens;
    bool ink_to_shape = false;
};

struct OutlineViewState {
    std::vector<std::uint64_t> collapsed;  // collapsed heading blocks
    std::uint8_t show_level = 0;
    bool first_line_only = false;
    bool hide_formatting = false;
};

enum class ReadingColumnWidth { Auto, Narrow, Medium, Wide, Page };

struct ViewState {
    float zoom = 1.0f;
    std::string mode = "print";  // print, web, draft, read, outline
    bool read_mode = false;
    bool focus_mode = false;
    bool marks = false;
    bool ruler = true;
    bool gridlines = false;
    bool table_gridlines = true;
    bool nav_pane = false;
    bool styles_pane = false;
    bool style_inspector = false;
    bool comments_pane = false;
    bool clipboard_pane = false;
    bool smart_art_pane = false;
    bool accessibility_pane = false;
    bool alt_text_pane = false;
    bool multi_page = false;
    bool single_column = false;
    std::string fit;  // onePage, pageWidth, textWidth or empty
    bool dark_mode = false;
    bool show_markup = true;
    bool track_changes_pane = false;
    bool proofing = true;
    std::string numeral = "arabic";  // arabic, hindi, context, system
    bool hide_ink = false;
    DrawState draw;
    bool field_codes = false;
    bool hide_white_space = false;
    OutlineViewState outline;
    bool design_mode = false;
    bool full_screen = false;

    // Not in the JSON form.
    ReadingColumnWidth reading_column = ReadingColumnWidth::Auto;
    bool reading_spacing_multiple = false;  // false: the document's own line spacing
    float reading_spacing = 1.0f;
    float reading_text_size = 1.0f;
    float web_width = 800.0f;
    float reading_width = 300.0f;
    float reading_height = 500.0f;

    // The JSON object of the view (members in key order, as every JSON object);
    // a zoom that is not finite is written as null.
    nlohmann::json to_json() const;
};

}  // namespace quiltavel::engine
