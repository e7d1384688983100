#include "base/json_pull.hpp"

#include <charconv>
#include <cmath>
#include <vector>

#include "base/utf8.hpp"

namespace quiltavel::base {
namespace {

bool json_is_space(int c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
bool json_is_digit(int c) { return c >= '0' && c <= '9'; }

int json_hex_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The shortest text of a double that reads back the same, as a plain decimal
// with at least one digit after the point ("100.0", "0.0000001").
std::string json_found_float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char digits[64];
  auto res = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
  std::string_view sci(digits, static_cast<std::size_t>(res.ptr - digits));
  std::string out;
  if (!sci.empty() && sci[0] == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  const auto e_at = sci.find('e');
  std::string mant;
  for (char c : sci.substr(0, e_at))
    if (c != '.') mant.push_back(c);
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
  int exp = 0;
  std::from_chars(sci.data() + e_at + (sci[e_at + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp);
  const int n = static_cast<int>(mant.size());
  if (exp < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exp - 1), '0');
    out += mant;
  } else if (exp < n - 1) {
    out.append(mant, 0, static_cast<std::size_t>(exp + 1));
    out.push_back('.');
    out.append(mant, static_cast<std::size_t>(exp + 1));
  } else {
    out += mant;
    out.append(static_cast<std::size_t>(exp - n + 1), '0');
    out += ".0";
  }
  return out;
}

}  // namespace

std::string JsonError::text() const {
  return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

std::string JsonNumber::found_text() const {
  switch (kind) {
    case Kind::Unsigned: return "integer `" + std::to_string(u) + "`";
    case Kind::Signed: return "integer `" + std::to_string(i) + "`";
    case Kind::Float: break;
  }
  return "floating point `" + json_found_float_text(f) + "`";
}

CappedFileRead::CappedFileRead(std::FILE* file, std::uint64_t cap) : file_(file), remaining_(cap) {}

std::string_view CappedFileRead::next_window() {
  if (remaining_ == 0 || file_ == nullptr) return {};
  const std::size_t want = remaining_ < sizeof buffer_ ? static_cast<std::size_t>(remaining_) : sizeof buffer_;
  const std::size_t got = std::fread(buffer_, 1, want, file_);
  remaining_ -= got;
  return {buffer_, got};
}

JsonPull::JsonPull(std::string_view text)
    : window_begin_(text.data()), cur_(text.data()), end_(text.data() + text.size()) {}

JsonPull::JsonPull(JsonByteSource& source) : source_(&source) {}

bool JsonPull::refill() {
  if (source_ == nullptr) return false;
  base_ += static_cast<std::uint64_t>(end_ - window_begin_);
  const std::string_view next = source_->next_window();
  window_begin_ = cur_ = next.data();
  end_ = next.data() + next.size();
  if (next.empty()) source_ = nullptr;
  return !next.empty();
}

int JsonPull::peek_raw() {
  if (cur_ == end_ && !refill()) return -1;
  return static_cast<unsigned char>(*cur_);
}

void JsonPull::bump() {
  if (*cur_ == '\n') {
    ++line_;
    line_start_ = offset() + 1;
  }
  ++cur_;
}

void JsonPull::skip_space() {
  for (;;) {
    while (cur_ != end_ && json_is_space(static_cast<unsigned char>(*cur_))) bump();
    if (cur_ != end_ || !refill()) return;
  }
}

int JsonPull::peek() {
  skip_space();
  return peek_raw();
}

bool JsonPull::fail(std::string message) {
  if (failed_) return false;
  failed_ = true;
  error_ = {std::move(message), line_, offset() - line_start_};
  return false;
}

bool JsonPull::fail_at_next(std::string message) {
  if (failed_) return false;
  const bool more = peek_raw() >= 0;
  failed_ = true;
  error_ = {std::move(message), line_, offset() - line_start_ + (more ? 1 : 0)};
  return false;
}

bool JsonPull::enter() {
  if (depth_ + 1 > kMaxDepth) return fail_at_next("recursion limit exceeded");
  ++depth_;
  bump();
  first_ = true;
  return true;
}

bool JsonPull::begin_object() { return enter(); }
bool JsonPull::begin_array() { return enter(); }

int JsonPull::next_key(std::string_view& key) {
  int c = peek();
  if (c == '}') return 0;
  if (c == ',' && !first_) {
    bump();
    c = peek();
  } else if (c < 0) {
    fail_at_next("EOF while parsing an object");
    return -1;
  } else if (!first_) {
    fail_at_next("expected `,` or `}`");
    return -1;
  }
  first_ = false;
  if (c == '"') return read_string(key) ? 1 : -1;
  if (c == '}') {
    fail_at_next("trailing comma");
  } else if (c < 0) {
    fail_at_next("EOF while parsing a value");
  } else {
    fail_at_next("key must be a string");
  }
  return -1;
}

bool JsonPull::colon() {
  const int c = peek();
  if (c == ':') {
    bump();
    return true;
  }
  return fail_at_next(c < 0 ? "EOF while parsing an object" : "expected `:`");
}

int JsonPull::next_element() {
  int c = peek();
  if (c == ']') return 0;
  if (c == ',' && !first_) {
    bump();
    c = peek();
  } else if (c < 0) {
    fail_at_next("EOF while parsing a list");
    return -1;
  } else if (!first_) {
    fail_at_next("expected `,` or `]`");
    return -1;
  }
  first_ = false;
  if (c == ']') {
    fail_at_next("trailing comma");
    return -1;
  }
  if (c < 0) {
    fail_at_next("EOF while parsing a value");
    return -1;
  }
  return 1;
}

bool JsonPull::end_object() {
  const int c = peek();
  if (c == '}') {
    bump();
    --depth_;
    first_ = false;
    return true;
  }
  if (c == ',') return fail_at_next("trailing comma");
  return fail_at_next(c < 0 ? "EOF while parsing an object" : "trailing characters");
}

bool JsonPull::end_array() {
  int c = peek();
  if (c == ']') {
    bump();
    --depth_;
    first_ = false;
    return true;
  }
  if (c == ',') {
    bump();
    c = peek();
    return fail_at_next(c == ']' ? "trailing comma" : "trailing characters");
  }
  return fail_at_next(c < 0 ? "EOF while parsing a list" : "trailing characters");
}

bool JsonPull::string_escape(std::string& scratch) {
  // The backslash has been consumed.
  const int c = peek_raw();
  if (c < 0) return fail("EOF while parsing a string");
  bump();
  switch (c) {
    case '"': scratch.push_back('"'); return true;
    case '\\': scratch.push_back('\\'); return true;
    case '/': scratch.push_back('/'); return true;
    case 'b': scratch.push_back('\b'); return true;
    case 'f': scratch.push_back('\f'); return true;
    case 'n': scratch.push_back('\n'); return true;
    case 'r': scratch.push_back('\r'); return true;
    case 't': scratch.push_back('\t'); return true;
    case 'u': break;
    default: return fail("invalid escape");
  }
  auto read_hex4 = [this](std::uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = peek_raw();
      if (h < 0) return fail("EOF while parsing a string");
      bump();
      const int v = json_hex_value(h);
      if (v < 0) return fail("invalid escape");
      out = out * 16 + static_cast<std::uint32_t>(v);
    }
    return true;
  };
  std::uint32_t unit = 0;
  if (!read_hex4(unit)) return false;
  if (unit >= 0xDC00 && unit <= 0xDFFF) return fail("lone leading surrogate in hex escape");
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    if (peek_raw() != '\\') return fail("unexpected end of hex escape");
    bump();
    if (peek_raw() != 'u') return fail("unexpected end of hex escape");
    bump();
    std::uint32_t low = 0;
    if (!read_hex4(low)) return false;
    if (low < 0xDC00 || low > 0xDFFF) return fail("lone leading surrogate in hex escape");
    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  append_utf8(scratch, unit);
  return true;
}

bool JsonPull::string_body(std::string& scratch, std::string_view& out) {
  // The opening quote has been consumed. Text without escapes that lies in
  // one window is handed out in place; anything else is gathered in scratch.
  bool gathered = false;
  bool non_ascii = false;
  scratch.clear();
  for (;;) {
    const char* start = cur_;
    while (cur_ != end_) {
      const auto b = static_cast<unsigned char>(*cur_);
      if (b == '"' || b == '\\' || b < 0x20) break;
      non_ascii |= b >= 0x80;
      ++cur_;
    }
    if (cur_ == end_) {
      scratch.append(start, cur_);
      gathered = true;
      if (!refill()) return fail("EOF while parsing a string");
      continue;
    }
    const auto b = static_cast<unsigned char>(*cur_);
    if (b == '"') {
      if (gathered) {
        scratch.append(start, cur_);
        out = scratch;
      } else {
        out = std::string_view(start, static_cast<std::size_t>(cur_ - start));
      }
      ++cur_;
      if (non_ascii && !is_valid_utf8(out)) return fail("invalid unicode code point");
      return true;
    }
    scratch.append(start, cur_);
    gathered = true;
    ++cur_;
    if (b == '\\') {
      if (!string_escape(scratch)) return false;
    } else {
      if (b == '\n') {
        ++line_;
        line_start_ = offset();
      }
      return fail("control character (\\u0000-\\u001F) found while parsing a string");
    }
  }
}

bool JsonPull::read_string(std::string_view& out) {
  bump();  // the opening quote
  return string_body(scratch_, out);
}

bool JsonPull::read_literal(std::string_view rest) {
  bump();
  for (char want : rest) {
    const int c = peek_raw();
    if (c < 0) return fail("EOF while parsing a value");
    bump();
    if (c != want) return fail("expected ident");
  }
  return true;
}

bool JsonPull::read_number(JsonNumber& out) {
  number_text_.clear();
  bool negative = false;
  int c = peek_raw();
  if (c == '-') {
    negative = true;
    number_text_.push_back('-');
    bump();
    c = peek_raw();
    if (c < 0) return fail("EOF while parsing a value");
    if (!json_is_digit(c)) {
      bump();
      return fail("invalid number");
    }
  }
  bool is_float = false;
  if (c == '0') {
    number_text_.push_back('0');
    bump();
    if (json_is_digit(peek_raw())) return fail_at_next("invalid number");
  } else {
    while (json_is_digit(c = peek_raw())) {
      number_text_.push_back(static_cast<char>(c));
      bump();
    }
  }
  c = peek_raw();
  if (c == '.') {
    is_float = true;
    number_text_.push_back('.');
    bump();
    if (!json_is_digit(peek_raw())) return fail_at_next("invalid number");
    while (json_is_digit(c = peek_raw())) {
      number_text_.push_back(static_cast<char>(c));
      bump();
    }
  }
  c = peek_raw();
  if (c == 'e' || c == 'E') {
    is_float = true;
    number_text_.push_back('e');
    bump();
    c = peek_raw();
    if (c == '+' || c == '-') {
      number_text_.push_back(static_cast<char>(c));
      bump();
    }
    if (!json_is_digit(peek_raw())) return fail_at_next("invalid number");
    while (json_is_digit(c = peek_raw())) {
      number_text_.push_back(static_cast<char>(c));
      bump();
    }
  }
  const char* first = number_text_.data();
  const char* last = first + number_text_.size();
  if (!is_float) {
    if (negative) {
      std::int64_t v = 0;
      if (std::from_chars(first, last, v).ec == std::errc()) {
        out.kind = JsonNumber::Kind::Signed;
        out.i = v;
        return true;
      }
    } else {
      std::uint64_t v = 0;
      if (std::from_chars(first, last, v).ec == std::errc()) {
        out.kind = JsonNumber::Kind::Unsigned;
        out.u = v;
        return true;
      }
    }
  }
  double d = 0.0;
  const auto res = std::from_chars(first, last, d);
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is refused.
    bool big = false;
    const auto e_at = number_text_.find('e');
    if (e_at == std::string::npos || number_text_[e_at + 1] != '-') big = true;
    if (big) return fail("number out of range");
    d = negative ? -0.0 : 0.0;
  } else if (res.ec != std::errc() || std::isinf(d)) {
    return fail("number out of range");
  }
  out.kind = JsonNumber::Kind::Float;
  out.f = d;
  return true;
}

bool JsonPull::skip_value() {
  // An explicit stack of open containers: '{' or '['. Skipped values are not
  // held to the nesting limit.
  std::vector<char> open;
  bool first = false;
  for (;;) {
    if (!open.empty()) {
      const bool in_object = open.back() == '{';
      int c = peek();
      if (c == (in_object ? '}' : ']')) {
        bump();
        open.pop_back();
        if (open.empty()) return true;
        first = false;
        continue;
      }
      if (!first) {
        if (c == ',') {
          bump();
          c = peek();
          if (c == (in_object ? '}' : ']')) return fail_at_next("trailing comma");
        } else if (c < 0) {
          return fail_at_next(in_object ? "EOF while parsing an object" : "EOF while parsing a list");
        } else {
          return fail_at_next(in_object ? "expected `,` or `}`" : "expected `,` or `]`");
        }
      }
      first = false;
      if (in_object) {
        if (c < 0) return fail_at_next("EOF while parsing an object");
        if (c != '"') return fail_at_next("key must be a string");
        std::string_view key;
        if (!read_string(key) || !colon()) return false;
      }
    }
    const int c = peek();
    bool done_scalar = true;
    switch (c) {
      case '{':
      case '[':
        bump();
        open.push_back(static_cast<char>(c));
        first = true;
        done_scalar = false;
        break;
      case '"': {
        std::string_view s;
        if (!read_string(s)) return false;
        break;
      }
      case 't':
        if (!read_literal("rue")) return false;
        break;
      case 'f':
        if (!read_literal("alse")) return false;
        break;
      case 'n':
        if (!read_literal("ull")) return false;
        break;
      case -1: return fail_at_next("EOF while parsing a value");
      default: {
        if (c != '-' && !json_is_digit(c)) return fail_at_next("expected value");
        JsonNumber n;
        if (!read_number(n)) return false;
      }
    }
    if (done_scalar && open.empty()) return true;
  }
}

bool JsonPull::finish() {
  if (peek() >= 0) return fail_at_next("trailing characters");
  return true;
}

}  // namespace quiltavel::base
