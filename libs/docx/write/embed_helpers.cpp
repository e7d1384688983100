#include "docx/write/embed_helpers.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::uint64_t kClosurePartOverhead = 4'096;
constexpr std::size_t kMaxClosureParts = 4'096;
constexpr float kMaxSizePoints = 14'400.0f;
constexpr std::int64_t kMaxSizeEmu = 182'880'000;
constexpr double kEmbedEmuPerPoint = 12'700.0;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

std::int64_t points_to_emu(float points) {
  if (std::isnan(points) || points < 0) return 0;
  if (points > kMaxSizePoints) return kMaxSizeEmu;
  return static_cast<std::int64_t>(std::round(static_cast<double>(points) * kEmbedEmuPerPoint));
}

// The VML style declaration filter: false for empty declarations, for the
// size, rotation and flip names, and for positional names of an absolute style.
bool keep_declaration(bool absolute, std::string_view declaration) {
  const std::string_view trimmed = trim_unicode_white_space(declaration);
  if (trimmed.empty()) return false;
  const std::size_t colon = trimmed.find(':');
  const std::string name = ascii_lower(trim_unicode_white_space(trimmed.substr(0, colon)));
  if (name == "flip" || name == "width" || name == "height" || name == "rotation") return false;
  if (absolute && (name == "top" || name == "left" || name == "margin-top" || name == "margin-left")) return false;
  return true;
}

bool positions_absolutely(std::string_view style) {
  for (std::string_view declaration : split_all(style, ';')) {
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    if (ascii_iequals(trim_unicode_white_space(declaration.substr(0, colon)), "position") &&
        ascii_iequals(trim_unicode_white_space(declaration.substr(colon + 1)), "absolute")) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool is_carried(const PartRegistry& registry, std::string_view name) {
  if (!registry.embedded.contains(name) || !registry.passthrough) return false;
  return registry.passthrough->find(name) != registry.passthrough->end();
}

std::uint64_t closure_size(const PartRegistry& registry, const std::vector<std::string>& names) {
  std::vector<std::string> stack(names.begin(), names.end());
  std::unordered_set<std::string> visited;
  std::uint64_t total = 0;
  while (!stack.empty()) {
    std::string name = std::move(stack.back());
    stack.pop_back();
    if (!visited.insert(name).second || visited.size() > kMaxClosureParts) continue;
    if (registry.passthrough) {
      if (auto it = registry.passthrough->find(name); it != registry.passthrough->end() && it->second) {
        total = saturating_add(total, it->second->size());
      }
    }
    total = saturating_add(total, kClosurePartOverhead);
    if (auto it = registry.embedded.find(name); it != registry.embedded.end()) {
      for (const Relationship& rel : it->second.relationships) {
        if (!rel.external) stack.push_back(rel.target);
      }
    }
  }
  return total;
}

bool is_relationship_id_attribute(std::string_view name) {
  return (name.size() >= 2 && name.starts_with("r:")) || name == "o:relid";
}

void collect_relationship_ids(const XmlElement& element, std::vector<std::string>& ids, std::size_t depth) {
  if (depth > kXmlMaxWalkDepth) return;
  for (const XmlAttr& attr : element.attrs) {
    if (!is_relationship_id_attribute(attr.name)) continue;
    if (std::find(ids.begin(), ids.end(), attr.value) == ids.end()) ids.push_back(attr.value);
  }
  for (const XmlNode& node : element.children) {
    if (const XmlElement* child = node.element()) collect_relationship_ids(*child, ids, depth + 1);
  }
}

void rewrite_relationship_ids(XmlElement& element, const IdMap& ids, std::size_t depth) {
  if (depth > kXmlMaxWalkDepth) return;
  if (!ids.empty()) {
    for (XmlAttr& attr : element.attrs) {
      if (!is_relationship_id_attribute(attr.name)) continue;
      if (auto it = ids.find(attr.value); it != ids.end()) attr.value = it->second;
    }
  }
  for (XmlNode& node : element.children) {
    if (XmlElement* child = node.element()) rewrite_relationship_ids(*child, ids, depth + 1);
  }
}

PartBytes rewrite_rel_id_text(std::span<const std::uint8_t> bytes, const IdMap& ids) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  constexpr std::string_view kMarker = "relId=\"";
  PartBytes out;
  out.reserve(bytes.size());
  auto append = [&](std::string_view piece) { out.insert(out.end(), piece.begin(), piece.end()); };
  std::size_t pos = 0;
  while (text.size() - pos > 6) {
    const std::size_t at = text.find(kMarker, pos);
    if (at == std::string_view::npos) break;
    append(text.substr(pos, at + kMarker.size() - pos));
    const std::size_t value_start = at + kMarker.size();
    std::size_t value_end = text.find('"', value_start);
    if (value_end == std::string_view::npos) value_end = text.size();
    const std::string_view value = text.substr(value_start, value_end - value_start);
    auto it = base::is_valid_utf8(value) ? ids.find(std::string(value)) : ids.end();
    append(it != ids.end() ? std::string_view(it->second) : value);
    pos = value_end;
  }
  append(text.substr(pos));
  return out;
}

void set_attribute(XmlElement& element, std::string_view name, std::string_view value) {
  for (XmlAttr& attr : element.attrs) {
    if (attr.name == name) {
      attr.value = std::string(value);
      return;
    }
  }
  if (!value.empty()) element.attrs.push_back(XmlAttr{std::string(name), std::string(value)});
}

void set_extent_emu(XmlElement& element, float width, float height) {
  if (element.attrs.empty()) return;
  const std::string cx = std::to_string(points_to_emu(width));
  const std::string cy = std::to_string(points_to_emu(height));
  for (XmlAttr& attr : element.attrs) {
    if (attr.name == "cx") attr.value = cx;
    else if (attr.name == "cy") attr.value = cy;
  }
}

std::string format_style_number(float value) {
  if (!std::isfinite(value)) value = 0;
  value = std::clamp(value, -kMaxSizePoints, kMaxSizePoints);
  std::string text = fmt::format("{:.2f}", value);
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

std::string rewrite_vml_style(std::string_view style, float width, float height, const VmlPlacement& placement) {
  const bool absolute = positions_absolutely(style);
  std::vector<std::string> declarations;
  for (std::string_view piece : split_all(style, ';')) {
    if (keep_declaration(absolute, piece)) declarations.emplace_back(trim_unicode_white_space(piece));
  }
  if (absolute) {
    declarations.push_back("margin-left:" + format_style_number(placement.x) + "pt");
    declarations.push_back("margin-top:" + format_style_number(placement.y) + "pt");
  }
  declarations.push_back("width:" + format_style_number(width < 0 ? 0 : width) + "pt");
  declarations.push_back("height:" + format_style_number(height < 0 ? 0 : height) + "pt");
  if (std::isfinite(placement.rot)) {
    float r = std::fmod(placement.rot, 360.0f);
    if (r < 0) r += 360.0f;
    if (!(r >= 0 && r < 360.0f)) r = 0;
    if (r != 0) declarations.push_back("rotation:" + format_style_number(r));
  }
  if (placement.flip_h || placement.flip_v) {
    std::string flip = "flip:";
    if (placement.flip_h) flip += "x";
    if (placement.flip_h && placement.flip_v) flip += " ";
    if (placement.flip_v) flip += "y";
    declarations.push_back(std::move(flip));
  }
  std::string out;
  for (std::size_t i = 0; i < declarations.size(); ++i) {
    if (i) out += ';';
    out += declarations[i];
  }
  return out;
}

}  // namespace quiltavel::docx
