#include "base/json_buffered.hpp"

namespace quiltavel::base {

bool read_buffered_value(JsonPull& in, BufferedValue& out) {
  const int c = in.peek();
  switch (c) {
    case '{': {
      out.kind = BufferedValue::Kind::Object;
      if (!in.begin_object()) return false;
      for (;;) {
        std::string_view key;
        const int r = in.next_key(key);
        if (r < 0) return false;
        if (r == 0) break;
        BufferedMember& member = out.members.emplace_back();
        member.key.assign(key);
        if (!in.colon() || !read_buffered_value(in, member.value)) return false;
      }
      return in.end_object();
    }
    case '[': {
      out.kind = BufferedValue::Kind::Array;
      if (!in.begin_array()) return false;
      for (;;) {
        const int r = in.next_element();
        if (r < 0) return false;
        if (r == 0) break;
        if (!read_buffered_value(in, out.items.emplace_back())) return false;
      }
      return in.end_array();
    }
    case '"': {
      out.kind = BufferedValue::Kind::String;
      std::string_view s;
      if (!in.read_string(s)) return false;
      out.text.assign(s);
      return true;
    }
    case 't':
      out.kind = BufferedValue::Kind::Bool;
      out.boolean = true;
      return in.read_literal("rue");
    case 'f':
      out.kind = BufferedValue::Kind::Bool;
      out.boolean = false;
      return in.read_literal("alse");
    case 'n':
      out.kind = BufferedValue::Kind::Null;
      return in.read_literal("ull");
    case -1: return in.fail_at_next("EOF while parsing a value");
    default:
      if (c == '-' || (c >= '0' && c <= '9')) {
        out.kind = BufferedValue::Kind::Number;
        return in.read_number(out.number);
      }
      return in.fail_at_next("expected value");
  }
}

}  // namespace quiltavel::base
