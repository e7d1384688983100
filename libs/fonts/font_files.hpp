#pragma once

// Checks and naming of font files that the user adds: the kind of a file by
// its first bytes, web-font decoding, storage names, and the error record of
// the user-font paths.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace quiltavel::fonts {

class FontFace;

enum class FontKind : std::uint8_t { TrueType, OpenTypeCff, Collection, Woff, Woff2, NotAFont };

// The kind of font bytes by their first four bytes.
FontKind font_kind(std::span<const std::uint8_t> bytes);

inline constexpr std::uint64_t kMaxUserFontBytes = 52'428'800;
inline constexpr std::size_t kMaxUserFonts = 1000;
inline constexpr std::size_t kMaxUserFontFaces = 256;

// The failure of adding, loading or removing a user font.
struct UserFontError {
  struct Empty {};
  struct TooLarge {
    std::uint64_t bytes = 0;
  };
  struct NotAFont {};
  struct WebFontUnreadable {
    std::string message;
  };
  struct Unreadable {
    std::string message;
  };
  struct AlreadyAvailable {
    std::vector<std::string> names;
  };
  struct TooMany {};
  struct NotAdded {
    std::string name;
  };
  using Kind = std::variant<Empty, TooLarge, NotAFont, WebFontUnreadable, Unreadable,
                            AlreadyAvailable, TooMany, NotAdded>;
  Kind kind;

  std::string message() const;
};

// The font file one user added, as the database keeps it.
struct UserFont {
  std::string name;
  std::vector<std::pair<std::string, std::string>> faces;  // (family, style), file order
  std::vector<std::uint32_t> face_ids;
  std::optional<std::filesystem::path> path;
  bool operator==(const UserFont&) const = default;
};

// The bytes to register: TrueType, CFF OpenType and collections as they are,
// WOFF and WOFF2 decoded; refuses empty, oversized and non-font data.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, UserFontError> check_font_bytes(
    std::vector<std::uint8_t> bytes);

// The name a user font is stored under: a cleaned stem of the given file
// name and the extension of the font's kind.
std::string storage_file_name(std::string_view given, std::span<const std::uint8_t> bytes);

// The candidate, or the first of stem-2.ext … stem-9999.ext (else stem-x.ext)
// that no user font has as its name (ASCII case-insensitive).
std::string unique_user_font_name(std::string_view candidate, std::span<const UserFont> fonts);

// Writes the bytes to the folder under the name (or the first free numbered
// variant) through a temporary file and a rename; the stored path.
[[nodiscard]] std::expected<std::filesystem::path, std::error_code> store_font_file(
    const std::filesystem::path& folder, std::string_view name, std::span<const std::uint8_t> bytes);

// False when a loaded face has the same family and style (ASCII case-insensitive).
bool is_new_face(std::span<const std::shared_ptr<const FontFace>> loaded, const FontFace& face);

// Whether the file name's extension is ttf, otf, ttc or otc (ASCII case-insensitive).
bool has_font_extension(const std::filesystem::path& path);

}  // namespace quiltavel::fonts
