#include "doc/enclosed_fields.hpp"

#include <array>

#include "base/utf8.hpp"
#include "doc/text_helpers.hpp"
#include "base/ascii.hpp"

namespace quiltavel::doc {

namespace {

struct ShapeSymbol {
    char32_t symbol;
    EnclosureShape shape;
};

// Every symbol read as an enclosing shape.
constexpr std::array<ShapeSymbol, 17> kReadSymbols = {{
    {U'\u25CB', EnclosureShape::Circle},   {U'\u25E6', EnclosureShape::Circle},
    {U'\u25EF', EnclosureShape::Circle},   {U'\u2B58', EnclosureShape::Circle},
    {U'\u3007', EnclosureShape::Circle},   {U'\u25A1', EnclosureShape::Square},
    {U'\u25A2', EnclosureShape::Square},   {U'\u25FB', EnclosureShape::Square},
    {U'\u25FD', EnclosureShape::Square},   {U'\u2B1C', EnclosureShape::Square},
    {U'\u22BF', EnclosureShape::Triangle}, {U'\u25B3', EnclosureShape::Triangle},
    {U'\u25B5', EnclosureShape::Triangle}, {U'\u22C4', EnclosureShape::Diamond},
    {U'\u25C7', EnclosureShape::Diamond},  {U'\u25CA', EnclosureShape::Diamond},
    {U'\u2B26', EnclosureShape::Diamond},
}};

// The symbol written for each shape, by shape value.
constexpr std::array<char32_t, 4> kWrittenSymbols = {U'\u25CB', U'\u25A1', U'\u25B3', U'\u25C7'};

std::string_view trim_start(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!is_unicode_white_space(base::decode_utf8(text, next))) break;
        pos = next;
    }
    return text.substr(pos);
}

bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Skips spaces and then a run of digits, "-" and "." (the argument of a nested switch).
std::size_t skip_switch_argument(std::string_view raw, std::size_t i) {
    while (i < raw.size() && raw[i] == ' ') ++i;
    while (i < raw.size() && is_number_char(raw[i])) ++i;
    return i;
}

bool is_wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

std::string clean_overstrike_item(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '(' || c == ')') {
            ++i;
            continue;
        }
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        // A backslash: an escape or a nested switch.
        if (i + 1 >= raw.size()) break;
        const char next = raw[i + 1];
        if (next == '(' || next == ')' || next == ',' || next == ';' || next == '\\') {
            out += next;
            i += 2;
        } else if (base::is_ascii_letter(next)) {
            i += 1;
            while (i < raw.size() && base::is_ascii_letter(raw[i])) ++i;
            i = skip_switch_argument(raw, i);
        } else if (next == ' ') {
            i = skip_switch_argument(raw, i + 1);
        } else if (is_number_char(next)) {
            i += 1;
            while (i < raw.size() && is_number_char(raw[i])) ++i;
        } else {
            // The backslash is dropped; the character is copied as usual.
            i += 1;
        }
    }
    return out;
}

std::optional<OverstrikeField> parse_overstrike_field(std::string_view instr) {
    std::string_view rest = trim_start(instr);

    // The keyword: up to the first white space or backslash.
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != '\\') {
        std::size_t next = end;
        if (is_unicode_white_space(base::decode_utf8(rest, next))) break;
        end = next;
    }
    if (!base::equals_ascii_ci(rest.substr(0, end), "eq")) return std::nullopt;
    rest = trim_start(rest.substr(end));

    if (rest.size() < 2 || rest[0] != '\\' || base::ascii_lower(rest[1]) != 'o') return std::nullopt;
    rest.remove_prefix(2);

    OverstrikeField field;
    for (;;) {
        rest = trim_start(rest);
        if (rest.empty()) return std::nullopt;
        if (rest[0] == '(') break;
        if (rest[0] != '\\' || rest.size() < 3) return std::nullopt;
        const std::string_view sw = rest.substr(1, 2);
        if (base::equals_ascii_ci(sw, "al")) {
            field.align = OverstrikeAlign::Left;
        } else if (base::equals_ascii_ci(sw, "ac")) {
            field.align = OverstrikeAlign::Center;
        } else if (base::equals_ascii_ci(sw, "ar")) {
            field.align = OverstrikeAlign::Right;
        } else {
            return std::nullopt;
        }
        rest.remove_prefix(3);
    }

    std::size_t depth = 0;
    std::string item;
    auto add_item = [&] {
        if (field.items.size() < kMaxOverstrikeItems) field.items.push_back(clean_overstrike_item(item));
        item.clear();
    };
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '\\') {
            item += c;
            if (i + 1 < rest.size()) item += rest[++i];
        } else if (c == '(') {
            item += c;
            ++depth;
        } else if (c == ')') {
            if (depth == 0) {
                add_item();
                return field;
            }
            item += c;
            --depth;
        } else if ((c == ',' || c == ';') && depth == 0) {
            add_item();
        } else {
            item += c;
        }
    }
    // No closing parenthesis.
    return std::nullopt;
}

