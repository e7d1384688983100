#include "docx/read/attr_values.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "base/utf8.hpp"
#include "docx/text_util.hpp"
#include "base/ascii.hpp"

namespace quiltavel::docx {
namespace {

constexpr std::size_t kMaxAttrBytes = 40;

// Digits with an optional fraction and exponent, after an optional sign:
// "12", "-1.5", ".5", "3.", "1e3", "2.5E-2". No "inf", "nan" or hex forms.
bool is_decimal_number(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t int_digits = 0;
  while (i < s.size() && base::is_ascii_digit(s[i])) ++i, ++int_digits;
  std::size_t frac_digits = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && base::is_ascii_digit(s[i])) ++i, ++frac_digits;
  }
  if (int_digits + frac_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && base::is_ascii_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == s.size();
}

// A decimal number as a double; absent unless the whole text is one. Values
// too large for a double come back infinite, values too small as zero.
std::optional<double> parse_decimal(std::string_view s) {
  if (!is_decimal_number(s)) return std::nullopt;
  bool negative = s.front() == '-';
  std::string_view body = (s.front() == '+' || s.front() == '-') ? s.substr(1) : s;
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // The grammar check passed, so the magnitude overflowed or underflowed:
    // tell which by the exponent's sign.
    std::size_t e = body.find_first_of("eE");
    bool tiny = e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc() || ptr != body.data() + body.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<std::int64_t> parse_plain_integer(std::string_view s) {
  std::size_t i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    i = 1;
  }
  if (i == s.size()) return std::nullopt;
  for (std::size_t j = i; j < s.size(); ++j) {
    if (!base::is_ascii_digit(s[j])) return std::nullopt;
  }
  // Accumulate towards the sign so that the 64-bit minimum still fits.
  std::int64_t value = 0;
  for (; i < s.size(); ++i) {
    int digit = s[i] - '0';
    if (negative) {
      if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) return std::nullopt;
      value = value * 10 - digit;
    } else {
      if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
      value = value * 10 + digit;
    }
  }
  return value;
}

std::optional<double> unit_factor(std::string_view unit) {
  if (unit == "emu") return 1.0 / 12700.0;
  if (unit == "pt") return 1.0;
  if (unit == "in") return 72.0;
  if (unit == "cm") return 72.0 / 2.54;
  if (unit == "mm") return 72.0 / 25.4;
  if (unit == "pc" || unit == "pi") return 12.0;
  if (unit == "px") return 0.75;
  return std::nullopt;
}

bool is_number_char(char c) { return base::is_ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; }

}  // namespace

std::optional<std::int64_t> parse_int_attr(std::string_view text) {
  std::string_view t = trim_unicode_white_space(text);
  if (t.empty() || t.size() > kMaxAttrBytes) return std::nullopt;
  if (std::optional<std::int64_t> plain = parse_plain_integer(t)) return plain;
  std::optional<double> value = parse_decimal(t);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  double rounded = std::round(*value);
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (rounded >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
  if (rounded <= -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rounded);
}

std::optional<float> parse_length_attr(std::string_view text, float divisor) {
  std::string_view t = trim_unicode_white_space(text);
  if (t.empty() || t.size() > kMaxAttrBytes) return std::nullopt;
  std::size_t end = 0;
  while (end < t.size() && is_number_char(t[end])) ++end;
  // The unit "emu" starts with a letter that numbers may hold too: "12700emu".
  if (end > 0 && t[end - 1] == 'e' && t.substr(end).starts_with("mu")) --end;
  std::optional<double> number = parse_decimal(t.substr(0, end));
  if (!number || !std::isfinite(*number)) return std::nullopt;
  std::string_view unit = trim_unicode_white_space(t.substr(end));
  double points = 0.0;
  if (unit.empty()) {
    points = *number / static_cast<double>(divisor);
  } else if (std::optional<double> factor = unit_factor(unit)) {
    points = *number * *factor;
  } else {
    return std::nullopt;
  }
  float result = static_cast<float>(points);
  if (!std::isfinite(result)) return std::nullopt;
  return std::clamp(result, -kMaxLengthPoints, kMaxLengthPoints);
}

std::optional<float> twips_attr(const XmlElement& element, std::string_view name) {
  std::optional<std::string_view> value = element.attr(name);
  if (!value) return std::nullopt;
  return parse_length_attr(*value, kTwipsDivisor);
}

std::optional<float> parse_line_multiple(std::string_view text) {
  std::string_view t = trim_unicode_white_space(text);
  bool has_unit = !t.empty() && ((t.back() >= 'a' && t.back() <= 'z') || (t.back() >= 'A' && t.back() <= 'Z'));
  std::optional<float> value = parse_length_attr(t, kLineDivisor);
  if (!value) return std::nullopt;
  // A length in points counts 12 points to the line.
  if (has_unit) return *value * 20.0f / 240.0f;
  return value;
}

bool on_off_val(const XmlElement& element) {
  std::optional<std::string_view> value = element.attr("w:val");
  if (!value) return true;
  std::string_view t = trim_unicode_white_space(*value);
  return !(t == "0" || t == "off" || t == "false" || t == "False" || t == "FALSE");
}

bool on_off_any_val(const XmlElement& element) {
  std::optional<std::string_view> value = element.attr("w:val");
  if (!value) value = element.attr("w14:val");
  if (!value) value = element.attr("w15:val");
  if (!value) return true;
  return !(*value == "0" || *value == "off" || *value == "false");
}

std::string points_to_emu_text(float points) {
  float p = std::isnan(points) ? 0.0f : std::clamp(points, -kMaxLengthPoints, kMaxLengthPoints);
  auto emu = static_cast<std::int64_t>(std::round(static_cast<double>(p) * 12700.0));
  return std::to_string(emu);
}

std::optional<std::int64_t> int_attr(const XmlElement& element, std::string_view name) {
  const std::optional<std::string_view> text = element.attr(name);
  return text ? parse_int_attr(*text) : std::nullopt;
}

std::optional<std::string_view> child_value(const XmlElement& element, std::string_view name) {
  const XmlElement* child = element.child(name);
  if (child == nullptr) return std::nullopt;
  return child->attr("w:val");
}

bool has_child_element(const XmlElement& element) {
  for (const XmlNode& node : element.children) {
    if (node.element() != nullptr) return true;
  }
  return false;
}

std::string first_chars(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < text.size(); ++n) base::decode_utf8(text, pos);
  return std::string(text.substr(0, pos));
}

std::optional<std::uint32_t> parse_plain_u32(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (!base::is_ascii_digit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace quiltavel::docx
