#pragma once

// Font files a document carries in its package, de-obfuscated for the font
// database. They are the document's own: a caller registers them for this
// document, never for the system.

#include <cstdint>
#include <string>
#include <vector>

namespace quiltavel::doc {
struct Document;
}

namespace quiltavel::docx {

inline constexpr std::size_t kMaxEmbeddedFonts = 64;

struct EmbeddedFont {
  std::string name;                 // w:name of the font-table entry; may be empty
  std::vector<std::uint8_t> data;   // the font file, de-obfuscated, unchecked
  bool operator==(const EmbeddedFont&) const = default;
};

// The embedded fonts of a read document, in font-table order, at most 64.
// Works from the parts the reader kept, so every container reads alike; never
// fails: what cannot be read is skipped (with a warning for a bad key).
std::vector<EmbeddedFont> read_embedded_fonts(const doc::Document& document);

}  // namespace quiltavel::docx
