#pragma once

// The document's JSON form: the whole model written as compact text (the
// recovery snapshots), as pretty text (the JSON save) and read back from
// either, held in memory or streamed from a file under a byte cap.

#include <cstdio>
#include <expected>
#include <string>
#include <string_view>

#include "base/json_pull.hpp"

namespace quiltavel::doc {
class Document;
}

namespace quiltavel::engine {

class CappedWriter;

// The document as indented JSON text (two spaces, keys in field order).
std::string document_to_pretty(const doc::Document& document);
// The document as JSON text without any white space.
std::string document_to_compact(const doc::Document& document);
// Writes the compact text through `writer`; the first refused write stops the
// writer and its failure is returned.
[[nodiscard]] std::expected<void, std::string> write_document_compact(const doc::Document& document,
                                                                      CappedWriter& writer);

// Reads a document from JSON text; only white space may follow the root
// object. The error's text() is the message with its line and column.
[[nodiscard]] std::expected<doc::Document, base::JsonError> document_from_json(std::string_view text);
// Reads a document from a file through a small buffer, refusing text beyond
// `cap` bytes as unfinished input.
[[nodiscard]] std::expected<doc::Document, base::JsonError> document_from_file(
    std::FILE* file, std::uint64_t cap = base::CappedFileRead::kDefaultCap);

}  // namespace quiltavel::engine
