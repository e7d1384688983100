#include "doc/content_control.hpp"

namespace quiltavel::doc {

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
