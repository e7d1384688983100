// Media parts: a safe, unique file name under "word/media/" for every
// picture of the document, and the content type that goes with a name.

#include <set>

#include "docx/text_util.hpp"
#include "docx/write/internal/story_context.hpp"
#include "docx/write/media_parts.hpp"

namespace quiltavel::docx {

namespace {

std::string_view file_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

std::string_view sniffed_extension(const PartBytes& bytes) {
  auto starts = [&](std::string_view magic, std::size_t at = 0) {
    return bytes.size() >= at + magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
  };
  if (bytes.size() >= 4) {
    if (starts("\x89PNG")) return "png";
    if (starts("\xFF\xD8")) return "jpeg";
    if (starts("GIF8")) return "gif";
    if (starts("BM")) return "bmp";
    if (starts("RIFF") && bytes.size() > 11 && starts("WEBP", 8)) return "webp";
    if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4))) return "tiff";
    if (starts("\xD7\xCD\xC6\x9A")) return "wmf";
    if (bytes.size() >= 44 && starts(" EMF", 40)) return "emf";
    if (starts("<svg")) return "svg";
    if (bytes.size() > 4 && starts("<?xml")) return "svg";
    return "bin";
  }
  if (bytes.size() >= 2) {
    if (starts("\xFF\xD8")) return "jpeg";
    if (starts("BM")) return "bmp";
  }
  return "bin";
}

}  // namespace

std::string media_content_type(std::string_view file_name) {
  const std::string extension = ascii_lower(file_extension(file_name));
  if (extension == "png") return "image/png";
  if (extension == "jpg" || extension == "jpeg" || extension == "jpe") return "image/jpeg";
  if (extension == "gif") return "image/gif";
  if (extension == "bmp") return "image/bmp";
  if (extension == "tif" || extension == "tiff") return "image/tiff";
  if (extension == "webp") return "image/webp";
  if (extension == "svg") return "image/svg+xml";
  if (extension == "emf") return "image/x-emf";
  if (extension == "wmf") return "image/x-wmf";
  if (extension == "ico") return "image/x-icon";
  return "application/octet-stream";
}

std::map<std::string, std::string, std::less<>> media_file_names(const doc::PartMap& media) {
  std::map<std::string, std::string, std::less<>> names;
  std::set<std::string> used;
  for (const auto& [name, bytes] : media) {
    std::string clean;
    std::size_t taken = 0;
    for (char c : name) {
      if (taken == 80) break;
      const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
      if (!allowed) continue;
      clean.push_back(c);
      ++taken;
    }
    std::string candidate;
    if (clean.find('.') != std::string::npos && !clean.starts_with('.') &&
        media_content_type(clean) != "application/octet-stream") {
      candidate = clean;
    } else {
      std::string_view stem = clean;
      while (stem.starts_with('.')) stem.remove_prefix(1);
      while (stem.ends_with('.')) stem.remove_suffix(1);
      const PartBytes empty;
      candidate = std::string(stem.empty() ? std::string_view("image") : stem) + "." +
                  std::string(sniffed_extension(bytes ? *bytes : empty));
    }
    const std::size_t dot = candidate.rfind('.');
    const std::string stem = candidate.substr(0, dot);
    const std::string extension = candidate.substr(dot + 1);
    for (std::uint64_t counter = 1; used.contains(ascii_lower(candidate));) {
      ++counter;
      candidate = stem + "_" + std::to_string(counter) + "." + extension;
    }
    used.insert(ascii_lower(candidate));
    names.emplace(name, candidate);
  }
  return names;
}

}  // namespace quiltavel::docx
