#include "engine/docjson/internal/json_in.hpp"

namespace quiltavel::engine::docjson {

std::string found_string_text(std::string_view text) {
  std::string out = "string \"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

std::string found_text(const base::BufferedValue& value) {
  using K = base::BufferedValue::Kind;
  switch (value.kind) {
    case K::Null: return "null";
    case K::Bool: return value.boolean ? "boolean `true`" : "boolean `false`";
    case K::Number: return value.number.found_text();
    case K::String: return found_string_text(value.text);
    case K::Array: return "sequence";
    case K::Object: return "map";
  }
  return "null";
}

JsonIn::Kind TextIn::peek() {
  const int c = pull_.peek();
  switch (c) {
    case '{': return Kind::Object;
    case '[': return Kind::Array;
    case '"': return Kind::String;
    case 't':
    case 'f': return Kind::Bool;
    case 'n': return Kind::Null;
    case -1: return Kind::End;
    default: return c == '-' || (c >= '0' && c <= '9') ? Kind::Number : Kind::Bad;
  }
}

bool TextIn::read_bool(bool& out) {
  out = pull_.peek() == 't';
  return pull_.read_literal(out ? "rue" : "alse");
}

bool TextIn::gather(const base::BufferedValue*& out, base::BufferedValue& storage) {
  out = &storage;
  return base::read_buffered_value(pull_, storage);
}

bool TextIn::invalid_type(std::string_view expected) {
  std::string found;
  switch (peek()) {
    case Kind::Null:
      if (!read_null()) return false;
      found = "null";
      break;
    case Kind::Bool: {
      bool b = false;
      if (!read_bool(b)) return false;
      found = b ? "boolean `true`" : "boolean `false`";
      break;
    }
    case Kind::Number: {
      base::JsonNumber n;
      if (!read_number(n)) return false;
      found = n.found_text();
      break;
    }
    case Kind::String: {
      std::string_view s;
      if (!read_string(s)) return false;
      found = found_string_text(s);
      break;
    }
    case Kind::Array: found = "sequence"; break;
    case Kind::Object: found = "map"; break;
    case Kind::Bad: return pull_.fail_at_next("expected value");
    case Kind::End: return pull_.fail_at_next("EOF while parsing a value");
  }
  return fail("invalid type: " + found + ", expected " + std::string(expected));
}

JsonIn::Kind BufferedIn::peek() {
  using K = base::BufferedValue::Kind;
  if (cur_ == nullptr) return Kind::End;
  switch (cur_->kind) {
    case K::Null: return Kind::Null;
    case K::Bool: return Kind::Bool;
    case K::Number: return Kind::Number;
    case K::String: return Kind::String;
    case K::Array: return Kind::Array;
    case K::Object: return Kind::Object;
  }
  return Kind::Bad;
}

bool BufferedIn::begin_object() {
  frames_.push_back({cur_, 0});
  return true;
}

int BufferedIn::next_key(std::string_view& key) {
  Frame& f = frames_.back();
  if (f.next >= f.container->members.size()) return 0;
  const base::BufferedMember& m = f.container->members[f.next++];
  key = m.key;
  cur_ = &m.value;
  return 1;
}

bool BufferedIn::end_object() {
  cur_ = frames_.back().container;
  frames_.pop_back();
  return true;
}

bool BufferedIn::begin_array() {
  frames_.push_back({cur_, 0});
  return true;
}

int BufferedIn::next_element() {
  Frame& f = frames_.back();
  if (f.next >= f.container->items.size()) return 0;
  cur_ = &f.container->items[f.next++];
  return 1;
}

bool BufferedIn::end_array() {
  cur_ = frames_.back().container;
  frames_.pop_back();
  return true;
}

bool BufferedIn::end_record_array(std::size_t fields) {
  const Frame& f = frames_.back();
  if (f.next < f.container->items.size()) {
    return fail("invalid length " + std::to_string(f.container->items.size()) + ", expected " + std::to_string(fields) +
                (fields == 1 ? " element in sequence" : " elements in sequence"));
  }
  return end_array();
}

bool BufferedIn::gather(const base::BufferedValue*& out, base::BufferedValue&) {
  out = cur_;
  return true;
}

bool BufferedIn::fail(std::string message) {
  if (failed_) return false;
  failed_ = true;
  message_ = std::move(message);
  return false;
}

bool BufferedIn::invalid_type(std::string_view expected) {
  return fail("invalid type: " + found_text(*cur_) + ", expected " + std::string(expected));
}

}  // namespace quiltavel::engine::docjson
