#include "docx/read/vml_path.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "docx/read/attr_values.hpp"
#include "base/ascii.hpp"

namespace quiltavel::docx {

namespace {

constexpr double kCoordLimit = 1e12;
constexpr std::size_t kMaxSubpathPoints = doc::Freeform::kMaxPoints;
constexpr std::size_t kMaxSubpaths = doc::Freeform::kMaxPaths;
constexpr int kCurveSteps = 8;

struct Command {
    std::string name;
    std::vector<double> values;
};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_two_letter_command(char first, char second) {
    static constexpr std::string_view kNames[] = {"nf", "ns", "ae", "al", "at", "ar", "wa", "wr", "qx", "qy", "qb"};
    const char both[2] = {first, second};
    return std::ranges::find(kNames, std::string_view(both, 2)) != std::end(kNames);
}

class Tokenizer {
public:
    std::vector<Command> run(std::string_view text) {
        text = text.substr(0, std::min(text.size(), kMaxVmlPathChars));
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (is_letter(c)) {
                if (last_ != Token::Number) append_value(0);
                Command command;
                command.name.push_back(lower(c));
                ++i;
                if (i < text.size() && is_two_letter_command(command.name[0], lower(text[i]))) {
                    command.name.push_back(lower(text[i]));
                    ++i;
                }
                commands_.push_back(std::move(command));
                last_ = Token::Letter;
            } else if (c == ',') {
                if (last_ != Token::Number) append_value(0);
                last_ = Token::Comma;
                ++i;
            } else if (base::is_ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == '@') {
                i = read_number(text, i);
                last_ = Token::Number;
            } else {
                ++i;
            }
        }
        if (last_ != Token::Number && last_ != Token::None) append_value(0);
        return std::move(commands_);
    }

private:
    enum class Token { None, Letter, Comma, Number };

    // Reads one number from `start`; returns the index of the first character after it.
    std::size_t read_number(std::string_view text, std::size_t start) {
        std::size_t i = start;
        bool negative = false;
        bool formula = false;
        if (text[i] == '-') negative = true;
        else if (text[i] == '@') formula = true;
        if (!base::is_ascii_digit(text[i]) && text[i] != '.') ++i;
        double value = 0;
        while (i < text.size() && base::is_ascii_digit(text[i])) {
            value = std::min(value * 10 + (text[i] - '0'), kCoordLimit);
            ++i;
        }
        if (i < text.size() && text[i] == '.') {
            ++i;
            while (i < text.size() && base::is_ascii_digit(text[i])) ++i;  // the fraction is dropped
        }
        append_value(formula ? 0.0 : (negative ? -value : value));
        return i;
    }

    void append_value(double value) {
        if (commands_.empty() || values_ >= kMaxVmlPathValues) return;
        commands_.back().values.push_back(value);
        ++values_;
    }

