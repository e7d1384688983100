// The catalogue of the system font files and the family lists built on it.

#include <algorithm>
#include <map>
#include <unordered_set>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "fonts/font_db.hpp"
#include "fonts/names.hpp"

namespace quiltavel::fonts {

namespace {

constexpr const char* kLogTarget = "quiltavel_fonts::fontdb";
constexpr std::uint32_t kMaxTableBytes = 1'048'576;
constexpr std::uint32_t kMaxCollectionFaces = 256;

// The extension after the last "."; none when the only "." starts the name.
bool has_catalogued_extension(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string_view ext = std::string_view(name).substr(dot + 1);
  if (!base::is_valid_utf8(ext)) return false;
  std::string lower = ascii_lower(ext);
  return lower == "ttf" || lower == "otf" || lower == "ttc" || lower == "otc";
}

void append_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  append_u16(out, static_cast<std::uint16_t>(v >> 16));
  append_u16(out, static_cast<std::uint16_t>(v));
}

// A minimal font holding only the given tables, in their order.
std::vector<std::uint8_t> assemble_font(
    const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>& tables) {
  std::vector<std::uint8_t> out;
  append_u32(out, 0x00010000u);
  append_u16(out, static_cast<std::uint16_t>(tables.size()));
  out.insert(out.end(), 6, 0);
  std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(tables.size());
  for (const auto& [tag, bytes] : tables) {
    append_u32(out, tag);
    append_u32(out, 0);
    append_u32(out, offset);
    append_u32(out, static_cast<std::uint32_t>(bytes.size()));
    offset += (static_cast<std::uint32_t>(bytes.size()) + 3) & ~3u;
  }
  for (const auto& [tag, bytes] : tables) {
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.insert(out.end(), (4 - bytes.size() % 4) % 4, 0);
  }
  return out;
}

// The faces of the font whose table directory starts at `offset`, described
// from its name, OS/2 and fvar tables only.
std::vector<FaceInfo> describe_at(const ReadOnlyFile& file, std::uint64_t offset) {
  auto header = read_at(file, offset, 12);
  if (!header) return {};
  std::uint16_t num_tables = *read_u16(*header, 4);
  auto records = read_at(file, offset + 12, 16 * static_cast<std::size_t>(num_tables));
  if (!records) return {};
  struct Found {
    std::uint32_t offset = 0, length = 0;
    bool present = false;
  };
  Found name, os2, fvar;
  bool has_outlines = false;
  static constexpr std::uint32_t kOutlineTables[] = {make_tag("glyf"), make_tag("CFF "),
                                                     make_tag("CFF2"), make_tag("VARC"),
                                                     make_tag("sbix"), make_tag("CBDT")};
  for (std::size_t i = 0; i < num_tables; ++i) {
    std::uint32_t tag = *read_u32(*records, 16 * i);
    std::uint32_t table_offset = *read_u32(*records, 16 * i + 8);
    std::uint32_t length = *read_u32(*records, 16 * i + 12);
    if (std::find(std::begin(kOutlineTables), std::end(kOutlineTables), tag) !=
        std::end(kOutlineTables)) {
      has_outlines = true;
    }
    Found found{table_offset, length, true};
    if (tag == make_tag("name") && !name.present) name = found;
    if (tag == make_tag("OS/2") && !os2.present) os2 = found;
    if (tag == make_tag("fvar") && !fvar.present) fvar = found;
  }
  if (!has_outlines || !name.present || name.length > kMaxTableBytes) return {};
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> tables;
  auto name_bytes = read_at(file, name.offset, name.length);
  if (!name_bytes) return {};
  tables.emplace_back(make_tag("name"), std::move(*name_bytes));
  for (auto [tag, found] : {std::pair{make_tag("OS/2"), os2}, std::pair{make_tag("fvar"), fvar}}) {
    if (!found.present || found.length > kMaxTableBytes) continue;
    if (auto bytes = read_at(file, found.offset, found.length)) {
      tables.emplace_back(tag, std::move(*bytes));
    }
  }
  std::vector<std::uint8_t> assembled = assemble_font(tables);
  if (assembled.size() < 12) return {};
  auto font = SfntFont::open(assembled, 0);
  if (!font) return {};
  return describe_faces(*font, 0);
}

void catalogue_file(const std::filesystem::path& path, std::vector<CatalogEntry>& out) {
  auto file = ReadOnlyFile::open(path);
  if (!file) return;
  auto header = read_at(*file, 0, 12);
  if (!header) return;
  std::vector<std::uint32_t> offsets;
  if (*read_u32(*header, 0) == make_tag("ttcf")) {
    std::uint32_t count = std::min(*read_u32(*header, 8), kMaxCollectionFaces);
    auto table = read_at(*file, 12, 4 * static_cast<std::size_t>(count));
    if (!table) return;
    for (std::uint32_t i = 0; i < count; ++i) offsets.push_back(*read_u32(*table, 4 * i));
  } else {
    offsets.push_back(0);
  }
  for (std::uint32_t offset : offsets) {
    for (FaceInfo& info : describe_at(*file, offset)) {
      out.push_back({std::move(info.family), std::move(info.style), std::move(info.key_name),
                     std::move(info.localized), path, std::move(info.full_name), info.cjk});
    }
  }
}

}  // namespace

