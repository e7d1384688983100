#include "engine/docjson/json_out.hpp"

#include <charconv>
#include <cmath>

namespace quiltavel::engine {
namespace {

// Lays out the shortest digits of `sci` (std::to_chars scientific text such
// as "1.25e+01") plain when the exponent lies in [low, high], else as
// mantissa and signed exponent.
void append_json_float_digits(std::string& out, std::string_view sci, int low, int high) {
  if (!sci.empty() && sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  const auto e_at = sci.find('e');
  char mant[40];
  int n = 0;
  for (char c : sci.substr(0, e_at))
    if (c != '.' && n < 40) mant[n++] = c;
  while (n > 1 && mant[n - 1] == '0') --n;
  int exp = 0;
  const char* exp_first = sci.data() + e_at + 1;
  if (*exp_first == '+') ++exp_first;
  std::from_chars(exp_first, sci.data() + sci.size(), exp);
  if (n == 1 && mant[0] == '0') {
    out += "0.0";
    return;
  }
  if (exp >= low && exp <= high) {
    if (exp < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exp - 1), '0');
      out.append(mant, static_cast<std::size_t>(n));
    } else if (exp < n - 1) {
      out.append(mant, static_cast<std::size_t>(exp + 1));
      out.push_back('.');
      out.append(mant + exp + 1, static_cast<std::size_t>(n - exp - 1));
    } else {
      out.append(mant, static_cast<std::size_t>(n));
      out.append(static_cast<std::size_t>(exp - n + 1), '0');
      out += ".0";
    }
    return;
  }
  out.push_back(mant[0]);
  if (n > 1) {
    out.push_back('.');
    out.append(mant + 1, static_cast<std::size_t>(n - 1));
  }
  out.push_back('e');
  out.push_back(exp < 0 ? '-' : '+');
  char digits[8];
  const auto res = std::to_chars(digits, digits + sizeof digits, exp < 0 ? -exp : exp);
  out.append(digits, res.ptr);
}

}  // namespace

void append_json_f32(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[48];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  append_json_float_digits(out, std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), -6, 12);
}

void append_json_f64(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[48];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  append_json_float_digits(out, std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), -5, 15);
}

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  const char* run = text.data();
  const char* const end = text.data() + text.size();
  for (const char* p = run; p != end; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    if (b >= 0x20 && b != '"' && b != '\\') continue;
    out.append(run, p);
    run = p + 1;
    switch (b) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
  }
  out.append(run, end);
  out.push_back('"');
}

void TextOut::newline_indent() {
  buf_.push_back('\n');
  buf_.append(static_cast<std::size_t>(level_) * 2, ' ');
}

void TextOut::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (level_ == 0) return;  // the root value
  if (!first_) buf_.push_back(',');
  if (pretty_) newline_indent();
  first_ = false;
}

void TextOut::begin_object() {
  before_value();
  buf_.push_back('{');
  ++level_;
  first_ = true;
}

void TextOut::key(std::string_view name) {
  if (!first_) buf_.push_back(',');
  if (pretty_) newline_indent();
  first_ = false;
  append_json_string(buf_, name);
  buf_ += pretty_ ? ": " : ":";
  after_key_ = true;
}

void TextOut::end_object() {
  --level_;
  if (pretty_ && !first_) newline_indent();
  buf_.push_back('}');
  first_ = false;
  maybe_flush();
}

void TextOut::begin_array() {
  before_value();
  buf_.push_back('[');
  ++level_;
  first_ = true;
}

void TextOut::end_array() {
  --level_;
  if (pretty_ && !first_) newline_indent();
  buf_.push_back(']');
  first_ = false;
  maybe_flush();
}

void TextOut::null() {
  before_value();
  buf_ += "null";
}

void TextOut::boolean(bool value) {
  before_value();
  buf_ += value ? "true" : "false";
}

void TextOut::unsigned_int(std::uint64_t value) {
  before_value();
  char digits[24];
  const auto res = std::to_chars(digits, digits + sizeof digits, value);
  buf_.append(digits, res.ptr);
}

void TextOut::signed_int(std::int64_t value) {
  before_value();
  char digits[24];
  const auto res = std::to_chars(digits, digits + sizeof digits, value);
  buf_.append(digits, res.ptr);
}

void TextOut::f32(float value) {
  before_value();
  append_json_f32(buf_, value);
}

void TextOut::f64(double value) {
  before_value();
  append_json_f64(buf_, value);
}

void TextOut::string(std::string_view text) {
  before_value();
  append_json_string(buf_, text);
  maybe_flush();
}

bool TextOut::flush() {
  if (sink_ == nullptr) return !refused_;
  if (!refused_ && !buf_.empty() && !sink_(sink_context_, buf_)) refused_ = true;
  buf_.clear();
  return !refused_;
}

std::expected<void, std::string> CappedWriter::write_all(std::string_view bytes) {
  if (bytes.empty() && !budget_.refused()) return {};
  if (!budget_.take(bytes.size())) return std::unexpected(std::string("recovery snapshot or folder size limit exceeded"));
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    return std::unexpected(std::string("failed to write the recovery snapshot"));
  return {};
}

bool CappedWriter::text_sink(void* writer, std::string_view piece) {
  auto& self = *static_cast<CappedWriter*>(writer);
  auto written = self.write_all(piece);
  if (!written) {
    self.failure_ = written.error();
    return false;
  }
  return true;
}

}  // namespace quiltavel::engine
