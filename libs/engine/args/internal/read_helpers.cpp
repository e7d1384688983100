#include "engine/args/internal/read_helpers.hpp"

#include <cfloat>
#include <cmath>
#include <limits>

namespace quiltavel::engine::args_detail {

namespace {

std::string describe_float(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    return Json(value).dump();
}

// The offending value of an integer member that lies outside the member's range.
template <class Int>
ParamResult<Int> read_integer_kind(const Json& value, std::string_view expected) {
    if (value.is_number_unsigned()) {
        const std::uint64_t v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            return std::unexpected(invalid_value(value, expected));
        }
        return static_cast<Int>(v);
    }
    if (value.is_number_integer()) {
        const std::int64_t v = value.get<std::int64_t>();
        if (v < 0) {
            if constexpr (std::is_unsigned_v<Int>) {
                return std::unexpected(invalid_value(value, expected));
            } else if (v < static_cast<std::int64_t>(std::numeric_limits<Int>::min())) {
                return std::unexpected(invalid_value(value, expected));
            }
        } else if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            return std::unexpected(invalid_value(value, expected));
        }
        return static_cast<Int>(v);
    }
    return std::unexpected(invalid_type(value, expected));
}

}  // namespace

std::string describe_json(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "boolean `true`" : "boolean `false`";
        case Json::value_t::number_unsigned:
            return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
        case Json::value_t::number_integer:
            return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
        case Json::value_t::number_float:
            return "floating point `" + describe_float(value.get<double>()) + "`";
        case Json::value_t::string:
            return "string " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
        case Json::value_t::array:
            return "sequence";
        case Json::value_t::object:
            return "map";
        case Json::value_t::binary:
            return "byte array";
    }
    return "null";
}

ParamError invalid_type(const Json& value, std::string_view expected) {
    return invalid_type_described(describe_json(value), expected);
}

ParamError invalid_type_described(std::string_view unexpected, std::string_view expected) {
    std::string text = "invalid type: ";
    text.append(unexpected).append(", expected ").append(expected);
    return ParamError(std::move(text));
}

ParamError invalid_value(const Json& value, std::string_view expected) {
    std::string text = "invalid value: ";
    text.append(describe_json(value)).append(", expected ").append(expected);
    return ParamError(std::move(text));
}

ParamError invalid_length(std::size_t length, std::string_view expected) {
    std::string text = "invalid length ";
    text.append(std::to_string(length)).append(", expected ").append(expected);
    return ParamError(std::move(text));
}

ParamError missing_field(std::string_view key) {
    std::string text = "missing field `";
    text.append(key).append("`");
    return ParamError(std::move(text));
}

ParamError unknown_variant(std::string_view name, std::span<const std::string_view> names) {
    std::string text = "unknown variant `";
    text.append(name).append("`, expected ");
    if (names.size() > 2) text.append("one of ");
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text.append(names.size() == 2 ? " or " : ", ");
        text.append("`").append(names[i]).append("`");
    }
    return ParamError(std::move(text));
}

ParamError not_finite(std::string_view key) {
    std::string text = "`";
    text.append(key).append("` must be a finite number");
    return ParamError(std::move(text));
}

ParamError missing_variant_data() { return invalid_type_described("unit variant", "newtype variant"); }

ParamResult<bool> read_bool(const Json& value) {
    if (!value.is_boolean()) return std::unexpected(invalid_type(value, "a boolean"));
    return value.get<bool>();
}

ParamResult<std::string> take_string(Json& value) {
    if (!value.is_string()) return std::unexpected(invalid_type(value, "a string"));
    return std::move(value.get_ref<std::string&>());
}

ParamResult<std::uint8_t> read_u8(const Json& value) { return read_integer_kind<std::uint8_t>(value, "u8"); }
ParamResult<std::uint32_t> read_u32(const Json& value) { return read_integer_kind<std::uint32_t>(value, "u32"); }
ParamResult<std::int32_t> read_i32(const Json& value) { return read_integer_kind<std::int32_t>(value, "i32"); }
ParamResult<std::uint64_t> read_usize(const Json& value) { return read_integer_kind<std::uint64_t>(value, "usize"); }

