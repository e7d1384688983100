#include "render/canvas.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace quiltavel::render {
namespace {

cairo_matrix_t to_cairo(const Affine& m) {
    cairo_matrix_t out;
    cairo_matrix_init(&out, m.a, m.b, m.c, m.d, m.e, m.f);
    return out;
}

bool invertible(const Affine& m) {
    const double det = m.determinant();
    return m.finite() && std::isfinite(det) && std::abs(det) > 1e-300;
}

cairo_extend_t to_cairo(Extend extend) {
    switch (extend) {
        case Extend::Repeat:
            return CAIRO_EXTEND_REPEAT;
        case Extend::Reflect:
            return CAIRO_EXTEND_REFLECT;
        case Extend::Pad:
            break;
    }
    return CAIRO_EXTEND_PAD;
}

cairo_operator_t to_cairo(Composite mode) {
    static constexpr cairo_operator_t kOps[] = {
        CAIRO_OPERATOR_CLEAR,       CAIRO_OPERATOR_SOURCE,     CAIRO_OPERATOR_OVER,       CAIRO_OPERATOR_IN,
        CAIRO_OPERATOR_OUT,         CAIRO_OPERATOR_ATOP,       CAIRO_OPERATOR_DEST,       CAIRO_OPERATOR_DEST_OVER,
        CAIRO_OPERATOR_DEST_IN,     CAIRO_OPERATOR_DEST_OUT,   CAIRO_OPERATOR_DEST_ATOP,  CAIRO_OPERATOR_XOR,
        CAIRO_OPERATOR_ADD,         CAIRO_OPERATOR_MULTIPLY,   CAIRO_OPERATOR_SCREEN,     CAIRO_OPERATOR_OVERLAY,
        CAIRO_OPERATOR_DARKEN,      CAIRO_OPERATOR_LIGHTEN,    CAIRO_OPERATOR_COLOR_DODGE, CAIRO_OPERATOR_COLOR_BURN,
        CAIRO_OPERATOR_HARD_LIGHT,  CAIRO_OPERATOR_SOFT_LIGHT, CAIRO_OPERATOR_DIFFERENCE, CAIRO_OPERATOR_EXCLUSION,
        CAIRO_OPERATOR_HSL_HUE,     CAIRO_OPERATOR_HSL_SATURATION, CAIRO_OPERATOR_HSL_COLOR,
        CAIRO_OPERATOR_HSL_LUMINOSITY,
    };
    return kOps[static_cast<std::size_t>(mode)];
}

// A Cairo image surface holding a copy of a premultiplied RGBA pixmap
// (Cairo's ARGB32 is premultiplied native-endian 0xAARRGGBB).
cairo_surface_t* surface_from_pixmap(const Pixmap& pixmap) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pixmap.width), static_cast<int>(pixmap.height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (std::uint32_t y = 0; y < pixmap.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        const std::uint8_t* src = pixmap.data.data() + std::size_t(y) * pixmap.width * 4;
        for (std::uint32_t x = 0; x < pixmap.width; ++x) {
            const std::uint8_t* p = src + x * 4;
            row[x] = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

bool finite_path(const BezPath& path) {
    auto ok = [](const fonts::PathPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    for (const auto& el : path) {
        const bool good = std::visit(
            [&](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, fonts::MoveTo> || std::is_same_v<T, fonts::LineTo>) return ok(e.p);
                if constexpr (std::is_same_v<T, fonts::QuadTo>) return ok(e.c) && ok(e.p);
                if constexpr (std::is_same_v<T, fonts::CurveTo>) return ok(e.c1) && ok(e.c2) && ok(e.p);
                return true;
            },
            el);
        if (!good) return false;
    }
    return true;
}

void add_stops(cairo_pattern_t* pattern, const std::vector<GradientStop>& stops) {
    for (const GradientStop& s : stops) cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.r, s.g, s.b, s.a);
}

GradientStop color_at(const std::vector<GradientStop>& stops, double t) {
    if (t <= stops.front().offset) return stops.front();
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const GradientStop& a = stops[i - 1];
        const GradientStop& b = stops[i];
        if (t <= b.offset) {
            const double span = b.offset - a.offset;
            const float k = span > 0 ? static_cast<float>((t - a.offset) / span) : 1.0f;
            return {static_cast<float>(t), a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
                    a.a + (b.a - a.a) * k};
        }
    }
    return stops.back();
}

// A sweep as a mesh of thin sectors around the centre, each shaded from the
// colour at its first edge to the colour at its second.
cairo_pattern_t* sweep_pattern(const SweepGradient& sweep) {
    constexpr int kSectors = 256;
    constexpr double kRadius = 1e5;
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    if (sweep.stops.empty()) return mesh;
    const double span = sweep.end - sweep.start;
    auto colour = [&](double angle) {
        double t = span != 0 ? (angle - sweep.start) / span : 0.0;
        if (sweep.extend == Extend::Repeat) t -= std::floor(t);
        else if (sweep.extend == Extend::Reflect) t = std::abs(t - 2 * std::floor((t + 1) / 2));
        return color_at(sweep.stops, t);
    };
    for (int i = 0; i < kSectors; ++i) {
        const double a0 = 2 * std::numbers::pi * i / kSectors, a1 = 2 * std::numbers::pi * (i + 1) / kSectors;
        const GradientStop c0 = colour(a0), c1 = colour(a1);
        cairo_mesh_pattern_begin_patch(mesh);
        cairo_mesh_pattern_move_to(mesh, sweep.cx, sweep.cy);
        cairo_mesh_pattern_line_to(mesh, sweep.cx + kRadius * std::cos(a0), sweep.cy + kRadius * std::sin(a0));
        cairo_mesh_pattern_line_to(mesh, sweep.cx + kRadius * std::cos(a1), sweep.cy + kRadius * std::sin(a1));
        cairo_mesh_pattern_line_to(mesh, sweep.cx, sweep.cy);
        cairo_mesh_pattern_set_corner_color_rgba(mesh, 0, c0.r, c0.g, c0.b, c0.a);
        cairo_mesh_pattern_set_corner_color_rgba(mesh, 1, c0.r, c0.g, c0.b, c0.a);
        cairo_mesh_pattern_set_corner_color_rgba(mesh, 2, c1.r, c1.g, c1.b, c1.a);
        cairo_mesh_pattern_set_corner_color_rgba(mesh, 3, c1.r, c1.g, c1.b, c1.a);
        cairo_mesh_pattern_end_patch(mesh);
    }
    return mesh;
}

}  // namespace

