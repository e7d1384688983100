#include "fonts/font_db.hpp"

#include <cstdio>
#include <cstdlib>

#include "base/utf8.hpp"
#include "fonts/compiled_in.hpp"
#include "fonts/names.hpp"

namespace quiltavel::fonts {

std::vector<std::pair<FaceInfo, std::shared_ptr<FontFace>>> build_faces(const FontData& data) {
  std::vector<std::pair<FaceInfo, std::shared_ptr<FontFace>>> out;
  const std::uint32_t count = count_faces(data.bytes());
  // One file contributes at most kMaxFacesPerFile faces, however many fonts
  // or named instances it declares.
  for (std::uint32_t index = 0; index < count && out.size() < kMaxFacesPerFile; ++index) {
    auto font = SfntFont::open(data.bytes(), index);
    if (!font) continue;
    for (FaceInfo& info : describe_faces(*font, index)) {
      if (out.size() >= kMaxFacesPerFile) break;
      auto face = FontFace::create(data, info.index, info.family, info.style, info.key_name,
                                   info.coords);
      if (!face) continue;
      out.emplace_back(std::move(info), std::move(face));
    }
  }
  return out;
}

FontDb::FontDb(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

FontDb::~FontDb() = default;

std::unique_ptr<FontDb> FontDb::create(std::vector<std::filesystem::path> folders) {
  std::unique_ptr<FontDb> db(new FontDb(std::move(folders)));
  for (std::span<const std::uint8_t> file : compiled_in_fonts()) {
    // Localized names of the compiled-in faces are not kept.
    for (auto& [info, face] : build_faces(FontData::from_static(file))) {
      db->faces_.push_back(std::move(face));
    }
  }
  return db;
}

FontDb& font_db() {
  // Created once, even when several threads arrive together; never
  // destroyed, so that faces handed out stay valid until the process ends.
  static FontDb* db = FontDb::create(system_font_dirs()).release();
  return *db;
}

FaceRef ui_face() {
  static FaceRef face = [] {
    auto built = FontFace::create(FontData::from_static(compiled_in_fonts()[0]), 0,
                                  "Source Sans 3", "Regular", "Source Sans 3", {});
    if (!built) {
      std::fputs("the compiled-in Source Sans 3 Regular parses\n", stderr);
      std::abort();
    }
    return FaceRef(std::move(built));
  }();
  return face;
}

std::vector<FaceRef> FontDb::faces() const {
  std::shared_lock lock(faces_mutex_);
  return faces_;
}

std::size_t FontDb::face_count() const {
  std::shared_lock lock(faces_mutex_);
  return faces_.size();
}

std::vector<CatalogEntry> FontDb::catalogue() const {
  std::shared_lock lock(catalogue_mutex_);
  return catalogue_;
}

void FontDb::set_fallback_loading(bool on) {
  std::lock_guard lock(fallback_state_mutex_);
  fallback_loading_ = on;
}

bool FontDb::fallback_loading() const {
  std::lock_guard lock(fallback_state_mutex_);
  return fallback_loading_;
}

std::size_t FontDb::face_lookup_cache_size() const {
  std::shared_lock lock(face_lookup_mutex_);
  return face_lookup_.size();
}

std::size_t FontDb::run_cache_size() const {
  std::shared_lock lock(run_cache_mutex_);
  return run_cache_.size();
}

std::size_t FontDb::no_face_code_point_count() const {
  std::lock_guard lock(fallback_state_mutex_);
  return no_face_code_points_.size();
}

std::size_t FontDb::add_font_data(std::vector<FontDataEntry> entries) {
  std::vector<std::shared_ptr<FontFace>> collected;
  for (FontDataEntry& entry : entries) {
    // 1. Shared bytes; the name trimmed and cut to 128 characters.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(entry.bytes));
    std::optional<std::string> name;
    if (entry.name) {
      std::string_view n = *entry.name;
      auto first = n.find_first_not_of(" \t\r\n\f\v");
      auto last = n.find_last_not_of(" \t\r\n\f\v");
      if (first != std::string_view::npos) n = n.substr(first, last - first + 1);
      else n = {};
      std::size_t pos = 0;
      for (std::size_t chars = 0; pos < n.size() && chars < 128; ++chars) {
        pos = base::next_char_boundary(n, pos);
      }
      if (pos > 0) name = std::string(n.substr(0, pos));
    }
    // 2.–3. Count, describe and build the faces.
    for (auto& [info, face] : build_faces(FontData::from_shared(bytes))) {
      face->set_localized(info.localized);
      // 4. A document's name for a font it embeds wins over the font's own
      // names when it is none of them.
      if (name) {
        bool known = face->matches_family(*name);
        for (const auto& l : info.localized) known = known || eq_ascii_ci(l.name, *name);
        if (!known) face->set_names(*name, *name);
      }
      collected.push_back(std::move(face));
    }
  }
  std::size_t appended = 0;
  std::unique_lock lock(faces_mutex_);
  for (auto& face : collected) {
    bool duplicate = false;
    for (const auto& loaded : faces_) {
      if (eq_ascii_ci(loaded->family(), face->family()) && eq_ascii_ci(loaded->style(), face->style())) {
        duplicate = true;
        break;
      }
    }
    if (duplicate) continue;
    faces_.push_back(std::move(face));
    ++appended;
  }
  // Caches keyed by the generation (family fallback, math fonts) must see the
  // document's own faces.
  if (appended > 0) generation_.fetch_add(1);
  return appended;
}

}  // namespace quiltavel::fonts
