#include "fonts/glyph_cache.hpp"

#include "fonts/font_face.hpp"

namespace quiltavel::fonts {

std::shared_ptr<const GlyphOutline> GlyphCache::get(const FontFace& face, std::uint32_t glyph) {
  {
    std::lock_guard lock(mutex_);
    auto it = map_.find(key(face.id(), glyph));
    if (it != map_.end()) return it->second;
  }
  // Drawn without the lock: two threads missing the same key both draw, and
  // the later insertion wins. The face draws y down; the cache keeps y up.
  auto outline = std::make_shared<const GlyphOutline>(GlyphOutline{flip_y(face.glyph_outline(glyph).elements)});
  insert(face.id(), glyph, outline);
  return outline;
}

void GlyphCache::insert(std::uint32_t face_id, std::uint32_t glyph,
                        std::shared_ptr<const GlyphOutline> outline) {
  std::lock_guard lock(mutex_);
  if (map_.size() >= kCapacity) map_.clear();
  map_.insert_or_assign(key(face_id, glyph), std::move(outline));
}

std::size_t GlyphCache::size() const {
  std::lock_guard lock(mutex_);
  return map_.size();
}

}  // namespace quiltavel::fonts
