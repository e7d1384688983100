#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "doc/char_props.hpp"
#include "doc/color.hpp"
#include "doc/connectors.hpp"  // ShapeKind, ShapeExtra
#include "doc/content_control.hpp"
#include "doc/float.hpp"
#include "doc/form_fields.hpp"  // LegacyFormField
#include "doc/math.hpp"
#include "doc/para_props.hpp"  // TabLeader
#include "doc/shape_effects.hpp"

namespace quiltavel::doc {

// Shared drawing payloads: held by shared pointer, shared by copies, compared by content.
struct Graphic;
struct Embedded;
struct Freeform;

enum class NoteKind : std::uint8_t { Footnote, Endnote };
enum class RubyAlign : std::uint8_t { Center, DistributeLetter, DistributeSpace, Left, Right, RightVertical };
enum class PositionalTabAlign : std::uint8_t { Left, Center, Right };
enum class PositionalTabRelativeTo : std::uint8_t { Margin, Indent };

// Background and border of a drawing canvas.
struct CanvasStyle {
    std::optional<Rgb> fill;
    std::optional<Rgb> stroke;
    float stroke_width = 0;
    friend bool operator==(const CanvasStyle&, const CanvasStyle&) = default;
};

struct GroupChild;

// The payload records of the inline-object variants (named InlineObject::Image and so on).
namespace objects {

struct Image {
    std::string media;
    float w = 0;
    float h = 0;
    std::string alt;
    Float float_;
    std::array<float, 4> crop{};
    std::shared_ptr<const Embedded> ole;
    friend bool operator==(const Image& a, const Image& b);
};
struct Graphic {
    float w = 0;
    float h = 0;
    std::string alt;
    Float float_;
    std::shared_ptr<const ::quiltavel::doc::Graphic> graphic;  // always present
    friend bool operator==(const Graphic& a, const Graphic& b);
};
struct Shape {
    ShapeKind kind{};
    float w = 0;
    float h = 0;
    std::optional<Rgb> fill;
    std::optional<Rgb> stroke;
    float stroke_width = 0;
    Float float_;
    std::optional<std::uint32_t> story;  // text-box part id
    std::shared_ptr<const Freeform> freeform;
    ShapeEffects effects;
    ShapeExtra extra;
    friend bool operator==(const Shape& a, const Shape& b);
};
struct Group {
    float w = 0;
    float h = 0;
    Float float_;
    float ch_w = 0;
    float ch_h = 0;
    std::vector<GroupChild> children;
    std::optional<CanvasStyle> canvas;
    friend bool operator==(const Group& a, const Group& b);
};
struct Field {
    std::string instr;
    std::string result;
    bool locked = false;
    bool dirty = false;
    bool code = false;
    std::string form;
    friend bool operator==(const Field&, const Field&);
};
struct FieldStart {
    std::string instr;
    bool locked = false;
    bool dirty = false;
    friend bool operator==(const FieldStart&, const FieldStart&);
};
struct FieldEnd { friend bool operator==(const FieldEnd&, const FieldEnd&); };
struct ControlStart {
    ContentControl control;
    friend bool operator==(const ControlStart&, const ControlStart&);
};
struct ControlEnd { friend bool operator==(const ControlEnd&, const ControlEnd&); };
struct NoteRef {
    NoteKind kind = NoteKind::Footnote;
    std::uint32_t id = 0;
    std::string custom;
    friend bool operator==(const NoteRef&, const NoteRef&);
};
struct BookmarkStart {
    std::string name;
    friend bool operator==(const BookmarkStart&, const BookmarkStart&);
};
struct BookmarkEnd {
    std::string name;
    friend bool operator==(const BookmarkEnd&, const BookmarkEnd&);
};
struct CommentStart {
    std::uint32_t id = 0;
    friend bool operator==(const CommentStart&, const CommentStart&);
};
struct CommentEnd {
    std::uint32_t id = 0;
    friend bool operator==(const CommentEnd&, const CommentEnd&);
};
struct PermStart {
    std::uint32_t id = 0;
    std::string group;
    std::string editor;
    friend bool operator==(const PermStart&, const PermStart&);
};
struct PermEnd {
    std::uint32_t id = 0;
    friend bool operator==(const PermEnd&, const PermEnd&);
};
struct Equation {
    std::string linear;
    bool display = false;
    Math math;
    friend bool operator==(const Equation&, const Equation&);
};
struct Ruby {
    std::string base;
    std::string ruby;
    RubyAlign align = RubyAlign::Center;
    float size = 0;
    float raise = 0;
    float base_size = 0;
    std::string lang;
    CharProps props;
    friend bool operator==(const Ruby&, const Ruby&);
};
struct PositionalTab {
    PositionalTabAlign align = PositionalTabAlign::Left;
    PositionalTabRelativeTo relative_to = PositionalTabRelativeTo::Margin;
    TabLeader leader{};
    friend bool operator==(const PositionalTab&, const PositionalTab&);
};
struct Opaque {
    std::string format;
    std::string xml;
    std::string text;
    friend bool operator==(const Opaque&, const Opaque&);
};

}  // namespace objects

// Everything in a paragraph that is not plain text; each stands in the text as one U+FFFC.
struct InlineObject {
    using Image = objects::Image;
    using Graphic = objects::Graphic;
    using Shape = objects::Shape;
    using Group = objects::Group;
    using Field = objects::Field;
    using FieldStart = objects::FieldStart;
    using FieldEnd = objects::FieldEnd;
    using ControlStart = objects::ControlStart;
    using ControlEnd = objects::ControlEnd;
    using NoteRef = objects::NoteRef;
    using BookmarkStart = objects::BookmarkStart;
    using BookmarkEnd = objects::BookmarkEnd;
    using CommentStart = objects::CommentStart;
    using CommentEnd = objects::CommentEnd;
    using PermStart = objects::PermStart;
    using PermEnd = objects::PermEnd;
    using Equation = objects::Equation;
    using Ruby = objects::Ruby;
    using PositionalTab = objects::PositionalTab;
    using Opaque = objects::Opaque;

