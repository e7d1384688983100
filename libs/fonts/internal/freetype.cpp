#include "fonts/internal/freetype.hpp"

#include <mutex>

namespace quiltavel::fonts::internal {

namespace {

std::mutex& library_mutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

// Created on first use and kept for the life of the process.
FT_Library library_locked() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return static_cast<FT_Library>(nullptr);
    return lib;
  }();
  return library;
}

}  // namespace

FT_Face open_ft_face(std::span<const std::uint8_t> bytes, std::uint32_t index) {
  if (index > 0x7FFF) return nullptr;
  std::lock_guard lock(library_mutex());
  FT_Library library = library_locked();
  if (!library) return nullptr;
  FT_Face face = nullptr;
  FT_Error error = FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()),
                                      static_cast<FT_Long>(index), &face);
  if (error != 0) return nullptr;
  return face;
}

void close_ft_face(FT_Face face) {
  if (!face) return;
  std::lock_guard lock(library_mutex());
  FT_Done_Face(face);
}

}  // namespace quiltavel::fonts::internal
