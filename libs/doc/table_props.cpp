#include "doc/table_props.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "base/utf8.hpp"

namespace quiltavel::doc {
namespace {

// Writes the one-line diagnostic form: records as `Name { field: value, ... }`,
// optionals as Some(..)/None, lists as [..], floats in their shortest exact form.
class DebugWriter {
public:
    std::string take() { return std::move(out_); }

    void raw(std::string_view text) { out_ += text; }

    void value(bool v) { out_ += v ? "true" : "false"; }
    void value(std::uint32_t v) { out_ += std::to_string(v); }
    void value(float v) { write_float(v); }
    void value(const std::string& text) { write_text(text); }
    void value(const Rgb& c) {
        out_ += "Rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }
    void value(Align v) {
        static constexpr std::string_view kNames[] = {"Left", "Center", "Right", "Justify", "Distribute"};
        out_ += kNames[static_cast<int>(v)];
    }
    void value(BorderStyle v) {
        static constexpr std::string_view kNames[] = {"None",   "Single", "Double",  "Dotted", "Dashed",
                                                      "Thick",  "Triple", "DotDash", "Wave"};
        out_ += kNames[static_cast<int>(v)];
    }
    void value(FloatRel v) {
        static constexpr std::string_view kNames[] = {
            "Column",      "Margin",       "Page",         "Paragraph",     "LeftMargin", "RightMargin",
            "TopMargin",   "BottomMargin", "InsideMargin", "OutsideMargin", "Character",  "Line"};
        out_ += kNames[static_cast<int>(v)];
    }
    void value(FloatAlign v) {
        static constexpr std::string_view kNames[] = {"Start", "Center", "End", "Inside", "Outside"};
        out_ += kNames[static_cast<int>(v)];
    }
    void value(HeightRule v) {
        static constexpr std::string_view kNames[] = {"Auto", "AtLeast", "Exact"};
        out_ += kNames[static_cast<int>(v)];
    }
    void value(VMerge v) {
        static constexpr std::string_view kNames[] = {"None", "Restart", "Continue"};
        out_ += kNames[static_cast<int>(v)];
    }
    void value(VAlign v) {
        static constexpr std::string_view kNames[] = {"Top", "Center", "Bottom"};
        out_ += kNames[static_cast<int>(v)];
    }
    void value(TextDirection v) {
        static constexpr std::string_view kNames[] = {"Horizontal", "Down", "Up"};
        out_ += kNames[static_cast<int>(v)];
    }
    void value(const Border& b) {
        open("Border");
        field("style", b.style);
        field("width", b.width);
        field("color", b.color);
        field("space", b.space);
        close();
    }
    void value(const Borders& b) {
        open("Borders");
        field("top", b.top);
        field("left", b.left);
        field("bottom", b.bottom);
        field("right", b.right);
        field("between", b.between);
        field("inside_v", b.inside_v);
        close();
    }
    void value(const TableLook& l) {
        open("TableLook");
        field("header_row", l.header_row);
        field("total_row", l.total_row);
        field("banded_rows", l.banded_rows);
        field("first_column", l.first_column);
        field("last_column", l.last_column);
        field("banded_columns", l.banded_columns);
        close();
    }
    void value(const TableFloat& f) {
        open("TableFloat");
        field("h_rel", f.h_rel);
        field("v_rel", f.v_rel);
        field("x", f.x);
        field("y", f.y);
        field("h_align", f.h_align);
        field("v_align", f.v_align);
        field("dist", f.dist);
        field("overlap", f.overlap);
        close();
    }
    void value(const TableProps& p);
    void value(const RowProps& p);
    void value(const CellProps& p);

    template <class T>
    void value(const std::optional<T>& v) {
        if (!v) {
            out_ += "None";
            return;
        }
        out_ += "Some(";
        value(*v);
        out_ += ")";
    }
    template <class T, std::size_t N>
    void value(const std::array<T, N>& items) {
        out_ += "[";
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0) out_ += ", ";
            value(items[i]);
        }
        out_ += "]";
    }
    // A boxed change prints as the change it holds.
    template <class P>
    void value(const Boxed<PropChange<P>>& change) {
        if (!change) {
            out_ += "None";
            return;
        }
        out_ += "Some(";
        open("PropChange");
        field("rev", change->rev);
        field("old", change->old);
        close();
        out_ += ")";
    }

