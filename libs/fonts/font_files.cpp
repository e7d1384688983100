#include "fonts/font_files.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "base/utf8.hpp"
#include "fonts/font_face.hpp"
#include "fonts/internal/web_fonts.hpp"
#include "fonts/names.hpp"
#include "fonts/sfnt.hpp"

namespace quiltavel::fonts {

FontKind font_kind(std::span<const std::uint8_t> bytes) {
  auto tag = read_u32(bytes, 0);
  if (!tag) return FontKind::NotAFont;
  if (*tag == 0x00010000u || *tag == make_tag("true") || *tag == make_tag("typ1")) {
    return FontKind::TrueType;
  }
  if (*tag == make_tag("OTTO")) return FontKind::OpenTypeCff;
  if (*tag == make_tag("ttcf")) return FontKind::Collection;
  if (*tag == make_tag("wOFF")) return FontKind::Woff;
  if (*tag == make_tag("wOF2")) return FontKind::Woff2;
  return FontKind::NotAFont;
}

std::string UserFontError::message() const {
  struct Visitor {
    std::string operator()(const Empty&) const { return "the font file is empty"; }
    std::string operator()(const TooLarge& e) const {
      return fmt::format("the font file is too large ({} MB; at most {} MB)",
                         (e.bytes + 1'048'575) / 1'048'576, 50);
    }
    std::string operator()(const NotAFont&) const {
      return "not a font file (TrueType, OpenType, TTC, WOFF or WOFF2)";
    }
    std::string operator()(const WebFontUnreadable& e) const {
      return fmt::format("the web font couldn't be read: {}", e.message);
    }
    std::string operator()(const Unreadable& e) const {
      return fmt::format("the font couldn't be read: {}", e.message);
    }
    std::string operator()(const AlreadyAvailable& e) const {
      return fmt::format("already available: {}", fmt::join(e.names, ", "));
    }
    std::string operator()(const TooMany&) const {
      return fmt::format("too many added fonts (at most {}); remove some first", kMaxUserFonts);
    }
    std::string operator()(const NotAdded& e) const {
      return fmt::format("{} isn't a font you added", e.name);
    }
  };
  return std::visit(Visitor{}, kind);
}

std::expected<std::vector<std::uint8_t>, UserFontError> check_font_bytes(
    std::vector<std::uint8_t> bytes) {
  if (bytes.empty()) return std::unexpected(UserFontError{UserFontError::Empty{}});
  if (bytes.size() > kMaxUserFontBytes) {
    return std::unexpected(UserFontError{UserFontError::TooLarge{bytes.size()}});
  }
  switch (font_kind(bytes)) {
    case FontKind::NotAFont:
      return std::unexpected(UserFontError{UserFontError::NotAFont{}});
    case FontKind::Woff:
    case FontKind::Woff2: {
      auto decoded = internal::decode_web_font(bytes);
      if (!decoded) {
        return std::unexpected(UserFontError{UserFontError::WebFontUnreadable{decoded.error()}});
      }
      return std::move(*decoded);
    }
    default:
      return bytes;
  }
}

namespace {

bool keeps_char(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == ' ' || c == '-' || c == '_';
  }
  auto uc = static_cast<UChar32>(c);
  auto type = static_cast<UCharCategory>(u_charType(uc));
  return u_hasBinaryProperty(uc, UCHAR_ALPHABETIC) || type == U_DECIMAL_DIGIT_NUMBER ||
         type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

std::string numbered(std::string_view name, std::string_view suffix) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return fmt::format("{}-{}", name, suffix);
  return fmt::format("{}-{}.{}", name.substr(0, dot), suffix, name.substr(dot + 1));
}

}  // namespace

std::string storage_file_name(std::string_view given, std::span<const std::uint8_t> bytes) {
  auto slash = given.find_last_of("/\\");
  std::string_view last = slash == std::string_view::npos ? given : given.substr(slash + 1);
  auto dot = last.rfind('.');
  std::string_view stem = dot == std::string_view::npos ? last : last.substr(0, dot);
  std::string cleaned;
  std::size_t pos = 0, chars = 0;
  while (pos < stem.size() && chars < 64) {
    std::size_t start = pos;
    char32_t c = base::decode_utf8(stem, pos);
    bool valid = !(c == 0xFFFD && stem.substr(start, pos - start) != "\xEF\xBF\xBD");
    if (valid && keeps_char(c)) cleaned.append(stem.substr(start, pos - start));
    else cleaned += '_';
    ++chars;
  }
  std::string result(trim_white(cleaned));
  if (result.empty() || result.front() == '-') result = "font" + result;
  const char* ext = "ttf";
  switch (font_kind(bytes)) {
    case FontKind::OpenTypeCff: ext = "otf"; break;
    case FontKind::Collection: ext = "ttc"; break;
    default: break;
  }
  return result + "." + ext;
}

std::string unique_user_font_name(std::string_view candidate, std::span<const UserFont> fonts) {
  auto taken = [&](std::string_view name) {
    for (const auto& f : fonts) {
      if (eq_ascii_ci(f.name, name)) return true;
    }
    return false;
  };
  if (!taken(candidate)) return std::string(candidate);
  for (int n = 2; n <= 9999; ++n) {
    std::string name = numbered(candidate, std::to_string(n));
    if (!taken(name)) return name;
  }
  return numbered(candidate, "x");
}

std::expected<std::filesystem::path, std::error_code> store_font_file(
    const std::filesystem::path& folder, std::string_view name, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return std::unexpected(ec);
  std::string chosen(name);
  if (std::filesystem::exists(folder / chosen, ec)) {
    chosen = numbered(name, "x");
    for (int n = 2; n <= 9999; ++n) {
      std::string candidate = numbered(name, std::to_string(n));
      if (!std::filesystem::exists(folder / candidate, ec)) {
        chosen = candidate;
        break;
      }
    }
  }
  const std::filesystem::path target = folder / chosen;
  const std::filesystem::path temp = folder / ("." + chosen + ".part");
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected(std::error_code(errno, std::generic_category()));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::error_code write_ec(errno, std::generic_category());
      ::close(fd);
      std::filesystem::remove(temp, ec);
      return std::unexpected(write_ec);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::error_code sync_ec(errno, std::generic_category());
    std::filesystem::remove(temp, ec);
    return std::unexpected(sync_ec);
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return std::unexpected(ec);
  }
  return target;
}

bool is_new_face(std::span<const std::shared_ptr<const FontFace>> loaded, const FontFace& face) {
  for (const auto& f : loaded) {
    if (eq_ascii_ci(f->family(), face.family()) && eq_ascii_ci(f->style(), face.style())) {
      return false;
    }
  }
  return true;
}

bool has_font_extension(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name == "..") return false;
  auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string_view ext = std::string_view(name).substr(dot + 1);
  if (ext.empty() || !base::is_valid_utf8(ext)) return false;
  std::string lower = ascii_lower(ext);
  return lower == "ttf" || lower == "otf" || lower == "ttc" || lower == "otc";
}

}  // namespace quiltavel::fonts
