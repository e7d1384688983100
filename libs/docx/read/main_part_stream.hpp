#pragma once

// The main document part parsed with its body streamed (see XmlChildStream).
// A large part is tokenised on a worker thread, ahead of the calling thread,
// which builds the trees and runs the callbacks as a plain streamed parse
// would, in document order.

#include <cstddef>
#include <expected>
#include <string_view>

#include "docx/docx_error.hpp"
#include "docx/xml/xml_element.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

// Parts at least this large are tokenised ahead on a worker thread. Smaller
// ones are tokenised on the calling thread: their whole parse is short next
// to starting the worker and passing it the first batches.
inline constexpr std::size_t kThreadedParseBytes = 256 * 1024;

std::expected<XmlElement, DocxError> parse_main_part(std::string_view bytes, const XmlChildStream& stream);

}  // namespace quiltavel::docx
