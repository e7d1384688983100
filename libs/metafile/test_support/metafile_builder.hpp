#pragma once

// Builders of small WMF, EMF and DIB byte fixtures for the tests, written
// record by record.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace quiltavel::metafile::testing {

class ByteWriter {
 public:
  ByteWriter& u8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  ByteWriter& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  ByteWriter& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
  ByteWriter& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  ByteWriter& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
  ByteWriter& f32(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  }
  ByteWriter& bytes(std::span<const std::uint8_t> b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  ByteWriter& zeros(std::size_t n) {
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
  }
  std::size_t size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& data() const { return bytes_; }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }
  void patch_u32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

struct Box32 {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct EmfHeader {
  Box32 bounds;
  Box32 frame;  // hundredths of a millimetre
  std::int32_t px_w = 0, px_h = 0, mm_w = 0, mm_h = 0;
  std::uint32_t header_size = 88;  // the size field; 88 bytes are always written
};

// An EMF: the 88-byte header, then records; `finish` adds the end-of-file record.
class EmfBuilder {
 public:
  explicit EmfBuilder(const EmfHeader& h = {}) {
    w_.u32(1).u32(h.header_size);
    box(h.bounds);
    box(h.frame);
    w_.u32(0x464D4520).u32(0x10000).u32(0).u32(0).u16(0).u16(0).u32(0).u32(0).u32(0);  // up to byte 72
    w_.i32(h.px_w).i32(h.px_h).i32(h.mm_w).i32(h.mm_h);
  }
  // A record of 32-bit values after its head.
  EmfBuilder& record(std::uint32_t type, std::initializer_list<std::int32_t> values) {
    w_.u32(type).u32(static_cast<std::uint32_t>(8 + 4 * values.size()));
    for (std::int32_t v : values) w_.i32(v);
    return *this;
  }
  // A record with a raw payload after its head, padded to a multiple of 4.
  EmfBuilder& raw(std::uint32_t type, std::span<const std::uint8_t> payload) {
    const std::size_t padded = (payload.size() + 3) / 4 * 4;
    w_.u32(type).u32(static_cast<std::uint32_t>(8 + padded)).bytes(payload).zeros(padded - payload.size());
    return *this;
  }
  std::vector<std::uint8_t> finish(bool eof = true) {
    if (eof) record(14, {0, 0, 20});
    return w_.take();
  }

 private:
  void box(const Box32& b) { w_.i32(b.left).i32(b.top).i32(b.right).i32(b.bottom); }
  ByteWriter w_;
};

struct PlaceableBox {
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
  std::uint16_t units_per_inch = 1440;
};

// A WMF: optional placeable header, the 18-byte standard header, then records
// of 16-bit parameters; `finish` adds the end-of-file record.
class WmfBuilder {
 public:
  explicit WmfBuilder(std::optional<PlaceableBox> placeable = std::nullopt) {
    if (placeable) {
      w_.u32(0x9AC6CDD7).u16(0);
      w_.i16(placeable->left).i16(placeable->top).i16(placeable->right).i16(placeable->bottom);
      w_.u16(placeable->units_per_inch).u32(0).u16(0);
    }
    w_.u16(1).u16(9).u16(0x0300).u32(0).u16(0).u32(0).u16(0);
  }
  WmfBuilder& record(std::uint16_t function, std::initializer_list<std::int32_t> params) {
    w_.u32(static_cast<std::uint32_t>(3 + params.size())).u16(function);
    for (std::int32_t p : params) w_.u16(static_cast<std::uint16_t>(p));
    return *this;
  }
  // A record whose parameter bytes are given whole (an even count).
  WmfBuilder& raw(std::uint16_t function, std::span<const std::uint8_t> params) {
    w_.u32(static_cast<std::uint32_t>(3 + params.size() / 2)).u16(function).bytes(params);
    return *this;
  }
  std::vector<std::uint8_t> finish(bool eof = true) {
    if (eof) w_.u32(3).u16(0);
    return w_.take();
  }

 private:
  ByteWriter w_;
};

struct Dib {
  std::vector<std::uint8_t> info;  // header, masks, colour table
  std::vector<std::uint8_t> bits;
  std::vector<std::uint8_t> packed() const {
    std::vector<std::uint8_t> all = info;
    all.insert(all.end(), bits.begin(), bits.end());
    return all;
  }
};

// A DIB with a 40-byte header; `table` holds 0x00RRGGBB colours, `masks`
// (written after the header) is used with compression 3.
inline Dib make_dib(std::int32_t width, std::int32_t height, std::uint16_t bpp, std::vector<std::uint8_t> bits,
                    std::vector<std::uint32_t> table = {}, std::uint32_t colours_used = 0,
                    std::uint32_t compression = 0, std::vector<std::uint32_t> masks = {}) {
  ByteWriter w;
  w.u32(40).i32(width).i32(height).u16(1).u16(bpp).u32(compression).u32(0).i32(0).i32(0).u32(colours_used).u32(0);
  for (std::uint32_t m : masks) w.u32(m);
  for (std::uint32_t c : table) w.u8(c & 0xFF).u8((c >> 8) & 0xFF).u8((c >> 16) & 0xFF).u8(0);
  return Dib{w.take(), std::move(bits)};
}

}  // namespace quiltavel::metafile::testing
