#include "engine/docjson/internal/schema.hpp"

#include <bitset>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"
#include "doc/shared_text.hpp"

namespace quiltavel::engine::docjson {
namespace {

constexpr std::size_t kMaxRecordFields = 64;

std::string record_expecting(const RecordSpec& spec) { return "struct " + std::string(spec.name); }

bool read_record_object(JsonIn& in, const RecordSpec& spec, void* record) {
  std::bitset<kMaxRecordFields> seen;
  const std::size_t count = spec.fields.size();
  if (!in.begin_object()) return false;
  for (;;) {
    std::string_view key;
    const int r = in.next_key(key);
    if (r < 0) return false;
    if (r == 0) break;
    std::size_t index = 0;
    while (index < count && spec.fields[index].key != key) ++index;
    if (index == count) {
      if (!in.enter_value() || !in.skip_value()) return false;
      continue;
    }
    if (seen[index]) return in.fail("duplicate field `" + std::string(key) + "`");
    seen.set(index);
    const FieldSpec& f = spec.fields[index];
    if (!in.enter_value() || !f.codec->read(in, f.get_mut(record))) return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!seen[i] && (spec.fields[i].flags & kRequired) != 0)
      return in.fail("missing field `" + std::string(spec.fields[i].key) + "`");
  }
  if (spec.fill_absent != nullptr) spec.fill_absent(record, seen.to_ullong());
  return in.end_object();
}

bool read_record_array(JsonIn& in, const RecordSpec& spec, void* record, std::string_view expecting) {
  const std::size_t count = spec.fields.size();
  if (!in.begin_array()) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const int r = in.next_element();
    if (r < 0) return false;
    if (r == 0) {
      for (std::size_t j = i; j < count; ++j) {
        if ((spec.fields[j].flags & (kRequired | kArrayRequired)) != 0) {
          if (spec.as_tuple)
            return in.fail("invalid length " + std::to_string(i) + ", expected a tuple of size " + std::to_string(count));
          return in.fail("invalid length " + std::to_string(i) + ", expected " + std::string(expecting) + " with " +
                         std::to_string(count) + (count == 1 ? " element" : " elements"));
        }
      }
      if (spec.fill_absent != nullptr) spec.fill_absent(record, (std::uint64_t{1} << i) - 1);
      return in.end_array();
    }
    const FieldSpec& f = spec.fields[i];
    if (!f.codec->read(in, f.get_mut(record))) return false;
  }
  return in.end_record_array(count);
}

}  // namespace

void write_record_members(JsonOut& out, const RecordSpec& spec, const void* record) {
  for (const FieldSpec& f : spec.fields) {
    const void* value = f.get(record);
    if ((f.flags & kOmitEmpty) != 0 && f.codec->is_empty(value)) continue;
    out.key(f.key);
    f.codec->write(out, value);
  }
}

void write_record(JsonOut& out, const RecordSpec& spec, const void* record) {
  if (spec.as_tuple) {
    out.begin_array();
    for (const FieldSpec& f : spec.fields) f.codec->write(out, f.get(record));
    out.end_array();
    return;
  }
  out.begin_object();
  write_record_members(out, spec, record);
  out.end_object();
}

bool read_record_with_expect(JsonIn& in, const RecordSpec& spec, void* record, std::string_view expecting) {
  bool ok = false;
  if (spec.as_tuple && in.peek() != JsonIn::Kind::Array)
    return in.invalid_type("a tuple of size " + std::to_string(spec.fields.size()));
  const JsonIn::Kind kind = in.peek();
  if (spec.init != nullptr && (kind == JsonIn::Kind::Object || kind == JsonIn::Kind::Array)) spec.init(record);
  switch (kind) {
    case JsonIn::Kind::Object: ok = read_record_object(in, spec, record); break;
    case JsonIn::Kind::Array: ok = read_record_array(in, spec, record, expecting); break;
    default: return in.invalid_type(expecting);
  }
  if (ok && spec.after_read != nullptr) spec.after_read(record);
  return ok;
}

bool read_record(JsonIn& in, const RecordSpec& spec, void* record) {
  return read_record_with_expect(in, spec, record, record_expecting(spec));
}

