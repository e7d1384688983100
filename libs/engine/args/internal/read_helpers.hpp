#pragma once

// The shared rules of the command-argument readers: descriptions of offending
// values, the failure texts, the conversions of plain values, the walk over a
// record's members in object or array form, lists and named variants. Only the
// readers in engine/args include this.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "doc/color.hpp"
#include "engine/args/param_error.hpp"

namespace quiltavel::engine::args_detail {

using Json = nlohmann::json;

inline constexpr std::string_view kRgbExpected = "`[r, g, b]`, `RRGGBB` or `#RRGGBB`";
inline constexpr std::string_view kFewerElements = "fewer elements in array";
inline constexpr std::string_view kTupleOfTwo = "a tuple of size 2";

// "null", "boolean `true`", "integer `-1`", "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string describe_json(const Json& value);

ParamError invalid_type(const Json& value, std::string_view expected);
ParamError invalid_type_described(std::string_view unexpected, std::string_view expected);
ParamError invalid_value(const Json& value, std::string_view expected);
ParamError invalid_length(std::size_t length, std::string_view expected);
ParamError missing_field(std::string_view key);
// "unknown variant `x`, expected `a`", "... `a` or `b`", "... one of `a`, `b`, `c`".
ParamError unknown_variant(std::string_view name, std::span<const std::string_view> names);
// "`key` must be a finite number".
ParamError not_finite(std::string_view key);

ParamResult<bool> read_bool(const Json& value);
// Moves the string out of `value`.
ParamResult<std::string> take_string(Json& value);
ParamResult<std::uint8_t> read_u8(const Json& value);
ParamResult<std::uint32_t> read_u32(const Json& value);
ParamResult<std::int32_t> read_i32(const Json& value);
ParamResult<std::uint64_t> read_usize(const Json& value);
// Any number, narrowed to the nearest float; a value that does not come out finite fails, naming `key`.
ParamResult<float> read_f32(const Json& value, std::string_view key);
// "RRGGBB" (white space and leading "#"s ignored) or [r, g, b].
ParamResult<doc::Rgb> read_rgb(const Json& value);

// Reserved up front for a list, whatever its length: longer lists grow as they are read.
inline constexpr std::size_t kMaxListReserve = 262'144;

// An array read element by element; the first failing element ends the read with its own text.
template <class T, class ReadElement>
ParamResult<std::vector<T>> read_list(Json& value, ReadElement&& read_element) {
    if (!value.is_array()) return std::unexpected(invalid_type(value, "a sequence"));
    std::vector<T> out;
    out.reserve(std::min(value.size(), kMaxListReserve));
    for (auto& element : value) {
        ParamResult<T> item = read_element(element);
        if (!item) return std::unexpected(std::move(item.error()));
        out.push_back(std::move(*item));
    }
    return out;
}

// A record's name and member keys in declared order; bit i of `required` marks member i required.
struct RecordShape {
    std::string_view name;
    std::span<const std::string_view> keys;
    std::uint64_t required = 0;
};

ParamError record_expected_error(const Json& value, const RecordShape& shape);
ParamError short_array_error(std::size_t length, const RecordShape& shape);

// Reads the members of `value` (object: by exact key in key order, other keys skipped; array: by position)
// through `read_member(index, member_value)`, which returns ParamResult<void>. Members not met keep what the
// caller's record holds (their defaults); a required member that is not met fails.
template <class ReadMember>
ParamResult<void> read_record_members(Json& value, const RecordShape& shape, ReadMember&& read_member) {
    const std::size_t count = shape.keys.size();
    assert(count <= 64 && "members are tracked in one 64-bit mask");
    if (value.is_object()) {
        std::uint64_t seen = 0;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& key = it.key();
            std::size_t index = 0;
            while (index < count && shape.keys[index] != key) ++index;
            if (index == count) {
                it.value() = nullptr;  // a skipped member's value is not needed: release it now
                continue;
            }
            ParamResult<void> read = read_member(index, it.value());
            if (!read) return read;
            seen |= std::uint64_t{1} << index;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            if ((shape.required & bit) != 0 && (seen & bit) == 0) return std::unexpected(missing_field(shape.keys[i]));
        }
        return {};
    }
    if (value.is_array()) {
        const std::size_t length = value.size();
        const std::size_t present = std::min(length, count);
        for (std::size_t i = 0; i < present; ++i) {
            ParamResult<void> read = read_member(i, value[i]);
            if (!read) return read;
        }
        if (length > count) return std::unexpected(invalid_length(length, kFewerElements));
        for (std::size_t i = present; i < count; ++i) {
            if ((shape.required & (std::uint64_t{1} << i)) != 0) {
                return std::unexpected(short_array_error(length, shape));
            }
        }
        return {};
    }
    return std::unexpected(record_expected_error(value, shape));
}

// One accepted name of an enumeration and the variant it gives.
struct EnumName {
    std::string_view name;
    std::uint8_t variant = 0;
};

// The accepted names in the order that unknown-variant errors list them.
struct EnumTable {
    std::span<const EnumName> names;
};

// A variant named by a string (data null) or by the single key of an object (data its value).
struct NamedVariant {
    std::uint8_t variant = 0;
    Json* data = nullptr;
};

// The variant that `value` names; the name is looked up before any data is looked at.
ParamResult<NamedVariant> find_variant(Json& value, const EnumTable& table);

// A variant without data: a string, or a single-key object whose value is null.
ParamResult<std::uint8_t> read_unit_variant(Json& value, const EnumTable& table);

template <class E>
ParamResult<E> read_enum(Json& value, const EnumTable& table) {
    ParamResult<std::uint8_t> variant = read_unit_variant(value, table);
    if (!variant) return std::unexpected(std::move(variant.error()));
    return static_cast<E>(*variant);
}

// The data of a variant named without any ("part" alone where {"part": 7} is meant).
ParamError missing_variant_data();

// Helpers for optional members: null leaves `out` unset, anything else goes through `read`.
template <class Optional, class Read>
ParamResult<void> read_optional_into(Json& value, Optional& out, Read&& read) {
    if (value.is_null()) {
        out = std::nullopt;
        return {};
    }
    auto result = read(value);
    if (!result) return std::unexpected(std::move(result.error()));
    out = std::move(*result);
    return {};
}

// Stores a plain member read by `read`.
template <class T, class Read>
ParamResult<void> read_into(Json& value, T& out, Read&& read) {
    auto result = read(value);
    if (!result) return std::unexpected(std::move(result.error()));
    out = std::move(*result);
    return {};
}

}  // namespace quiltavel::engine::args_detail
