#include "engine/docjson/internal/tagged.hpp"

namespace quiltavel::engine::docjson {
namespace {

bool tagged_tag_value(const base::BufferedValue& value, const TaggedUnion& u, unsigned& index, std::string& error) {
  using K = base::BufferedValue::Kind;
  if (value.kind == K::String) {
    const int found = find_name(u.tags, value.text);
    if (found < 0) {
      error = unknown_variant_text(value.text, u.tags);
      return false;
    }
    index = static_cast<unsigned>(found);
    return true;
  }
  if (value.kind == K::Number && value.number.kind == base::JsonNumber::Kind::Unsigned) {
    if (value.number.u >= u.tags.size()) {
      error = "invalid value: " + value.number.found_text() + ", expected variant index 0 <= i < " +
              std::to_string(u.tags.size());
      return false;
    }
    index = static_cast<unsigned>(value.number.u);
    return true;
  }
  error = "invalid type: " + found_text(value) + ", expected variant identifier";
  return false;
}

}  // namespace

void write_tagged(JsonOut& out, const TaggedUnion& u, unsigned index, const RecordSpec& spec, const void* record) {
  out.begin_object();
  out.key(u.tag_key);
  out.string(u.tags[index]);
  write_record_members(out, spec, record);
  out.end_object();
}

bool read_tag(JsonIn& in, const TaggedUnion& u, unsigned& index, base::BufferedValue& rest) {
  using K = base::BufferedValue::Kind;
  base::BufferedValue storage;
  const base::BufferedValue* value = nullptr;
  if (!in.gather(value, storage)) return false;
  const bool owned = value == &storage;
  std::string error;
  if (value->kind == K::Object) {
    rest.kind = K::Object;
    bool found = false;
    for (std::size_t i = 0; i < value->members.size(); ++i) {
      const base::BufferedMember& m = value->members[i];
      if (m.key == u.tag_key) {
        if (found) return in.fail("duplicate field `" + std::string(u.tag_key) + "`");
        found = true;
        if (!tagged_tag_value(m.value, u, index, error)) return in.fail(error);
        continue;
      }
      if (owned) {
        rest.members.push_back(std::move(storage.members[i]));
      } else {
        rest.members.push_back(m);
      }
    }
    if (!found) return in.fail("missing field `" + std::string(u.tag_key) + "`");
    return true;
  }
  if (value->kind == K::Array) {
    if (value->items.empty()) return in.fail("missing field `" + std::string(u.tag_key) + "`");
    if (!tagged_tag_value(value->items[0], u, index, error)) return in.fail(error);
    rest.kind = K::Array;
    for (std::size_t i = 1; i < value->items.size(); ++i) {
      if (owned) {
        rest.items.push_back(std::move(storage.items[i]));
      } else {
        rest.items.push_back(value->items[i]);
      }
    }
    return true;
  }
  return in.fail("invalid type: " + found_text(*value) + ", expected internally tagged enum " +
                 std::string(u.union_name));
}

bool read_tagged_rest(JsonIn& in, const TaggedUnion& u, unsigned index, const base::BufferedValue& rest,
                      const RecordSpec& spec, void* record) {
  BufferedIn sub(rest);
  const std::string expecting =
      "struct variant " + std::string(u.union_name) + "::" + std::string(u.variant_names[index]);
  if (read_record_with_expect(sub, spec, record, expecting)) return true;
  return in.fail(sub.message());
}

}  // namespace quiltavel::engine::docjson
