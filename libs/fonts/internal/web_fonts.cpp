#include "fonts/internal/web_fonts.hpp"

#include <new>

#include <woff2/decode.h>
#include <zlib.h>

#include "fonts/sfnt.hpp"

namespace quiltavel::fonts::internal {

namespace {

// Decoded web fonts are bounded like every other input of the program.
constexpr std::size_t kMaxDecodedBytes = 134'217'728;

void put_u16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 8);
  out[at + 1] = static_cast<std::uint8_t>(v);
}

void put_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  put_u16(out, at, static_cast<std::uint16_t>(v >> 16));
  put_u16(out, at + 2, static_cast<std::uint16_t>(v));
}

std::expected<std::vector<std::uint8_t>, std::string> decode_woff(std::span<const std::uint8_t> in) {
  auto flavor = read_u32(in, 4);
  auto num_tables = read_u16(in, 12);
  if (in.size() < 44 || !flavor || !num_tables || *num_tables == 0) {
    return std::unexpected(std::string("the WOFF header is damaged"));
  }
  struct Entry {
    std::uint32_t tag, offset, comp_length, orig_length, checksum;
  };
  std::vector<Entry> entries;
  std::uint64_t total = 12 + 16 * static_cast<std::uint64_t>(*num_tables);
  for (std::size_t i = 0; i < *num_tables; ++i) {
    std::size_t at = 44 + 20 * i;
    auto tag = read_u32(in, at);
    auto offset = read_u32(in, at + 4);
    auto comp = read_u32(in, at + 8);
    auto orig = read_u32(in, at + 12);
    auto sum = read_u32(in, at + 16);
    if (!tag || !offset || !comp || !orig || !sum) {
      return std::unexpected(std::string("the WOFF table directory is damaged"));
    }
    if (static_cast<std::uint64_t>(*offset) + *comp > in.size() || *comp > *orig) {
      return std::unexpected(std::string("a WOFF table lies outside the file"));
    }
    total += (static_cast<std::uint64_t>(*orig) + 3) & ~std::uint64_t{3};
    if (total > kMaxDecodedBytes) return std::unexpected(std::string("the decoded font is too large"));
    entries.push_back({*tag, *offset, *comp, *orig, *sum});
  }
  std::vector<std::uint8_t> out(12 + 16 * entries.size(), 0);
  put_u32(out, 0, *flavor);
  put_u16(out, 4, static_cast<std::uint16_t>(entries.size()));
  std::uint16_t power = 1, log2 = 0;
  while (power * 2u <= entries.size()) {
    power = static_cast<std::uint16_t>(power * 2);
    ++log2;
  }
  put_u16(out, 6, static_cast<std::uint16_t>(power * 16));
  put_u16(out, 8, log2);
  put_u16(out, 10, static_cast<std::uint16_t>(entries.size() * 16 - power * 16));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    std::size_t offset = out.size();
    put_u32(out, 12 + 16 * i, e.tag);
    put_u32(out, 16 + 16 * i, e.checksum);
    put_u32(out, 20 + 16 * i, static_cast<std::uint32_t>(offset));
    put_u32(out, 24 + 16 * i, e.orig_length);
    out.resize(offset + e.orig_length);
    if (e.comp_length < e.orig_length) {
      uLongf length = e.orig_length;
      int rc = uncompress(out.data() + offset, &length, in.data() + e.offset, e.comp_length);
      if (rc != Z_OK || length != e.orig_length) {
        return std::unexpected(std::string("a WOFF table does not decompress"));
      }
    } else {
      std::copy_n(in.data() + e.offset, e.orig_length, out.data() + offset);
    }
    out.resize(offset + ((static_cast<std::size_t>(e.orig_length) + 3) & ~std::size_t{3}), 0);
  }
  return out;
}

std::expected<std::vector<std::uint8_t>, std::string> decode_woff2(std::span<const std::uint8_t> in) {
  std::size_t size = woff2::ComputeWOFF2FinalSize(in.data(), in.size());
  if (size == 0) return std::unexpected(std::string("damaged file"));
  if (size > kMaxDecodedBytes) return std::unexpected(std::string("the decoded font is too large"));
  std::string decoded;
  decoded.reserve(size);
  woff2::WOFF2StringOut out(&decoded);
  out.SetMaxSize(kMaxDecodedBytes);
  if (!woff2::ConvertWOFF2ToTTF(in.data(), in.size(), &out)) {
    return std::unexpected(std::string("damaged file"));
  }
  return std::vector<std::uint8_t>(decoded.begin(), decoded.end());
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> decode_web_font(
    std::span<const std::uint8_t> bytes) {
  try {
    auto tag = read_u32(bytes, 0);
    if (tag == make_tag("wOFF")) return decode_woff(bytes);
    if (tag == make_tag("wOF2")) return decode_woff2(bytes);
    return std::unexpected(std::string("not a web font"));
  } catch (const std::exception&) {
    // The decoder library may run out of memory on a hostile file.
    return std::unexpected(std::string("damaged file"));
  }
}

}  // namespace quiltavel::fonts::internal