Canvas::Canvas(std::uint32_t width, std::uint32_t height, std::int64_t origin_x, std::int64_t origin_y)
    : width_(std::max<std::uint32_t>(width, 1)),
      height_(std::max<std::uint32_t>(height, 1)),
      origin_x_(origin_x),
      origin_y_(origin_y) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width_), static_cast<int>(height_));
    cr_ = cairo_create(surface_);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::apply_transform() {
    const Affine full = Affine::translate(double(-origin_x_), double(-origin_y_)).then(transform_);
    if (!invertible(full)) return false;
    const cairo_matrix_t m = to_cairo(full);
    cairo_set_matrix(cr_, &m);
    return true;
}

void Canvas::apply_paint() {
    if (const auto* s = std::get_if<SolidPaint>(&paint_)) {
        cairo_set_source_rgba(cr_, s->r, s->g, s->b, s->a);
    } else if (const auto* img = std::get_if<ImagePaint>(&paint_)) {
        if (!img->pixmap || img->pixmap->width == 0 || img->pixmap->height == 0 ||
            !invertible(img->paint_transform)) {
            cairo_set_source_rgba(cr_, 0, 0, 0, 0);
            return;
        }
        cairo_surface_t* surface = surface_from_pixmap(*img->pixmap);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
        const cairo_matrix_t m = to_cairo(img->paint_transform.inverse());
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_extend(pattern, to_cairo(img->extend));
        cairo_pattern_set_filter(pattern, img->quality == ImageQuality::Nearest ? CAIRO_FILTER_NEAREST
                                          : img->quality == ImageQuality::Medium ? CAIRO_FILTER_GOOD
                                                                                  : CAIRO_FILTER_BILINEAR);
        cairo_set_source(cr_, pattern);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(surface);
    } else if (const auto* lin = std::get_if<LinearGradient>(&paint_)) {
        cairo_pattern_t* pattern = cairo_pattern_create_linear(lin->x0, lin->y0, lin->x1, lin->y1);
        add_stops(pattern, lin->stops);
        cairo_pattern_set_extend(pattern, to_cairo(lin->extend));
        cairo_set_source(cr_, pattern);
        cairo_pattern_destroy(pattern);
    } else if (const auto* rad = std::get_if<RadialGradient>(&paint_)) {
        cairo_pattern_t* pattern =
            cairo_pattern_create_radial(rad->cx0, rad->cy0, rad->r0, rad->cx1, rad->cy1, rad->r1);
        add_stops(pattern, rad->stops);
        cairo_pattern_set_extend(pattern, to_cairo(rad->extend));
        cairo_set_source(cr_, pattern);
        cairo_pattern_destroy(pattern);
    } else if (const auto* sweep = std::get_if<SweepGradient>(&paint_)) {
        cairo_pattern_t* pattern = sweep_pattern(*sweep);
        cairo_set_source(cr_, pattern);
        cairo_pattern_destroy(pattern);
    }
}

void Canvas::reset_paint_transform() {
    if (auto* img = std::get_if<ImagePaint>(&paint_)) img->paint_transform = Affine{};
}

