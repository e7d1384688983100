#include "docx/package/zip_writer.hpp"

#include <zlib.h>

#include <algorithm>

#include <fmt/format.h>

#include "docx/package/zip_crc.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::uint16_t kDosTime = 0x0000;
constexpr std::uint16_t kDosDate = 0x0021;  // 1980-01-01
constexpr std::uint32_t kExternalAttributes = 0x81A40000;  // regular file, mode 0644
constexpr std::size_t kMaxEntryNameBytes = 65'504;
constexpr std::uint64_t kMaxEntryBytes = 0xFFFFFFFFull;

void put16(PartBytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(PartBytes& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}
void put64(PartBytes& out, std::uint64_t v) {
  put32(out, static_cast<std::uint32_t>(v));
  put32(out, static_cast<std::uint32_t>(v >> 32));
}
void patch32(PartBytes& out, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// Raw deflate of the whole input appended to `out`.
std::expected<void, std::string> deflate_into(std::span<const std::uint8_t> data, int level, PartBytes& out) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::unexpected(std::string("cannot start the deflate compressor"));
  }
  const std::size_t start = out.size();
  out.resize(start + deflateBound(&stream, static_cast<uLong>(std::min<std::size_t>(data.size(), 1u << 30))) + 64);
  std::size_t written = 0;
  std::size_t consumed = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    const std::size_t in_chunk = std::min<std::size_t>(data.size() - consumed, 1u << 30);
    stream.next_in = const_cast<Bytef*>(data.data() + consumed);
    stream.avail_in = static_cast<uInt>(in_chunk);
    if (out.size() - start - written < 65'536) out.resize(out.size() + (out.size() - start) / 2 + 65'536);
    stream.next_out = out.data() + start + written;
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - start - written, 1u << 30));
    const uInt avail_before = stream.avail_out;
    const bool last = consumed + in_chunk == data.size();
    status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
    if (status == Z_STREAM_ERROR) {
      deflateEnd(&stream);
      return std::unexpected(std::string("the deflate compressor failed"));
    }
    written += avail_before - stream.avail_out;
    consumed += in_chunk - stream.avail_in;
  }
  deflateEnd(&stream);
  out.resize(start + written);
  return {};
}

}  // namespace

std::expected<void, std::string> ZipWriter::add(std::string_view name, std::span<const std::uint8_t> data,
                                                Method method, int level) {
  if (name.size() > kMaxEntryNameBytes) return std::unexpected(fmt::format("entry name of {} bytes is too long", name.size()));
  if (names_.contains(name)) return std::unexpected(fmt::format("duplicate entry name {}", name));
  if (data.size() >= kMaxEntryBytes) return std::unexpected(fmt::format("entry {} is too large", name));

  Entry entry;
  entry.name = std::string(name);
  entry.method = static_cast<std::uint16_t>(method);
  entry.version = method == Method::Stored ? 10 : 20;
  entry.flags = std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })
                    ? 0x0800
                    : 0;
  entry.offset = out_.size();
  entry.crc = zip_crc32(0, data);
  entry.size = data.size();

  put32(out_, 0x04034b50);
  put16(out_, entry.version);
  put16(out_, entry.flags);
  put16(out_, entry.method);
  put16(out_, kDosTime);
  put16(out_, kDosDate);
  put32(out_, entry.crc);
  const std::size_t sizes_at = out_.size();
  put32(out_, 0);  // compressed size, completed below
  put32(out_, static_cast<std::uint32_t>(entry.size));
  put16(out_, static_cast<std::uint16_t>(name.size()));
  put16(out_, 0);
  out_.insert(out_.end(), name.begin(), name.end());

  const std::size_t data_at = out_.size();
  if (method == Method::Stored) {
    out_.insert(out_.end(), data.begin(), data.end());
  } else if (auto deflated = deflate_into(data, level, out_); !deflated) {
    out_.resize(entry.offset);
    return std::unexpected(deflated.error());
  }
  entry.compressed = out_.size() - data_at;
  if (entry.compressed >= kMaxEntryBytes) {
    out_.resize(entry.offset);
    return std::unexpected(fmt::format("entry {} is too large", name));
  }
  patch32(out_, sizes_at, static_cast<std::uint32_t>(entry.compressed));
  names_.insert(entry.name);
  entries_.push_back(std::move(entry));
  return {};
}

