#pragma once

// The drawing context of one rendering (or one band of it): a thin layer over
// a Cairo image surface that keeps the current transform, paint, stroke and
// fill rule as values and applies them at each fill or stroke, so that layers
// and earlier items never leak state into later ones.

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "render/display_items.hpp"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace quiltavel::render {

struct SolidPaint {
    float r = 0, g = 0, b = 0, a = 1;  // straight, 0 … 1
};

enum class Extend : std::uint8_t { Pad, Repeat, Reflect };
enum class ImageQuality : std::uint8_t { Nearest, Bilinear, Medium };

struct ImagePaint {
    std::shared_ptr<const Pixmap> pixmap;
    Extend extend = Extend::Pad;
    ImageQuality quality = ImageQuality::Bilinear;
    float opacity = 1;
    Affine paint_transform;  // picture pixels to local units
};

struct GradientStop {
    float offset = 0;
    float r = 0, g = 0, b = 0, a = 1;
};

struct LinearGradient {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<GradientStop> stops;
    Extend extend = Extend::Pad;
};

struct RadialGradient {
    double cx0 = 0, cy0 = 0, r0 = 0, cx1 = 0, cy1 = 0, r1 = 0;
    std::vector<GradientStop> stops;
    Extend extend = Extend::Pad;
};

// Colours swept around a centre from start to end angle (radians, from +x towards +y).
struct SweepGradient {
    double cx = 0, cy = 0, start = 0, end = 0;
    std::vector<GradientStop> stops;
    Extend extend = Extend::Pad;
};

using Paint = std::variant<SolidPaint, ImagePaint, LinearGradient, RadialGradient, SweepGradient>;

enum class LineJoin : std::uint8_t { Miter, Round, Bevel };
enum class LineCap : std::uint8_t { Butt, Round, Square };
enum class FillRule : std::uint8_t { NonZero, EvenOdd };

struct StrokeStyle {
    double width = 1;
    LineJoin join = LineJoin::Miter;
    LineCap cap = LineCap::Butt;
    double miter_limit = 4;
    std::vector<double> dashes;

    // Round joins and caps, miter limit 4, no dashes.
    static StrokeStyle round(double width) { return {width, LineJoin::Round, LineCap::Round, 4, {}}; }
};

// Composite operators and blend modes of compositing layers, in Cairo's terms.
enum class Composite : std::uint8_t {
    Clear, Source, Over, In, Out, Atop, Dest, DestOver, DestIn, DestOut, DestAtop, Xor, Add,
    Multiply, Screen, Overlay, Darken, Lighten, ColorDodge, ColorBurn, HardLight, SoftLight,
    Difference, Exclusion, Hue, Saturation, Color, Luminosity,
};

class Canvas {
public:
    // A transparent canvas of width × height pixels whose pixel (0, 0) shows
    // device pixel (origin_x, origin_y) of the whole image.
    Canvas(std::uint32_t width, std::uint32_t height, std::int64_t origin_x = 0, std::int64_t origin_y = 0);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

    void set_transform(const Affine& transform) { transform_ = transform; }
    const Affine& transform() const { return transform_; }
    void set_paint(Paint paint) { paint_ = std::move(paint); }
    void set_solid(float r, float g, float b, float a) { paint_ = SolidPaint{r, g, b, a}; }
    const Paint& paint() const { return paint_; }
    void set_stroke(StrokeStyle stroke) { stroke_ = std::move(stroke); }
    const StrokeStyle& stroke() const { return stroke_; }
    void set_fill_rule(FillRule rule) { fill_rule_ = rule; }
    FillRule fill_rule() const { return fill_rule_; }
    // Sets the paint transform of an image paint back to the identity.
    void reset_paint_transform();

    void fill_path(const BezPath& path);
    void stroke_path(const BezPath& path);
    void fill_rect(double x0, double y0, double x1, double y1);

    // Layers; each push is undone by one pop_layer.
    void push_clip(const BezPath& path);
    void push_opacity(float opacity);
    void push_composite(Composite mode);
    void pop_layer();
    std::size_t layer_depth() const { return layers_.size(); }

    // The premultiplied RGBA bytes of the canvas, rows top to bottom.
    std::vector<std::uint8_t> rgba() const;

private:
    struct Layer {
        enum class Kind { Clip, Opacity, Composite } kind;
        float opacity = 1;
        Composite mode = Composite::Over;
    };
    bool apply_transform();
    void apply_paint();
    void append_path(const BezPath& path);

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::int64_t origin_x_ = 0;
    std::int64_t origin_y_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    Affine transform_;
    Paint paint_ = SolidPaint{};
    StrokeStyle stroke_;
    FillRule fill_rule_ = FillRule::NonZero;
    std::vector<Layer> layers_;
};

}  // namespace quiltavel::render