int find_name(std::span<const std::string_view> names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

std::string unknown_variant_text(std::string_view name, std::span<const std::string_view> names) {
  std::string out = "unknown variant `" + std::string(name) + "`, expected ";
  if (names.empty()) return out + "nothing";
  if (names.size() == 1) return out + "`" + std::string(names[0]) + "`";
  if (names.size() == 2) return out + "`" + std::string(names[0]) + "` or `" + std::string(names[1]) + "`";
  out += "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += "`" + std::string(names[i]) + "`";
  }
  return out;
}

void write_enum(JsonOut& out, const EnumSpec& spec, unsigned index) {
  out.string(index < spec.names.size() ? spec.names[index] : std::string_view{});
}

namespace {

int find_enum_name(const EnumSpec& spec, std::string_view name) {
  const int found = find_name(spec.names, name);
  if (found >= 0) return found;
  for (const EnumAlias& alias : spec.aliases)
    if (alias.name == name) return static_cast<int>(alias.index);
  return -1;
}

}  // namespace

bool read_enum(JsonIn& in, const EnumSpec& spec, unsigned& index) {
  const JsonIn::Kind kind = in.peek();
  if (kind == JsonIn::Kind::String) {
    std::string_view name;
    if (!in.read_string(name)) return false;
    const int found = find_enum_name(spec, name);
    if (found < 0) return in.fail(unknown_variant_text(name, spec.names));
    index = static_cast<unsigned>(found);
    return true;
  }
  if (kind == JsonIn::Kind::Object) {
    // {"name": null}: the object form of a name.
    if (!in.begin_object()) return false;
    std::string_view name;
    const int r = in.next_key(name);
    if (r < 0) return false;
    if (r == 0) return in.invalid_type("map with a single key") && false;
    const int found = find_enum_name(spec, name);
    if (found < 0) return in.fail(unknown_variant_text(name, spec.names));
    index = static_cast<unsigned>(found);
    if (!in.enter_value()) return false;
    const JsonIn::Kind value_kind = in.peek();
    if (value_kind == JsonIn::Kind::Null) {
      if (!in.read_null()) return false;
    } else if (value_kind == JsonIn::Kind::Object) {
      // An empty object stands for no data as well.
      if (!in.begin_object()) return false;
      std::string_view inner;
      const int ir = in.next_key(inner);
      if (ir != 0) return ir < 0 ? false : in.invalid_type("unit");
      if (!in.end_object()) return false;
    } else {
      return in.invalid_type("unit");
    }
    std::string_view extra;
    const int more = in.next_key(extra);
    if (more < 0) return false;
    if (more > 0) return in.fail("invalid type: map, expected map with a single key");
    return in.end_object();
  }
  if (kind == JsonIn::Kind::Bad || kind == JsonIn::Kind::End) return in.invalid_type("string or map");
  return in.invalid_type("string or map");
}

bool read_f64(JsonIn& in, double& out) {
  if (in.peek() != JsonIn::Kind::Number) return in.invalid_type("f64");
  base::JsonNumber n;
  if (!in.read_number(n)) return false;
  switch (n.kind) {
    case base::JsonNumber::Kind::Unsigned: out = static_cast<double>(n.u); break;
    case base::JsonNumber::Kind::Signed: out = static_cast<double>(n.i); break;
    case base::JsonNumber::Kind::Float: out = n.f; break;
  }
  return true;
}

bool read_f32(JsonIn& in, float& out) {
  if (in.peek() != JsonIn::Kind::Number) return in.invalid_type("f32");
  base::JsonNumber n;
  if (!in.read_number(n)) return false;
  double d = 0.0;
  switch (n.kind) {
    case base::JsonNumber::Kind::Unsigned: d = static_cast<double>(n.u); break;
    case base::JsonNumber::Kind::Signed: d = static_cast<double>(n.i); break;
    case base::JsonNumber::Kind::Float: d = n.f; break;
  }
  const float f = static_cast<float>(d);
  // The model holds finite numbers only: a number beyond the f32 range is
  // refused rather than stored as an infinity.
  if (!std::isfinite(f)) return in.invalid_value(n.found_text(), "f32");
  out = f;
  return true;
}

