#pragma once

// parse_xml_part: one XML part to one element tree, with namespace prefixes
// normalised through the fixed tables, UTF-16 input accepted, soft faults
// repaired, and the work of a hostile part bounded.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "docx/docx_error.hpp"
#include "docx/xml/arriving_text.hpp"
#include "docx/xml/xml_element.hpp"
#include "docx/xml/xml_namespaces.hpp"

namespace quiltavel::docx {

inline constexpr std::size_t kMaxXmlElements = 1'000'000;
inline constexpr std::size_t kMaxOpenXmlElements = 256;

// Errors: DocxError::Xml (syntax, encoding, no root) or DocxError::Limit
// ("too many XML elements", "XML nesting too deep"). `extra` pairs are
// consulted before the fixed namespace tables.
std::expected<XmlElement, DocxError> parse_xml_part(std::span<const std::uint8_t> bytes,
                                                    std::span<const NamespacePrefix> extra = {});
std::expected<XmlElement, DocxError> parse_xml_part(std::string_view bytes,
                                                    std::span<const NamespacePrefix> extra = {});

// Reading a part whose root holds one long list of children (the body of a
// main document) without keeping that list: under a root named `root_name`,
// the first child named `parent_name` is streamed. `on_open` is called when
// its start tag has been read, with the root as it stands (the children
// before it, and the streamed element still empty); `on_child` is handed each
// of its child elements once complete, and the tree keeps neither them nor
// the text directly inside the streamed element. Every other part of the
// tree is built as parse_xml_part builds it, and errors and limits are the
// same; an error may come after callbacks have run.
struct XmlChildStream {
  std::string_view root_name;
  std::string_view parent_name;
  std::function<void(const XmlElement& root)> on_open;
  // Each child is built over what on_child left of the one before it: the
  // callee may move from the child or from any part of it, and whatever it
  // leaves in place is overwritten once it has returned.
  std::function<void(XmlElement&& child)> on_child;
  // Tokenise on a worker thread (see AheadTokenizer) while the tree is built
  // and the callbacks run on the calling thread.
  bool tokenize_ahead = false;
  // The bytes given to the parse are the buffer of this text, still arriving;
  // the parse makes it arrive (on the worker, with tokenize_ahead) as it goes.
  ArrivingText* arriving = nullptr;
};

std::expected<XmlElement, DocxError> parse_xml_part_streamed(std::string_view bytes,
                                                             const XmlChildStream& stream,
                                                             std::span<const NamespacePrefix> extra = {});

// UTF-16 text (after its byte-order mark) as UTF-8; a trailing odd byte is
// ignored and unpaired surrogates become U+FFFD.
std::string decode_utf16(std::string_view bytes, bool little_endian);

// The character a reference body ("#65", "#x41", "amp") stands for, or none
// when it names nothing valid.
std::optional<char32_t> resolve_xml_reference(std::string_view body);

// An attribute value normalised as XML 1.0 prescribes for CDATA attributes,
// or none when a reference in it cannot be resolved.
std::optional<std::string> normalize_attribute_value(std::string_view raw);

}  // namespace quiltavel::docx
