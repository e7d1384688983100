#pragma once

// A pull reader of JSON text: the caller asks for one piece at a time (an
// object's next key, an array's next element, a scalar) and the reader
// consumes exactly that. It counts lines and columns for its error texts,
// bounds the nesting of objects and arrays, and reads either a text held in
// memory or a file through a small buffer under a byte cap.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace quiltavel::base {

// A reading failure: the message and the 1-based line and column where
// reading stopped.
struct JsonError {
    std::string message;
    std::uint64_t line = 0;
    std::uint64_t column = 0;

    // The message followed by " at line L column C".
    std::string text() const;
    bool operator==(const JsonError&) const = default;
};

// A JSON number as read: a non-negative integer, a negative integer or any
// other number as a double.
struct JsonNumber {
    enum class Kind : std::uint8_t { Unsigned, Signed, Float };
    Kind kind = Kind::Unsigned;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0.0;

    // "integer `5`", "integer `-3`" or "floating point `1.5`".
    std::string found_text() const;
};

// The source of the bytes: refills the window [begin, end) of the reader.
class JsonByteSource {
public:
    virtual ~JsonByteSource() = default;
    // Gives the next window of bytes; an empty window means the end.
    virtual std::string_view next_window() = 0;
};

// A file read through a buffer of 8,192 bytes that ends after `cap` bytes
// whatever the file holds, so a longer text fails as unfinished input.
class CappedFileRead final : public JsonByteSource {
public:
    static constexpr std::uint64_t kDefaultCap = 268'435'457;
    // Does not take ownership of `file`.
    explicit CappedFileRead(std::FILE* file, std::uint64_t cap = kDefaultCap);
    std::string_view next_window() override;

private:
    std::FILE* file_;
    std::uint64_t remaining_;
    char buffer_[8192];
};

class JsonPull {
public:
    // At most this many objects and arrays may be open at once; opening one
    // more fails with "recursion limit exceeded".
    static constexpr unsigned kMaxDepth = 127;

    // Reads the text `text`, which must outlive the reader.
    explicit JsonPull(std::string_view text);
    // Reads from `source`, which must outlive the reader.
    explicit JsonPull(JsonByteSource& source);

    // The first byte of the next value after white space, without consuming
    // it; -1 at the end of the input.
    int peek();

    // Consumes "{" or "[" (the caller has peeked it), counting one level.
    bool begin_object();
    bool begin_array();
    // Moves to the next key of the open object: 1 with `key` set (valid until
    // the next call), 0 at its closing brace (peeked, not consumed), -1 on a
    // failure.
    int next_key(std::string_view& key);
    // Consumes the ":" after a key.
    bool colon();
    // Moves to the next element of the open array: 1 before an element, 0 at
    // the closing bracket (peeked, not consumed), -1 on a failure.
    int next_element();
    // Consumes the closing brace or bracket that next_key or next_element
    // found. end_array also serves an array whose reader stopped taking
    // elements: a further element is "trailing characters" (or a trailing
    // comma).
    bool end_object();
    bool end_array();

    // Scalars; each expects the matching first byte to have been peeked.
    bool read_string(std::string_view& out);
    bool read_number(JsonNumber& out);
    bool read_literal(std::string_view rest);  // after peeking t, f or n: "rue", "alse", "ull"
    // Skips one whole value of any kind without recursion and without the
    // nesting limit.
    bool skip_value();
    // Only white space may follow the root value.
    bool finish();

    // Fails with `message` at the position of the last byte consumed.
    bool fail(std::string message);
    // Fails with `message` at the position of the next byte (peeked).
    bool fail_at_next(std::string message);

    bool failed() const { return failed_; }
    const JsonError& error() const { return error_; }
    unsigned depth() const { return depth_; }
    // Bytes consumed so far.
    std::uint64_t offset() const { return base_ + static_cast<std::uint64_t>(cur_ - window_begin_); }

private:
    bool refill();
    int peek_raw();
    void bump();
    void skip_space();
    bool string_body(std::string& scratch, std::string_view& out);
    bool string_escape(std::string& scratch);
    bool enter();

    JsonByteSource* source_ = nullptr;
    const char* window_begin_ = nullptr;
    const char* cur_ = nullptr;
    const char* end_ = nullptr;
    std::uint64_t base_ = 0;  // offset of window_begin_
    std::uint64_t line_ = 1;
    std::uint64_t line_start_ = 0;  // offset of the current line's first byte
    unsigned depth_ = 0;
    bool first_ = false;  // the open container has had no member yet
    bool failed_ = false;
    JsonError error_;
    std::string scratch_;
    std::string number_text_;
};

}  // namespace quiltavel::base
