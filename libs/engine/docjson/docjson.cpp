#include "engine/docjson/docjson.hpp"

#include "engine/docjson/internal/record_tables.hpp"
#include "engine/docjson/json_out.hpp"

namespace quiltavel::engine {
namespace {

std::string document_json_text(const doc::Document& document, JsonLayout layout) {
  TextOut out(layout);
  docjson::write_record(out, docjson::record_spec(docjson::Tag<doc::Document>{}), &document);
  return std::move(out.text());
}


std::expected<doc::Document, base::JsonError> read_document_json(base::JsonPull& pull) {
  docjson::TextIn in(pull);
  doc::Document document;
  if (!docjson::read_record(in, docjson::record_spec(docjson::Tag<doc::Document>{}), &document) || !pull.finish())
    return std::unexpected(pull.error());
  return document;
}

}  // namespace

std::string document_to_pretty(const doc::Document& document) { return document_json_text(document, JsonLayout::Pretty); }

std::string document_to_compact(const doc::Document& document) {
  return document_json_text(document, JsonLayout::Compact);
}

std::expected<void, std::string> write_document_compact(const doc::Document& document, CappedWriter& writer) {
  TextOut out(JsonLayout::Compact, &CappedWriter::text_sink, &writer);
  docjson::write_record(out, docjson::record_spec(docjson::Tag<doc::Document>{}), &document);
  if (!out.flush()) return std::unexpected(writer.failure());
  return {};
}

std::expected<doc::Document, base::JsonError> document_from_json(std::string_view text) {
  base::JsonPull pull(text);
  return read_document_json(pull);
}

std::expected<doc::Document, base::JsonError> document_from_file(std::FILE* file, std::uint64_t cap) {
  base::CappedFileRead source(file, cap);
  base::JsonPull pull(source);
  return read_document_json(pull);
}

}  // namespace quiltavel::engine
