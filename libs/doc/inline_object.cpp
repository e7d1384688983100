#include "doc/inline_object.hpp"

#include "doc/freeform.hpp"
#include "doc/graphic.hpp"
#include "doc/text_helpers.hpp"

namespace quiltavel::doc {

namespace {

// Alternative text never holds more characters than this.
constexpr std::size_t kMaxAltTextChars = 10'000;

}  // namespace

namespace objects {

bool operator==(const Image& a, const Image& b) {
    return a.media == b.media && a.w == b.w && a.h == b.h && a.alt == b.alt && a.float_ == b.float_ &&
           a.crop == b.crop && same_payload(a.ole, b.ole);
}

bool operator==(const Graphic& a, const Graphic& b) {
    return a.w == b.w && a.h == b.h && a.alt == b.alt && a.float_ == b.float_ && same_payload(a.graphic, b.graphic);
}

bool operator==(const Shape& a, const Shape& b) {
    return a.kind == b.kind && a.w == b.w && a.h == b.h && a.fill == b.fill && a.stroke == b.stroke &&
           a.stroke_width == b.stroke_width && a.float_ == b.float_ && a.story == b.story &&
           same_payload(a.freeform, b.freeform) && a.effects == b.effects && a.extra == b.extra;
}

bool operator==(const Group& a, const Group& b) {
    return a.w == b.w && a.h == b.h && a.float_ == b.float_ && a.ch_w == b.ch_w && a.ch_h == b.ch_h &&
           a.children == b.children && a.canvas == b.canvas;
}

bool operator==(const Field&, const Field&) = default;
bool operator==(const FieldStart&, const FieldStart&) = default;
bool operator==(const FieldEnd&, const FieldEnd&) = default;
bool operator==(const ControlStart&, const ControlStart&) = default;
bool operator==(const ControlEnd&, const ControlEnd&) = default;
bool operator==(const NoteRef&, const NoteRef&) = default;
bool operator==(const BookmarkStart&, const BookmarkStart&) = default;
bool operator==(const BookmarkEnd&, const BookmarkEnd&) = default;
bool operator==(const CommentStart&, const CommentStart&) = default;
bool operator==(const CommentEnd&, const CommentEnd&) = default;
bool operator==(const PermStart&, const PermStart&) = default;
bool operator==(const PermEnd&, const PermEnd&) = default;
bool operator==(const Equation&, const Equation&) = default;
bool operator==(const Ruby&, const Ruby&) = default;
bool operator==(const PositionalTab&, const PositionalTab&) = default;
bool operator==(const Opaque&, const Opaque&) = default;

}  // namespace objects


InlineObject::InlineObject(const InlineObject& other) = default;
InlineObject::InlineObject(InlineObject&& other) noexcept = default;
InlineObject& InlineObject::operator=(const InlineObject& other) = default;
InlineObject& InlineObject::operator=(InlineObject&& other) noexcept = default;
InlineObject::~InlineObject() = default;

bool operator==(const InlineObject& a, const InlineObject& b) { return a.value == b.value; }

bool operator==(const GroupChild& a, const GroupChild& b) { return a.x == b.x && a.y == b.y && a.obj == b.obj; }

std::optional<LegacyFormField> InlineObject::form_field() const {
    const Field* field = get_if<Field>();
    if (field == nullptr || field->form.empty()) return std::nullopt;
    return parse_legacy_form_field(field->form);
}

bool set_alt_text_limited(InlineObject& obj, std::string_view text) {
    if (auto* image = obj.get_if<InlineObject::Image>()) {
        image->alt = take_chars(text, kMaxAltTextChars);
        return true;
    }
    if (auto* graphic = obj.get_if<InlineObject::Graphic>()) {
        graphic->alt = take_chars(text, kMaxAltTextChars);
        return true;
    }
    if (auto* shape = obj.get_if<InlineObject::Shape>()) {
        shape->float_.alt.text = take_chars(text, kMaxAltTextChars);
        return true;
    }
    if (auto* group = obj.get_if<InlineObject::Group>()) {
        group->float_.alt.text = take_chars(text, kMaxAltTextChars);
        return true;
    }
    return false;
}

InlineObject note_separator_object(bool continuation) {
    return InlineObject::Opaque{
        .format = "docx",
        .xml = continuation ? "<w:r><w:continuationSeparator/></w:r>" : "<w:r><w:separator/></w:r>",
        .text = "",
    };
}

std::optional<PositionalTabAlign> parse_ptab_alignment(std::string_view keyword) {
    if (keyword == "left") return PositionalTabAlign::Left;
    if (keyword == "center") return PositionalTabAlign::Center;
    if (keyword == "right") return PositionalTabAlign::Right;
    return std::nullopt;
}

std::optional<PositionalTabRelativeTo> parse_ptab_relative_to(std::string_view keyword) {
    if (keyword == "margin") return PositionalTabRelativeTo::Margin;
    if (keyword == "indent") return PositionalTabRelativeTo::Indent;
    return std::nullopt;
}

std::optional<RubyAlign> parse_ruby_align(std::string_view keyword) {
    if (keyword == "center") return RubyAlign::Center;
    if (keyword == "distributeLetter") return RubyAlign::DistributeLetter;
    if (keyword == "distributeSpace") return RubyAlign::DistributeSpace;
    if (keyword == "left") return RubyAlign::Left;
    if (keyword == "right") return RubyAlign::Right;
    if (keyword == "rightVertical") return RubyAlign::RightVertical;
    return std::nullopt;
}

}  // namespace quiltavel::doc
