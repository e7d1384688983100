#include "docx/read/media.hpp"

namespace quiltavel::docx {

namespace {

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

// "name_2.ext" for "name.ext", "name_2" for a name without ".".
std::string numbered_name(const std::string& base, unsigned n) {
  const std::size_t dot = base.rfind('.');
  if (dot == std::string::npos) return base + "_" + std::to_string(n);
  return base.substr(0, dot) + "_" + std::to_string(n) + base.substr(dot);
}

}  // namespace

std::string media_base_name(std::string_view target) {
  const std::size_t slash = target.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? target : target.substr(slash + 1);
  std::string name;
  for (char c : last) {
    if (is_name_char(c)) name.push_back(c);
  }
  if (name.empty() || name.front() == '.') name.insert(0, "image");
  return name;
}

std::optional<std::string> read_media(ReadContext& ctx, const Relationships& rels, std::string_view id) {
  const Relationship* rel = find_relationship(rels, id);
  if (rel == nullptr || rel->external) return std::nullopt;
  if (auto known = ctx.media_index.find(rel->target); known != ctx.media_index.end()) return known->second;

  SharedBytes bytes = find_part(ctx.package, rel->target);
  if (!bytes) return std::nullopt;

  const std::string base = media_base_name(rel->target);
  std::string name = base;
  for (unsigned n = 2; ctx.doc.media.contains(name); ++n) name = numbered_name(base, n);

  ctx.doc.media.emplace(name, std::move(bytes));
  ctx.media_index.emplace(rel->target, name);
  return name;
}

}  // namespace quiltavel::docx
