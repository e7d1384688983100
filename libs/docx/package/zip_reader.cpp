#include "docx/package/zip_reader.hpp"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "docx/package/raw_inflate.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::size_t kEocdSize = 22;
constexpr std::size_t kMaxCommentBytes = 65'535;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EocdSize = 56;
constexpr std::size_t kReadChunk = 65'536;

std::uint16_t u16_at(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t u32_at(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(u16_at(b, at)) | static_cast<std::uint32_t>(u16_at(b, at + 2)) << 16;
}
std::uint64_t u64_at(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint64_t>(u32_at(b, at)) | static_cast<std::uint64_t>(u32_at(b, at + 4)) << 32;
}
bool signature_at(std::span<const std::uint8_t> b, std::size_t at, std::uint32_t sig) {
  return at + 4 <= b.size() && u32_at(b, at) == sig;
}

// Entry counts of a zip64 end record at `at`, when one is there.
std::optional<std::uint64_t> zip64_count_at(std::span<const std::uint8_t> b, std::uint64_t at) {
  if (at > b.size() || b.size() - at < kZip64EocdSize || !signature_at(b, at, 0x06064b50)) return std::nullopt;
  return std::max(u64_at(b, at + 24), u64_at(b, at + 32));
}

struct ZipArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipArchiveCloser>;
using ZipFile = std::unique_ptr<zip_file_t, ZipFileCloser>;

bool is_symbolic_link(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t opsys = ZIP_OPSYS_DOS;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
  if (attributes == 0 || opsys == ZIP_OPSYS_DOS) return false;
  return ((attributes >> 16) & 0170000u) == 0120000u;
}

// How an entry's content is read: deflated entries from their raw bytes,
// inflated here without the CRC-32, which is compared later (perhaps on
// another thread); any other entry decoded and checked by libzip (which
// checks stored entries even when asked for their raw bytes).
enum class EntryCoding { Libzip, Deflated };

EntryCoding coding_of(const zip_stat_t& stat) {
  constexpr zip_uint64_t kNeeded = ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
  const bool deflated = (stat.valid & kNeeded) == kNeeded && stat.encryption_method == ZIP_EM_NONE &&
                        stat.comp_method == ZIP_CM_DEFLATE;
  return deflated ? EntryCoding::Deflated : EntryCoding::Libzip;
}

// The content of one open entry, read in pieces. Faults read as libzip
// words them, so that a damaged part is reported alike whichever way it was
// read: a deflated stream that ends early ends the content (its checksum
// then fails), and one that is malformed is a zlib fault.
class EntryReader {
 public:
  EntryReader(zip_t* archive, zip_uint64_t index, EntryCoding coding)
      : file_(zip_fopen_index(archive, index, coding == EntryCoding::Deflated ? ZIP_FL_COMPRESSED : 0)),
        coding_(coding) {
    zip_error_init(&error_);
    if (file_ && coding_ == EntryCoding::Deflated && !inflate_.emplace().started) {
      zip_error_set(&error_, ZIP_ER_MEMORY, 0);
    }
  }
  EntryReader(const EntryReader&) = delete;
  EntryReader& operator=(const EntryReader&) = delete;
  ~EntryReader() { zip_error_fini(&error_); }

  bool is_open() const { return file_ != nullptr; }

  // The raw stream of a deflated entry, as far as it goes up to `size` bytes.
  PartBytes raw(std::size_t size) {
    PartBytes stream(size);
    std::size_t got = 0;
    while (got < size) {
      const zip_int64_t n = zip_fread(file_.get(), stream.data() + got, size - got);
      if (n <= 0) break;  // a stream cut short is the inflater's to find
      got += static_cast<std::size_t>(n);
    }
    stream.resize(got);
    return stream;
  }

  // Up to `size` bytes into `out`: how many, 0 at the end, -1 on a fault.
  zip_int64_t read(std::uint8_t* out, std::size_t size) {
    if (coding_ == EntryCoding::Libzip) return zip_fread(file_.get(), out, size);
    if (!inflate_->started) return -1;  // zlib could not start; error_ says why
    if (ended_) return 0;
    z_stream& z = inflate_->z;
    z.next_out = out;
    z.avail_out = static_cast<uInt>(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));
    const uInt wanted = z.avail_out;
    while (z.avail_out > 0) {
      if (z.avail_in == 0) {
        const zip_int64_t got = zip_fread(file_.get(), input_.data(), input_.size());
        if (got < 0) return -1;
        if (got == 0) {
          ended_ = true;
          break;
        }
        z.next_in = input_.data();
        z.avail_in = static_cast<uInt>(got);
      }
      const int status = inflate(&z, Z_NO_FLUSH);
      if (status == Z_STREAM_END) {
        ended_ = true;
        break;
      }
      if (status != Z_OK && status != Z_BUF_ERROR) {
        zip_error_set(&error_, ZIP_ER_ZLIB, status == Z_NEED_DICT ? Z_DATA_ERROR : status);
        return -1;
      }
    }
    return static_cast<zip_int64_t>(wanted - z.avail_out);
  }

  std::string error() {
    if (zip_error_code_zip(&error_) == ZIP_ER_OK) return zip_file_strerror(file_.get());
    return zip_error_strerror(&error_);
  }

 private:
  ZipFile file_;
  EntryCoding coding_;
  std::optional<RawInflate> inflate_;  // for a deflated entry
  bool ended_ = false;
  zip_error_t error_;
  std::array<std::uint8_t, kReadChunk> input_;
};

}  // namespace

