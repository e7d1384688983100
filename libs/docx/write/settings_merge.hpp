#pragma once

// Keeps the settings the model does not hold across an open and a save. The
// reader asks settings_has_unmodelled whether a source settings part needs to
// be kept; the writer merges a kept source part with the settings text it
// generated. Both work on the text with a small scanner and copy markup byte
// for byte, so nothing the model does not touch is re-serialised.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quiltavel::docx {

// One top-level child of w:settings: its qualified name and the byte range of
// its whole markup, from its "<" to just after the ">" that ends it.
struct SettingsChild {
  std::string name;
  std::size_t begin = 0;
  std::size_t end = 0;

  bool operator==(const SettingsChild&) const = default;
};

struct SettingsScan {
  std::size_t content_start = 0;  // just after the w:settings start tag
  std::size_t content_end = 0;    // the "<" of the closing tag
  std::vector<SettingsChild> children;

  bool operator==(const SettingsScan&) const = default;
};

// None when the text has no usable w:settings element, holds a CDATA section
// or a declaration among the children, or its tags do not balance.
std::optional<SettingsScan> scan_settings(std::string_view text);

// True when the part holds a top-level setting that the model does not keep.
// Text that is not UTF-8 or does not scan gives false.
bool settings_has_unmodelled(std::span<const std::uint8_t> source);
bool settings_has_unmodelled(std::string_view source);

// The source settings with the modelled elements taken from the generated
// text; none when either text is not UTF-8 or does not scan, a namespace
// prefix of a generated element is not declared by the source root, or the
// w:compat elements cannot be merged.
std::optional<std::string> merge_settings(std::string_view source, std::string_view generated);

// The source w:compat markup with the generated compatibility-mode setting in
// place of its own; none when the source cannot take it.
std::optional<std::string> merge_compat(std::string_view source, std::string_view generated);

// Rank of an element in the schema order of w:settings; names outside it rank
// after all of them.
std::size_t settings_order_rank(std::string_view name);

}  // namespace quiltavel::docx
