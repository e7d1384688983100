#include "doc/form_fields.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "doc/text_helpers.hpp"

namespace quiltavel::doc {

namespace {

constexpr float kMaxCheckBoxSize = 1584.0F;

// Whether the element name that ends at `after` is followed by a space, "/" or ">".
bool name_ends_at(std::string_view xml, std::size_t after) {
    return after < xml.size() && (xml[after] == ' ' || xml[after] == '/' || xml[after] == '>');
}

void replace_all(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    s = std::move(out);
}

// On unless the trimmed value is exactly "false", "off" or "0".
bool on_off_value(std::string_view value) {
    const std::string_view t = trim_unicode_white_space(value);
    return !(t == "false" || t == "off" || t == "0");
}

// A bare tag is on; a tag with w:val is its on/off value.
bool tag_on(std::string_view tag) {
    const auto val = read_w_val(tag);
    return val ? on_off_value(*val) : true;
}

std::optional<float> parse_plain_float(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0.0F;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

LegacyCheckBox read_check_box(std::string_view element, std::string name) {
    LegacyCheckBox box;
    box.name = std::move(name);
    if (auto tag = find_start_tag(element, "w:default")) box.checked = tag_on(*tag);
    if (auto tag = find_start_tag(element, "w:checked")) box.checked = tag_on(*tag);
    if (auto tag = find_start_tag(element, "w:size")) {
        if (auto val = read_w_val(*tag)) {
            const auto half_points = parse_plain_float(trim_unicode_white_space(*val));
            if (half_points && std::isfinite(*half_points) && *half_points > 0.0F) {
                box.size = std::min(*half_points / 2.0F, kMaxCheckBoxSize);
            }
        }
    }
    return box;
}

std::optional<std::size_t> unsigned_w_val(std::string_view element, std::string_view name) {
    auto tag = find_start_tag(element, name);
    if (!tag) return std::nullopt;
    auto val = read_w_val(*tag);
    if (!val) return std::nullopt;
    return parse_trimmed_unsigned(std::move(*val));
}

LegacyDropDown read_drop_down(std::string_view element, std::string name) {
    LegacyDropDown list;
    list.name = std::move(name);
    constexpr std::string_view kEntry = "<w:listEntry";
    std::size_t pos = 0;
    while (list.entries.size() < kMaxDropDownEntries) {
        const std::size_t lt = element.find(kEntry, pos);
        if (lt == std::string_view::npos) break;
        const std::size_t after = lt + kEntry.size();
        if (!name_ends_at(element, after)) {
            pos = lt + 1;
            continue;
        }
        const std::size_t gt = element.find('>', after);
        if (gt == std::string_view::npos) break;
        if (auto val = read_w_val(element.substr(lt, gt - lt + 1))) list.entries.push_back(std::move(*val));
        pos = gt + 1;
    }
    auto selected = unsigned_w_val(element, "w:result");
    if (!selected) selected = unsigned_w_val(element, "w:default");
    list.selected = selected.value_or(0);
    if (list.selected >= list.entries.size()) list.selected = 0;
    return list;
}

LegacyTextInput read_text_input(std::string_view form, std::string name) {
    LegacyTextInput input;
    input.name = std::move(name);
    if (auto element = find_xml_element(form, "w:textInput")) {
        if (auto max = unsigned_w_val(*element, "w:maxLength")) {
            if (*max <= std::numeric_limits<std::uint32_t>::max()) input.max_length = static_cast<std::uint32_t>(*max);
        }
    }
    return input;
}

}  // namespace

const std::string& LegacyFormField::name() const {
    return std::visit([](const auto& v) -> const std::string& { return v.name; }, value);
}

std::optional<std::string_view> find_start_tag(std::string_view xml, std::string_view name) {
    std::string needle = "<";
    needle += name;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t lt = xml.find(needle, pos);
        if (lt == std::string_view::npos) return std::nullopt;
        const std::size_t after = lt + needle.size();
        if (!name_ends_at(xml, after)) {
            pos = lt + 1;
            continue;
        }
        const std::size_t gt = xml.find('>', after);
        if (gt == std::string_view::npos) return std::nullopt;
        return xml.substr(lt, gt - lt + 1);
    }
}

std::optional<std::string_view> find_xml_element(std::string_view xml, std::string_view name) {
    const auto tag = find_start_tag(xml, name);
    if (!tag) return std::nullopt;
    const std::size_t start = xml.find(*tag);
    if (tag->ends_with("/>")) return xml.substr(start, tag->size());
    std::string end_tag = "</";
    end_tag += name;
    end_tag += '>';
    const std::size_t close = xml.find(end_tag, start);
    if (close == std::string_view::npos) return std::nullopt;
    return xml.substr(start, close + end_tag.size() - start);
}

std::optional<std::string> read_w_val(std::string_view tag) {
    constexpr std::string_view kAttr = "w:val=";
    const std::size_t at = tag.find(kAttr);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t quote_pos = at + kAttr.size();
    if (quote_pos >= tag.size()) return std::nullopt;
    const char quote = tag[quote_pos];
    if (quote != '"' && quote != '\'') return std::nullopt;
    const std::size_t close = tag.find(quote, quote_pos + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string value(tag.substr(quote_pos + 1, close - quote_pos - 1));
    // "&amp;" last, so "&amp;lt;" stays "&lt;".
    replace_all(value, "&lt;", "<");
    replace_all(value, "&gt;", ">");
    replace_all(value, "&quot;", "\"");
    replace_all(value, "&apos;", "'");
    replace_all(value, "&amp;", "&");
    return value;
}

std::optional<std::size_t> parse_trimmed_unsigned(std::string text) {
    std::string_view t = trim_unicode_white_space(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    std::size_t value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::size_t>(c - '0');
        if (value > (std::numeric_limits<std::size_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<LegacyFormField> parse_legacy_form_field(std::string_view form) {
    std::string name;
    if (auto tag = find_start_tag(form, "w:name")) name = read_w_val(*tag).value_or(std::string{});

    if (auto element = find_xml_element(form, "w:checkBox")) {
        return LegacyFormField{read_check_box(*element, std::move(name))};
    }
    if (auto element = find_xml_element(form, "w:ddList")) {
        return LegacyFormField{read_drop_down(*element, std::move(name))};
    }
    if (form.find("<w:textInput") != std::string_view::npos) {
        return LegacyFormField{read_text_input(form, std::move(name))};
    }
    return std::nullopt;
}

}  // namespace quiltavel::doc
