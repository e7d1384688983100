#pragma once

// Tagged unions of the document's JSON form: one object whose tag member
// (under "kind", "type" or "t") names the variant beside the variant's own
// members. Reading gathers the object, takes the tag out wherever it stands
// and reads the variant's record from what is left.

#include <variant>

#include "engine/docjson/internal/schema.hpp"

namespace quiltavel::engine::docjson {

struct TaggedUnion {
  std::string_view union_name;  // "Block"
  std::string_view tag_key;     // "kind"
  std::span<const std::string_view> tags;           // "para", "table"
  std::span<const std::string_view> variant_names;  // "Para", "Table"
};

// Writes the object: the tag first, then the record's members.
void write_tagged(JsonOut& out, const TaggedUnion& u, unsigned index, const RecordSpec& spec, const void* record);

// Gathers the next value and splits it into the variant's index and the
// rest; fails on a missing, repeated or unknown tag.
bool read_tag(JsonIn& in, const TaggedUnion& u, unsigned& index, base::BufferedValue& rest);
// Reads the variant's record from `rest`; a failure is passed to `in`.
bool read_tagged_rest(JsonIn& in, const TaggedUnion& u, unsigned index, const base::BufferedValue& rest,
                      const RecordSpec& spec, void* record);

template <class V, std::size_t... I>
void* emplace_variant_index(V& v, std::size_t index, std::index_sequence<I...>) {
  void* p = nullptr;
  ((index == I ? (v = std::variant_alternative_t<I, V>{}, p = &std::get<I>(v), 0) : 0), ...);
  return p;
}

template <class V, std::size_t... I>
const RecordSpec& variant_spec(std::size_t index, std::index_sequence<I...>) {
  static const RecordSpec* const specs[] = {&record_spec(Tag<std::variant_alternative_t<I, V>>{})...};
  return *specs[index];
}

// Traits: `using Holder`, `using Variant`, `static Variant& get(Holder&)`,
// `static const TaggedUnion& info()`.
template <class Traits>
struct TaggedCodec {
  using Holder = typename Traits::Holder;
  using V = typename Traits::Variant;
  static constexpr auto kSeq = std::make_index_sequence<std::variant_size_v<V>>{};
  static void write(JsonOut& out, const void* v) {
    const V& var = Traits::get(*const_cast<Holder*>(static_cast<const Holder*>(v)));
    const unsigned index = static_cast<unsigned>(var.index());
    std::visit([&](const auto& alt) { write_tagged(out, Traits::info(), index, variant_spec<V>(index, kSeq), &alt); },
               var);
  }
  static bool read(JsonIn& in, void* v) {
    unsigned index = 0;
    base::BufferedValue rest;
    if (!read_tag(in, Traits::info(), index, rest)) return false;
    V& var = Traits::get(*static_cast<Holder*>(v));
    void* alt = emplace_variant_index(var, index, kSeq);
    return read_tagged_rest(in, Traits::info(), index, rest, variant_spec<V>(index, kSeq), alt);
  }
  static bool is_empty(const void*) { return false; }
  static constexpr ValueCodec value{&write, &read, &is_empty};
};

}  // namespace quiltavel::engine::docjson
