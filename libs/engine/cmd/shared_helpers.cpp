#include "engine/cmd/shared_helpers.hpp"

#include "doc/resolved_char.hpp"

namespace quiltavel::engine {

std::string paragraph_text_between(const doc::Document& document, const doc::Pos& a, const doc::Pos& b) {
    const doc::Pos first = document.clamp_pos(a);
    const doc::Pos second = document.clamp_pos(b);
    if (!(first.story == second.story) || first.path != second.path) return {};
    const doc::Paragraph* para = document.paragraph(first.story, first.path);
    if (para == nullptr) return {};
    const std::uint64_t lo = std::min(first.off, second.off);
    const std::uint64_t hi = std::max(first.off, second.off);
    const auto boundary = [&](std::uint64_t off) {
        return off <= para->text.size() &&
               (off == para->text.size() || (static_cast<unsigned char>(para->text[off]) & 0xC0) != 0x80);
    };
    if (!boundary(lo) || !boundary(hi)) return {};
    return para->text.substr(lo, hi - lo);
}

std::optional<std::string> default_style_char_string(const doc::Document& document) {
    return document.styles.resolve_char(std::nullopt, nullptr, doc::CharProps{}).lang;
}

std::optional<std::string> paragraph_start_char_string(const doc::Document& document, const doc::Paragraph& para) {
    const doc::CharProps* direct = &para.mark;
    for (const doc::Run& run : para.runs) {
        if (run.len != 0) {
            direct = &run.props;
            break;
        }
    }
    const std::optional<std::string_view> style =
        para.props.style ? std::optional<std::string_view>(*para.props.style) : std::optional<std::string_view>("Normal");
    return document.styles.resolve_char(style, nullptr, *direct).lang;
}

}  // namespace quiltavel::engine
