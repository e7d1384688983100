#include "fonts/face_info.hpp"
#include "base/unicode_ranges.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/uchar.h>

#include "base/utf8.hpp"
#include "fonts/names.hpp"

namespace quiltavel::fonts {

bool style_is_italic(std::string_view style) {
  std::string lower = unicode_lower(style);
  return lower.find("italic") != std::string::npos || lower.find("oblique") != std::string::npos;
}

float weight_from_style(std::string_view style) {
  struct WeightWords {
    std::string_view words[2];
    float weight;
  };
  // Tried in this order so that "extralight" wins over "light" and
  // "semibold" over "bold".
  static constexpr WeightWords kTable[] = {
      {{"extralight", "ultralight"}, 200}, {{"semibold", "demibold"}, 600},
      {{"extrabold", "ultrabold"}, 800},   {{"hairline", "thin"}, 100},
      {{"light", {}}, 300},                {{"medium", {}}, 500},
      {{"bold", {}}, 700},                 {{"black", "heavy"}, 900},
  };
  std::string lower = unicode_lower(style);
  for (const auto& row : kTable) {
    for (std::string_view word : row.words) {
      if (!word.empty() && lower.find(word) != std::string::npos) return row.weight;
    }
  }
  return 400;
}

namespace {

// The record picked for one name ID: en-US at once, else the first "en",
// else the first untagged, else the first of the ID.
const NameRecord* pick_record(const std::vector<NameRecord>& records, std::uint16_t id) {
  const NameRecord* en = nullptr;
  const NameRecord* untagged = nullptr;
  const NameRecord* first = nullptr;
  for (const auto& r : records) {
    if (r.name_id != id) continue;
    if (eq_ascii_ci(r.language, "en-US")) return &r;
    if (!first) first = &r;
    if (!en && eq_ascii_ci(r.language, "en")) en = &r;
    if (!untagged && r.language.empty()) untagged = &r;
  }
  if (en) return en;
  if (untagged) return untagged;
  return first;
}

std::optional<std::string> first_name_in(const std::vector<NameRecord>& records,
                                         std::span<const std::uint16_t> ids) {
  for (std::uint16_t id : ids) {
    const NameRecord* r = pick_record(records, id);
    if (r && r->text && !r->text->empty()) return *r->text;
  }
  return std::nullopt;
}


// Splits at Unicode white space, dropping empty pieces.
std::vector<std::string> split_white(std::string_view text) {
  std::vector<std::string> words;
  std::string current;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t start = pos;
    char32_t c = base::decode_utf8(text, pos);
    if (base::is_unicode_white_space(c)) {
      if (!current.empty()) words.push_back(std::move(current));
      current.clear();
    } else {
      current.append(text.substr(start, pos - start));
    }
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

std::optional<FaceNames> face_names_in(const std::vector<NameRecord>& records) {
  static constexpr std::uint16_t kFamily[] = {kNameTypoFamily, kNameFamily};
  static constexpr std::uint16_t kStyle[] = {kNameTypoSubfamily, kNameSubfamily};
  static constexpr std::uint16_t kLegacy[] = {kNameFamily};
  auto family = first_name_in(records, kFamily);
  if (!family) return std::nullopt;
  FaceNames names;
  names.family = std::move(*family);
  names.style = first_name_in(records, kStyle).value_or("Regular");
  names.legacy_family = first_name_in(records, kLegacy);
  return names;
}

constexpr std::size_t kMaxLocalized = 64;

std::vector<LocalizedFamily> localized_families(const std::vector<NameRecord>& records,
                                                const FaceNames& names) {
  std::vector<LocalizedFamily> out;
  bool has_typo_family = std::any_of(records.begin(), records.end(), [](const NameRecord& r) {
    return r.name_id == kNameTypoFamily && r.text.has_value();
  });
  struct Visit {
    std::uint16_t id;
    std::optional<std::string> english;
  };
  Visit visits[2] = {{kNameTypoFamily, names.family},
                     {kNameFamily, has_typo_family ? names.legacy_family
                                                   : std::optional<std::string>(names.family)}};
  for (const Visit& visit : visits) {
    if (!visit.english) continue;
    for (const NameRecord& r : records) {
      if (r.name_id != visit.id) continue;
      if (r.language.empty()) continue;
      std::string lang = ascii_lower(r.language);
      if (lang == "en" || lang.starts_with("en-")) continue;
      if (!r.text || r.text->empty() || eq_ascii_ci(*r.text, *visit.english)) continue;
      bool seen = std::any_of(out.begin(), out.end(), [&](const LocalizedFamily& l) {
        return l.lang == lang && l.name == *r.text;
      });
      if (seen) continue;
      if (out.size() >= kMaxLocalized) return out;
      out.push_back({lang, *r.text, *visit.english});
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> first_name_string(const SfntFont& font,
                                             std::span<const std::uint16_t> ids) {
  return first_name_in(font.name_records(), ids);
}

std::optional<FaceNames> face_names(const SfntFont& font) {
  return face_names_in(font.name_records());
}

std::string face_key_name(std::string_view family, std::string_view style) {
  std::string_view head = style.substr(0, std::min(style.find('{'), style.size()));
  std::string joined;
  for (const std::string& word : split_white(head)) {
    if (eq_ascii_ci(word, "bold") || eq_ascii_ci(word, "italic") || eq_ascii_ci(word, "normal") ||
        eq_ascii_ci(word, "oblique") || eq_ascii_ci(word, "regular")) {
      continue;
    }
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  std::string key(family);
  if (!joined.empty()) {
    key += ' ';
    key += joined;
  }
  return key;
}

std::vector<FaceInfo> describe_faces(const SfntFont& font, std::uint32_t index) {
  std::vector<FaceInfo> out;
  const std::vector<NameRecord> records = font.name_records();
  auto names = face_names_in(records);
  if (!names) return out;
  std::vector<LocalizedFamily> localized = localized_families(records, *names);
  const bool cjk = is_cjk_face(font);

  const auto axes = font.fvar_axes();
  for (const auto& instance : font.fvar_instances()) {
    if (!instance) continue;
    const std::uint16_t id[] = {instance->subfamily_name_id};
    auto style = first_name_in(records, id);
    if (!style) continue;
    bool repeated = std::any_of(out.begin(), out.end(),
                                [&](const FaceInfo& f) { return eq_ascii_ci(f.style, *style); });
    if (repeated) continue;
    FaceInfo info;
    info.family = names->family;
    info.key_name = face_key_name(names->family, *style);
    info.style = std::move(*style);
    for (std::size_t a = 0; a < axes.size() && a < instance->coords.size(); ++a) {
      info.coords.emplace_back(axes[a].tag, instance->coords[a]);
    }
    for (const auto& l : localized) {
      if (eq_ascii_ci(l.english, names->family)) info.localized.push_back(l);
    }
    info.index = index;
    info.cjk = cjk;
    out.push_back(std::move(info));
  }
  if (!out.empty()) return out;

  FaceInfo info;
  info.family = names->family;
  info.style = names->style;
  if (names->legacy_family && !eq_ascii_ci(*names->legacy_family, names->family)) {
    info.key_name = *names->legacy_family;
  } else {
    info.key_name = face_key_name(names->family, names->style);
  }
  info.localized = std::move(localized);
  static constexpr std::uint16_t kFull[] = {kNameFullName};
  info.full_name = first_name_in(records, kFull);
  info.index = index;
  info.cjk = cjk;
  out.push_back(std::move(info));
  return out;
}

bool is_cjk_face(const SfntFont& font) {
  if (auto os2 = font.table(make_tag("OS/2")); os2 && os2->size() > 81) {
    std::uint16_t version = *read_u16(*os2, 0);
    std::uint32_t pages = *read_u32(*os2, 78);
    if (version != 0 && pages != 0) return (pages & (0x1Fu << 17)) != 0;
  }
  for (std::uint32_t cp : {0x4E2Du, 0x56FDu, 0x65E5u}) {
    if (!font.cmap_glyph(cp)) return false;
  }
  return true;
}

namespace {

std::vector<std::string> tag_parts(std::string_view tag) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : tag) {
    if (c == '-' || c == '_') {
      parts.push_back(std::move(current));
      current.clear();
    } else {
      current += ascii_lower(c);
    }
  }
  parts.push_back(std::move(current));
  return parts;
}

bool has_any_part(const std::vector<std::string>& parts, std::initializer_list<std::string_view> wanted) {
  for (std::size_t i = 1; i < parts.size(); ++i) {
    for (std::string_view w : wanted) {
      if (parts[i] == w) return true;
    }
  }
  return false;
}

}  // namespace

bool same_language(std::string_view wanted, std::string_view record) {
  if (wanted.empty() || record.empty()) return false;
  auto a = tag_parts(wanted);
  auto b = tag_parts(record);
  if (a[0].empty() || a[0] != b[0]) return false;
  if (a[0] != "zh") return true;
  if (has_any_part(a, {"tw", "hk", "mo", "hant"})) return has_any_part(b, {"tw", "hk", "mo", "hant"});
  return has_any_part(b, {"cn", "sg", "hans"});
}

std::vector<std::filesystem::path> system_font_dirs() {
  // The Linux equivalents of the system and per-user font folders.
  std::vector<std::filesystem::path> dirs = {"/usr/share/fonts", "/usr/local/share/fonts"};
  const char* home = std::getenv("HOME");
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home && *data_home) {
    dirs.push_back(std::filesystem::path(data_home) / "fonts");
  } else if (home && *home) {
    dirs.push_back(std::filesystem::path(home) / ".local/share/fonts");
  }
  if (home && *home) dirs.push_back(std::filesystem::path(home) / ".fonts");
  return dirs;
}

std::expected<ReadOnlyFile, std::error_code> ReadOnlyFile::open(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(std::error_code(errno, std::generic_category()));
  return ReadOnlyFile(fd);
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::expected<std::vector<std::uint8_t>, std::error_code> read_at(const ReadOnlyFile& file,
                                                                  std::uint64_t offset,
                                                                  std::size_t length) {
  std::vector<std::uint8_t> bytes(length, 0);
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = ::pread(file.fd(), bytes.data() + done, length - done,
                        static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    if (n == 0) return std::unexpected(std::make_error_code(std::errc::io_error));
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> read_font_file(const std::filesystem::path& path) {
  auto file = ReadOnlyFile::open(path);
  if (!file) return std::nullopt;
  struct stat st {};
  if (::fstat(file->fd(), &st) != 0 || static_cast<std::uint64_t>(st.st_size) > kMaxFontFileBytes) {
    return std::nullopt;
  }
  // Read to the end with a cap one byte above the limit, so that a file that
  // grew after the size check is noticed.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buffer[65536];
  while (bytes.size() <= kMaxFontFileBytes) {
    std::size_t want = std::min<std::size_t>(sizeof buffer, kMaxFontFileBytes + 1 - bytes.size());
    ssize_t n = ::read(file->fd(), buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  if (bytes.size() > kMaxFontFileBytes) return std::nullopt;
  return bytes;
}

void normalize_ranges(std::vector<CodeRange>& ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::vector<CodeRange> merged;
  merged.reserve(ranges.size());
  for (const auto& r : ranges) {
    if (!merged.empty()) {
      auto& last = merged.back();
      std::uint32_t reach = last.second == std::numeric_limits<std::uint32_t>::max()
                                ? last.second
                                : last.second + 1;
      if (r.first <= reach) {
        last.second = std::max(last.second, r.second);
        continue;
      }
    }
    merged.push_back(r);
  }
  ranges = std::move(merged);
}

}  // namespace quiltavel::fonts