    void open(std::string_view name) {
        out_ += name;
        first_.push_back(true);
    }
    template <class T>
    void field(std::string_view name, const T& v) {
        out_ += first_.back() ? " { " : ", ";
        first_.back() = false;
        out_ += name;
        out_ += ": ";
        value(v);
    }
    void close() {
        out_ += first_.back() ? "" : " }";
        first_.pop_back();
    }

private:
    void write_float(float v) {
        if (std::isnan(v)) {
            out_ += "NaN";
            return;
        }
        if (std::isinf(v)) {
            out_ += v < 0 ? "-inf" : "inf";
            return;
        }
        // Shortest round-trip digits and decimal exponent, then laid out by magnitude.
        char buf[64];
        auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
        bool negative = !sci.empty() && sci.front() == '-';
        if (negative) sci.remove_prefix(1);
        const std::size_t e_pos = sci.find('e');
        std::string digits;
        for (char c : sci.substr(0, e_pos)) {
            if (c != '.') digits.push_back(c);
        }
        const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
        if (negative) out_ += "-";
        const float magnitude = std::fabs(v);
        if (magnitude == 0.0f || (magnitude >= 1e-4f && magnitude < 1e16f)) {
            if (exponent >= 0) {
                const auto whole = static_cast<std::size_t>(exponent) + 1;
                while (digits.size() < whole) digits.push_back('0');
                out_ += digits.substr(0, whole);
                out_ += ".";
                out_ += digits.size() > whole ? digits.substr(whole) : "0";
            } else {
                out_ += "0.";
                out_ += std::string(static_cast<std::size_t>(-exponent - 1), '0');
                out_ += digits;
            }
        } else {
            out_ += digits.substr(0, 1);
            if (digits.size() > 1) {
                out_ += ".";
                out_ += digits.substr(1);
            }
            out_ += "e" + std::to_string(exponent);
        }
    }

    static bool is_unprintable(char32_t c) {
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
               (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF ||
               (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF ||
               (c >= 0x0300 && c <= 0x036F);  // combining marks extend the previous grapheme
    }

    void write_text(std::string_view text) {
        out_ += '"';
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t start = pos;
            const char32_t c = base::decode_utf8(text, pos);
            switch (c) {
                case U'\t': out_ += "\\t"; continue;
                case U'\r': out_ += "\\r"; continue;
                case U'\n': out_ += "\\n"; continue;
                case U'\0': out_ += "\\0"; continue;
                case U'\\': out_ += "\\\\"; continue;
                case U'"': out_ += "\\\""; continue;
                default: break;
            }
            if (is_unprintable(c)) {
                char hex[16];
                auto r = std::to_chars(hex, hex + sizeof hex, static_cast<std::uint32_t>(c), 16);
                out_ += "\\u{";
                out_.append(hex, r.ptr);
                out_ += "}";
            } else {
                out_.append(text.substr(start, pos - start));
            }
        }
        out_ += '"';
    }

    std::string out_;
    std::vector<bool> first_;
};

void DebugWriter::value(const TableProps& p) {
    open("TableProps");
    field("style", p.style);
    field("width", p.width);
    field("width_pct", p.width_pct);
    field("align", p.align);
    field("indent", p.indent);
    field("borders", p.borders);
    field("cell_margins", p.cell_margins);
    field("fixed", p.fixed);
    field("look", p.look);
    field("shading", p.shading);
    field("caption", p.caption);
    field("description", p.description);
    field("float", p.float_);
    field("fmt_change", p.fmt_change);
    field("bidi_visual", p.bidi_visual);
    close();
}

void DebugWriter::value(const RowProps& p) {
    open("RowProps");
    field("height", p.height);
    field("height_rule", p.height_rule);
    field("header", p.header);
    field("cant_split", p.cant_split);
    field("exceptions", p.exceptions);
    field("grid_before", p.grid_before);
    field("w_before", p.w_before);
    field("grid_after", p.grid_after);
    field("w_after", p.w_after);
    field("fmt_change", p.fmt_change);
    close();
}

void DebugWriter::value(const CellProps& p) {
    open("CellProps");
    field("width", p.width);
    field("width_pct", p.width_pct);
    field("span", p.span);
    field("vmerge", p.vmerge);
    field("shading", p.shading);
    field("borders", p.borders);
    field("valign", p.valign);
    field("margins", p.margins);
    field("partial_margins", p.partial_margins);
    field("text_direction", p.text_direction);
    field("text_direction_set", p.text_direction_set);
    field("no_wrap", p.no_wrap);
    field("hide_mark", p.hide_mark);
    field("fmt_change", p.fmt_change);
    close();
}

template <class P>
std::string debug_form(const P& props) {
    DebugWriter writer;
    writer.value(props);
    return writer.take();
}

}  // namespace

std::string to_debug_string(const TableProps& props) { return debug_form(props); }
std::string to_debug_string(const RowProps& props) { return debug_form(props); }
std::string to_debug_string(const CellProps& props) { return debug_form(props); }

bool operator==(const TableProps&, const TableProps&) = default;
bool operator==(const RowProps&, const RowProps&) = default;
bool operator==(const CellProps&, const CellProps&) = default;

}  // namespace quiltavel::doc
