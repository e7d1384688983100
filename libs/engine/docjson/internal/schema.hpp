#pragma once

// One field table per record of the document's JSON form, and one driver
// that writes a record to any output and one that reads it from any input.
// A field names its key, its value codec, how to reach the member, and
// whether it is left out when empty (unset, false, zero, no entries, default)
// or required when reading. Codecs are plain tables of function pointers, so
// the templates below only make small accessors and per-type codec tables.

#include <array>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/docjson/internal/json_in.hpp"
#include "engine/docjson/json_out.hpp"

namespace quiltavel::doc {
template <class T>
class HeapOptional;
template <class T>
class Boxed;
class SharedText;
}  // namespace quiltavel::doc

namespace quiltavel::engine::docjson {

// A type tag: overloads of record_spec and enum_spec take it, so that
// argument-dependent lookup finds them at instantiation.
template <class T>
struct Tag {};

struct ValueCodec {
  void (*write)(JsonOut& out, const void* value);
  bool (*read)(JsonIn& in, void* value);
  bool (*is_empty)(const void* value);
};

inline constexpr std::uint8_t kOmitEmpty = 1;  // left out when empty
inline constexpr std::uint8_t kRequired = 2;   // a reading error when absent
inline constexpr std::uint8_t kArrayRequired = 4;  // required in the array form only

struct FieldSpec {
  std::string_view key;
  const ValueCodec* codec;
  const void* (*get)(const void* record);
  void* (*get_mut)(void* record);
  std::uint8_t flags;
};

struct RecordSpec {
  std::string_view name;  // "CharProps": expecting "struct CharProps"
  std::span<const FieldSpec> fields;
  void (*after_read)(void* record) = nullptr;
  // Gives absent members a default other than the member's own: bit i of
  // `seen` is set when field i was read.
  void (*fill_absent)(void* record, std::uint64_t seen) = nullptr;
  // Written as an array of its members (a pair such as [level, start]).
  bool as_tuple = false;
  // Gives the members the values they take when their keys are absent, where
  // these differ from the model's own defaults; called before reading.
  void (*init)(void* record) = nullptr;
};

// Enumeration names in declaration order.
struct EnumAlias {
  std::string_view name;
  unsigned index;
};
struct EnumSpec {
  std::string_view name;
  std::span<const std::string_view> names;
  // Further names accepted when reading, never written.
  std::span<const EnumAlias> aliases = {};
};

void write_record(JsonOut& out, const RecordSpec& spec, const void* record);
// Writes only the members (for tagged records whose tag the caller wrote).
void write_record_members(JsonOut& out, const RecordSpec& spec, const void* record);
bool read_record(JsonIn& in, const RecordSpec& spec, void* record);
// Reads the variant's record of a tagged union from the buffered rest.
bool read_record_with_expect(JsonIn& in, const RecordSpec& spec, void* record, std::string_view expecting);

void write_enum(JsonOut& out, const EnumSpec& spec, unsigned index);
// The index of the name read, or a failure ("unknown variant ...").
bool read_enum(JsonIn& in, const EnumSpec& spec, unsigned& index);
std::string unknown_variant_text(std::string_view name, std::span<const std::string_view> names);
// Finds the index of `name` among `names`.
int find_name(std::span<const std::string_view> names, std::string_view name);

// Scalar readers shared by the codecs.
bool read_f32(JsonIn& in, float& out);
bool read_f64(JsonIn& in, double& out);
bool read_u64_checked(JsonIn& in, std::uint64_t& out, std::uint64_t max, std::string_view expecting);
bool read_i64_checked(JsonIn& in, std::int64_t& out, std::int64_t min, std::int64_t max, std::string_view expecting);
bool read_bool_value(JsonIn& in, bool& out);
bool read_string_value(JsonIn& in, std::string& out);
bool read_char_value(JsonIn& in, char32_t& out);
void write_char_value(JsonOut& out, char32_t c);
// Reads a map key as an unsigned 32-bit number written inside quotes.
bool parse_u32_key(JsonIn& in, std::string_view key, std::uint32_t& out);

// ---- per-type codecs ----

template <class T>
struct CodecFor;  // specialised below or in the record sources

template <class T>
constexpr const ValueCodec* codec_of() {
  return &CodecFor<T>::value;
}

// Records: a `record_spec(Tag<T>)` overload gives the table.
template <class T>
void write_record_erased(JsonOut& out, const void* v) {
  write_record(out, record_spec(Tag<T>{}), v);
}
template <class T>
bool read_record_erased(JsonIn& in, void* v) {
  return read_record(in, record_spec(Tag<T>{}), v);
}
template <class T>
bool record_is_default(const void* v) {
  if constexpr (std::equality_comparable<T>) {
    return *static_cast<const T*>(v) == T{};
  } else {
    return false;
  }
}
template <class T>
struct RecordCodec {
  static constexpr ValueCodec value{&write_record_erased<T>, &read_record_erased<T>, &record_is_default<T>};
};

// Enumerations: an `enum_spec(Tag<T>)` overload gives the names.
template <class E>
void write_enum_erased(JsonOut& out, const void* v) {
  write_enum(out, enum_spec(Tag<E>{}), static_cast<unsigned>(*static_cast<const E*>(v)));
}
template <class E>
bool read_enum_erased(JsonIn& in, void* v) {
  unsigned index = 0;
  if (!read_enum(in, enum_spec(Tag<E>{}), index)) return false;
  *static_cast<E*>(v) = static_cast<E>(index);
  return true;
}
template <class E>
bool enum_is_first(const void* v) {
  return static_cast<unsigned>(*static_cast<const E*>(v)) == 0;
}

template <class T>
struct CodecFor {
  static constexpr ValueCodec value = [] {
    if constexpr (std::is_enum_v<T>) {
      return ValueCodec{&write_enum_erased<T>, &read_enum_erased<T>, &enum_is_first<T>};
    } else {
      return RecordCodec<T>::value;
    }
  }();
};

#define QUILTAVEL_DOCJSON_SCALAR(T) \
  template <>                       \
  struct CodecFor<T> {              \
    static const ValueCodec value;  \
  };
QUILTAVEL_DOCJSON_SCALAR(bool)
QUILTAVEL_DOCJSON_SCALAR(std::uint8_t)
QUILTAVEL_DOCJSON_SCALAR(std::uint32_t)
QUILTAVEL_DOCJSON_SCALAR(std::int32_t)
QUILTAVEL_DOCJSON_SCALAR(std::uint64_t)
QUILTAVEL_DOCJSON_SCALAR(std::int64_t)
QUILTAVEL_DOCJSON_SCALAR(float)
QUILTAVEL_DOCJSON_SCALAR(double)
QUILTAVEL_DOCJSON_SCALAR(char32_t)
QUILTAVEL_DOCJSON_SCALAR(std::string)
QUILTAVEL_DOCJSON_SCALAR(doc::SharedText)
#undef QUILTAVEL_DOCJSON_SCALAR

// std::optional<T>, doc::HeapOptional<T>, doc::Boxed<T>, std::shared_ptr<const T>:
// null when unset.
template <class O, class T>
struct OptionalCodec {
  static void write(JsonOut& out, const void* v) {
    const O& o = *static_cast<const O*>(v);
    if (o) {
      codec_of<T>()->write(out, &*o);
    } else {
      out.null();
    }
  }
  static bool read(JsonIn& in, void* v) {
    O& o = *static_cast<O*>(v);
    if (in.peek() == JsonIn::Kind::Null) {
      o = O{};
      return in.read_null();
    }
    T value{};
    if (!codec_of<T>()->read(in, &value)) return false;
    if constexpr (requires { o = std::make_shared<const T>(std::move(value)); } &&
                  std::is_same_v<O, std::shared_ptr<const T>>) {
      o = std::make_shared<const T>(std::move(value));
    } else {
      o = std::move(value);
    }
    return true;
  }
  static bool is_empty(const void* v) { return !*static_cast<const O*>(v); }
  static constexpr ValueCodec value{&write, &read, &is_empty};
};
template <class T>
struct CodecFor<std::optional<T>> : OptionalCodec<std::optional<T>, T> {};
template <class T>
struct CodecFor<doc::HeapOptional<T>> : OptionalCodec<doc::HeapOptional<T>, T> {};
template <class T>
struct CodecFor<doc::Boxed<T>> : OptionalCodec<doc::Boxed<T>, T> {};
template <class T>
struct CodecFor<std::shared_ptr<const T>> : OptionalCodec<std::shared_ptr<const T>, T> {};

template <class T>
struct CodecFor<std::vector<T>> {
  static void write(JsonOut& out, const void* v) {
    out.begin_array();
    for (const T& item : *static_cast<const std::vector<T>*>(v)) codec_of<T>()->write(out, &item);
    out.end_array();
  }
  static bool read(JsonIn& in, void* v) {
    auto& list = *static_cast<std::vector<T>*>(v);
    list.clear();
    if (in.peek() != JsonIn::Kind::Array) return in.invalid_type("a sequence");
    if (!in.begin_array()) return false;
    for (;;) {
      const int r = in.next_element();
      if (r < 0) return false;
      if (r == 0) break;
      if (!codec_of<T>()->read(in, &list.emplace_back())) return false;
    }
    return in.end_array();
  }
  static bool is_empty(const void* v) { return static_cast<const std::vector<T>*>(v)->empty(); }
  static constexpr ValueCodec value{&write, &read, &is_empty};
};

// Fixed arrays: "an array of length N".
bool begin_fixed_array(JsonIn& in, std::string_view expecting);
bool fixed_array_element(JsonIn& in, std::size_t index, std::string_view expecting);
template <class T, std::size_t N>
struct CodecFor<std::array<T, N>> {
  static constexpr std::string_view expecting() {
    if constexpr (N == 4) {
      return "an array of length 4";
    } else {
      return "an array of length 3";
    }
  }
  static void write(JsonOut& out, const void* v) {
    out.begin_array();
    for (const T& item : *static_cast<const std::array<T, N>*>(v)) codec_of<T>()->write(out, &item);
    out.end_array();
  }
  static bool read(JsonIn& in, void* v) {
    auto& arr = *static_cast<std::array<T, N>*>(v);
    if (!begin_fixed_array(in, expecting())) return false;
    for (std::size_t i = 0; i < N; ++i) {
      if (!fixed_array_element(in, i, expecting()) || !codec_of<T>()->read(in, &arr[i])) return false;
    }
    return in.end_array();
  }
  static bool is_empty(const void*) { return false; }
  static constexpr ValueCodec value{&write, &read, &is_empty};
};

template <class A, class B>
struct CodecFor<std::pair<A, B>> {
  static void write(JsonOut& out, const void* v) {
    const auto& p = *static_cast<const std::pair<A, B>*>(v);
    out.begin_array();
    codec_of<A>()->write(out, &p.first);
    codec_of<B>()->write(out, &p.second);
    out.end_array();
  }
  static bool read(JsonIn& in, void* v) {
    auto& p = *static_cast<std::pair<A, B>*>(v);
    if (!begin_fixed_array(in, "a tuple of size 2")) return false;
    if (!fixed_array_element(in, 0, "a tuple of size 2") || !codec_of<A>()->read(in, &p.first)) return false;
    if (!fixed_array_element(in, 1, "a tuple of size 2") || !codec_of<B>()->read(in, &p.second)) return false;
    return in.end_array();
  }
  static bool is_empty(const void*) { return false; }
  static constexpr ValueCodec value{&write, &read, &is_empty};
};

// Maps keyed by text, by unsigned numbers (written in quotes) or by
// enumeration names; a repeated key replaces the earlier entry.
template <class K, class V, class C>
struct CodecFor<std::map<K, V, C>> {
  using Map = std::map<K, V, C>;
  static void write(JsonOut& out, const void* v) {
    out.begin_object();
    for (const auto& [k, value] : *static_cast<const Map*>(v)) {
      if constexpr (std::is_same_v<K, std::string>) {
        out.key(k);
      } else if constexpr (std::is_enum_v<K>) {
        out.key(enum_spec(Tag<K>{}).names[static_cast<unsigned>(k)]);
      } else {
        out.key(std::to_string(k));
      }
      codec_of<V>()->write(out, &value);
    }
    out.end_object();
  }
  static bool read(JsonIn& in, void* v) {
    Map& map = *static_cast<Map*>(v);
    map.clear();
    if (in.peek() != JsonIn::Kind::Object) return in.invalid_type("a map");
    if (!in.begin_object()) return false;
    for (;;) {
      std::string_view key;
      const int r = in.next_key(key);
      if (r < 0) return false;
      if (r == 0) break;
      K k{};
      if constexpr (std::is_same_v<K, std::string>) {
        k.assign(key);
      } else if constexpr (std::is_enum_v<K>) {
        const int index = find_name(enum_spec(Tag<K>{}).names, key);
        if (index < 0) return in.fail(unknown_variant_text(key, enum_spec(Tag<K>{}).names));
        k = static_cast<K>(index);
      } else {
        std::uint32_t number = 0;
        if (!parse_u32_key(in, key, number)) return false;
        k = number;
      }
      if (!in.enter_value()) return false;
      V value{};
      if (!codec_of<V>()->read(in, &value)) return false;
      map.insert_or_assign(std::move(k), std::move(value));
    }
    return in.end_object();
  }
  static bool is_empty(const void* v) { return static_cast<const Map*>(v)->empty(); }
  static constexpr ValueCodec value{&write, &read, &is_empty};
};

// ---- field builders ----

template <class M>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
  using Class = C;
  using Type = T;
};