ParamResult<float> read_f32(const Json& value, std::string_view key) {
    if (value.is_number_unsigned()) return static_cast<float>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<float>(value.get<std::int64_t>());
    if (!value.is_number_float()) return std::unexpected(invalid_type(value, "f32"));
    const double d = value.get<double>();
    if (!std::isfinite(d)) return std::unexpected(not_finite(key));
    if (std::fabs(d) <= static_cast<double>(FLT_MAX)) return static_cast<float>(d);
    // Between FLT_MAX and the midpoint to the next power of two the nearest float is still FLT_MAX;
    // from the midpoint on it would be infinite, which no record may hold.
    constexpr double kFloatOverflowStart = 0x1.ffffffp127;
    if (std::fabs(d) < kFloatOverflowStart) return d > 0 ? FLT_MAX : -FLT_MAX;
    return std::unexpected(not_finite(key));
}

ParamResult<doc::Rgb> read_rgb(const Json& value) {
    if (value.is_string()) {
        std::optional<doc::Rgb> rgb = doc::parse_hex_color(value.get_ref<const std::string&>());
        if (!rgb) return std::unexpected(invalid_value(value, kRgbExpected));
        return *rgb;
    }
    if (!value.is_array()) return std::unexpected(invalid_type(value, kRgbExpected));
    std::uint8_t parts[3] = {0, 0, 0};
    const std::size_t present = std::min<std::size_t>(value.size(), 3);
    for (std::size_t i = 0; i < present; ++i) {
        ParamResult<std::uint8_t> part = read_u8(value[i]);
        if (!part) return std::unexpected(std::move(part.error()));
        parts[i] = *part;
    }
    if (value.size() < 3) return std::unexpected(invalid_length(value.size(), kRgbExpected));
    // Only the presence of a fourth element is looked at, so every longer array names 4.
    if (value.size() > 3) return std::unexpected(invalid_length(4, kRgbExpected));
    return doc::Rgb{parts[0], parts[1], parts[2]};
}

ParamError record_expected_error(const Json& value, const RecordShape& shape) {
    std::string expected = "struct ";
    expected.append(shape.name);
    return invalid_type(value, expected);
}

ParamError short_array_error(std::size_t length, const RecordShape& shape) {
    std::string expected = "struct ";
    expected.append(shape.name).append(" with ").append(std::to_string(shape.keys.size())).append(" elements");
    return invalid_length(length, expected);
}

ParamResult<NamedVariant> find_variant(Json& value, const EnumTable& table) {
    auto lookup = [&](const std::string& name) -> ParamResult<std::uint8_t> {
        for (const EnumName& entry : table.names) {
            if (entry.name == name) return entry.variant;
        }
        std::vector<std::string_view> listed;
        listed.reserve(table.names.size());
        for (const EnumName& entry : table.names) listed.push_back(entry.name);
        return std::unexpected(unknown_variant(name, listed));
    };
    if (value.is_string()) {
        ParamResult<std::uint8_t> variant = lookup(value.get_ref<const std::string&>());
        if (!variant) return std::unexpected(std::move(variant.error()));
        return NamedVariant{*variant, nullptr};
    }
    if (value.is_object()) {
        if (value.size() != 1) return std::unexpected(invalid_value(value, "map with a single key"));
        auto member = value.begin();
        ParamResult<std::uint8_t> variant = lookup(member.key());
        if (!variant) return std::unexpected(std::move(variant.error()));
        return NamedVariant{*variant, &member.value()};
    }
    return std::unexpected(invalid_type(value, "string or map"));
}

ParamResult<std::uint8_t> read_unit_variant(Json& value, const EnumTable& table) {
    ParamResult<NamedVariant> found = find_variant(value, table);
    if (!found) return std::unexpected(std::move(found.error()));
    if (found->data != nullptr && !found->data->is_null()) return std::unexpected(invalid_type(*found->data, "unit"));
    return found->variant;
}

}  // namespace quiltavel::engine::args_detail