void FontDb::ensure_catalogue() {
  std::call_once(catalogue_once_, [this] { build_font_catalogue(); });
}

std::size_t FontDb::build_font_catalogue() {
  std::vector<CatalogEntry> entries;
  std::vector<std::filesystem::path> stack(folders_.begin(), folders_.end());
  std::unordered_set<std::string> visited;
  while (!stack.empty()) {
    std::filesystem::path folder = std::move(stack.back());
    stack.pop_back();
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(folder, ec);
    if (ec) canonical = folder;
    if (!visited.insert(canonical.string()).second) continue;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) continue;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const std::filesystem::path& path = it->path();
      std::error_code status_ec;
      auto status = it->symlink_status(status_ec);
      // Linked folders are not followed, so a link back to a parent cannot loop.
      if (!status_ec && std::filesystem::is_directory(status)) {
        stack.push_back(path);
        continue;
      }
      if (!has_catalogued_extension(path)) continue;
      catalogue_file(path, entries);
    }
  }
  QLOG_DEBUG(kLogTarget, "cataloged {} system font faces", entries.size());
  const std::size_t count = entries.size();
  {
    std::unique_lock lock(catalogue_mutex_);
    catalogue_ = std::move(entries);
  }
  catalogue_changes_.fetch_add(1);
  return count;
}

bool FontDb::has_family(std::string_view name) {
  {
    std::shared_lock lock(faces_mutex_);
    for (const auto& face : faces_) {
      if (face->matches_family(name)) return true;
    }
  }
  ensure_catalogue();
  {
    std::shared_lock lock(catalogue_mutex_);
    for (const auto& e : catalogue_) {
      if (eq_ascii_ci(e.family, name) || eq_ascii_ci(e.key_name, name) ||
          (e.full_name && eq_ascii_ci(*e.full_name, name))) {
        return true;
      }
    }
  }
  return english_family_name(name).has_value();
}

std::optional<std::string> FontDb::english_family_name(std::string_view name) {
  {
    std::shared_lock lock(faces_mutex_);
    for (const auto& face : faces_) {
      for (const auto& l : face->localized()) {
        if (eq_ascii_ci(l.name, name)) return l.english;
      }
    }
  }
  ensure_catalogue();
  std::shared_lock lock(catalogue_mutex_);
  for (const auto& e : catalogue_) {
    for (const auto& l : e.localized) {
      if (eq_ascii_ci(l.name, name)) return l.english;
    }
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> FontDb::localized_family_pairs(
    std::string_view language) {
  std::vector<std::pair<std::string, std::string>> pairs;
  auto consider = [&](const LocalizedFamily& l) {
    if (!same_language(language, l.lang)) return;
    bool known = std::any_of(pairs.begin(), pairs.end(),
                             [&](const auto& p) { return eq_ascii_ci(p.first, l.english); });
    if (!known) pairs.emplace_back(l.english, l.name);
  };
  {
    std::shared_lock lock(faces_mutex_);
    for (const auto& face : faces_) {
      for (const auto& l : face->localized()) consider(l);
    }
  }
  ensure_catalogue();
  std::shared_lock lock(catalogue_mutex_);
  for (const auto& e : catalogue_) {
    for (const auto& l : e.localized) consider(l);
  }
  return pairs;
}

std::vector<std::string> FontDb::picker_family_names(std::string_view language) {
  std::map<std::string, std::string> localized;
  for (auto& [english, name] : localized_family_pairs(language)) {
    localized.emplace(unicode_lower(english), std::move(name));
  }
  std::vector<std::string> names = family_names();
  for (std::string& name : names) {
    auto it = localized.find(unicode_lower(name));
    if (it != localized.end()) name = it->second;
  }
  sort_names_ci(names);
  dedup_names_ci(names);
  return names;
}

std::vector<std::string> FontDb::cjk_family_names() {
  std::vector<std::string> names;
  {
    std::shared_lock lock(faces_mutex_);
    for (const auto& face : faces_) {
      if (face->is_cjk()) names.push_back(face->family());
    }
  }
  ensure_catalogue();
  {
    std::shared_lock lock(catalogue_mutex_);
    for (const auto& e : catalogue_) {
      if (e.cjk) names.push_back(e.family);
    }
  }
  sort_names_ci(names);
  dedup_names_ci(names);
  return names;
}

std::vector<std::string> FontDb::family_names() {
  std::vector<std::string> names;
  {
    std::shared_lock lock(faces_mutex_);
    for (const auto& face : faces_) {
      names.push_back(face->family());
      names.push_back(face->key_name());
    }
  }
  ensure_catalogue();
  {
    std::shared_lock lock(catalogue_mutex_);
    for (const auto& e : catalogue_) {
      names.push_back(e.family);
      names.push_back(e.key_name);
    }
  }
  sort_names_ci(names);
  dedup_names_ci(names);
  return names;
}

}  // namespace quiltavel::fonts
