#include <array>

#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/enum_tables.hpp"
#include "engine/args/internal/record_readers.hpp"

namespace quiltavel::engine {

namespace args_detail {

namespace {

constexpr std::array<std::string_view, 41> kParaPropsKeys{
    "style", "align", "indentLeft", "indentRight", "indentFirst", "indentLeftChars", "indentRightChars",
    "indentFirstChars", "spaceBefore", "spaceAfter", "spaceBeforeAuto", "spaceAfterAuto", "lineSpacing",
    "contextualSpacing", "mirrorIndents", "keepNext", "keepLines", "pageBreakBefore", "widowControl",
    "outlineLevel", "numbering", "tabs", "shading", "borders", "suppressHyphens", "suppressLineNumbers", "bidi",
    "dropCap", "dropCapMargin", "dropCapDistance", "dropCapFont", "frame", "kinsoku", "wordWrap", "overflowPunct",
    "topLinePunct", "autoSpaceDE", "autoSpaceDN", "numChange", "fmtChange", "snapToGrid"};
constexpr RecordShape kParaPropsShape{"ParaProps", kParaPropsKeys, 0};

constexpr std::array<std::string_view, 2> kNumRefKeys{"num", "level"};
constexpr RecordShape kNumRefShape{"NumRef", kNumRefKeys, 0b11};

constexpr std::array<std::string_view, 3> kTabStopKeys{"pos", "align", "leader"};
constexpr RecordShape kTabStopShape{"TabStop", kTabStopKeys, 0b001};

constexpr std::array<std::string_view, 6> kBordersKeys{"top", "left", "bottom", "right", "between", "inside_v"};
constexpr RecordShape kBordersShape{"Borders", kBordersKeys, 0};

constexpr std::array<std::string_view, 4> kBorderKeys{"style", "width", "color", "space"};
constexpr RecordShape kBorderShape{"Border", kBorderKeys, 0};

constexpr std::array<std::string_view, 2> kNumChangeKeys{"rev", "original"};
constexpr RecordShape kNumChangeShape{"NumChange", kNumChangeKeys, 0};

constexpr std::array<std::string_view, 2> kParaChangeKeys{"rev", "old"};
constexpr RecordShape kParaChangeShape{"PropChange", kParaChangeKeys, 0b11};

constexpr std::string_view kLineSpacingExpected = "adjacently tagged enum LineSpacing";

doc::LineSpacing line_spacing_of_rule(std::uint8_t rule, float value) {
    switch (rule) {
        case 0:
            return doc::LineSpacing::Multiple{value};
        case 1:
            return doc::LineSpacing::AtLeast{value};
        default:
            return doc::LineSpacing::Exactly{value};
    }
}

ParamResult<doc::LineSpacing> read_line_spacing(Json& value) {
    const EnumTable rules{kLineSpacingRuleNames};
    if (value.is_object()) {
        // "rule" sorts before "value", so the rule is always settled first.
        auto rule_member = value.find("rule");
        if (rule_member == value.end()) return std::unexpected(missing_field("rule"));
        ParamResult<std::uint8_t> rule = read_unit_variant(*rule_member, rules);
        if (!rule) return std::unexpected(std::move(rule.error()));
        auto value_member = value.find("value");
        if (value_member == value.end()) return std::unexpected(missing_field("value"));
        ParamResult<float> amount = read_f32(*value_member, "value");
        if (!amount) return std::unexpected(std::move(amount.error()));
        return line_spacing_of_rule(*rule, *amount);
    }
    if (value.is_array()) {
        if (value.empty()) return std::unexpected(invalid_length(0, kLineSpacingExpected));
        ParamResult<std::uint8_t> rule = read_unit_variant(value[0], rules);
        if (!rule) return std::unexpected(std::move(rule.error()));
        if (value.size() < 2) return std::unexpected(invalid_length(1, kLineSpacingExpected));
        ParamResult<float> amount = read_f32(value[1], "value");
        if (!amount) return std::unexpected(std::move(amount.error()));
        if (value.size() > 2) return std::unexpected(invalid_length(value.size(), kFewerElements));
        return line_spacing_of_rule(*rule, *amount);
    }
    return std::unexpected(invalid_type(value, kLineSpacingExpected));
}

ParamResult<doc::NumRef> read_num_ref(Json& value) {
    doc::NumRef num;
    ParamResult<void> read = read_record_members(value, kNumRefShape, [&](std::size_t index, Json& member) {
        if (index == 0) return read_into(member, num.num, [](Json& v) { return read_u32(v); });
        return read_into(member, num.level, [](Json& v) { return read_u8(v); });
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return num;
}

ParamResult<doc::TabStop> read_tab_stop(Json& value) {
    doc::TabStop tab;
    ParamResult<void> read = read_record_members(value, kTabStopShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_into(member, tab.pos, [](Json& v) { return read_f32(v, "pos"); });
            case 1:
                return read_into(member, tab.align,
                                 [](Json& v) { return read_enum<doc::TabAlign>(v, EnumTable{kTabAlignNames}); });
            default:
                return read_into(member, tab.leader,
                                 [](Json& v) { return read_enum<doc::TabLeader>(v, EnumTable{kTabLeaderNames}); });
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return tab;
}

ParamResult<doc::NumChange> read_num_change(Json& value) {
    doc::NumChange change;
    ParamResult<void> read = read_record_members(value, kNumChangeShape, [&](std::size_t index, Json& member) {
        if (index == 0) return read_into(member, change.rev, [](Json& v) { return read_u32(v); });
        return read_into(member, change.original, take_string);
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return change;
}

ParamResult<doc::PropChange<doc::ParaProps>> read_para_change(Json& value) {
    doc::PropChange<doc::ParaProps> change;
    ParamResult<void> read = read_record_members(value, kParaChangeShape, [&](std::size_t index, Json& member) {
        if (index == 0) return read_into(member, change.rev, [](Json& v) { return read_u32(v); });
        return read_into(member, change.old, read_para_props);
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return change;
}

}  // namespace

ParamResult<doc::Border> read_border(Json& value) {
    doc::Border border;
    ParamResult<void> read = read_record_members(value, kBorderShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_into(member, border.style,
                                 [](Json& v) { return read_enum<doc::BorderStyle>(v, EnumTable{kBorderStyleNames}); });
            case 1:
                return read_into(member, border.width, [](Json& v) { return read_f32(v, "width"); });
            case 2:
                return read_optional_into(member, border.color, [](Json& v) { return read_rgb(v); });
            default:
                return read_into(member, border.space, [](Json& v) { return read_f32(v, "space"); });
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return border;
}

ParamResult<doc::Borders> read_borders(Json& value) {
    doc::Borders borders;
    std::optional<doc::Border>* sides[] = {&borders.top,   &borders.left,    &borders.bottom,
                                           &borders.right, &borders.between, &borders.inside_v};
    ParamResult<void> read = read_record_members(value, kBordersShape, [&](std::size_t index, Json& member) {
        return read_optional_into(member, *sides[index], read_border);
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return borders;
}

ParamResult<doc::ParaProps> read_para_props(Json& value) {
    doc::ParaProps p;
    auto f32_of = [](std::string_view key) { return [key](Json& v) { return read_f32(v, key); }; };
    auto boolean = [](Json& v) { return read_bool(v); };
    auto u8 = [](Json& v) { return read_u8(v); };
    ParamResult<void> read = read_record_members(value, kParaPropsShape, [&](std::size_t index, Json& member) {
        const std::string_view key = kParaPropsKeys[index];
        switch (index) {
            case 0: return read_optional_into(member, p.style, take_string);
            case 1:
                return read_optional_into(member, p.align,
                                          [](Json& v) { return read_enum<doc::Align>(v, EnumTable{kAlignNames}); });
            case 2: return read_optional_into(member, p.indent_left, f32_of(key));
            case 3: return read_optional_into(member, p.indent_right, f32_of(key));
            case 4: return read_optional_into(member, p.indent_first, f32_of(key));
            case 5: return read_optional_into(member, p.indent_left_chars, f32_of(key));
            case 6: return read_optional_into(member, p.indent_right_chars, f32_of(key));
            case 7: return read_optional_into(member, p.indent_first_chars, f32_of(key));
            case 8: return read_optional_into(member, p.space_before, f32_of(key));
            case 9: return read_optional_into(member, p.space_after, f32_of(key));
            case 10: return read_optional_into(member, p.space_before_auto, boolean);
            case 11: return read_optional_into(member, p.space_after_auto, boolean);
            case 12: return read_optional_into(member, p.line_spacing, read_line_spacing);
            case 13: return read_optional_into(member, p.contextual_spacing, boolean);
            case 14: return read_optional_into(member, p.mirror_indents, boolean);
            case 15: return read_optional_into(member, p.keep_next, boolean);
            case 16: return read_optional_into(member, p.keep_lines, boolean);
            case 17: return read_optional_into(member, p.page_break_before, boolean);
            case 18: return read_optional_into(member, p.widow_control, boolean);
            case 19: return read_optional_into(member, p.outline_level, u8);
            case 20: return read_optional_into(member, p.numbering, read_num_ref);
            case 21:
                return read_optional_into(member, p.tabs,
                                          [](Json& v) { return read_list<doc::TabStop>(v, read_tab_stop); });
            case 22: return read_optional_into(member, p.shading, [](Json& v) { return read_rgb(v); });
            case 23: return read_optional_into(member, p.borders, read_borders);
            case 24: return read_optional_into(member, p.suppress_hyphens, boolean);
            case 25: return read_optional_into(member, p.suppress_line_numbers, boolean);
            case 26: return read_optional_into(member, p.bidi, boolean);
            case 27: return read_optional_into(member, p.drop_cap, u8);
            case 28: return read_optional_into(member, p.drop_cap_margin, boolean);
            case 29: return read_optional_into(member, p.drop_cap_distance, f32_of(key));
            case 30: return read_optional_into(member, p.drop_cap_font, take_string);
            case 31: return read_optional_into(member, p.frame, read_text_frame);
            case 32: return read_optional_into(member, p.kinsoku, boolean);
            case 33: return read_optional_into(member, p.word_wrap, boolean);
            case 34: return read_optional_into(member, p.overflow_punct, boolean);
            case 35: return read_optional_into(member, p.top_line_punct, boolean);
            case 36: return read_optional_into(member, p.auto_space_de, boolean);
            case 37: return read_optional_into(member, p.auto_space_dn, boolean);
            case 38: return read_optional_into(member, p.num_change, read_num_change);
            case 39:
                if (member.is_null()) {
                    p.fmt_change = nullptr;
                    return ParamResult<void>{};
                }
                return read_into(member, p.fmt_change,
                                 [](Json& v) -> ParamResult<doc::Boxed<doc::PropChange<doc::ParaProps>>> {
                                     ParamResult<doc::PropChange<doc::ParaProps>> change = read_para_change(v);
                                     if (!change) return std::unexpected(std::move(change.error()));
                                     return doc::Boxed<doc::PropChange<doc::ParaProps>>(std::move(*change));
                                 });
            default: return read_optional_into(member, p.snap_to_grid, boolean);
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return p;
}

}  // namespace args_detail

template <>
ParamResult<doc::ParaProps> from_json_value<doc::ParaProps>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_para_props);
}

template <>
ParamResult<doc::LineSpacing> from_json_value<doc::LineSpacing>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_line_spacing);
}

template <>
ParamResult<doc::NumRef> from_json_value<doc::NumRef>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_num_ref);
}

template <>
ParamResult<doc::TabStop> from_json_value<doc::TabStop>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_tab_stop);
}

template <>
ParamResult<doc::Borders> from_json_value<doc::Borders>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_borders);
}

template <>
ParamResult<doc::Border> from_json_value<doc::Border>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_border);
}

template <>
ParamResult<doc::NumChange> from_json_value<doc::NumChange>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_num_change);
}

template <>
ParamResult<doc::PropChange<doc::ParaProps>> from_json_value<doc::PropChange<doc::ParaProps>>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_para_change);
}

}  // namespace quiltavel::engine
