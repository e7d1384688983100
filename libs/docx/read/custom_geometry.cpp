#include "docx/read/custom_geometry.hpp"

#include <algorithm>
#include <vector>

#include "docx/read/attr_values.hpp"
#include "docx/read/shapes.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::size_t kMaxCommandPoints = 8;
constexpr std::size_t kMaxGeometrySubpathPoints = 5'000;
constexpr std::size_t kMaxGeometrySubpaths = 256;
constexpr std::size_t kMaxPathElements = 256;
constexpr std::size_t kGeometryCurveSteps = 8;
constexpr double kMaxCoordinate = 1e12;
constexpr double kGeometryEmuPerPoint = 12'700.0;

using Point = std::pair<double, double>;

struct GeometrySubpath {
    std::vector<Point> pts;
    bool closed = false;
};

std::vector<Point> collect_path_points(const XmlElement& command) {
    std::vector<Point> out;
    for (const XmlNode& node : command.children) {
        if (out.size() >= kMaxCommandPoints) break;
        const XmlElement* pt = node.element();
        if (!pt || pt->name != "a:pt") continue;
        const auto x = pt->attr("x") ? parse_int_attr(*pt->attr("x")) : std::nullopt;
        const auto y = pt->attr("y") ? parse_int_attr(*pt->attr("y")) : std::nullopt;
        if (!x || !y) continue;
        out.emplace_back(std::clamp(static_cast<double>(*x), -kMaxCoordinate, kMaxCoordinate),
                         std::clamp(static_cast<double>(*y), -kMaxCoordinate, kMaxCoordinate));
    }
    return out;
}

// Appends the curve from the subpath's last point through `control` as 8 points (de Casteljau).
void append_curve(std::vector<Point>& pts, const std::vector<Point>& control_points) {
    std::vector<Point> control;
    control.reserve(control_points.size() + 1);
    control.push_back(pts.back());
    control.insert(control.end(), control_points.begin(), control_points.end());
    for (std::size_t k = 1; k <= kGeometryCurveSteps; ++k) {
        const double t = static_cast<double>(k) / static_cast<double>(kGeometryCurveSteps);
        std::vector<Point> level = control;
        while (level.size() > 1) {
            for (std::size_t i = 0; i + 1 < level.size(); ++i) {
                level[i].first += (level[i + 1].first - level[i].first) * t;
                level[i].second += (level[i + 1].second - level[i].second) * t;
            }
            level.pop_back();
        }
        pts.push_back(level.front());
    }
}

// The finished subpaths of one a:path, in path coordinates.
std::vector<GeometrySubpath> read_subpaths(const XmlElement& path) {
    std::vector<GeometrySubpath> finished;
    std::vector<Point> current;
    for (const XmlNode& node : path.children) {
        const XmlElement* command = node.element();
        if (!command) continue;
        if (current.size() > kMaxGeometrySubpathPoints - 1 || finished.size() > kMaxGeometrySubpaths - 1) break;
        const std::string_view name = command->local_name();
        if (name == "moveTo") {
            if (!current.empty()) finished.push_back(GeometrySubpath{std::move(current), false});
            current.clear();
            const auto pts = collect_path_points(*command);
            if (!pts.empty()) current.push_back(pts.front());
        } else if (name == "lnTo") {
            const auto pts = collect_path_points(*command);
            if (!pts.empty()) current.push_back(pts.front());
        } else if (name == "close") {
            if (!current.empty()) finished.push_back(GeometrySubpath{std::move(current), true});
            current.clear();
        } else if (name == "quadBezTo" || name == "cubicBezTo") {
            const auto pts = collect_path_points(*command);
            if (current.empty()) {
                if (!pts.empty()) current.push_back(pts.back());
            } else {
                append_curve(current, pts);
            }
        }
    }
    if (!current.empty()) {
        const bool closed = current.size() >= 3 && current.front() == current.back();
        finished.push_back(GeometrySubpath{std::move(current), closed});
    }
    return finished;
}

double path_extent(const XmlElement& path, std::string_view attr, float shape_side) {
    const auto value = path.attr(attr) ? parse_int_attr(*path.attr(attr)) : std::nullopt;
    if (value && *value > 0) return static_cast<double>(*value);
    return static_cast<double>(shape_side) * kGeometryEmuPerPoint;
}

}  // namespace

std::optional<doc::Freeform> read_custom_geometry(const XmlElement* sp_pr, float w, float h) {
    if (!sp_pr) return std::nullopt;
    const XmlElement* cust_geom = sp_pr->child("a:custGeom");
    const XmlElement* path_lst = cust_geom ? cust_geom->child("a:pathLst") : nullptr;
    if (!path_lst) return std::nullopt;

    doc::Freeform freeform;
    freeform.w = w;
    freeform.h = h;
    std::size_t path_elements = 0;
    for (const XmlNode& node : path_lst->children) {
        const XmlElement* path = node.element();
        if (!path || path->name != "a:path") continue;
        if (path_elements++ >= kMaxPathElements || freeform.paths.size() >= doc::Freeform::kMaxPaths) break;
        const double pw = path_extent(*path, "w", w);
        const double ph = path_extent(*path, "h", h);
        const double sx = pw > 0.0 ? static_cast<double>(w) / pw : 1.0 / kGeometryEmuPerPoint;
        const double sy = ph > 0.0 ? static_cast<double>(h) / ph : 1.0 / kGeometryEmuPerPoint;
        const bool fillable = path->attr("fill") != "none";
        for (GeometrySubpath& sub : read_subpaths(*path)) {
            if (freeform.paths.size() >= doc::Freeform::kMaxPaths) break;
            doc::FreePath out;
            out.closed = sub.closed && fillable;
            const std::size_t n = std::min(sub.pts.size(), kMaxGeometrySubpathPoints);
            out.pts.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                out.pts.emplace_back(static_cast<float>(sub.pts[i].first * sx), static_cast<float>(sub.pts[i].second * sy));
            freeform.paths.push_back(std::move(out));
        }
    }
    freeform = doc::Freeform::sanitize(std::move(freeform));
    if (freeform.paths.empty()) return std::nullopt;
    return freeform;
}

std::optional<doc::PenKind> ink_pen_of_name(std::string_view name) {
    const auto words = split_unicode_white_space(name);
    if (words.size() < 2 || words[0] != "Ink") return std::nullopt;
    return doc::parse_pen_kind(words[1]);
}

std::optional<std::uint32_t> ink_order_of_name(std::string_view name) {
    const auto words = split_unicode_white_space(name);
    for (std::size_t i = 3; i < words.size(); ++i) {
        if (!words[i].starts_with('#')) continue;
        if (const auto order = parse_u32_attr(words[i].substr(1))) return order;
    }
    return std::nullopt;
}

}  // namespace quiltavel::docx
