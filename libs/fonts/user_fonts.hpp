#pragma once

// Fonts the user adds: registered with the database, stored in the
// profile's "fonts" folder, loaded from it at start and removed again.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fonts/font_db.hpp"
#include "fonts/font_files.hpp"

namespace quiltavel::fonts {

struct AddedUserFont {
  UserFont font;
  std::optional<std::string> note;  // set when the font lives for this session only
};

struct LoadedUserFonts {
  std::vector<UserFont> loaded;
  std::vector<std::pair<std::string, std::string>> skipped;  // (file name, message)
};

// Checks, registers and stores one font file the user adds.
[[nodiscard]] std::expected<AddedUserFont, UserFontError> add_user_font(
    FontDb& db, std::string_view file_name, std::vector<std::uint8_t> bytes);

// Records the folder as the user-fonts folder and registers its font files.
LoadedUserFonts load_user_fonts(FontDb& db, const std::filesystem::path& folder);

// Removes the user fonts that provide the family; their stored files are deleted.
[[nodiscard]] std::expected<std::vector<UserFont>, UserFontError> remove_user_font(
    FontDb& db, std::string_view family);

std::optional<std::filesystem::path> user_fonts_dir(const FontDb& db);

// The added fonts, in the order of adding.
std::vector<UserFont> user_font_list(const FontDb& db);

// Registers one file's faces as a user font (shared by adding and loading).
[[nodiscard]] std::expected<UserFont, UserFontError> register_font_data(
    FontDb& db, std::string_view file_name, std::vector<std::uint8_t> bytes,
    std::optional<std::filesystem::path> stored_path);

// Forgets every cached fallback answer and raises the font generation.
void font_set_changed(FontDb& db);

}  // namespace quiltavel::fonts
