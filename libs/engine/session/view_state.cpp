#include "engine/session/view_state.hpp"

#include <cmath>

namespace quiltavel::engine {

namespace {

nlohmann::json view_pen_json(const PenSettings& pen) {
    return {{"color", pen.color.to_hex()}, {"width", pen.width}};
}

}  // namespace

nlohmann::json ViewState::to_json() const {
    nlohmann::json draw_json = {
        {"mode", draw.mode_is_pen ? nlohmann::json{{"pen", draw.mode}} : nlohmann::json(draw.mode)},
        {"pen", view_pen_json(draw.pen)},
        {"pencil", view_pen_json(draw.pencil)},
        {"highlighter", view_pen_json(draw.highlighter)},
        {"pens", draw.pens},
        {"inkToShape", draw.ink_to_shape},
    };
    nlohmann::json outline_json = {
        {"collapsed", outline.collapsed},
        {"showLevel", outline.show_level},
        {"firstLineOnly", outline.first_line_only},
        {"hideFormatting", outline.hide_formatting},
    };
    return {
        {"zoom", std::isfinite(zoom) ? nlohmann::json(zoom) : nlohmann::json(nullptr)},
        {"mode", mode},
        {"readMode", read_mode},
        {"focusMode", focus_mode},
        {"marks", marks},
        {"ruler", ruler},
        {"gridlines", gridlines},
        {"tableGridlines", table_gridlines},
        {"navPane", nav_pane},
        {"stylesPane", styles_pane},
        {"styleInspector", style_inspector},
        {"commentsPane", comments_pane},
        {"clipboardPane", clipboard_pane},
        {"smartArtPane", smart_art_pane},
        {"accessibilityPane", accessibility_pane},
        {"altTextPane", alt_text_pane},
        {"multiPage", multi_page},
        {"singleColumn", single_column},
        {"fit", fit},
        {"darkMode", dark_mode},
        {"showMarkup", show_markup},
        {"trackChangesPane", track_changes_pane},
        {"proofing", proofing},
        {"numeral", numeral},
        {"hideInk", hide_ink},
        {"draw", std::move(draw_json)},
        {"fieldCodes", field_codes},
        {"hideWhiteSpace", hide_white_space},
        {"outline", std::move(outline_json)},
        {"designMode", design_mode},
        {"fullScreen", full_screen},
    };
}

}  // namespace quiltavel::engine
