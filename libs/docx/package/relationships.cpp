#include "docx/package/relationships.hpp"

#include "base/log.hpp"
#include "docx/text_util.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

namespace {

std::string_view strip_leading_slashes(std::string_view name) {
  while (name.starts_with('/')) name.remove_prefix(1);
  return name;
}

std::vector<std::string_view> non_empty_segments(std::string_view path) {
  std::vector<std::string_view> out;
  for (std::string_view piece : split_all(path, '/')) {
    if (!piece.empty()) out.push_back(piece);
  }
  return out;
}

std::string join(const std::vector<std::string_view>& pieces) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i) out += '/';
    out.append(pieces[i]);
  }
  return out;
}

}  // namespace

std::string relationships_part_name(std::string_view source) {
  source = strip_leading_slashes(source);
  const std::size_t slash = source.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(source) + ".rels";
  return std::string(source.substr(0, slash)) + "/_rels/" + std::string(source.substr(slash + 1)) + ".rels";
}

std::string resolve_relationship_target(std::string_view source_folder, std::string_view target) {
  const std::size_t hash = target.find('#');
  const std::string_view path = hash == std::string_view::npos ? target : target.substr(0, hash);
  std::vector<std::string_view> stack;
  if (path.empty() || !path.starts_with('/')) stack = non_empty_segments(source_folder);
  for (std::string_view piece : split_all(path, '/')) {
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    stack.push_back(piece);
  }
  return join(stack);
}

std::vector<Relationship> read_relationships(const PartMap& parts, std::string_view source) {
  source = strip_leading_slashes(source);
  const std::string rels_name = relationships_part_name(source);
  const std::size_t slash = source.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : source.substr(0, slash);

  std::vector<Relationship> list;
  SharedBytes bytes = find_part(parts, rels_name);
  if (!bytes) return list;
  auto root = parse_xml_part(std::span<const std::uint8_t>(*bytes));
  if (!root) {
    QLOG_WARN("quiltavel_docx::package", "docx: ignoring unreadable relationships {}: {}", rels_name,
              root.error().message());
    return list;
  }
  for (const XmlNode& node : root->children) {
    const XmlElement* e = node.element();
    if (!e || e->local_name() != "Relationship") continue;
    const auto id = e->attr("Id");
    const auto target = e->attr("Target");
    if (!id || !target) continue;
    Relationship rel;
    rel.id = std::string(*id);
    rel.type = std::string(e->attr("Type").value_or(""));
    const auto mode = e->attr("TargetMode");
    rel.external = mode && ascii_iequals(*mode, "External");
    rel.target = rel.external ? std::string(*target) : resolve_relationship_target(folder, *target);
    list.push_back(std::move(rel));
  }
  return list;
}

const Relationship* find_relationship(const std::vector<Relationship>& list, std::string_view id) {
  for (const Relationship& rel : list) {
    if (rel.id == id) return &rel;
  }
  return nullptr;
}

std::string relative_part_path(std::string_view source, std::string_view target) {
  const std::vector<std::string_view> src = non_empty_segments(source);
  const std::vector<std::string_view> dst = non_empty_segments(target);
  const std::size_t src_folders = src.empty() ? 0 : src.size() - 1;
  const std::size_t dst_folders = dst.empty() ? 0 : dst.size() - 1;
  std::size_t common = 0;
  while (common < src_folders && common < dst_folders && src[common] == dst[common]) ++common;
  std::vector<std::string_view> pieces;
  for (std::size_t i = common; i < src_folders; ++i) pieces.push_back("..");
  for (std::size_t i = common; i < dst.size(); ++i) pieces.push_back(dst[i]);
  std::string out = join(pieces);
  const std::string_view first = std::string_view(out).substr(0, std::min(out.find('/'), out.size()));
  if (first.find(':') != std::string_view::npos) out.insert(0, "./");
  return out;
}

}  // namespace quiltavel::docx
