#pragma once

// The metafile library's entry: WMF or EMF bytes in, a resolution-independent
// picture in points out.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "metafile/picture.hpp"

namespace quiltavel::metafile {

enum class MetafileKind { Wmf, Emf };

// The kind of picture the bytes hold by their header alone, or none. Bytes of
// at least 44 that start with the word 1 are an EMF or nothing.
std::optional<MetafileKind> detect_metafile_kind(std::span<const std::uint8_t> bytes);

// Plays a WMF or EMF picture and normalises it to points, with the origin at
// the top-left of the picture's frame. Reads only the given bytes; safe to
// call from several threads at once.
[[nodiscard]] std::expected<PlayedPicture, MetafileError> play_metafile(std::span<const std::uint8_t> bytes);

// Turns a player's raw result into a played picture in points. The raw items
// are consumed.
PlayedPicture normalise_playback(RawPlayback raw);

}  // namespace quiltavel::metafile
