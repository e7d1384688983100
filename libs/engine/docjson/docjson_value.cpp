#include "engine/docjson/docjson_value.hpp"

#include "engine/docjson/internal/record_tables.hpp"
#include "engine/docjson/value_out.hpp"

namespace quiltavel::engine {
namespace {

nlohmann::json docjson_value_of(const docjson::ValueCodec& codec, const void* value) {
  ValueOut out;
  codec.write(out, value);
  return out.take();
}

// Replays a value tree as a buffered value, so that the readers of the
// text forms read it under the same rules.
void value_to_buffered(const nlohmann::json& value, base::BufferedValue& out) {
  using K = base::BufferedValue::Kind;
  switch (value.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded: out.kind = K::Null; break;
    case nlohmann::json::value_t::boolean:
      out.kind = K::Bool;
      out.boolean = value.get<bool>();
      break;
    case nlohmann::json::value_t::number_unsigned:
      out.kind = K::Number;
      out.number.kind = base::JsonNumber::Kind::Unsigned;
      out.number.u = value.get<std::uint64_t>();
      break;
    case nlohmann::json::value_t::number_integer: {
      out.kind = K::Number;
      const auto i = value.get<std::int64_t>();
      if (i >= 0) {
        out.number.kind = base::JsonNumber::Kind::Unsigned;
        out.number.u = static_cast<std::uint64_t>(i);
      } else {
        out.number.kind = base::JsonNumber::Kind::Signed;
        out.number.i = i;
      }
      break;
    }
    case nlohmann::json::value_t::number_float:
      out.kind = K::Number;
      out.number.kind = base::JsonNumber::Kind::Float;
      out.number.f = value.get<double>();
      break;
    case nlohmann::json::value_t::string:
      out.kind = K::String;
      out.text = value.get<std::string>();
      break;
    case nlohmann::json::value_t::array:
      out.kind = K::Array;
      for (const auto& item : value) value_to_buffered(item, out.items.emplace_back());
      break;
    case nlohmann::json::value_t::object:
      out.kind = K::Object;
      for (auto it = value.begin(); it != value.end(); ++it) {
        base::BufferedMember& m = out.members.emplace_back();
        m.key = it.key();
        value_to_buffered(it.value(), m.value);
      }
      break;
    case nlohmann::json::value_t::binary: out.kind = K::Null; break;
  }
}

}  // namespace

nlohmann::json document_to_value(const doc::Document& document) {
  return docjson_value_of(*docjson::codec_of<doc::Document>(), &document);
}
nlohmann::json char_props_json(const doc::CharProps& props) {
  return docjson_value_of(*docjson::codec_of<doc::CharProps>(), &props);
}
nlohmann::json para_props_json(const doc::ParaProps& props) {
  return docjson_value_of(*docjson::codec_of<doc::ParaProps>(), &props);
}
nlohmann::json section_props_json(const doc::SectionProps& props) {
  return docjson_value_of(*docjson::codec_of<doc::SectionProps>(), &props);
}

std::expected<doc::TextFill, std::string> text_fill_from_value(const nlohmann::json& value) {
  base::BufferedValue buffered;
  value_to_buffered(value, buffered);
  docjson::BufferedIn in(buffered);
  doc::TextFill fill;
  if (!docjson::codec_of<doc::TextFill>()->read(in, &fill)) return std::unexpected(in.message());
  return fill;
}

}  // namespace quiltavel::engine
