#pragma once

// Small helpers of the DOCX reader over a package.

#include <string>
#include <string_view>

namespace quiltavel::docx {

// True when the texts are equal or end in the same last "/" segment
// (relationship types of the transitional and Strict namespaces match).
bool same_part_file_name(std::string_view a, std::string_view b);

// 16 lower-case hexadecimal digits of the 64-bit FNV-1a hash of the text.
std::string fnv1a64_hex(std::string_view text);

// The glossary fingerprint of a list of building blocks, given the list's
// diagnostic text ("[" entries joined by ", " "]"; "[]" for none).
inline std::string glossary_fingerprint_of_text(std::string_view diagnostic_text) {
  return fnv1a64_hex(diagnostic_text);
}

}  // namespace quiltavel::docx