template <auto Member>
const void* member_get(const void* record) {
  using C = typename MemberTraits<decltype(Member)>::Class;
  return &(static_cast<const C*>(record)->*Member);
}
template <auto Member>
void* member_get_mut(void* record) {
  using C = typename MemberTraits<decltype(Member)>::Class;
  return &(static_cast<C*>(record)->*Member);
}

// A field read through the codec of the member's own type.
template <auto Member>
constexpr FieldSpec field(std::string_view key, std::uint8_t flags = 0) {
  using T = typename MemberTraits<decltype(Member)>::Type;
  return FieldSpec{key, codec_of<T>(), &member_get<Member>, &member_get_mut<Member>, flags};
}
// A field with a codec of its own.
template <auto Member>
constexpr FieldSpec field_with(std::string_view key, const ValueCodec* codec, std::uint8_t flags = 0) {
  return FieldSpec{key, codec, &member_get<Member>, &member_get_mut<Member>, flags};
}

}  // namespace quiltavel::engine::docjson

namespace quiltavel::engine::docjson {

// A field that reaches a member of a member (`Outer` then `Inner`).
template <auto Outer, auto Inner>
const void* nested_member_get(const void* record) {
  using C = typename MemberTraits<decltype(Outer)>::Class;
  return &((static_cast<const C*>(record)->*Outer).*Inner);
}
template <auto Outer, auto Inner>
void* nested_member_get_mut(void* record) {
  using C = typename MemberTraits<decltype(Outer)>::Class;
  return &((static_cast<C*>(record)->*Outer).*Inner);
}
template <auto Outer, auto Inner>
constexpr FieldSpec nested_field(std::string_view key, std::uint8_t flags = 0) {
  using T = typename MemberTraits<decltype(Inner)>::Type;
  return FieldSpec{key, codec_of<T>(), &nested_member_get<Outer, Inner>, &nested_member_get_mut<Outer, Inner>, flags};
}

}  // namespace quiltavel::engine::docjson