std::expected<PartBytes, std::string> ZipWriter::finish() {
  const std::uint64_t cd_offset = out_.size();
  for (const Entry& e : entries_) {
    const bool offset_fits = e.offset < 0xFFFFFFFFull;
    put32(out_, 0x02014b50);
    put16(out_, e.version);  // made by MS-DOS (upper byte 0)
    put16(out_, e.version);
    put16(out_, e.flags);
    put16(out_, e.method);
    put16(out_, kDosTime);
    put16(out_, kDosDate);
    put32(out_, e.crc);
    put32(out_, static_cast<std::uint32_t>(e.compressed));
    put32(out_, static_cast<std::uint32_t>(e.size));
    put16(out_, static_cast<std::uint16_t>(e.name.size()));
    put16(out_, offset_fits ? 0 : 12);  // zip64 extra field for a far offset
    put16(out_, 0);
    put16(out_, 0);
    put16(out_, 0);
    put32(out_, kExternalAttributes);
    put32(out_, offset_fits ? static_cast<std::uint32_t>(e.offset) : 0xFFFFFFFFu);
    out_.insert(out_.end(), e.name.begin(), e.name.end());
    if (!offset_fits) {
      put16(out_, 0x0001);
      put16(out_, 8);
      put64(out_, e.offset);
    }
  }
  const std::uint64_t cd_size = out_.size() - cd_offset;
  const std::uint64_t count = entries_.size();
  const bool zip64 = count > 0xFFFF || cd_size > 0xFFFFFFFFull || cd_offset > 0xFFFFFFFFull;
  if (zip64) {
    const std::uint64_t record_at = out_.size();
    put32(out_, 0x06064b50);
    put64(out_, 44);
    put16(out_, 45);
    put16(out_, 45);
    put32(out_, 0);
    put32(out_, 0);
    put64(out_, count);
    put64(out_, count);
    put64(out_, cd_size);
    put64(out_, cd_offset);
    put32(out_, 0x07064b50);
    put32(out_, 0);
    put64(out_, record_at);
    put32(out_, 1);
  }
  put32(out_, 0x06054b50);
  put16(out_, 0);
  put16(out_, 0);
  put16(out_, static_cast<std::uint16_t>(std::min<std::uint64_t>(count, 0xFFFF)));
  put16(out_, static_cast<std::uint16_t>(std::min<std::uint64_t>(count, 0xFFFF)));
  put32(out_, static_cast<std::uint32_t>(std::min<std::uint64_t>(cd_size, 0xFFFFFFFFull)));
  put32(out_, static_cast<std::uint32_t>(std::min<std::uint64_t>(cd_offset, 0xFFFFFFFFull)));
  put16(out_, 0);
  entries_.clear();
  names_.clear();
  return std::move(out_);
}

bool stores_entry_uncompressed(std::string_view name) {
  const std::string lower = ascii_lower(name);
  return lower.ends_with(".png") || lower.ends_with(".jpg") || lower.ends_with(".gif") || lower.ends_with(".jpeg") ||
         lower.ends_with(".webp");
}

std::expected<PartBytes, DocxError> zip_parts(const WrittenParts& parts) {
  ZipWriter writer;
  for (const WrittenPart& part : parts) {
    const auto method = stores_entry_uncompressed(part.name) ? ZipWriter::Method::Stored : ZipWriter::Method::Deflated;
    if (auto added = writer.add(part.name, part.bytes, method, 6); !added) {
      return std::unexpected(zip_error(std::move(added.error())));
    }
  }
  auto bytes = writer.finish();
  if (!bytes) return std::unexpected(zip_error(std::move(bytes.error())));
  return std::move(*bytes);
}

}  // namespace quiltavel::docx
