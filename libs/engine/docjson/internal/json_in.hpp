#pragma once

// The input of the document's JSON readers: one interface over JSON text
// (a pull reader) and over a buffered value (a tagged object gathered whole),
// so that each record has one reader for both.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_buffered.hpp"
#include "base/json_pull.hpp"

namespace quiltavel::engine::docjson {

class JsonIn {
public:
  enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object, Bad, End };
  virtual ~JsonIn() = default;

  // The kind of the next value, consuming nothing.
  virtual Kind peek() = 0;
  virtual bool read_null() = 0;
  virtual bool read_bool(bool& out) = 0;
  virtual bool read_number(base::JsonNumber& out) = 0;
  // The text is valid until the next call.
  virtual bool read_string(std::string_view& out) = 0;
  virtual bool begin_object() = 0;
  // 1 with the key, 0 at the end of the object, -1 on a failure.
  virtual int next_key(std::string_view& key) = 0;
  // Moves from a key to its value.
  virtual bool enter_value() = 0;
  virtual bool end_object() = 0;
  virtual bool begin_array() = 0;
  // 1 before an element, 0 at the end of the array, -1 on a failure.
  virtual int next_element() = 0;
  virtual bool end_array() = 0;
  // Ends the array form of a record of `fields` members once all are read.
  virtual bool end_record_array(std::size_t fields) = 0;
  virtual bool skip_value() = 0;
  // Gathers the next value; `out` points at it afterwards (into `storage`
  // or into the buffered input itself).
  virtual bool gather(const base::BufferedValue*& out, base::BufferedValue& storage) = 0;
  // Fails with `message` (positions are added by text inputs).
  virtual bool fail(std::string message) = 0;
  // Consumes the next value if it is a scalar and fails with "invalid type:
  // {found}, expected {expected}".
  virtual bool invalid_type(std::string_view expected) = 0;
  virtual bool failed() const = 0;
  virtual std::string error_text() const = 0;

  bool invalid_value(const std::string& found, std::string_view expected) {
    return fail("invalid value: " + found + ", expected " + std::string(expected));
  }
};

// JSON text.
class TextIn final : public JsonIn {
public:
  explicit TextIn(base::JsonPull& pull) : pull_(pull) {}
  Kind peek() override;
  bool read_null() override { return pull_.read_literal("ull"); }
  bool read_bool(bool& out) override;
  bool read_number(base::JsonNumber& out) override { return pull_.read_number(out); }
  bool read_string(std::string_view& out) override { return pull_.read_string(out); }
  bool begin_object() override { return pull_.begin_object(); }
  int next_key(std::string_view& key) override { return pull_.next_key(key); }
  bool enter_value() override { return pull_.colon(); }
  bool end_object() override { return pull_.end_object(); }
  bool begin_array() override { return pull_.begin_array(); }
  int next_element() override { return pull_.next_element(); }
  bool end_array() override { return pull_.end_array(); }
  bool end_record_array(std::size_t) override { return pull_.end_array(); }
  bool skip_value() override { return pull_.skip_value(); }
  bool gather(const base::BufferedValue*& out, base::BufferedValue& storage) override;
  bool fail(std::string message) override { return pull_.fail(std::move(message)); }
  bool invalid_type(std::string_view expected) override;
  bool failed() const override { return pull_.failed(); }
  std::string error_text() const override { return pull_.error().text(); }
  base::JsonPull& pull() { return pull_; }

private:
  base::JsonPull& pull_;
};

// A buffered value; errors carry no position of their own.
class BufferedIn final : public JsonIn {
public:
  explicit BufferedIn(const base::BufferedValue& root) : cur_(&root) {}
  Kind peek() override;
  bool read_null() override { return true; }
  bool read_bool(bool& out) override {
    out = cur_->boolean;
    return true;
  }
  bool read_number(base::JsonNumber& out) override {
    out = cur_->number;
    return true;
  }
  bool read_string(std::string_view& out) override {
    out = cur_->text;
    return true;
  }
  bool begin_object() override;
  int next_key(std::string_view& key) override;
  bool enter_value() override { return true; }
  bool end_object() override;
  bool begin_array() override;
  int next_element() override;
  bool end_array() override;
  bool end_record_array(std::size_t fields) override;
  bool skip_value() override { return true; }
  bool gather(const base::BufferedValue*& out, base::BufferedValue& storage) override;
  bool fail(std::string message) override;
  bool invalid_type(std::string_view expected) override;
  bool failed() const override { return failed_; }
  std::string error_text() const override { return message_; }
  const std::string& message() const { return message_; }

private:
  struct Frame {
    const base::BufferedValue* container;
    std::size_t next;
  };
  const base::BufferedValue* cur_;
  std::vector<Frame> frames_;
  bool failed_ = false;
  std::string message_;
};

// How a found value reads in an error text: "null", "boolean `true`",
// "integer `5`", "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string found_text(const base::BufferedValue& value);
std::string found_string_text(std::string_view text);

}  // namespace quiltavel::engine::docjson