std::optional<std::uint64_t> announced_zip_entry_count(std::span<const std::uint8_t> b) {
  if (b.size() < kEocdSize) return std::nullopt;
  std::optional<std::uint64_t> largest;
  const std::size_t last = b.size() - kEocdSize;
  const std::size_t first = last > kMaxCommentBytes ? last - kMaxCommentBytes : 0;
  // Every record in reach counts, not only the last: one hidden in a comment
  // may announce more. Candidates are found by their first byte, 'P'.
  for (std::size_t end = last + 1; end > first;) {
    const void* hit = memrchr(b.data() + first, 'P', end - first);
    if (!hit) break;
    const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - b.data());
    end = at;
    if (!signature_at(b, at, 0x06054b50)) continue;
    std::uint64_t count = std::max(u16_at(b, at + 8), u16_at(b, at + 10));
    if (at >= kZip64LocatorSize && signature_at(b, at - kZip64LocatorSize, 0x07064b50)) {
      if (auto c = zip64_count_at(b, u64_at(b, at - kZip64LocatorSize + 8))) count = std::max(count, *c);
      if (at >= kZip64LocatorSize + kZip64EocdSize) {
        if (auto c = zip64_count_at(b, at - kZip64LocatorSize - kZip64EocdSize)) count = std::max(count, *c);
      }
    }
    largest = std::max(largest.value_or(0), count);
  }
  return largest;
}

