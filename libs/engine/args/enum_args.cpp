#include <array>

#include "doc/connectors.hpp"
#include "doc/float.hpp"
#include "doc/note_props.hpp"
#include "doc/number_format.hpp"
#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/enum_tables.hpp"
#include "engine/args/internal/record_readers.hpp"

namespace quiltavel::engine {

namespace args_detail {

const EnumTable& num_format_table() {
    static const std::array<EnumName, doc::kNumFormatCount> names = [] {
        std::array<EnumName, doc::kNumFormatCount> built{};
        for (std::size_t i = 0; i < built.size(); ++i) {
            const auto variant = static_cast<std::uint8_t>(i);
            built[i] = EnumName{doc::num_format_name(static_cast<doc::NumFormat>(variant)), variant};
        }
        return built;
    }();
    static const EnumTable table{names};
    return table;
}

ParamResult<doc::StoryRef> read_story_ref(Json& value) {
    ParamResult<NamedVariant> found = find_variant(value, EnumTable{kStoryRefNames});
    if (!found) return std::unexpected(std::move(found.error()));
    if (found->variant == 0) {
        if (found->data != nullptr && !found->data->is_null()) {
            return std::unexpected(invalid_type(*found->data, "unit"));
        }
        return doc::StoryRef::body();
    }
    if (found->data == nullptr) return std::unexpected(missing_variant_data());
    ParamResult<std::uint32_t> id = read_u32(*found->data);
    if (!id) return std::unexpected(std::move(id.error()));
    return doc::StoryRef::part(*id);
}

ParamResult<doc::Color> read_color(Json& value) {
    if (value.is_string()) {
        std::optional<doc::Color> color = doc::parse_color(value.get_ref<const std::string&>());
        if (!color) return std::unexpected(invalid_value(value, "`auto`, `RRGGBB` or `#RRGGBB`"));
        return *color;
    }
    if (!value.is_object()) return std::unexpected(invalid_type(value, "string or map"));
    ParamResult<NamedVariant> found = find_variant(value, EnumTable{kColorNames});
    if (!found) return std::unexpected(std::move(found.error()));
    if (found->variant == 0) {
        if (!found->data->is_null()) return std::unexpected(invalid_type(*found->data, "unit"));
        return doc::Color(doc::Color::Auto{});
    }
    ParamResult<doc::Rgb> rgb = read_rgb(*found->data);
    if (!rgb) return std::unexpected(std::move(rgb.error()));
    return doc::Color(*rgb);
}

}  // namespace args_detail

namespace {

template <class E>
ParamResult<E> read_enum_argument(nlohmann::json& value, const args_detail::EnumTable& table) {
    return args_detail::read_argument(value, [&](nlohmann::json& v) { return args_detail::read_enum<E>(v, table); });
}

}  // namespace

using args_detail::EnumTable;

template <>
ParamResult<doc::Align> from_json_value<doc::Align>(nlohmann::json value) {
    return read_enum_argument<doc::Align>(value, EnumTable{args_detail::kAlignNames});
}
template <>
ParamResult<doc::TabAlign> from_json_value<doc::TabAlign>(nlohmann::json value) {
    return read_enum_argument<doc::TabAlign>(value, EnumTable{args_detail::kTabAlignNames});
}
template <>
ParamResult<doc::TabLeader> from_json_value<doc::TabLeader>(nlohmann::json value) {
    return read_enum_argument<doc::TabLeader>(value, EnumTable{args_detail::kTabLeaderNames});
}
template <>
ParamResult<doc::BorderStyle> from_json_value<doc::BorderStyle>(nlohmann::json value) {
    return read_enum_argument<doc::BorderStyle>(value, EnumTable{args_detail::kBorderStyleNames});
}
template <>
ParamResult<doc::NoteRestart> from_json_value<doc::NoteRestart>(nlohmann::json value) {
    return read_enum_argument<doc::NoteRestart>(value, EnumTable{args_detail::kNoteRestartNames});
}
template <>
ParamResult<doc::NotePos> from_json_value<doc::NotePos>(nlohmann::json value) {
    return read_enum_argument<doc::NotePos>(value, EnumTable{args_detail::kNotePosNames});
}
template <>
ParamResult<doc::NumFormat> from_json_value<doc::NumFormat>(nlohmann::json value) {
    return read_enum_argument<doc::NumFormat>(value, args_detail::num_format_table());
}
template <>
ParamResult<doc::SectionStart> from_json_value<doc::SectionStart>(nlohmann::json value) {
    return read_enum_argument<doc::SectionStart>(value, EnumTable{args_detail::kSectionStartNames});
}
template <>
ParamResult<doc::PageVAlign> from_json_value<doc::PageVAlign>(nlohmann::json value) {
    return read_enum_argument<doc::PageVAlign>(value, EnumTable{args_detail::kPageVAlignNames});
}
template <>
ParamResult<doc::DocGridType> from_json_value<doc::DocGridType>(nlohmann::json value) {
    return read_enum_argument<doc::DocGridType>(value, EnumTable{args_detail::kDocGridTypeNames});
}
template <>
ParamResult<doc::LineNumberRestart> from_json_value<doc::LineNumberRestart>(nlohmann::json value) {
    return read_enum_argument<doc::LineNumberRestart>(value, EnumTable{args_detail::kLineNumberRestartNames});
}
template <>
ParamResult<doc::TextDirection> from_json_value<doc::TextDirection>(nlohmann::json value) {
    return read_enum_argument<doc::TextDirection>(value, EnumTable{args_detail::kTextDirectionNames});
}
template <>
ParamResult<doc::VertAlign> from_json_value<doc::VertAlign>(nlohmann::json value) {
    return read_enum_argument<doc::VertAlign>(value, EnumTable{args_detail::kVertAlignNames});
}
template <>
ParamResult<doc::Underline> from_json_value<doc::Underline>(nlohmann::json value) {
    return read_enum_argument<doc::Underline>(value, EnumTable{args_detail::kUnderlineNames});
}
template <>
ParamResult<doc::Highlight> from_json_value<doc::Highlight>(nlohmann::json value) {
    return read_enum_argument<doc::Highlight>(value, EnumTable{args_detail::kHighlightNames});
}
template <>
ParamResult<doc::CombineBrackets> from_json_value<doc::CombineBrackets>(nlohmann::json value) {
    return read_enum_argument<doc::CombineBrackets>(value, EnumTable{args_detail::kCombineBracketsNames});
}
template <>
ParamResult<doc::ShapeKind> from_json_value<doc::ShapeKind>(nlohmann::json value) {
    return read_enum_argument<doc::ShapeKind>(value, EnumTable{args_detail::kShapeKindNames});
}
template <>
ParamResult<doc::Wrap> from_json_value<doc::Wrap>(nlohmann::json value) {
    return read_enum_argument<doc::Wrap>(value, EnumTable{args_detail::kWrapNames});
}

template <>
ParamResult<doc::StoryRef> from_json_value<doc::StoryRef>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_story_ref);
}

template <>
ParamResult<doc::Rgb> from_json_value<doc::Rgb>(nlohmann::json value) {
    return args_detail::read_argument(value, [](nlohmann::json& v) { return args_detail::read_rgb(v); });
}

template <>
ParamResult<doc::Color> from_json_value<doc::Color>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_color);
}

ParamResult<doc::StoryRef> deserialize_story_ref(nlohmann::json value) {
    return from_json_value<doc::StoryRef>(std::move(value));
}

ParamResult<doc::ShapeKind> deserialize_shape_kind(nlohmann::json value) {
    return from_json_value<doc::ShapeKind>(std::move(value));
}

ParamResult<doc::NoteRestart> deserialize_note_restart(nlohmann::json value) {
    return from_json_value<doc::NoteRestart>(std::move(value));
}

ParamResult<std::size_t> unit_index_from_json(nlohmann::json value) {
    ParamResult<std::uint8_t> variant = args_detail::read_argument(value, [](nlohmann::json& v) {
        return args_detail::read_unit_variant(v, EnumTable{args_detail::kUnitNames});
    });
    if (!variant) return std::unexpected(std::move(variant.error()));
    return static_cast<std::size_t>(*variant);
}

}  // namespace quiltavel::engine