std::optional<EnclosureShape> enclosure_shape_of(std::string_view text) {
    const std::string_view t = trim_unicode_white_space(text);
    if (t.empty()) return std::nullopt;
    std::size_t pos = 0;
    const char32_t c = base::decode_utf8(t, pos);
    if (pos != t.size()) return std::nullopt;
    for (const auto& entry : kReadSymbols) {
        if (entry.symbol == c) return entry.shape;
    }
    return std::nullopt;
}

std::optional<EnclosedChars> parse_enclosure_field(std::string_view instr) {
    auto field = parse_overstrike_field(instr);
    if (!field || field->items.size() != 2) return std::nullopt;

    EnclosedChars result;
    if (auto first = enclosure_shape_of(field->items[0])) {
        result.shape = *first;
        result.text = field->items[1];
    } else if (auto second = enclosure_shape_of(field->items[1])) {
        result.shape = *second;
        result.text = field->items[0];
    } else {
        return std::nullopt;
    }
    if (trim_unicode_white_space(result.text).empty()) return std::nullopt;

    const std::size_t close = instr.rfind(')');
    const std::string_view tail = close == std::string_view::npos ? std::string_view{} : instr.substr(close + 1);
    result.enlarge = base::equals_ascii_ci(trim_unicode_white_space(tail), "\\* enlarge");
    return result;
}

std::string enclosure_base_code(const EnclosedChars& enclosure) {
    std::string code = "eq \\o\\ac(";
    const auto shape = static_cast<std::size_t>(enclosure.shape);
    base::append_utf8(code, kWrittenSymbols[shape < kWrittenSymbols.size() ? shape : 0]);
    code += ',';
    for (char c : enclosure.text) {
        if (c == '(' || c == ')' || c == ',' || c == ';' || c == '\\') code += '\\';
        code += c;
    }
    code += ')';
    return code;
}

std::string enclosure_field_code(const EnclosedChars& enclosure) {
    std::string code = enclosure_base_code(enclosure);
    if (enclosure.enlarge) code += " \\* enlarge";
    return code;
}

std::optional<EnclosureShape> parse_enclosure_shape_name(std::string_view name) {
    const std::string_view t = trim_unicode_white_space(name);
    if (base::equals_ascii_ci(t, "circle")) return EnclosureShape::Circle;
    if (base::equals_ascii_ci(t, "square")) return EnclosureShape::Square;
    if (base::equals_ascii_ci(t, "triangle")) return EnclosureShape::Triangle;
    if (base::equals_ascii_ci(t, "diamond")) return EnclosureShape::Diamond;
    return std::nullopt;
}

std::optional<bool> parse_enclosure_style_name(std::string_view name) {
    const std::string_view t = trim_unicode_white_space(name);
    if (base::equals_ascii_ci(t, "enlarge")) return true;
    if (base::equals_ascii_ci(t, "shrink")) return false;
    return std::nullopt;
}

bool is_valid_enclosure_text(std::string_view text) {
    std::size_t count = 0;
    bool any_wide = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = base::decode_utf8(text, pos);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFC) return false;
        ++count;
        any_wide = any_wide || is_wide(c);
    }
    if (count == 1) return true;
    return count == 2 && !any_wide;
}

}  // namespace quiltavel::doc
