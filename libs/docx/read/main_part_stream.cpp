#include "docx/read/main_part_stream.hpp"

namespace quiltavel::docx {

std::expected<XmlElement, DocxError> parse_main_part(std::string_view bytes, const XmlChildStream& stream) {
  if (bytes.size() < kThreadedParseBytes) return parse_xml_part_streamed(bytes, stream);
  XmlChildStream ahead = stream;
  ahead.tokenize_ahead = true;
  return parse_xml_part_streamed(bytes, ahead);
}

}  // namespace quiltavel::docx
