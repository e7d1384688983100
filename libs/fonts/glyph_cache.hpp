#pragma once

// Outlines of glyphs by (face id, glyph id), shared by reference. Cached
// outlines have y pointing up, as in the font: a painter maps them to the page
// with a y-flipping scale (size / units per em, -size / units per em).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "fonts/glyph_outline.hpp"

namespace quiltavel::fonts {

class FontFace;

class GlyphCache {
 public:
  static constexpr std::size_t kCapacity = 50'000;

  // The cached outline (y up), or the face's outline drawn now (outside the
  // lock), turned y up and cached; the map is emptied when it holds kCapacity
  // entries.
  std::shared_ptr<const GlyphOutline> get(const FontFace& face, std::uint32_t glyph);
  std::size_t size() const;
  // Inserts an outline under a key; for tests of the capacity rule.
  void insert(std::uint32_t face_id, std::uint32_t glyph, std::shared_ptr<const GlyphOutline> outline);

 private:
  static std::uint64_t key(std::uint32_t face_id, std::uint32_t glyph) {
    return (static_cast<std::uint64_t>(face_id) << 32) | glyph;
  }
  mutable std::mutex mutex_;
  std::unordered_map<std::uint64_t, std::shared_ptr<const GlyphOutline>> map_;
};

}  // namespace quiltavel::fonts