    using Kind = std::variant<Image, Graphic, Shape, Group, Field, FieldStart, FieldEnd, ControlStart, ControlEnd, NoteRef,
                              BookmarkStart, BookmarkEnd, CommentStart, CommentEnd, PermStart, PermEnd, Equation, Ruby,
                              PositionalTab, Opaque>;

    Kind value;

    InlineObject() = default;
    // Copies, moves and destruction are defined in inline_object.cpp, so that the variant's
    // code is generated once rather than in every file that copies a paragraph.
    InlineObject(const InlineObject& other);
    InlineObject(InlineObject&& other) noexcept;
    InlineObject& operator=(const InlineObject& other);
    InlineObject& operator=(InlineObject&& other) noexcept;
    ~InlineObject();
    template <class T>
        requires std::is_constructible_v<Kind, T&&> && (!std::is_same_v<std::remove_cvref_t<T>, InlineObject>)
    InlineObject(T&& v) : value(std::forward<T>(v)) {}  // implicit from any of the variants

    // The variant number (0 Image ... 19 Opaque).
    std::size_t index() const { return value.index(); }
    template <class T> bool is() const { return std::holds_alternative<T>(value); }
    template <class T> const T* get_if() const { return std::get_if<T>(&value); }
    template <class T> T* get_if() { return std::get_if<T>(&value); }

    // The legacy form-field description of a Field with non-empty `form`; none otherwise.
    std::optional<LegacyFormField> form_field() const;

    friend bool operator==(const InlineObject& a, const InlineObject& b);
};

// One member of a group: its position in the group's child coordinate space and the object.
struct GroupChild {
    float x = 0;
    float y = 0;
    InlineObject obj;
    friend bool operator==(const GroupChild& a, const GroupChild& b);
};

// Sets the alternative text (cut to 10,000 characters) of a picture, graphic, shape or group; false for others.
bool set_alt_text_limited(InlineObject& obj, std::string_view text);

// The Opaque object of a note separator (continuation separator when `continuation`).
InlineObject note_separator_object(bool continuation);

// Exact, case-sensitive keyword readers; none for unknown keywords.
std::optional<PositionalTabAlign> parse_ptab_alignment(std::string_view keyword);
std::optional<PositionalTabRelativeTo> parse_ptab_relative_to(std::string_view keyword);
std::optional<RubyAlign> parse_ruby_align(std::string_view keyword);

}  // namespace quiltavel::doc
