#pragma once

// A small read-only view of one font inside an sfnt file (TrueType, CFF
// OpenType, or one member of a collection): the table directory, table lookup
// by tag, name records, and the Unicode character map. It borrows the font's
// bytes, which must outlive it, and never reads outside them.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quiltavel::fonts {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint32_t make_tag(const char (&s)[5]) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[3]));
}

// Big-endian readers; out-of-range reads give nullopt.
std::optional<std::uint16_t> read_u16(Bytes data, std::size_t offset);
std::optional<std::int16_t> read_i16(Bytes data, std::size_t offset);
std::optional<std::uint32_t> read_u32(Bytes data, std::size_t offset);

// One record of the `name` table, with its language tag ("en-US", "ja-JP";
// empty when the record has none) and its decoded text (absent when the
// encoding is unknown or the bytes do not decode).
struct NameRecord {
  std::uint16_t platform_id = 0;
  std::uint16_t encoding_id = 0;
  std::uint16_t language_id = 0;
  std::uint16_t name_id = 0;
  std::string language;
  std::optional<std::string> text;
};

// One named instance of `fvar`.
struct FvarInstance {
  std::uint16_t subfamily_name_id = 0;
  std::vector<float> coords;  // user-space values, one per axis
};

struct FvarAxis {
  std::uint32_t tag = 0;
  float min = 0, def = 0, max = 0;
};

class SfntFont {
 public:
  // Opens the font at `index`: for a collection ("ttcf") the member at that
  // index, for a single font only index 0. Nullopt when the table directory
  // is malformed or out of range.
  static std::optional<SfntFont> open(Bytes data, std::uint32_t index);

  Bytes data() const { return data_; }
  // The table's bytes, or nullopt when absent or out of range.
  std::optional<Bytes> table(std::uint32_t tag) const;
  bool has_table(std::uint32_t tag) const { return table(tag).has_value(); }

  // All records of the `name` table in table order; a record the table
  // cannot hold ends the list.
  std::vector<NameRecord> name_records() const;

  // Unicode character map: the preferred Unicode subtable of `cmap`, used only
  // when the table is at least 4 bytes long.
  std::optional<std::uint32_t> cmap_glyph(std::uint32_t code_point) const;
  // Calls `visit(code point, glyph)` for every mapping of the preferred
  // subtable in subtable order (glyph 0 included) until it returns false.
  void for_each_mapping(const std::function<bool(std::uint32_t, std::uint32_t)>& visit) const;
  bool has_unicode_cmap() const { return cmap_subtable_.has_value(); }

  std::vector<FvarAxis> fvar_axes() const;
  std::vector<std::optional<FvarInstance>> fvar_instances() const;

  // Normalised coordinates (2.14 fixed point) of user-space settings against
  // the font's axes, mapped through `avar`; one value per axis.
  std::vector<std::int16_t> normalize_variations(
      std::span<const std::pair<std::uint32_t, float>> settings) const;

 private:
  struct Record {
    std::uint32_t tag;
    std::uint32_t offset;
    std::uint32_t length;
  };
  void select_cmap();

  Bytes data_;
  std::vector<Record> tables_;
  std::optional<Bytes> cmap_subtable_;
};

// The number of faces of font data: fewer than 12 bytes have none; a
// collection has its declared count, or none when the offset table does not
// fit; other data has one face when its table directory parses.
std::uint32_t count_faces(Bytes data);

}  // namespace quiltavel::fonts
