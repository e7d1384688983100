#pragma once

// The formatting fingerprint by which the page layout tells whether the
// style sheet and numbering of a document changed since its last run.

#include <cstdint>
#include <string>
#include <string_view>

namespace quiltavel::doc {
class Document;
}

namespace quiltavel::layout {

// Appends the formatting fingerprint of a document to `out`: the compact JSON
// text [style sheet, numbering, default tab interval, footnote number format]
// in the keys and encodings of the document's JSON form. The writers of that
// form live above the layout library, which takes this writer from its caller
// through the layout state.
using FormattingFingerprintWriter = void (*)(const doc::Document& document, std::string& out);

// The digest of a fingerprint text: SipHash-1-3 under two zero keys of its
// bytes followed by the byte 0xFF.
std::uint64_t fingerprint_digest(std::string_view text);

}  // namespace quiltavel::layout
