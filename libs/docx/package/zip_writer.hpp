#pragma once

// zip_parts: the written part list to the bytes of a zip archive, with fixed
// entry settings (1980-01-01 times, MS-DOS host, mode 0100644) so that zipping
// the same parts twice gives the same bytes.

#include <cstdint>
#include <expected>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx/docx_error.hpp"
#include "docx/package/part_map.hpp"

namespace quiltavel::docx {

// An ordered sequence of (part name, bytes); its order is the entry order.
struct WrittenPart {
  std::string name;
  PartBytes bytes;
};
using WrittenParts = std::vector<WrittenPart>;

// Errors: DocxError::Zip with the writer's message.
std::expected<PartBytes, DocxError> zip_parts(const WrittenParts& parts);

// Whether zip_parts stores (rather than deflates) an entry of that name.
bool stores_entry_uncompressed(std::string_view name);

// A small in-memory zip writer. Each entry is written whole; the local header
// is completed in place, so no data descriptor follows the data.
class ZipWriter {
 public:
  enum class Method : std::uint16_t { Stored = 0, Deflated = 8 };

  // Errors are message texts.
  std::expected<void, std::string> add(std::string_view name, std::span<const std::uint8_t> data, Method method,
                                       int level = 6);
  std::expected<PartBytes, std::string> finish();

 private:
  struct Entry {
    std::string name;
    std::uint16_t version = 20;
    std::uint16_t flags = 0;
    std::uint16_t method = 8;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
  };
  PartBytes out_;
  std::vector<Entry> entries_;
  std::set<std::string, std::less<>> names_;
};

}  // namespace quiltavel::docx
