// Reads arbitrary bytes as a document in the JSON form, from memory and from
// a file under a cap; a document that reads must write and read back equal.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "doc/document.hpp"
#include "engine/docjson/docjson.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto document = quiltavel::engine::document_from_json(text);

  if (std::FILE* file = std::tmpfile()) {
    std::fwrite(data, 1, size, file);
    std::rewind(file);
    auto from_file = quiltavel::engine::document_from_file(file, 4096);
    std::fclose(file);
    // Both inputs follow the same rules: a text within the cap reads the same.
    if (size < 4096 && from_file.has_value() != document.has_value()) std::abort();
    if (size < 4096 && !from_file && from_file.error() != document.error()) std::abort();
  }

  if (!document) return 0;
  const std::string pretty = quiltavel::engine::document_to_pretty(*document);
  auto again = quiltavel::engine::document_from_json(pretty);
  if (!again || !(*again == *document)) std::abort();
  if (quiltavel::engine::document_to_pretty(*again) != pretty) std::abort();
  return 0;
}
