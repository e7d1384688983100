#include <array>

#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/enum_tables.hpp"
#include "engine/args/internal/record_readers.hpp"

namespace quiltavel::engine {

namespace args_detail {

namespace {

constexpr std::array<std::string_view, 43> kCharPropsKeys{
    "style", "font", "symFont", "size", "bold", "italic", "underline", "underlineColor", "strike", "doubleStrike",
    "color", "highlight", "shading", "border", "vertAlign", "caps", "smallCaps", "hidden", "spacing", "scale",
    "position", "kern", "ligatures", "outline", "shadow", "emboss", "engrave", "textEffects", "lang", "noProof",
    "rtl", "cs", "fontCs", "fontEa", "sizeCs", "boldCs", "italicCs", "langBidi", "eastAsianLayout", "link", "ins",
    "del", "fmtChange"};
constexpr RecordShape kCharPropsShape{"CharProps", kCharPropsKeys, 0};

constexpr std::array<std::string_view, 4> kLigaturesKeys{"standard", "contextual", "historical", "discretional"};
constexpr RecordShape kLigaturesShape{"Ligatures", kLigaturesKeys, 0};

constexpr std::array<std::string_view, 5> kEastAsianKeys{"id", "combine", "combineBrackets", "vert", "vertCompress"};
constexpr RecordShape kEastAsianShape{"EastAsianLayout", kEastAsianKeys, 0};

constexpr std::array<std::string_view, 2> kCharChangeKeys{"rev", "old"};
constexpr RecordShape kCharChangeShape{"PropChange", kCharChangeKeys, 0b11};

ParamResult<doc::Ligatures> read_ligatures(Json& value) {
    doc::Ligatures ligatures;
    bool* flags[] = {&ligatures.standard, &ligatures.contextual, &ligatures.historical, &ligatures.discretional};
    ParamResult<void> read = read_record_members(value, kLigaturesShape, [&](std::size_t index, Json& member) {
        return read_into(member, *flags[index], [](Json& v) { return read_bool(v); });
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return ligatures;
}

ParamResult<doc::EastAsianLayout> read_east_asian_layout(Json& value) {
    doc::EastAsianLayout layout;
    auto boolean = [](Json& v) { return read_bool(v); };
    ParamResult<void> read = read_record_members(value, kEastAsianShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_optional_into(member, layout.id, [](Json& v) { return read_i32(v); });
            case 1:
                return read_optional_into(member, layout.combine, boolean);
            case 2:
                return read_optional_into(member, layout.combine_brackets, [](Json& v) {
                    return read_enum<doc::CombineBrackets>(v, EnumTable{kCombineBracketsNames});
                });
            case 3:
                return read_optional_into(member, layout.vert, boolean);
            default:
                return read_optional_into(member, layout.vert_compress, boolean);
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return layout;
}

ParamResult<doc::PropChange<doc::CharProps>> read_char_change(Json& value) {
    doc::PropChange<doc::CharProps> change;
    ParamResult<void> read = read_record_members(value, kCharChangeShape, [&](std::size_t index, Json& member) {
        if (index == 0) return read_into(member, change.rev, [](Json& v) { return read_u32(v); });
        return read_into(member, change.old, read_char_props);
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return change;
}

}  // namespace

ParamResult<doc::CharProps> read_char_props(Json& value) {
    doc::CharProps c;
    auto number = [](std::string_view key) { return [key](Json& v) { return read_f32(v, key); }; };
    auto boolean = [](Json& v) { return read_bool(v); };
    auto rgb = [](Json& v) { return read_rgb(v); };
    auto u32 = [](Json& v) { return read_u32(v); };
    ParamResult<void> read = read_record_members(value, kCharPropsShape, [&](std::size_t index, Json& member) {
        const std::string_view key = kCharPropsKeys[index];
        switch (index) {
            case 0: return read_optional_into(member, c.style, take_string);
            case 1: return read_optional_into(member, c.font, take_string);
            case 2: return read_optional_into(member, c.sym_font, take_string);
            case 3: return read_optional_into(member, c.size, number(key));
            case 4: return read_optional_into(member, c.bold, boolean);
            case 5: return read_optional_into(member, c.italic, boolean);
            case 6:
                return read_optional_into(member, c.underline, [](Json& v) {
                    return read_enum<doc::Underline>(v, EnumTable{kUnderlineNames});
                });
            case 7: return read_optional_into(member, c.underline_color, rgb);
            case 8: return read_optional_into(member, c.strike, boolean);
            case 9: return read_optional_into(member, c.double_strike, boolean);
            case 10: return read_optional_into(member, c.color, read_color);
            case 11:
                return read_optional_into(member, c.highlight, [](Json& v) {
                    return read_enum<doc::Highlight>(v, EnumTable{kHighlightNames});
                });
            case 12: return read_optional_into(member, c.shading, rgb);
            case 13: return read_optional_into(member, c.border, read_border);
            case 14:
                return read_optional_into(member, c.vert_align, [](Json& v) {
                    return read_enum<doc::VertAlign>(v, EnumTable{kVertAlignNames});
                });
            case 15: return read_optional_into(member, c.caps, boolean);
            case 16: return read_optional_into(member, c.small_caps, boolean);
            case 17: return read_optional_into(member, c.hidden, boolean);
            case 18: return read_optional_into(member, c.spacing, number(key));
            case 19: return read_optional_into(member, c.scale, number(key));
            case 20: return read_optional_into(member, c.position, number(key));
            case 21: return read_optional_into(member, c.kern, number(key));
            case 22: return read_optional_into(member, c.ligatures, read_ligatures);
            case 23: return read_optional_into(member, c.outline, boolean);
            case 24: return read_optional_into(member, c.shadow, boolean);
            case 25: return read_optional_into(member, c.emboss, boolean);
            case 26: return read_optional_into(member, c.engrave, boolean);
            case 27: return read_optional_into(member, c.text_effects, read_text_effects);
            case 28: return read_optional_into(member, c.lang, take_string);
            case 29: return read_optional_into(member, c.no_proof, boolean);
            case 30: return read_optional_into(member, c.rtl, boolean);
            case 31: return read_optional_into(member, c.cs, boolean);
            case 32: return read_optional_into(member, c.font_cs, take_string);
            case 33: return read_optional_into(member, c.font_ea, take_string);
            case 34: return read_optional_into(member, c.size_cs, number(key));
            case 35: return read_optional_into(member, c.bold_cs, boolean);
            case 36: return read_optional_into(member, c.italic_cs, boolean);
            case 37: return read_optional_into(member, c.lang_bidi, take_string);
            case 38: return read_optional_into(member, c.east_asian_layout, read_east_asian_layout);
            case 39: return read_optional_into(member, c.link, take_string);
            case 40: return read_optional_into(member, c.ins, u32);
            case 41: return read_optional_into(member, c.del, u32);
            default:
                if (member.is_null()) {
                    c.fmt_change = nullptr;
                    return ParamResult<void>{};
                }
                return read_into(member, c.fmt_change,
                                 [](Json& v) -> ParamResult<doc::Boxed<doc::PropChange<doc::CharProps>>> {
                                     ParamResult<doc::PropChange<doc::CharProps>> change = read_char_change(v);
                                     if (!change) return std::unexpected(std::move(change.error()));
                                     return doc::Boxed<doc::PropChange<doc::CharProps>>(std::move(*change));
                                 });
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return c;
}

}  // namespace args_detail

template <>
ParamResult<doc::CharProps> from_json_value<doc::CharProps>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_char_props);
}

template <>
ParamResult<doc::Ligatures> from_json_value<doc::Ligatures>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_ligatures);
}

template <>
ParamResult<doc::EastAsianLayout> from_json_value<doc::EastAsianLayout>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_east_asian_layout);
}

template <>
ParamResult<doc::PropChange<doc::CharProps>> from_json_value<doc::PropChange<doc::CharProps>>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_char_change);
}

}  // namespace quiltavel::engine
