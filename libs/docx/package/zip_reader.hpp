#pragma once

// open_zip_package: a zip package held in memory to a PartMap, under the
// package limits. Nothing partial is ever returned.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "docx/docx_error.hpp"
#include "docx/package/part_checksums.hpp"
#include "docx/package/part_inflater.hpp"
#include "docx/package/part_map.hpp"

namespace quiltavel::docx {

// Errors: DocxError::Zip for an unreadable archive or entry, DocxError::Limit
// for every package limit. The bytes are only read.
std::expected<PartMap, DocxError> open_zip_package(std::span<const std::uint8_t> bytes);
inline std::expected<PartMap, DocxError> read_zip_package(std::span<const std::uint8_t> bytes) {
  return open_zip_package(bytes);
}

// The parts with the CRC-32 comparisons still to make: every deflated
// part's. The rest (stored and other methods) libzip checked as it read them.
// Deferred parts are not in `parts`: see PartInflater.
struct UncheckedZipPackage {
  PartMap parts;
  std::vector<PartChecksum> checksums;
  std::vector<DeferredPart> deferred;
};

// Which deflated parts to leave deflated, by name and declared size.
using DeferPart = std::function<bool(std::string_view name, std::uint64_t declared)>;

// open_zip_package without the comparisons, which the caller makes (see
// PartChecksumCheck) before it trusts the parts; every other check is made.
// Parts that `defer` picks, within the limits by their declared size, are
// left deflated and counted at that size. A deferred part that turns out
// another size or damaged makes this differ from open_zip_package: its
// caller then opens the package again without deferring any.
std::expected<UncheckedZipPackage, DocxError> open_zip_package_unchecked(std::span<const std::uint8_t> bytes,
                                                                        const DeferPart& defer = {});

// The largest entry count that any end-of-central-directory record in the
// archive's tail announces (zip64 records included), read before the directory
// is loaded; none when there is no such record.
std::optional<std::uint64_t> announced_zip_entry_count(std::span<const std::uint8_t> bytes);

}  // namespace quiltavel::docx
