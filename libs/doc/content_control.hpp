#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "doc/char_props.hpp"

namespace quiltavel::doc {

// What the user may not do to a content control.
enum class ControlLock : std::uint8_t { Unlocked, SdtLocked, ContentLocked, SdtContentLocked };

// One entry of a combo box or drop-down list.
struct ListItem {
    std::string display;
    std::string value;
    friend bool operator==(const ListItem&, const ListItem&);
};

// The kind of a content control with its kind-specific settings.
struct ControlKind {
    struct RichText { friend bool operator==(const RichText&, const RichText&); };
    struct Text {
        bool multi_line = false;
        friend bool operator==(const Text&, const Text&);
    };
    struct CheckBox {
        bool checked = false;
        char32_t checked_char = 0;
        std::string checked_font;
        char32_t unchecked_char = 0;
        std::string unchecked_font;
        friend bool operator==(const CheckBox&, const CheckBox&);
    };
    struct ComboBox {
        std::vector<ListItem> items;
        std::string last_value;
        friend bool operator==(const ComboBox&, const ComboBox&);
    };
    struct DropDown {
        std::vector<ListItem> items;
        std::string last_value;
        friend bool operator==(const DropDown&, const DropDown&);
    };
    struct Date {
        std::string full_date;
        std::string format;
        std::string lid;
        std::string calendar;
        std::string store_as;
        friend bool operator==(const Date&, const Date&);
    };
    struct Picture { friend bool operator==(const Picture&, const Picture&); };
    struct Gallery {
        bool list = false;
        std::string gallery;
        std::string category;
        bool unique = false;
        friend bool operator==(const Gallery&, const Gallery&);
    };
    struct RepeatingSection {
        std::string title;
        bool no_insert_delete = false;
        friend bool operator==(const RepeatingSection&, const RepeatingSection&);
    };
    struct RepeatingSectionItem {
        friend bool operator==(const RepeatingSectionItem&, const RepeatingSectionItem&);
    };
    using Kind = std::variant<RichText, Text, CheckBox, ComboBox, DropDown, Date, Picture, Gallery, RepeatingSection,
                              RepeatingSectionItem>;

    Kind value;

    ControlKind() = default;
    // Defined in content_control.cpp, so that the variant's code is generated once.
    ControlKind(const ControlKind& other);
    ControlKind(ControlKind&& other) noexcept;
    ControlKind& operator=(const ControlKind& other);
    ControlKind& operator=(ControlKind&& other) noexcept;
    ~ControlKind();
    template <class T>
        requires std::is_constructible_v<Kind, T&&> && (!std::is_same_v<std::remove_cvref_t<T>, ControlKind>)
    ControlKind(T&& v) : value(std::forward<T>(v)) {}  // implicit from any of the variants

    template <class T> bool is() const { return std::holds_alternative<T>(value); }
    template <class T> const T* get_if() const { return std::get_if<T>(&value); }
    template <class T> T* get_if() { return std::get_if<T>(&value); }

    friend bool operator==(const ControlKind&, const ControlKind&);
};

// One content control: owns every field, copies deeply and keeps its id.
struct ContentControl {
    std::optional<std::int64_t> id;
    std::string tag;
    std::string title;
    ControlLock lock = ControlLock::Unlocked;
    std::string placeholder;
    bool showing_placeholder = false;
    bool temporary = false;
    ControlKind kind;
    std::string placeholder_text;
    bool block = false;
    std::string rpr_xml;
    std::optional<CharProps> run_props;
    std::vector<std::string> extra;
    std::string end_pr_xml;

    // A control of `kind` with no id, everything empty or false, and the kind's default placeholder text.
    static ContentControl create(ControlKind kind);

    friend bool operator==(const ContentControl&, const ContentControl&);
};

// The default placeholder text of a control kind ("Type here.", "Pick an option.", "Pick a date." or empty).
std::string default_placeholder_text(const ControlKind& kind);

// The controls that begin at a table, row or cell (outermost first) and the count that end after it.
struct ControlWrap {
    std::vector<ContentControl> open;
    std::uint32_t close = 0;
    friend bool operator==(const ControlWrap&, const ControlWrap&);
};

}  // namespace quiltavel::doc