std::expected<UncheckedZipPackage, DocxError> open_zip_package_unchecked(std::span<const std::uint8_t> bytes,
                                                                        const DeferPart& defer) {
  auto too_many = [](std::uint64_t count) { return std::unexpected(limit_error(fmt::format("{} zip entries", count))); };
  // The count is checked before the archive's directory is loaded.
  if (auto announced = announced_zip_entry_count(bytes); announced && *announced > kMaxPackageEntries) {
    return too_many(*announced);
  }

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return std::unexpected(zip_error(std::move(text)));
  }
  ZipArchive archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  if (!archive) {
    zip_source_free(source);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return std::unexpected(zip_error(std::move(text)));
  }
  zip_error_fini(&error);

  const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  if (entries < 0) return std::unexpected(zip_error(zip_strerror(archive.get())));
  if (static_cast<std::uint64_t>(entries) > kMaxPackageEntries) return too_many(static_cast<std::uint64_t>(entries));

  UncheckedZipPackage package;
  PartMap& parts = package.parts;
  std::set<std::string, std::less<>> lowered;
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < entries; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    zip_stat_init(&stat);
    const bool stated = zip_stat_index(archive.get(), index, 0, &stat) == 0;
    const EntryCoding coding = stated ? coding_of(stat) : EntryCoding::Libzip;
    EntryReader file(archive.get(), index, coding);
    const char* raw_name = file.is_open() ? zip_get_name(archive.get(), index, ZIP_FL_ENC_STRICT) : nullptr;
    if (!file.is_open() || !raw_name) {
      return std::unexpected(zip_error(fmt::format("unreadable package entry {}: {}", i, zip_strerror(archive.get()))));
    }
    const std::string name = raw_name;
    if (name.ends_with('/') || name.ends_with('\\')) continue;  // a directory entry
    if (is_unsafe_part_name(name) || is_symbolic_link(archive.get(), index)) {
      return std::unexpected(limit_error("the package contains an unsafe part path or symbolic link"));
    }
    if (!lowered.insert(ascii_lower(name)).second) {
      return std::unexpected(limit_error("the package contains duplicate or ambiguous part names"));
    }
    if (is_zip_macro_part(name)) {
      return std::unexpected(limit_error(
          "macro-containing documents are disabled in Quiltavel Local; the original file was not changed"));
    }
    const std::uint64_t declared = stated && (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    if (declared > kMaxPartBytes) {
      return std::unexpected(limit_error(fmt::format("part {} declares {} bytes", name, declared)));
    }
    const std::uint64_t budget_left = total > kPackageBudgetBytes ? 0 : kPackageBudgetBytes - total;
    const std::uint64_t limit = std::min(kMaxPartBytes, budget_left);

    constexpr zip_uint64_t kSizes = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
    if (coding == EntryCoding::Deflated && defer && (stat.valid & kSizes) == kSizes && declared <= limit &&
        stat.comp_size <= bytes.size() && defer(name, declared)) {
      package.deferred.push_back({name, file.raw(static_cast<std::size_t>(stat.comp_size)), declared, stat.crc});
      total += declared;
      continue;
    }

    // Inflate at most limit + 1 bytes, whatever the entry declares. Data goes
    // straight into the reserved buffer; once that is full, a probe chunk
    // shows whether anything follows, so a part of exactly its declared size
    // is never regrown or copied.
    PartBytes data;
    data.reserve(static_cast<std::size_t>(std::min(declared, kInitialPartBufferBytes)));
    while (data.size() <= limit) {
      const std::uint64_t want_total = limit + 1 - data.size();
      const std::size_t room = data.capacity() - data.size();
      zip_int64_t got = 0;
      if (room > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(room, want_total));
        const std::size_t old_size = data.size();
        data.resize(old_size + want);
        got = file.read(data.data() + old_size, want);
        data.resize(old_size + static_cast<std::size_t>(std::max<zip_int64_t>(got, 0)));
      } else {
        std::array<std::uint8_t, kReadChunk> probe;
        const std::uint64_t want = std::min<std::uint64_t>(kReadChunk, want_total);
        got = file.read(probe.data(), want);
        if (got > 0) {
          // More than was reserved: the declared size, when it is larger and
          // within the limit, is the likely final size.
          const std::uint64_t needed = data.size() + static_cast<std::uint64_t>(got);
          if (declared >= needed && declared <= limit && data.capacity() < declared) {
            data.reserve(static_cast<std::size_t>(declared));
          }
          data.insert(data.end(), probe.begin(), probe.begin() + got);
        }
      }
      if (got < 0) {
        return std::unexpected(zip_error(fmt::format("unreadable package part {}: {}", name, file.error())));
      }
      if (got == 0) break;
    }
    if (data.size() > limit) {
      return std::unexpected(limit_error(fmt::format("part {} decompresses past the size limit", name)));
    }
    const std::uint64_t size = data.size();
    total = total > UINT64_MAX - size ? UINT64_MAX : total + size;
    // Only a buffer that grew well past its content is copied down to size.
    if (data.capacity() - data.size() > data.size() / 4) data.shrink_to_fit();
    SharedBytes shared = make_shared_bytes(std::move(data));
    if (coding != EntryCoding::Libzip) package.checksums.push_back({name, shared, stat.crc});
    parts.insert_or_assign(name, std::move(shared));
  }
  return package;
}

std::expected<PartMap, DocxError> open_zip_package(std::span<const std::uint8_t> bytes) {
  auto package = open_zip_package_unchecked(bytes);
  if (!package) return std::unexpected(package.error());
  if (auto checked = check_part_checksums(package->checksums); !checked) return std::unexpected(checked.error());
  return std::move(package->parts);
}

}  // namespace quiltavel::docx