bool read_u64_checked(JsonIn& in, std::uint64_t& out, std::uint64_t max, std::string_view expecting) {
  if (in.peek() != JsonIn::Kind::Number) return in.invalid_type(expecting);
  base::JsonNumber n;
  if (!in.read_number(n)) return false;
  switch (n.kind) {
    case base::JsonNumber::Kind::Unsigned:
      if (n.u > max) return in.invalid_value(n.found_text(), expecting);
      out = n.u;
      return true;
    case base::JsonNumber::Kind::Signed: return in.invalid_value(n.found_text(), expecting);
    case base::JsonNumber::Kind::Float: break;
  }
  return in.fail("invalid type: " + n.found_text() + ", expected " + std::string(expecting));
}

bool read_i64_checked(JsonIn& in, std::int64_t& out, std::int64_t min, std::int64_t max, std::string_view expecting) {
  if (in.peek() != JsonIn::Kind::Number) return in.invalid_type(expecting);
  base::JsonNumber n;
  if (!in.read_number(n)) return false;
  switch (n.kind) {
    case base::JsonNumber::Kind::Unsigned:
      if (n.u > static_cast<std::uint64_t>(max)) return in.invalid_value(n.found_text(), expecting);
      out = static_cast<std::int64_t>(n.u);
      return true;
    case base::JsonNumber::Kind::Signed:
      if (n.i < min || n.i > max) return in.invalid_value(n.found_text(), expecting);
      out = n.i;
      return true;
    case base::JsonNumber::Kind::Float: break;
  }
  return in.fail("invalid type: " + n.found_text() + ", expected " + std::string(expecting));
}

bool read_bool_value(JsonIn& in, bool& out) {
  if (in.peek() != JsonIn::Kind::Bool) return in.invalid_type("a boolean");
  return in.read_bool(out);
}

bool read_string_value(JsonIn& in, std::string& out) {
  if (in.peek() != JsonIn::Kind::String) return in.invalid_type("a string");
  std::string_view s;
  if (!in.read_string(s)) return false;
  out.assign(s);
  return true;
}

bool read_char_value(JsonIn& in, char32_t& out) {
  if (in.peek() != JsonIn::Kind::String) return in.invalid_type("a character");
  std::string_view s;
  if (!in.read_string(s)) return false;
  std::size_t pos = 0;
  const char32_t c = s.empty() ? 0 : base::decode_utf8(s, pos);
  if (s.empty() || pos != s.size()) return in.invalid_value(found_string_text(s), "a character");
  out = c;
  return true;
}

void write_char_value(JsonOut& out, char32_t c) {
  std::string text;
  base::append_utf8(text, c);
  out.string(text);
}

bool parse_u32_key(JsonIn& in, std::string_view key, std::uint32_t& out) {
  std::uint64_t v = 0;
  const auto res = std::from_chars(key.data(), key.data() + key.size(), v);
  if (key.empty() || res.ec != std::errc() || res.ptr != key.data() + key.size())
    return in.fail("invalid value: expected key to be a number in quotes");
  if (v > std::numeric_limits<std::uint32_t>::max()) return in.invalid_value("integer `" + std::to_string(v) + "`", "u32");
  out = static_cast<std::uint32_t>(v);
  return true;
}

bool begin_fixed_array(JsonIn& in, std::string_view expecting) {
  if (in.peek() != JsonIn::Kind::Array) return in.invalid_type(expecting);
  return in.begin_array();
}

bool fixed_array_element(JsonIn& in, std::size_t index, std::string_view expecting) {
  const int r = in.next_element();
  if (r < 0) return false;
  if (r == 0) return in.fail("invalid length " + std::to_string(index) + ", expected " + std::string(expecting));
  return true;
}

// ---- scalar codecs ----

