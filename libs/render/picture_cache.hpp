#pragma once

// Pictures for rendering: decoding under limits, the process-wide cache of
// decoded pictures, premultiplication and the metafile probe.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "doc/document.hpp"
#include "render/display_items.hpp"

namespace quiltavel::render {

inline constexpr std::uint64_t kMaxPicturePixels = 67'108'864;
inline constexpr std::uint32_t kMaxPictureSide = 65'535;
inline constexpr std::uint64_t kPictureCacheBudget = 134'217'728;
inline constexpr std::size_t kPictureCacheMaxEntries = 256;

using SharedPixmap = std::shared_ptr<const Pixmap>;

// The decoded picture named `name` in `media`, through the process-wide cache;
// none when the name is absent or the picture does not decode.
SharedPixmap picture_cache_get(const doc::PartMap& media, std::string_view name);

// Decodes PNG, JPEG, GIF, WebP, TIFF or BMP bytes into premultiplied pixels,
// refusing pictures over 64 Mi pixels before decoding them.
std::optional<Pixmap> decode_picture(std::span<const std::uint8_t> bytes);

// The width and height a picture's header declares, without decoding pixels.
std::optional<std::pair<std::uint32_t, std::uint32_t>> picture_header_size(std::span<const std::uint8_t> bytes);

// Straight RGBA to premultiplied (rounded to nearest); none for sides outside
// 1 … 65,535 or a byte count other than width × height × 4.
std::optional<Pixmap> pixmap_from_rgba(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> bytes);

struct MetafileProbe {
    float width = 0;
    float height = 0;
    std::string kind;  // "emf" or "wmf"
    bool operator==(const MetafileProbe&) const = default;
};

// The display size of a playable WMF or EMF picture, shrunk to 1584 points at most.
std::optional<MetafileProbe> probe_metafile(std::span<const std::uint8_t> bytes);

// Number of entries in the picture cache (for tests).
std::size_t picture_cache_len();

}  // namespace quiltavel::render
