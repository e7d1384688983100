#pragma once

// The outputs of the document's JSON writers: compact text (no white space),
// pretty text (two-space indentation) and a value tree. Record writers call
// the same events on all three, so the forms agree in keys and values.

#include <cstdint>
#include <cstdio>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace quiltavel::engine {

class JsonOut {
public:
  virtual ~JsonOut() = default;
  virtual void begin_object() = 0;
  virtual void key(std::string_view name) = 0;
  virtual void end_object() = 0;
  virtual void begin_array() = 0;
  virtual void end_array() = 0;
  virtual void null() = 0;
  virtual void boolean(bool value) = 0;
  virtual void unsigned_int(std::uint64_t value) = 0;
  virtual void signed_int(std::int64_t value) = 0;
  // Non-finite floats are written as null.
  virtual void f32(float value) = 0;
  virtual void f64(double value) = 0;
  virtual void string(std::string_view text) = 0;
};

// Appends the shortest decimal text of a float that reads back as the same
// f32: plain for decimal exponents -6 to 12 ("12.0", "0.000001"), otherwise
// with a signed exponent ("1e+13", "1.5e-7"); "null" when not finite.
void append_json_f32(std::string& out, float value);
// The same for an f64, plain for exponents -5 to 15.
void append_json_f64(std::string& out, double value);
// Appends a quoted, escaped JSON string.
void append_json_string(std::string& out, std::string_view text);

enum class JsonLayout : std::uint8_t { Compact, Pretty };

// A byte sink with a budget: a write larger than what is left appends nothing
// and fails, and so does every write after it.
class ByteBudget {
public:
  explicit ByteBudget(std::uint64_t budget) : remaining_(budget) {}
  bool take(std::uint64_t count) {
    if (refused_ || count > remaining_) {
      refused_ = true;
      return false;
    }
    remaining_ -= count;
    return true;
  }
  bool refused() const { return refused_; }

private:
  std::uint64_t remaining_;
  bool refused_ = false;
};

// JSON text into a growable buffer, compact or pretty. With a sink attached,
// the text is handed to it in pieces and the first refused piece stops all
// output.
class TextOut final : public JsonOut {
public:
  // Receives the text in pieces; returns false to refuse a piece.
  using Sink = bool (*)(void* context, std::string_view piece);

  explicit TextOut(JsonLayout layout) : pretty_(layout == JsonLayout::Pretty) {}
  TextOut(JsonLayout layout, Sink sink, void* context)
      : pretty_(layout == JsonLayout::Pretty), sink_(sink), sink_context_(context) {}

  void begin_object() override;
  void key(std::string_view name) override;
  void end_object() override;
  void begin_array() override;
  void end_array() override;
  void null() override;
  void boolean(bool value) override;
  void unsigned_int(std::uint64_t value) override;
  void signed_int(std::int64_t value) override;
  void f32(float value) override;
  void f64(double value) override;
  void string(std::string_view text) override;

  // Hands what is buffered to the sink; false once a piece was refused.
  bool flush();
  bool refused() const { return refused_; }
  // The text written (without a sink: all of it).
  std::string& text() { return buf_; }

private:
  void before_value();
  void newline_indent();
  void maybe_flush() {
    if (sink_ != nullptr && buf_.size() >= 8192) flush();
  }

  std::string buf_;
  bool pretty_;
  Sink sink_ = nullptr;
  void* sink_context_ = nullptr;
  bool refused_ = false;
  unsigned level_ = 0;
  bool first_ = true;      // the open container has no member yet
  bool after_key_ = false; // the next value belongs to a key just written
};

// The output of the compact form into a file under a byte budget; the first
// write beyond the budget fails with "recovery snapshot or folder size limit
// exceeded" and nothing more is written.
class CappedWriter {
public:
  CappedWriter(std::FILE* file, std::uint64_t budget) : file_(file), budget_(budget) {}
  [[nodiscard]] std::expected<void, std::string> write_all(std::string_view bytes);

  // A TextOut sink over a CappedWriter (the context); a refused piece keeps
  // its failure in failure().
  static bool text_sink(void* writer, std::string_view piece);
  const std::string& failure() const { return failure_; }

private:
  std::FILE* file_;
  ByteBudget budget_;
  std::string failure_;
};

}  // namespace quiltavel::engine
