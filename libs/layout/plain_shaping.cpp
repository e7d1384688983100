#include "layout/plain_shaping.hpp"

#include <hb.h>

#include <climits>

#include "fonts/font_face.hpp"

namespace quiltavel::layout {

std::vector<PlainGlyph> shape_plain_text(const fonts::FontFace& face, std::string_view text,
                                         std::span<const PlainFeature> features) {
    std::vector<PlainGlyph> out;
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX) || face.shaper_face() == nullptr) {
        return out;
    }
    hb_font_t* font = hb_font_create(face.shaper_face());
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    std::vector<hb_feature_t> hb_features;
    hb_features.reserve(features.size());
    for (const PlainFeature& f : features) {
        hb_features.push_back(hb_feature_t{HB_TAG(f.tag[0], f.tag[1], f.tag[2], f.tag[3]), f.value,
                                           HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    }
    hb_shape(font, buffer, hb_features.data(), static_cast<unsigned>(hb_features.size()));
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    // Positions come in the font's scale, which HarfBuzz sets to the em size by default.
    int scale_x = 0;
    int scale_y = 0;
    hb_font_get_scale(font, &scale_x, &scale_y);
    const double upem = hb_face_get_upem(face.shaper_face());
    const double kx = scale_x != 0 ? upem / scale_x : 1.0;
    const double ky = scale_y != 0 ? upem / scale_y : 1.0;
    out.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        out.push_back(PlainGlyph{info[i].codepoint, info[i].cluster, pos[i].x_advance * kx, pos[i].x_offset * kx,
                                 pos[i].y_offset * ky});
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    return out;
}

}  // namespace quiltavel::layout
