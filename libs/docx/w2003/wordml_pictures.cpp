// Pictures of a Word 2003 XML document: base64 text in w:binData elements,
// decoded once into media parts before the tree is converted.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "base/log.hpp"
#include "docx/crypto/agile_crypto.hpp"
#include "docx/text_util.hpp"
#include "docx/w2003/internal/wordml_context.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::size_t kWordmlMaxPictures = 4'096;
constexpr std::size_t kWordmlMaxPictureBase64 = 89'478'487;
constexpr std::uint64_t kWordmlMaxPictureBytes = 268'435'456;

bool is_wordml_base64_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool picture_starts_with(const Bytes& data, std::string_view prefix) {
  return data.size() >= prefix.size() &&
         std::string_view(reinterpret_cast<const char*>(data.data()), prefix.size()) == prefix;
}

// The extension from the name: 1 to 5 ASCII letters or digits after its last
// ".", lowered, except "rels" and "xml".
std::string picture_name_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "bin";
  const std::string ext = ascii_lower(name.substr(dot + 1));
  if (ext.empty() || ext.size() > 5 || ext == "rels" || ext == "xml") return "bin";
  for (char c : ext) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return "bin";
  }
  return ext;
}

std::string picture_extension(const Bytes& data, std::string_view name) {
  if (data.size() >= 4 && picture_starts_with(data, "\x89PNG")) return "png";
  if (picture_starts_with(data, "\xFF\xD8")) return "jpeg";
  if (picture_starts_with(data, "GIF8")) return "gif";
  if (picture_starts_with(data, "BM")) return "bmp";
  if (data.size() >= 44 && data[40] == 0x20 && data[41] == 0x45 && data[42] == 0x4D && data[43] == 0x46) {
    return "emf";
  }
  if (picture_starts_with(data, std::string_view("\xD7\xCD\xC6\x9A", 4)) ||
      picture_starts_with(data, std::string_view("\x01\x00\x09\x00", 4))) {
    return "wmf";
  }
  return picture_name_extension(name);
}

}  // namespace

std::expected<void, DocxError> collect_wordml_pictures(WordmlImport& import, const XmlElement& element,
                                                       std::size_t depth, std::uint64_t& total) {
  if (depth > kWordmlMaxDepth) return {};
  for (const XmlNode& node : element.children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    if (!child->named("w:binData")) {
      if (auto visited = collect_wordml_pictures(import, *child, depth + 1, total); !visited) return visited;
      continue;
    }
    const auto name = child->attr("w:name");
    if (!name) continue;
    if (import.pictures.contains(*name) || import.pictures.size() >= kWordmlMaxPictures) continue;
    // Measured before anything is copied, so an oversized picture costs no memory.
    std::size_t length = 0;
    for (const XmlNode& part : child->children) {
      if (const std::string* text = part.text()) {
        length += text->size() - static_cast<std::size_t>(std::count_if(text->begin(), text->end(), is_wordml_base64_space));
      }
    }
    if (length > kWordmlMaxPictureBase64) {
      return std::unexpected(limit_error("picture " + std::string(*name) + " is larger than the size limit"));
    }
    std::string base64;
    base64.reserve(length);
    for (const XmlNode& part : child->children) {
      if (const std::string* text = part.text()) {
        std::copy_if(text->begin(), text->end(), std::back_inserter(base64),
                     [](char c) { return !is_wordml_base64_space(c); });
      }
    }
    std::optional<Bytes> data = base64_decode_unpadded(base64);
    if (!data) {
      QLOG_WARN("quiltavel_docx::wordml2003", "wordml2003: skipping picture {}: invalid base64", *name);
      continue;
    }
    const std::uint64_t size = data->size();
    total = total > UINT64_MAX - size ? UINT64_MAX : total + size;
    if (total > kWordmlMaxPictureBytes) return std::unexpected(limit_error("pictures larger than the size limit"));
    const std::string target =
        "media/image" + std::to_string(import.pictures.size() + 1) + "." + picture_extension(*data, *name);
    import.parts.insert_or_assign("word/" + target, make_shared_bytes(std::move(*data)));
    import.pictures.emplace(std::string(*name), target);
  }
  return {};
}

}  // namespace quiltavel::docx
