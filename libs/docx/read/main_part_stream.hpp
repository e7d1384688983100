#pragma once

// The main document part parsed with its body streamed (see XmlChildStream):
// a large part is parsed on a worker thread while the calling thread reads
// the body's children as they are completed, so building the element trees
// and reading them overlap. The callbacks always run on the calling thread,
// in document order, exactly as a plain streamed parse would call them.

#include <cstddef>
#include <expected>
#include <string_view>

#include "docx/docx_error.hpp"
#include "docx/xml/xml_element.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

// Parts at least this large are parsed on a worker thread. Below it the
// thread's start and the handoffs cost about what they save, above all on a
// busy machine where the two threads wait for each other's time slices (on a
// loaded machine the two ways took the same time at 2 MB, and the threaded one
// a quarter less from 3 MB on).
inline constexpr std::size_t kThreadedParseBytes = 3 * 1024 * 1024;

std::expected<XmlElement, DocxError> parse_main_part(std::string_view bytes, const XmlChildStream& stream);

}  // namespace quiltavel::docx