    std::vector<Command> commands_;
    Token last_ = Token::None;
    std::size_t values_ = 0;
};

using Point = std::pair<double, double>;

struct Subpath {
    std::vector<Point> points;
    bool closed = false;
};

class PathBuilder {
public:
    void move_to(Point p) {
        finish(false);
        current_ = p;
        start_ = p;
        points_.push_back(p);
    }
    void line_to(Point p) {
        if (points_.empty()) {
            points_.push_back(current_);
            start_ = current_;
        }
        if (points_.size() < kMaxSubpathPoints) points_.push_back(p);
        current_ = p;
    }
    void close() {
        finish(true);
        current_ = start_;
    }
    void finish(bool closed) {
        if (!points_.empty() && finished_.size() < kMaxSubpaths) finished_.push_back({std::move(points_), closed});
        points_.clear();
    }
    Point current() const { return current_; }
    Point relative(double dx, double dy) const {
        return {std::clamp(current_.first + dx, -kCoordLimit, kCoordLimit),
                std::clamp(current_.second + dy, -kCoordLimit, kCoordLimit)};
    }
    std::vector<Subpath> take() {
        finish(false);
        return std::move(finished_);
    }

private:
    Point current_{0, 0};
    Point start_{0, 0};
    std::vector<Point> points_;
    std::vector<Subpath> finished_;
};

Point lerp(Point a, Point b, double t) { return {a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t}; }

void curve_to(PathBuilder& builder, Point p1, Point p2, Point p3) {
    const Point p0 = builder.current();
    for (int k = 1; k <= kCurveSteps; ++k) {
        const double t = static_cast<double>(k) / kCurveSteps;
        const Point a = lerp(p0, p1, t), b = lerp(p1, p2, t), c = lerp(p2, p3, t);
        builder.line_to(lerp(lerp(a, b, t), lerp(b, c, t), t));
    }
}

void run_command(const Command& command, PathBuilder& builder, VmlPath& result) {
    const std::string_view name = command.name;
    const std::vector<double>& v = command.values;
    const std::size_t pairs = v.size() / 2;
    if (name == "m" || name == "t") {
        for (std::size_t i = 0; i < pairs; ++i) {
            const Point p = name == "t" ? builder.relative(v[2 * i], v[2 * i + 1]) : Point{v[2 * i], v[2 * i + 1]};
            if (i == 0) builder.move_to(p);
            else builder.line_to(p);
        }
    } else if (name == "l" || name == "r" || name == "qx" || name == "qy") {
        for (std::size_t i = 0; i < pairs; ++i) {
            builder.line_to(name == "r" ? builder.relative(v[2 * i], v[2 * i + 1]) : Point{v[2 * i], v[2 * i + 1]});
        }
    } else if (name == "c" || name == "v") {
        for (std::size_t g = 0; g + 6 <= v.size(); g += 6) {
            const Point base = name == "v" ? builder.current() : Point{0, 0};
            auto at = [&](std::size_t k) {
                return Point{std::clamp(base.first + v[g + k], -kCoordLimit, kCoordLimit),
                             std::clamp(base.second + v[g + k + 1], -kCoordLimit, kCoordLimit)};
            };
            curve_to(builder, at(0), at(2), at(4));
        }
    } else if (name == "qb") {
        if (v.size() >= 2) {
            const std::size_t last = (pairs - 1) * 2;
            builder.line_to({v[last], v[last + 1]});
        }
    } else if (name == "at" || name == "wa" || name == "ar" || name == "wr") {
        for (std::size_t g = 0; g + 8 <= v.size(); g += 8) {
            const Point from{v[g + 4], v[g + 5]};
            const Point to{v[g + 6], v[g + 7]};
            if (name == "ar" || name == "wr") builder.move_to(from);
            else builder.line_to(from);
            builder.line_to(to);
        }
    } else if (name == "x") {
        builder.close();
    } else if (name == "e") {
        builder.finish(false);
    } else if (name == "nf") {
        result.no_fill = true;
    } else if (name == "ns") {
        result.no_stroke = true;
    }
}

// The two comma-separated integers of a coordsize or coordorigin text.
std::pair<std::optional<double>, std::optional<double>> read_int_pair(std::optional<std::string_view> text) {
    if (!text) return {};
    const auto comma = text->find(',');
    auto read = [](std::string_view part) -> std::optional<double> {
        const auto value = parse_int_attr(part);
        if (!value) return std::nullopt;
        return std::clamp(static_cast<double>(*value), -kCoordLimit, kCoordLimit);
    };
    if (comma == std::string_view::npos) return {read(*text), std::nullopt};
    return {read(text->substr(0, comma)), read(text->substr(comma + 1))};
}

}  // namespace

std::optional<VmlPath> read_vml_path(std::string_view path, std::optional<std::string_view> coordsize,
                                     std::optional<std::string_view> coordorigin, float width, float height) {
    if (path.find('@') != std::string_view::npos) return std::nullopt;

    double size_w = 1000, size_h = 1000;
    if (const auto [w, h] = read_int_pair(coordsize); w) {
        size_w = *w > 0 ? *w : 1000;
        size_h = h && *h > 0 ? *h : 1000;
    }
    double origin_x = 0, origin_y = 0;
    if (const auto [x, y] = read_int_pair(coordorigin); x) {
        origin_x = *x;
        origin_y = y.value_or(0);
    }

    VmlPath result;
    PathBuilder builder;
    for (const Command& command : Tokenizer().run(path)) run_command(command, builder, result);

    doc::Freeform freeform;
    freeform.w = width;
    freeform.h = height;
    freeform.alpha = 1.0F;
    for (const Subpath& sub : builder.take()) {
        doc::FreePath out;
        out.closed = sub.closed;
        out.pts.reserve(sub.points.size());
        for (const auto& [x, y] : sub.points) {
            out.pts.emplace_back(static_cast<float>((x - origin_x) * width / size_w),
                                 static_cast<float>((y - origin_y) * height / size_h));
        }
        freeform.paths.push_back(std::move(out));
    }
    result.freeform = doc::Freeform::sanitize(std::move(freeform));
    if (result.freeform.paths.empty()) return std::nullopt;
    return result;
}

}  // namespace quiltavel::docx
