#pragma once

// Legacy form fields (check box, drop-down list, text input) read from the
// stored XML text of their w:ffData element by plain text search.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quiltavel::doc {

struct LegacyCheckBox {
    std::string name;
    // Box size in points, when the data gives a usable w:size.
    std::optional<float> size;
    bool checked = false;

    bool operator==(const LegacyCheckBox&) const = default;
};

struct LegacyDropDown {
    std::string name;
    // At most 64 entries, in document order.
    std::vector<std::string> entries;
    // Smaller than the entry count, or 0.
    std::size_t selected = 0;

    bool operator==(const LegacyDropDown&) const = default;
};

struct LegacyTextInput {
    std::string name;
    std::optional<std::uint32_t> max_length;

    bool operator==(const LegacyTextInput&) const = default;
};

struct LegacyFormField {
    using CheckBox = LegacyCheckBox;
    using DropDown = LegacyDropDown;
    using TextInput = LegacyTextInput;

    std::variant<CheckBox, DropDown, TextInput> value;

    const std::string& name() const;

    bool operator==(const LegacyFormField&) const = default;
};

inline constexpr std::size_t kMaxDropDownEntries = 64;

// The form field the data describes (check box first, then drop-down, then text input), or none.
std::optional<LegacyFormField> parse_legacy_form_field(std::string_view form);

// The first start tag of the element, from "<" to the first ">" after the name.
std::optional<std::string_view> find_start_tag(std::string_view xml, std::string_view name);

// The whole first element (start tag to end tag, or a self-closing start tag).
std::optional<std::string_view> find_xml_element(std::string_view xml, std::string_view name);

// The decoded value of the tag's w:val attribute.
std::optional<std::string> read_w_val(std::string_view tag);

// The unsigned integer the trimmed text holds ("+" allowed, no sign "-", no overflow).
std::optional<std::size_t> parse_trimmed_unsigned(std::string text);

}  // namespace quiltavel::doc
