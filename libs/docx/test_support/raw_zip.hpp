#pragma once

// Builds zip archives byte by byte for tests, including the ones a correct
// writer never makes: lying sizes, symbolic links, Unix hosts, repeated names.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quiltavel::docx::testing {

struct RawEntry {
  RawEntry(std::string entry_name, std::vector<std::uint8_t> content = {}, bool deflated = true)
      : name(std::move(entry_name)), data(std::move(content)), deflate(deflated) {}

  std::string name;
  std::vector<std::uint8_t> data;  // uncompressed content
  bool deflate = true;
  std::optional<std::uint32_t> declared_size;  // default: the real size
  std::optional<std::uint32_t> declared_crc;   // default: the content's CRC-32
  std::uint8_t host = 0;                        // 0 MS-DOS, 3 Unix
  std::uint32_t external_attributes = 0;
  std::optional<std::vector<std::uint8_t>> raw_compressed;  // stored as given (deflate method)
};

inline std::vector<std::uint8_t> raw_deflate(const std::vector<std::uint8_t>& data) {
  z_stream s{};
  deflateInit2(&s, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::vector<std::uint8_t> out(deflateBound(&s, data.size()) + 16);
  s.next_in = const_cast<Bytef*>(data.data());
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

inline std::vector<std::uint8_t> build_raw_zip(const std::vector<RawEntry>& entries) {
  std::vector<std::uint8_t> out;
  auto put16 = [&](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  struct Done {
    std::uint32_t offset, crc, csize, usize;
    std::uint16_t method;
  };
  std::vector<Done> done;
  for (const RawEntry& e : entries) {
    const std::vector<std::uint8_t> payload =
        e.raw_compressed ? *e.raw_compressed : (e.deflate ? raw_deflate(e.data) : e.data);
    const auto crc = e.declared_crc.value_or(
        static_cast<std::uint32_t>(crc32(0, e.data.data(), static_cast<uInt>(e.data.size()))));
    const std::uint16_t method = (e.deflate || e.raw_compressed) ? 8 : 0;
    const std::uint32_t usize = e.declared_size.value_or(static_cast<std::uint32_t>(e.data.size()));
    done.push_back({static_cast<std::uint32_t>(out.size()), crc, static_cast<std::uint32_t>(payload.size()), usize,
                    method});
    put32(0x04034b50);
    put16(20);
    put16(0);
    put16(method);
    put16(0);
    put16(0x21);
    put32(crc);
    put32(static_cast<std::uint32_t>(payload.size()));
    put32(usize);
    put16(static_cast<std::uint32_t>(e.name.size()));
    put16(0);
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), payload.begin(), payload.end());
  }
  const auto cd_start = static_cast<std::uint32_t>(out.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RawEntry& e = entries[i];
    put32(0x02014b50);
    put16(static_cast<std::uint32_t>(e.host) << 8 | 20);
    put16(20);
    put16(0);
    put16(done[i].method);
    put16(0);
    put16(0x21);
    put32(done[i].crc);
    put32(done[i].csize);
    put32(done[i].usize);
    put16(static_cast<std::uint32_t>(e.name.size()));
    put16(0);
    put16(0);
    put16(0);
    put16(0);
    put32(e.external_attributes);
    put32(done[i].offset);
    out.insert(out.end(), e.name.begin(), e.name.end());
  }
  const auto cd_size = static_cast<std::uint32_t>(out.size() - cd_start);
  put32(0x06054b50);
  put16(0);
  put16(0);
  put16(static_cast<std::uint32_t>(entries.size()));
  put16(static_cast<std::uint32_t>(entries.size()));
  put32(cd_size);
  put32(cd_start);
  put16(0);
  return out;
}

inline std::vector<std::uint8_t> text_bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace quiltavel::docx::testing
