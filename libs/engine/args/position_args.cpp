#include <array>

#include "doc/math.hpp"
#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/record_readers.hpp"

namespace quiltavel::engine {

namespace args_detail {

namespace {

constexpr std::array<std::string_view, 3> kPosKeys{"story", "path", "off"};
constexpr RecordShape kPosShape{"Pos", kPosKeys, 0b111};

constexpr std::array<std::string_view, 2> kMathPosKeys{"path", "off"};
constexpr RecordShape kMathPosShape{"MathPos", kMathPosKeys, 0};

constexpr std::array<std::string_view, 12> kTextFrameKeys{
    "w", "h", "hExact", "x", "y", "xAlign", "yAlign", "hAnchor", "vAnchor", "wrap", "hSpace", "vSpace"};
constexpr RecordShape kTextFrameShape{"TextFrame", kTextFrameKeys, 0};

ParamResult<doc::Pos> read_pos(Json& value) {
    doc::Pos pos;
    ParamResult<void> read = read_record_members(value, kPosShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_into(member, pos.story, read_story_ref);
            case 1:
                return read_into(member, pos.path, [](Json& v) {
                    return read_list<std::uint32_t>(v, [](Json& e) { return read_u32(e); });
                });
            default:
                return read_into(member, pos.off, [](Json& v) { return read_usize(v); });
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return pos;
}

// One step of an equation caret path: [node index, child-list index].
ParamResult<std::pair<std::uint64_t, std::uint64_t>> read_math_step(Json& value) {
    if (!value.is_array()) return std::unexpected(invalid_type(value, kTupleOfTwo));
    std::uint64_t parts[2] = {0, 0};
    const std::size_t present = std::min<std::size_t>(value.size(), 2);
    for (std::size_t i = 0; i < present; ++i) {
        ParamResult<std::uint64_t> part = read_usize(value[i]);
        if (!part) return std::unexpected(std::move(part.error()));
        parts[i] = *part;
    }
    if (value.size() < 2) return std::unexpected(invalid_length(value.size(), kTupleOfTwo));
    if (value.size() > 2) return std::unexpected(invalid_length(value.size(), kFewerElements));
    return std::pair{parts[0], parts[1]};
}

ParamResult<doc::MathPos> read_math_pos(Json& value) {
    doc::MathPos pos;
    ParamResult<void> read = read_record_members(value, kMathPosShape, [&](std::size_t index, Json& member) {
        if (index == 0) {
            return read_into(member, pos.path, [](Json& v) {
                return read_list<std::pair<std::uint64_t, std::uint64_t>>(v, read_math_step);
            });
        }
        return read_into(member, pos.off, [](Json& v) { return read_usize(v); });
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return pos;
}

}  // namespace

ParamResult<doc::TextFrame> read_text_frame(Json& value) {
    doc::TextFrame frame;
    auto f32_of = [](std::string_view key) { return [key](Json& v) { return read_f32(v, key); }; };
    ParamResult<void> read = read_record_members(value, kTextFrameShape, [&](std::size_t index, Json& member) {
        const std::string_view key = kTextFrameKeys[index];
        switch (index) {
            case 0:
                return read_optional_into(member, frame.w, f32_of(key));
            case 1:
                return read_optional_into(member, frame.h, f32_of(key));
            case 2:
                return read_into(member, frame.h_exact, [](Json& v) { return read_bool(v); });
            case 3:
                return read_into(member, frame.x, f32_of(key));
            case 4:
                return read_into(member, frame.y, f32_of(key));
            case 5:
                return read_optional_into(member, frame.x_align, take_string);
            case 6:
                return read_optional_into(member, frame.y_align, take_string);
            case 7:
                return read_into(member, frame.h_anchor, take_string);
            case 8:
                return read_into(member, frame.v_anchor, take_string);
            case 9:
                return read_into(member, frame.wrap, take_string);
            case 10:
                return read_into(member, frame.h_space, f32_of(key));
            default:
                return read_into(member, frame.v_space, f32_of(key));
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return frame;
}

}  // namespace args_detail

template <>
ParamResult<doc::Pos> from_json_value<doc::Pos>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_pos);
}

template <>
ParamResult<doc::MathPos> from_json_value<doc::MathPos>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_math_pos);
}

template <>
ParamResult<doc::TextFrame> from_json_value<doc::TextFrame>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_text_frame);
}

}  // namespace quiltavel::engine
