#pragma once

// Playback of Windows Metafiles, with or without the placeable header.

#include <cstdint>
#include <expected>
#include <span>

#include "metafile/picture.hpp"

namespace quiltavel::metafile {

inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// Plays the records into a fresh device context and works out the frame.
// BadHeader and NoRecords are the only failures; a damaged record ends
// playback and keeps what was drawn before it.
[[nodiscard]] std::expected<RawPlayback, MetafileError> play_wmf_records(std::span<const std::uint8_t> bytes);

}  // namespace quiltavel::metafile