namespace {

template <class T>
bool scalar_is_zero(const void* v) {
  return *static_cast<const T*>(v) == T{};
}

void write_bool_erased(JsonOut& out, const void* v) { out.boolean(*static_cast<const bool*>(v)); }
bool read_bool_erased(JsonIn& in, void* v) { return read_bool_value(in, *static_cast<bool*>(v)); }

template <class T>
void write_unsigned_erased(JsonOut& out, const void* v) {
  out.unsigned_int(*static_cast<const T*>(v));
}
template <class T>
bool read_unsigned_erased(JsonIn& in, void* v) {
  static constexpr std::string_view kNames[] = {"u8", "u32", "u64"};
  const std::string_view name = sizeof(T) == 1 ? kNames[0] : sizeof(T) == 4 ? kNames[1] : kNames[2];
  std::uint64_t value = 0;
  if (!read_u64_checked(in, value, std::numeric_limits<T>::max(), name)) return false;
  *static_cast<T*>(v) = static_cast<T>(value);
  return true;
}
template <class T>
void write_signed_erased(JsonOut& out, const void* v) {
  out.signed_int(*static_cast<const T*>(v));
}
template <class T>
bool read_signed_erased(JsonIn& in, void* v) {
  std::int64_t value = 0;
  if (!read_i64_checked(in, value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                        sizeof(T) == 4 ? "i32" : "i64"))
    return false;
  *static_cast<T*>(v) = static_cast<T>(value);
  return true;
}

void write_f32_erased(JsonOut& out, const void* v) { out.f32(*static_cast<const float*>(v)); }
bool read_f32_erased(JsonIn& in, void* v) { return read_f32(in, *static_cast<float*>(v)); }
void write_f64_erased(JsonOut& out, const void* v) { out.f64(*static_cast<const double*>(v)); }
bool read_f64_erased(JsonIn& in, void* v) { return read_f64(in, *static_cast<double*>(v)); }
void write_char_erased(JsonOut& out, const void* v) { write_char_value(out, *static_cast<const char32_t*>(v)); }
bool read_char_erased(JsonIn& in, void* v) { return read_char_value(in, *static_cast<char32_t*>(v)); }
void write_string_erased(JsonOut& out, const void* v) { out.string(*static_cast<const std::string*>(v)); }
bool read_string_erased(JsonIn& in, void* v) { return read_string_value(in, *static_cast<std::string*>(v)); }
bool string_is_empty(const void* v) { return static_cast<const std::string*>(v)->empty(); }

void write_shared_text_erased(JsonOut& out, const void* v) {
  const auto& t = *static_cast<const doc::SharedText*>(v);
  if (t.has_value()) {
    out.string(*t);
  } else {
    out.null();
  }
}
bool read_shared_text_erased(JsonIn& in, void* v) {
  auto& t = *static_cast<doc::SharedText*>(v);
  if (in.peek() == JsonIn::Kind::Null) {
    t.reset();
    return in.read_null();
  }
  std::string s;
  if (!read_string_value(in, s)) return false;
  t = std::move(s);
  return true;
}
bool shared_text_is_empty(const void* v) { return !static_cast<const doc::SharedText*>(v)->has_value(); }

}  // namespace

const ValueCodec CodecFor<bool>::value{&write_bool_erased, &read_bool_erased, &scalar_is_zero<bool>};
const ValueCodec CodecFor<std::uint8_t>::value{&write_unsigned_erased<std::uint8_t>,
                                               &read_unsigned_erased<std::uint8_t>, &scalar_is_zero<std::uint8_t>};
const ValueCodec CodecFor<std::uint32_t>::value{&write_unsigned_erased<std::uint32_t>,
                                                &read_unsigned_erased<std::uint32_t>, &scalar_is_zero<std::uint32_t>};
const ValueCodec CodecFor<std::uint64_t>::value{&write_unsigned_erased<std::uint64_t>,
                                                &read_unsigned_erased<std::uint64_t>, &scalar_is_zero<std::uint64_t>};
const ValueCodec CodecFor<std::int32_t>::value{&write_signed_erased<std::int32_t>, &read_signed_erased<std::int32_t>,
                                               &scalar_is_zero<std::int32_t>};
const ValueCodec CodecFor<std::int64_t>::value{&write_signed_erased<std::int64_t>, &read_signed_erased<std::int64_t>,
                                               &scalar_is_zero<std::int64_t>};
const ValueCodec CodecFor<float>::value{&write_f32_erased, &read_f32_erased, &scalar_is_zero<float>};
const ValueCodec CodecFor<double>::value{&write_f64_erased, &read_f64_erased, &scalar_is_zero<double>};
const ValueCodec CodecFor<char32_t>::value{&write_char_erased, &read_char_erased, &scalar_is_zero<char32_t>};
const ValueCodec CodecFor<std::string>::value{&write_string_erased, &read_string_erased, &string_is_empty};
const ValueCodec CodecFor<doc::SharedText>::value{&write_shared_text_erased, &read_shared_text_erased,
                                                  &shared_text_is_empty};

}  // namespace quiltavel::engine::docjson
