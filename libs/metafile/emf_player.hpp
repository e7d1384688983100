#pragma once

// Playback of Enhanced Metafiles (the geometric subset: paths, shapes, pens,
// solid brushes, mapping, saved states and bitmaps).

#include <cstdint>
#include <expected>
#include <span>

#include "metafile/picture.hpp"

namespace quiltavel::metafile {

inline constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"

// Plays the records into a fresh device context and reports the frame the
// header gives. BadHeader and NoRecords are the only failures; a damaged
// record ends playback and keeps what was drawn before it.
[[nodiscard]] std::expected<RawPlayback, MetafileError> play_emf_records(std::span<const std::uint8_t> bytes);

}  // namespace quiltavel::metafile
