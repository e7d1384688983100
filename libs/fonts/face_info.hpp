#pragma once

// The font database's reading of a font's names: family, style, weight and
// slant words, key names, localized family names, face descriptions of static
// and variable fonts, the CJK test, language-tag matching, the system font
// folders and small file and range helpers.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "fonts/sfnt.hpp"

namespace quiltavel::fonts {

struct LocalizedFamily {
  std::string lang;     // the record's language tag in ASCII lower case ("ja-jp")
  std::string name;     // the localized text
  std::string english;  // the English name it stands for
  bool operator==(const LocalizedFamily&) const = default;
};

// One face of a font file, described before it is built.
struct FaceInfo {
  std::string family;
  std::string style;
  std::string key_name;
  std::vector<LocalizedFamily> localized;
  std::vector<std::pair<std::uint32_t, float>> coords;  // named-instance settings; empty when static
  std::optional<std::string> full_name;                 // base face only
  std::uint32_t index = 0;
  bool cjk = false;
};

// An inclusive code point range.
using CodeRange = std::pair<std::uint32_t, std::uint32_t>;

// Name IDs of the `name` table.
inline constexpr std::uint16_t kNameFamily = 1;
inline constexpr std::uint16_t kNameSubfamily = 2;
inline constexpr std::uint16_t kNameFullName = 4;
inline constexpr std::uint16_t kNameTypoFamily = 16;
inline constexpr std::uint16_t kNameTypoSubfamily = 17;

// Whether the lower-cased style contains "italic" or "oblique".
bool style_is_italic(std::string_view style);

// The weight (100 to 900) named by the first weight word found in the style.
float weight_from_style(std::string_view style);

// The text of the first name ID of `ids` that yields a non-empty string.
std::optional<std::string> first_name_string(const SfntFont& font, std::span<const std::uint16_t> ids);

struct FaceNames {
  std::string family;
  std::string style;
  std::optional<std::string> legacy_family;
};

// Family, style ("Regular" when absent) and legacy family; nullopt without a family.
std::optional<FaceNames> face_names(const SfntFont& font);

// The family followed by the style's words other than bold, italic, normal,
// oblique and regular.
std::string face_key_name(std::string_view family, std::string_view style);

// One description for a static font, one per distinct named instance of a
// variable font; empty when the font has no family name.
std::vector<FaceInfo> describe_faces(const SfntFont& font, std::uint32_t index);

// Whether the face counts as a Chinese, Japanese or Korean face.
bool is_cjk_face(const SfntFont& font);

// Whether a record's language tag answers a wanted one.
bool same_language(std::string_view wanted, std::string_view record);

// The folders scanned for installed fonts.
std::vector<std::filesystem::path> system_font_dirs();

inline constexpr std::uint64_t kMaxFontFileBytes = 41'943'040;

// The whole file when it is at most 40 MiB, else nullopt.
std::optional<std::vector<std::uint8_t>> read_font_file(const std::filesystem::path& path);

// A file opened for reading, closed when dropped.
class ReadOnlyFile {
 public:
  static std::expected<ReadOnlyFile, std::error_code> open(const std::filesystem::path& path);
  ReadOnlyFile(ReadOnlyFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();
  int fd() const { return fd_; }

 private:
  explicit ReadOnlyFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Exactly `length` bytes at `offset`, or the io error (a short read is one).
std::expected<std::vector<std::uint8_t>, std::error_code> read_at(const ReadOnlyFile& file,
                                                                  std::uint64_t offset,
                                                                  std::size_t length);

// Sorts and merges overlapping and adjacent ranges in place.
void normalize_ranges(std::vector<CodeRange>& ranges);

}  // namespace quiltavel::fonts
