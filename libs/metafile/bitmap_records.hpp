#pragma once

// Bitmap records of both metafile formats: placing decoded bitmaps in device
// units, and the records that paint a rectangle without a bitmap.

#include <cstdint>
#include <span>

#include "metafile/dib.hpp"
#include "metafile/playback_state.hpp"

namespace quiltavel::metafile {

// EMF record types with a bitmap.
inline constexpr std::uint32_t kEmrBitBlt = 76;
inline constexpr std::uint32_t kEmrStretchBlt = 77;
inline constexpr std::uint32_t kEmrSetDiBitsToDevice = 80;
inline constexpr std::uint32_t kEmrStretchDiBits = 81;
inline constexpr std::uint32_t kEmrAlphaBlend = 114;

// WMF function numbers with a bitmap.
inline constexpr std::uint16_t kMetaDibBitBlt = 0x0940;
inline constexpr std::uint16_t kMetaDibStretchBlt = 0x0B41;
inline constexpr std::uint16_t kMetaStretchDib = 0x0F43;

// Maps the image's destination to device units, mirroring the pixels when the
// mapping flips an axis, and pushes it as a raw Image item.
void emit_image(PlaybackState& dc, DibImage image);

// Paints the rectangle white, black or with the solid brush for WHITENESS,
// BLACKNESS and PATCOPY; other operations paint nothing.
void fill_rect_rop(PlaybackState& dc, DestRect rect, std::uint32_t rop);

// Plays one EMF bitmap record (the whole record, head included); a record
// with bad fields is ignored.
void play_emf_bitmap_record(PlaybackState& dc, std::uint32_t type, std::span<const std::uint8_t> record);

// Plays one WMF bitmap record (the whole record, head included); a record
// with bad fields is ignored.
void play_wmf_bitmap_record(PlaybackState& dc, std::uint16_t function, std::span<const std::uint8_t> record);

}  // namespace quiltavel::metafile
