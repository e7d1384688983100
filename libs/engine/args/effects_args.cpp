#include <array>

#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/enum_tables.hpp"
#include "engine/args/internal/record_readers.hpp"

namespace quiltavel::engine {

namespace args_detail {

namespace {

constexpr std::array<std::string_view, 5> kTextEffectsKeys{"fill", "outline", "shadow", "glow", "reflection"};
constexpr RecordShape kTextEffectsShape{"TextEffects", kTextEffectsKeys, 0};

constexpr std::array<std::string_view, 3> kTextOutlineKeys{"color", "width", "transparency"};
constexpr RecordShape kTextOutlineShape{"TextOutline", kTextOutlineKeys, 0};

constexpr std::array<std::string_view, 6> kShadowKeys{
    "color", "transparency", "blur", "distance", "angle", "rotWithShape"};
constexpr RecordShape kShadowShape{"Shadow", kShadowKeys, 0};

constexpr std::array<std::string_view, 3> kGlowKeys{"color", "size", "transparency"};
constexpr RecordShape kGlowShape{"Glow", kGlowKeys, 0};

constexpr std::array<std::string_view, 4> kReflectionKeys{"transparency", "size", "distance", "blur"};
constexpr RecordShape kReflectionShape{"Reflection", kReflectionKeys, 0};

constexpr std::array<std::string_view, 3> kGradStopKeys{"pos", "color", "transparency"};
constexpr RecordShape kGradStopShape{"GradStop", kGradStopKeys, 0b011};

constexpr std::array<std::string_view, 2> kSolidFillKeys{"color", "transparency"};
constexpr RecordShape kSolidFillShape{"variant TextFill::Solid", kSolidFillKeys, 0b01};

constexpr std::array<std::string_view, 2> kGradientFillKeys{"stops", "angle"};
constexpr RecordShape kGradientFillShape{"variant TextFill::Gradient", kGradientFillKeys, 0b01};

constexpr std::string_view kTextFillExpected = "internally tagged enum TextFill";

auto effect_rgb() {
    return [](Json& v) { return read_rgb(v); };
}

auto effect_f32(std::string_view key) {
    return [key](Json& v) { return read_f32(v, key); };
}

ParamResult<doc::TextOutline> read_text_outline(Json& value) {
    doc::TextOutline outline;
    outline.color = doc::Rgb{0, 0, 0};
    outline.width = 0.75f;
    outline.transparency = 0.0f;
    ParamResult<void> read = read_record_members(value, kTextOutlineShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_optional_into(member, outline.color, effect_rgb());
            case 1:
                return read_into(member, outline.width, effect_f32("width"));
            default:
                return read_into(member, outline.transparency, effect_f32("transparency"));
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return outline;
}

ParamResult<doc::Shadow> read_text_shadow(Json& value) {
    doc::Shadow shadow;
    shadow.color = doc::Rgb{0, 0, 0};
    shadow.transparency = 60.0f;
    shadow.blur = 4.0f;
    shadow.distance = 3.0f;
    shadow.angle = 45.0f;
    shadow.rot_with_shape = false;
    ParamResult<void> read = read_record_members(value, kShadowShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_into(member, shadow.color, effect_rgb());
            case 1:
                return read_into(member, shadow.transparency, effect_f32("transparency"));
            case 2:
                return read_into(member, shadow.blur, effect_f32("blur"));
            case 3:
                return read_into(member, shadow.distance, effect_f32("distance"));
            case 4:
                return read_into(member, shadow.angle, effect_f32("angle"));
            default:
                return read_into(member, shadow.rot_with_shape, [](Json& v) { return read_bool(v); });
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return shadow;
}

ParamResult<doc::Glow> read_text_glow(Json& value) {
    doc::Glow glow;
    glow.color = doc::Rgb{0x15, 0x60, 0x82};
    glow.size = 5.0f;
    glow.transparency = 60.0f;
    ParamResult<void> read = read_record_members(value, kGlowShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_into(member, glow.color, effect_rgb());
            case 1:
                return read_into(member, glow.size, effect_f32("size"));
            default:
                return read_into(member, glow.transparency, effect_f32("transparency"));
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return glow;
}

ParamResult<doc::Reflection> read_text_reflection(Json& value) {
    doc::Reflection reflection;
    reflection.transparency = 50.0f;
    reflection.size = 50.0f;
    reflection.distance = 0.0f;
    reflection.blur = 0.5f;
    ParamResult<void> read = read_record_members(value, kReflectionShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_into(member, reflection.transparency, effect_f32("transparency"));
            case 1:
                return read_into(member, reflection.size, effect_f32("size"));
            case 2:
                return read_into(member, reflection.distance, effect_f32("distance"));
            default:
                return read_into(member, reflection.blur, effect_f32("blur"));
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return reflection;
}

ParamResult<doc::GradStop> read_grad_stop(Json& value) {
    doc::GradStop stop;
    ParamResult<void> read = read_record_members(value, kGradStopShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_into(member, stop.pos, effect_f32("pos"));
            case 1:
                return read_into(member, stop.color, effect_rgb());
            default:
                return read_into(member, stop.transparency, effect_f32("transparency"));
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return stop;
}

// The members of a solid or gradient fill: the object without its tag, or the elements after the tag.
ParamResult<doc::TextFill> read_fill_variant(std::uint8_t variant, Json& members) {
    if (variant == 1) {
        doc::TextFill::Solid solid;
        ParamResult<void> read = read_record_members(members, kSolidFillShape, [&](std::size_t index, Json& member) {
            if (index == 0) return read_into(member, solid.color, effect_rgb());
            return read_into(member, solid.transparency, effect_f32("transparency"));
        });
        if (!read) return std::unexpected(std::move(read.error()));
        return doc::TextFill(std::move(solid));
    }
    doc::TextFill::Gradient gradient;
    ParamResult<void> read = read_record_members(members, kGradientFillShape, [&](std::size_t index, Json& member) {
        if (index == 0) {
            return read_into(member, gradient.stops,
                             [](Json& v) { return read_list<doc::GradStop>(v, read_grad_stop); });
        }
        return read_into(member, gradient.angle, effect_f32("angle"));
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return doc::TextFill(std::move(gradient));
}

ParamResult<std::uint8_t> read_fill_tag(Json& tag) {
    if (!tag.is_string()) return std::unexpected(invalid_type(tag, "variant identifier"));
    return read_unit_variant(tag, EnumTable{kTextFillTypeNames});
}

ParamResult<doc::TextFill> read_text_fill(Json& value) {
    if (value.is_object()) {
        auto tag = value.find("type");
        if (tag == value.end()) return std::unexpected(missing_field("type"));
        ParamResult<std::uint8_t> variant = read_fill_tag(*tag);
        if (!variant) return std::unexpected(std::move(variant.error()));
        // "none" carries nothing: whatever else the object holds is ignored.
        if (*variant == 0) return doc::TextFill(doc::TextFill::None{});
        return read_fill_variant(*variant, value);
    }
    if (value.is_array()) {
        if (value.empty()) return std::unexpected(missing_field("type"));
        ParamResult<std::uint8_t> variant = read_fill_tag(value[0]);
        if (!variant) return std::unexpected(std::move(variant.error()));
        Json rest = Json::array();
        rest.get_ref<Json::array_t&>().reserve(value.size() - 1);
        for (std::size_t i = 1; i < value.size(); ++i) rest.push_back(std::move(value[i]));
        if (*variant == 0) {
            if (!rest.empty()) return std::unexpected(invalid_length(rest.size(), "0 elements in sequence"));
            return doc::TextFill(doc::TextFill::None{});
        }
        return read_fill_variant(*variant, rest);
    }
    return std::unexpected(invalid_type(value, kTextFillExpected));
}

}  // namespace

ParamResult<doc::TextEffects> read_text_effects(Json& value) {
    doc::TextEffects effects;
    ParamResult<void> read = read_record_members(value, kTextEffectsShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_optional_into(member, effects.fill, read_text_fill);
            case 1:
                return read_optional_into(member, effects.outline, read_text_outline);
            case 2:
                return read_optional_into(member, effects.shadow, read_text_shadow);
            case 3:
                return read_optional_into(member, effects.glow, read_text_glow);
            default:
                return read_optional_into(member, effects.reflection, read_text_reflection);
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return effects;
}

}  // namespace args_detail

template <>
ParamResult<doc::TextEffects> from_json_value<doc::TextEffects>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_text_effects);
}

template <>
ParamResult<doc::TextFill> from_json_value<doc::TextFill>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_text_fill);
}

template <>
ParamResult<doc::GradStop> from_json_value<doc::GradStop>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_grad_stop);
}

template <>
ParamResult<doc::TextOutline> from_json_value<doc::TextOutline>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_text_outline);
}

template <>
ParamResult<doc::Shadow> from_json_value<doc::Shadow>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_text_shadow);
}

template <>
ParamResult<doc::Glow> from_json_value<doc::Glow>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_text_glow);
}

template <>
ParamResult<doc::Reflection> from_json_value<doc::Reflection>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_text_reflection);
}

}  // namespace quiltavel::engine