void Canvas::append_path(const BezPath& path) {
    cairo_new_path(cr_);
    for (const auto& el : path) {
        if (const auto* m = std::get_if<fonts::MoveTo>(&el)) {
            cairo_move_to(cr_, m->p.x, m->p.y);
        } else if (const auto* l = std::get_if<fonts::LineTo>(&el)) {
            if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, l->p.x, l->p.y);
            cairo_line_to(cr_, l->p.x, l->p.y);
        } else if (const auto* q = std::get_if<fonts::QuadTo>(&el)) {
            double x0 = q->c.x, y0 = q->c.y;
            if (cairo_has_current_point(cr_)) cairo_get_current_point(cr_, &x0, &y0);
            else cairo_move_to(cr_, x0, y0);
            cairo_curve_to(cr_, x0 + 2.0 / 3.0 * (q->c.x - x0), y0 + 2.0 / 3.0 * (q->c.y - y0),
                           q->p.x + 2.0 / 3.0 * (q->c.x - q->p.x), q->p.y + 2.0 / 3.0 * (q->c.y - q->p.y), q->p.x,
                           q->p.y);
        } else if (const auto* c = std::get_if<fonts::CurveTo>(&el)) {
            if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, c->c1.x, c->c1.y);
            cairo_curve_to(cr_, c->c1.x, c->c1.y, c->c2.x, c->c2.y, c->p.x, c->p.y);
        } else {
            cairo_close_path(cr_);
        }
    }
}

void Canvas::fill_path(const BezPath& path) {
    if (path.empty() || !finite_path(path) || !apply_transform()) return;
    apply_paint();
    append_path(path);
    cairo_set_fill_rule(cr_, fill_rule_ == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
}

void Canvas::stroke_path(const BezPath& path) {
    if (path.empty() || !finite_path(path) || !std::isfinite(stroke_.width) || stroke_.width <= 0 ||
        !apply_transform())
        return;
    apply_paint();
    append_path(path);
    cairo_set_line_width(cr_, stroke_.width);
    cairo_set_line_join(cr_, stroke_.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                             : stroke_.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                               : CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr_, stroke_.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                            : stroke_.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                             : CAIRO_LINE_CAP_BUTT);
    cairo_set_miter_limit(cr_, stroke_.miter_limit);
    std::vector<double> dashes;
    bool usable = !stroke_.dashes.empty();
    double sum = 0;
    for (double d : stroke_.dashes) {
        if (!std::isfinite(d) || d < 0) usable = false;
        sum += d;
    }
    if (usable && sum > 0) dashes = stroke_.dashes;
    cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), 0);
    cairo_stroke(cr_);
}

void Canvas::fill_rect(double x0, double y0, double x1, double y1) {
    fill_path(BezPath{fonts::MoveTo{{x0, y0}}, fonts::LineTo{{x1, y0}}, fonts::LineTo{{x1, y1}},
                      fonts::LineTo{{x0, y1}}, fonts::Close{}});
}

void Canvas::push_clip(const BezPath& path) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    if (!path.empty() && finite_path(path) && apply_transform()) append_path(path);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    layers_.push_back({Layer::Kind::Clip});
}

void Canvas::push_opacity(float opacity) {
    cairo_push_group(cr_);
    layers_.push_back({Layer::Kind::Opacity, std::clamp(std::isfinite(opacity) ? opacity : 1.0f, 0.0f, 1.0f)});
}

void Canvas::push_composite(Composite mode) {
    cairo_push_group(cr_);
    layers_.push_back({Layer::Kind::Composite, 1, mode});
}

void Canvas::pop_layer() {
    if (layers_.empty()) return;
    const Layer layer = layers_.back();
    layers_.pop_back();
    switch (layer.kind) {
        case Layer::Kind::Clip:
            cairo_restore(cr_);
            break;
        case Layer::Kind::Opacity:
            cairo_pop_group_to_source(cr_);
            cairo_paint_with_alpha(cr_, layer.opacity);
            break;
        case Layer::Kind::Composite:
            cairo_pop_group_to_source(cr_);
            cairo_set_operator(cr_, to_cairo(layer.mode));
            cairo_paint(cr_);
            cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
            break;
    }
}

std::vector<std::uint8_t> Canvas::rgba() const {
    cairo_surface_flush(surface_);
    std::vector<std::uint8_t> out(std::size_t{width_} * height_ * 4, 0);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return out;
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    if (!data) return out;
    for (std::uint32_t y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        std::uint8_t* dst = out.data() + std::size_t(y) * width_ * 4;
        for (std::uint32_t x = 0; x < width_; ++x) {
            const std::uint32_t p = row[x];
            dst[x * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
            dst[x * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
            dst[x * 4 + 2] = static_cast<std::uint8_t>(p);
            dst[x * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
        }
    }
    return out;
}

}  // namespace quiltavel::render
