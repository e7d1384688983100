#include "fonts/user_fonts.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "fonts/names.hpp"

namespace quiltavel::fonts {

namespace {

constexpr const char* kUserFontsLogTarget = "quiltavel_fonts::fontdb::user";

UserFontError unreadable(std::string message) {
  return UserFontError{UserFontError::Unreadable{std::move(message)}};
}

}  // namespace

// The user-font paths reach into the database's locked state.
struct UserFontAccess {
  static std::shared_mutex& user_mutex(FontDb& db) { return db.user_mutex_; }
  static std::shared_mutex& user_mutex(const FontDb& db) { return db.user_mutex_; }
  static std::vector<UserFont>& fonts(FontDb& db) { return db.user_fonts_; }
  static const std::vector<UserFont>& fonts(const FontDb& db) { return db.user_fonts_; }
  static std::optional<std::filesystem::path>& dir(FontDb& db) { return db.user_fonts_dir_; }
  static const std::optional<std::filesystem::path>& dir(const FontDb& db) {
    return db.user_fonts_dir_;
  }
  static std::shared_mutex& faces_mutex(FontDb& db) { return db.faces_mutex_; }
  static std::vector<FaceRef>& faces(FontDb& db) { return db.faces_; }
  static void clear_face_lookup(FontDb& db) {
    std::unique_lock lock(db.face_lookup_mutex_);
    db.face_lookup_.clear();
  }
  static void raise_generation(FontDb& db) { db.generation_.fetch_add(1); }
};

void font_set_changed(FontDb& db) {
  UserFontAccess::clear_face_lookup(db);
  UserFontAccess::raise_generation(db);
}

std::optional<std::filesystem::path> user_fonts_dir(const FontDb& db) {
  std::shared_lock lock(UserFontAccess::user_mutex(db));
  return UserFontAccess::dir(db);
}

std::vector<UserFont> user_font_list(const FontDb& db) {
  std::shared_lock lock(UserFontAccess::user_mutex(db));
  return UserFontAccess::fonts(db);
}

std::expected<UserFont, UserFontError> register_font_data(
    FontDb& db, std::string_view file_name, std::vector<std::uint8_t> bytes,
    std::optional<std::filesystem::path> stored_path) {
  // 1. The limit on added fonts.
  {
    std::shared_lock lock(db.user_mutex_);
    if (db.user_fonts_.size() >= kMaxUserFonts) {
      return std::unexpected(UserFontError{UserFontError::TooMany{}});
    }
  }
  // 2. The file's shape.
  if (bytes.size() < 12) return std::unexpected(unreadable("not a valid OpenType file"));
  std::uint32_t fonts = 0;
  if (read_u32(bytes, 0) == make_tag("ttcf")) {
    std::uint32_t declared = *read_u32(bytes, 8);
    fonts = bytes.size() >= 12 + 4 * static_cast<std::uint64_t>(declared) ? declared : 0;
  } else {
    if (!SfntFont::open(bytes, 0)) return std::unexpected(unreadable("not a valid OpenType file"));
    fonts = 1;
  }
  // 3. Face descriptions, at most 256. Describing stops early once past the
  // limit, so a collection declaring millions of fonts costs little.
  std::vector<FaceInfo> infos;
  for (std::uint32_t index = 0; index < fonts && infos.size() <= kMaxUserFontFaces; ++index) {
    auto font = SfntFont::open(bytes, index);
    if (!font) continue;
    for (FaceInfo& info : describe_faces(*font, index)) infos.push_back(std::move(info));
  }
  if (infos.empty()) return std::unexpected(unreadable("no face with a family name"));
  if (infos.size() > kMaxUserFontFaces) {
    return std::unexpected(unreadable("more than " + std::to_string(kMaxUserFontFaces) + " faces"));
  }
  // 4.–5. Storage name and the shared buffer.
  std::string name = storage_file_name(file_name, bytes);
  FontData data =
      FontData::from_shared(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
  // 6. Build every face; the first that fails refuses the file.
  std::vector<FaceRef> built;
  for (const FaceInfo& info : infos) {
    std::string label = info.family + " " + info.style;
    auto face = FontFace::create(data, info.index, info.family, info.style, info.key_name,
                                 info.coords);
    if (!face) return std::unexpected(unreadable(label + " doesn't parse"));
    auto font = SfntFont::open(data.bytes(), info.index);
    bool maps = false;
    if (font) {
      font->for_each_mapping([&](std::uint32_t, std::uint32_t glyph) {
        maps = glyph != 0;
        return !maps;
      });
    }
    if (!maps) return std::unexpected(unreadable(label + " maps no characters"));
    built.push_back(std::move(face));
  }
  // 7.–8. Under the user-font lock, then the loaded faces' lock.
  std::unique_lock user_lock(db.user_mutex_);
  name = unique_user_font_name(name, db.user_fonts_);
  std::vector<FaceRef> fresh;
  {
    std::unique_lock faces_lock(db.faces_mutex_);
    for (const FaceRef& face : built) {
      if (!is_new_face(db.faces_, *face)) continue;
      db.faces_.push_back(face);
      fresh.push_back(face);
    }
  }
  // 9. Nothing new.
  if (fresh.empty()) {
    user_lock.unlock();
    std::vector<std::string> names;
    for (const FaceRef& face : built) {
      if (names.empty() || names.back() != face->family()) names.push_back(face->family());
    }
    return std::unexpected(UserFontError{UserFontError::AlreadyAvailable{std::move(names)}});
  }
  // 10. The record.
  UserFont record;
  record.name = std::move(name);
  for (const FaceRef& face : fresh) {
    record.faces.emplace_back(face->family(), face->style());
    record.face_ids.push_back(face->id());
  }
  record.path = std::move(stored_path);
  db.user_fonts_.push_back(record);
  user_lock.unlock();
  font_set_changed(db);
  return record;
}

std::expected<AddedUserFont, UserFontError> add_user_font(FontDb& db, std::string_view file_name,
                                                          std::vector<std::uint8_t> bytes) {
  auto checked = check_font_bytes(std::move(bytes));
  if (!checked) return std::unexpected(checked.error());
  // The registration takes the bytes; keep a copy only when they will be stored.
  std::optional<std::filesystem::path> folder = user_fonts_dir(db);
  std::vector<std::uint8_t> to_store;
  if (folder) to_store = *checked;
  auto registered = register_font_data(db, file_name, std::move(*checked), std::nullopt);
  if (!registered) return std::unexpected(registered.error());
  AddedUserFont added{std::move(*registered), std::nullopt};
  if (!folder) return added;
  auto stored = store_font_file(*folder, added.font.name, to_store);
  if (!stored) {
    QLOG_WARN(kUserFontsLogTarget, "couldn't store the font {} in {}: {}", file_name, folder->string(),
              stored.error().message());
    added.note = "added for this session only: couldn't store it in " + folder->string() + ": " +
                 stored.error().message();
    return added;
  }
  if (stored->has_filename()) added.font.name = stored->filename().string();
  added.font.path = *stored;
  std::unique_lock lock(UserFontAccess::user_mutex(db));
  for (UserFont& font : UserFontAccess::fonts(db)) {
    if (font.face_ids == added.font.face_ids) {
      font.name = added.font.name;
      font.path = added.font.path;
    }
  }
  return added;
}

LoadedUserFonts load_user_fonts(FontDb& db, const std::filesystem::path& folder) {
  LoadedUserFonts result;
  {
    std::unique_lock lock(UserFontAccess::user_mutex(db));
    UserFontAccess::dir(db) = folder;
  }
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return result;
  std::vector<std::filesystem::path> paths;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code status_ec;
    if (!it->is_regular_file(status_ec) || status_ec) continue;  // follows links
    if (has_font_extension(it->path())) paths.push_back(it->path());
  }
  sort_font_paths(paths);
  for (const auto& path : paths) {
    std::string name = path.filename().string();
    auto load = [&]() -> std::expected<UserFont, UserFontError> {
      std::error_code size_ec;
      auto size = std::filesystem::file_size(path, size_ec);
      if (size_ec) return std::unexpected(unreadable(size_ec.message()));
      if (size > kMaxUserFontBytes) {
        return std::unexpected(UserFontError{UserFontError::TooLarge{size}});
      }
      auto file = ReadOnlyFile::open(path);
      if (!file) return std::unexpected(unreadable(file.error().message()));
      auto bytes = read_at(*file, 0, static_cast<std::size_t>(size));
      if (!bytes) return std::unexpected(unreadable(bytes.error().message()));
      auto checked = check_font_bytes(std::move(*bytes));
      if (!checked) return std::unexpected(checked.error());
      return register_font_data(db, name, std::move(*checked), path);
    };
    auto loaded = load();
    if (!loaded) {
      std::string message = loaded.error().message();
      QLOG_WARN(kUserFontsLogTarget, "skipped the user font {}: {}", path.string(), message);
      result.skipped.emplace_back(name, std::move(message));
      continue;
    }
    {
      std::unique_lock lock(UserFontAccess::user_mutex(db));
      for (UserFont& font : UserFontAccess::fonts(db)) {
        if (font.face_ids == loaded->face_ids) font.name = name;
      }
    }
    loaded->name = name;
    result.loaded.push_back(std::move(*loaded));
  }
  return result;
}

std::expected<std::vector<UserFont>, UserFontError> remove_user_font(FontDb& db,
                                                                     std::string_view family) {
  std::vector<UserFont> removed;
  {
    std::unique_lock user_lock(UserFontAccess::user_mutex(db));
    std::vector<std::uint32_t> matching;
    {
      std::shared_lock faces_lock(UserFontAccess::faces_mutex(db));
      for (const FaceRef& face : UserFontAccess::faces(db)) {
        if (face->matches_family(family)) matching.push_back(face->id());
      }
    }
    std::vector<UserFont> kept;
    for (UserFont& font : UserFontAccess::fonts(db)) {
      bool by_family = std::any_of(font.faces.begin(), font.faces.end(),
                                   [&](const auto& f) { return eq_ascii_ci(f.first, family); });
      bool by_id = std::any_of(font.face_ids.begin(), font.face_ids.end(), [&](std::uint32_t id) {
        return std::find(matching.begin(), matching.end(), id) != matching.end();
      });
      if (by_family || by_id) removed.push_back(std::move(font));
      else kept.push_back(std::move(font));
    }
    UserFontAccess::fonts(db) = std::move(kept);
  }
  if (removed.empty()) {
    return std::unexpected(UserFontError{UserFontError::NotAdded{std::string(family)}});
  }
  std::vector<std::uint32_t> ids;
  for (const UserFont& font : removed) ids.insert(ids.end(), font.face_ids.begin(), font.face_ids.end());
  {
    std::unique_lock faces_lock(UserFontAccess::faces_mutex(db));
    auto& faces = UserFontAccess::faces(db);
    std::erase_if(faces, [&](const FaceRef& face) {
      return std::find(ids.begin(), ids.end(), face->id()) != ids.end();
    });
  }
  for (const UserFont& font : removed) {
    if (!font.path) continue;
    std::error_code ec;
    std::filesystem::remove(*font.path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
      QLOG_WARN(kUserFontsLogTarget, "couldn't delete the font file {}: {}", font.path->string(), ec.message());
    }
  }
  font_set_changed(db);
  return removed;
}

}  // namespace quiltavel::fonts
