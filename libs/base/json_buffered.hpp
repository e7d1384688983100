#pragma once

// A JSON value read whole into memory, objects keeping their members in text
// order with repeated keys, so that a tagged object can be gathered before
// its tag is known and then read as the record the tag names.

#include <string>
#include <vector>

#include "base/json_pull.hpp"

namespace quiltavel::base {

struct BufferedMember;

struct BufferedValue {
  enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  JsonNumber number;
  std::string text;
  std::vector<BufferedValue> items;     // Array
  std::vector<BufferedMember> members;  // Object
};

struct BufferedMember {
  std::string key;
  BufferedValue value;
};

// Reads one value from `in` into `out`; nested objects and arrays count
// against the reader's nesting limit.
bool read_buffered_value(JsonPull& in, BufferedValue& out);

}  // namespace quiltavel::base
