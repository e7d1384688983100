#include "render/picture_cache.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "metafile/play_metafile.hpp"
#include "render/internal/image_decoders.hpp"

namespace quiltavel::render {
namespace {

constexpr std::uint64_t kDecoderAllocLimit = 536'870'912;

struct PictureEntry {
    doc::SharedBytes source;
    SharedPixmap picture;
    std::uint64_t cost = 0;
};

struct PictureCache {
    std::mutex mutex;
    std::unordered_map<std::string, PictureEntry> entries;
    std::uint64_t total = 0;
};

PictureCache& picture_cache() {
    static PictureCache* cache = new PictureCache();
    return *cache;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

}  // namespace

std::optional<Pixmap> pixmap_from_rgba(std::uint32_t width, std::uint32_t height,
                                       std::span<const std::uint8_t> bytes) {
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) return std::nullopt;
    if (bytes.size() != std::uint64_t{width} * height * 4) return std::nullopt;
    Pixmap out{width, height, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    for (std::size_t i = 0; i < out.data.size(); i += 4) {
        const unsigned a = out.data[i + 3];
        for (int c = 0; c < 3; ++c) out.data[i + c] = static_cast<std::uint8_t>((out.data[i + c] * a + 127) / 255);
    }
    return out;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> picture_header_size(std::span<const std::uint8_t> bytes) {
    const auto format = internal::sniff_image_format(bytes);
    if (!format) return std::nullopt;
    const auto size = internal::read_image_header(*format, bytes);
    if (!size) return std::nullopt;
    return std::pair{size->width, size->height};
}

std::optional<Pixmap> decode_picture(std::span<const std::uint8_t> bytes) {
    const auto format = internal::sniff_image_format(bytes);
    if (!format) return std::nullopt;
    const auto size = internal::read_image_header(*format, bytes);
    if (!size || size->width == 0 || size->height == 0) return std::nullopt;
    if (std::uint64_t{size->width} * size->height > kMaxPicturePixels) return std::nullopt;
    auto image = internal::decode_image(*format, bytes, kMaxPictureSide, kDecoderAllocLimit);
    if (!image) return std::nullopt;
    if (image->premultiplied) {
        if (image->width < 1 || image->height < 1 || image->width > kMaxPictureSide ||
            image->height > kMaxPictureSide || image->rgba.size() != std::uint64_t{image->width} * image->height * 4)
            return std::nullopt;
        return Pixmap{image->width, image->height, std::move(image->rgba)};
    }
    return pixmap_from_rgba(image->width, image->height, image->rgba);
}

SharedPixmap picture_cache_get(const doc::PartMap& media, std::string_view name) {
    const auto it = media.find(name);
    if (it == media.end() || !it->second) return nullptr;
    const doc::SharedBytes& bytes = it->second;
    PictureCache& cache = picture_cache();
    const std::string key(name);
    {
        std::lock_guard lock(cache.mutex);
        const auto hit = cache.entries.find(key);
        if (hit != cache.entries.end() && hit->second.source == bytes) return hit->second.picture;
    }
    SharedPixmap picture;
    if (auto decoded = decode_picture(*bytes)) picture = std::make_shared<const Pixmap>(std::move(*decoded));
    const std::uint64_t cost =
        saturating_add(picture ? std::uint64_t{picture->width} * picture->height * 4 : 0, bytes->size());
    std::lock_guard lock(cache.mutex);
    if (cost > kPictureCacheBudget) return picture;
    if (const auto old = cache.entries.find(key); old != cache.entries.end()) {
        cache.total -= std::min(cache.total, old->second.cost);
        cache.entries.erase(old);
    }
    if (cache.entries.size() > kPictureCacheMaxEntries - 1 || saturating_add(cache.total, cost) > kPictureCacheBudget) {
        cache.entries.clear();
        cache.total = 0;
    }
    cache.entries.emplace(key, PictureEntry{bytes, picture, cost});
    cache.total = saturating_add(cache.total, cost);
    return picture;
}

std::size_t picture_cache_len() {
    PictureCache& cache = picture_cache();
    std::lock_guard lock(cache.mutex);
    return cache.entries.size();
}

std::optional<MetafileProbe> probe_metafile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return std::nullopt;
    auto le16 = [&](std::size_t at) { return std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8); };
    const std::uint32_t t = le16(0) | (le16(2) << 16);
    bool is_emf = false;
    if (t == 1 && bytes.size() >= 44) {
        if ((le16(40) | (le16(42) << 16)) != 0x464D4520) return std::nullopt;
        is_emf = true;
    } else {
        const bool placeable = t == 0x9AC6CDD7;
        const bool standard = (le16(0) == 1 || le16(0) == 2) && le16(2) == 9 && bytes.size() >= 6 &&
                              (le16(4) == 0x0100 || le16(4) == 0x0300);
        if (!placeable && !standard) return std::nullopt;
    }
    const auto played = metafile::play_metafile(bytes);
    if (!played) return std::nullopt;
    const float w = played->size.width, h = played->size.height;
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) return std::nullopt;
    const float factor = std::min(1584.0f / std::max(w, h), 1.0f);
    return MetafileProbe{w * factor, h * factor, is_emf ? "emf" : "wmf"};
}

}  // namespace quiltavel::render
