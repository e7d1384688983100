#include "doc/content_control.hpp"

namespace quiltavel::doc {

bool operator==(const ListItem&, const ListItem&) = default;
bool operator==(const ControlKind::RichText&, const ControlKind::RichText&) = default;
bool operator==(const ControlKind::Text&, const ControlKind::Text&) = default;
bool operator==(const ControlKind::CheckBox&, const ControlKind::CheckBox&) = default;
bool operator==(const ControlKind::ComboBox&, const ControlKind::ComboBox&) = default;
bool operator==(const ControlKind::DropDown&, const ControlKind::DropDown&) = default;
bool operator==(const ControlKind::Date&, const ControlKind::Date&) = default;
bool operator==(const ControlKind::Picture&, const ControlKind::Picture&) = default;
bool operator==(const ControlKind::Gallery&, const ControlKind::Gallery&) = default;
bool operator==(const ControlKind::RepeatingSection&, const ControlKind::RepeatingSection&) = default;
bool operator==(const ControlKind::RepeatingSectionItem&, const ControlKind::RepeatingSectionItem&) = default;

ControlKind::ControlKind(const ControlKind& other) = default;
ControlKind::ControlKind(ControlKind&& other) noexcept = default;
ControlKind& ControlKind::operator=(const ControlKind& other) = default;
ControlKind& ControlKind::operator=(ControlKind&& other) noexcept = default;
ControlKind::~ControlKind() = default;
bool operator==(const ControlKind&, const ControlKind&) = default;

bool operator==(const ContentControl&, const ContentControl&) = default;
bool operator==(const ControlWrap&, const ControlWrap&) = default;

std::string default_placeholder_text(const ControlKind& kind) {
    if (kind.is<ControlKind::RichText>() || kind.is<ControlKind::Text>() || kind.is<ControlKind::Gallery>()) {
        return "Type here.";
    }
    if (kind.is<ControlKind::ComboBox>() || kind.is<ControlKind::DropDown>()) return "Pick an option.";
    if (kind.is<ControlKind::Date>()) return "Pick a date.";
    return {};
}

ContentControl ContentControl::create(ControlKind kind) {
    ContentControl control;
    control.placeholder_text = default_placeholder_text(kind);
    control.kind = std::move(kind);
    return control;
}

}  // namespace quiltavel::doc
