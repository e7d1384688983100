#include "render/internal/image_decoders.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>

#include "layout/image/raster_decode.hpp"
#include "metafile/dib.hpp"

namespace quiltavel::render::internal {
namespace {

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

bool sizes_ok(std::uint64_t w, std::uint64_t h, std::uint32_t max_side, std::uint64_t max_bytes) {
    return w >= 1 && h >= 1 && w <= max_side && h <= max_side && w * h * 4 <= max_bytes;
}

// ---- PNG and WebP go through the shared decoder of the layout library.
std::optional<ImageSize> raster_size(const std::optional<layout::RasterHeader>& header) {
    if (!header) return std::nullopt;
    return ImageSize{header->width, header->height};
}

std::optional<DecodedImage> raster_decoded(std::optional<layout::RgbaPixels> pixels) {
    if (!pixels) return std::nullopt;
    return DecodedImage{pixels->width, pixels->height, std::move(pixels->rgba), false};
}

layout::RasterLimits raster_limits(std::uint32_t max_side, std::uint64_t max_bytes) {
    layout::RasterLimits limits;
    limits.max_width = max_side;
    limits.max_height = max_side;
    limits.max_bytes = max_bytes;
    return limits;
}

// ---- JPEG: libjpeg reports errors by calling error_exit, which must not return.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void jpeg_fail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpeg_quiet(j_common_ptr, int) {}

std::optional<DecodedImage> jpeg_read(std::span<const std::uint8_t> bytes, bool pixels, std::uint32_t max_side,
                                      std::uint64_t max_bytes) {
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpeg_fail;
    err.mgr.emit_message = jpeg_quiet;
    // Everything the jump skips over is plain data owned here or by libjpeg.
    DecodedImage* out = new DecodedImage{};
    std::vector<std::uint8_t>* row = new std::vector<std::uint8_t>{};
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        delete out;
        delete row;
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = static_cast<long>(max_bytes);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    out->width = info.image_width;
    out->height = info.image_height;
    if (pixels) {
        if (!sizes_ok(out->width, out->height, max_side, max_bytes)) {
            jpeg_destroy_decompress(&info);
            delete out;
            delete row;
            return std::nullopt;
        }
        const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        out->width = info.output_width;
        out->height = info.output_height;
        out->rgba.resize(std::size_t{out->width} * out->height * 4);
        row->resize(std::size_t{out->width} * info.output_components);
        while (info.output_scanline < info.output_height) {
            std::uint8_t* dst = out->rgba.data() + std::size_t{info.output_scanline} * out->width * 4;
            JSAMPROW rows[1] = {cmyk ? row->data() : dst};
            if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
            if (cmyk) {
                // Adobe writes CMYK JPEGs inverted: the stored values are 255 - ink.
                for (std::uint32_t x = 0; x < out->width; ++x) {
                    const std::uint8_t* p = row->data() + x * 4;
                    dst[x * 4 + 0] = static_cast<std::uint8_t>(p[0] * p[3] / 255);
                    dst[x * 4 + 1] = static_cast<std::uint8_t>(p[1] * p[3] / 255);
                    dst[x * 4 + 2] = static_cast<std::uint8_t>(p[2] * p[3] / 255);
                    dst[x * 4 + 3] = 255;
                }
            }
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    DecodedImage result = std::move(*out);
    delete out;
    delete row;
    return result;
}

// ---- GIF: the first frame, with its transparent index.
struct GifSource {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

int gif_read(GifFileType* gif, GifByteType* buf, int len) {
    auto* src = static_cast<GifSource*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(len, 0)), src->bytes.size() - src->pos);
    std::memcpy(buf, src->bytes.data() + src->pos, n);
    src->pos += n;
    return static_cast<int>(n);
}

std::optional<DecodedImage> gif_read_image(std::span<const std::uint8_t> bytes, bool pixels, std::uint32_t max_side,
                                           std::uint64_t max_bytes) {
    GifSource src{bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&src, gif_read, &error);
    if (!gif) return std::nullopt;
    DecodedImage out{static_cast<std::uint32_t>(std::max(gif->SWidth, 0)),
                     static_cast<std::uint32_t>(std::max(gif->SHeight, 0)), {}, false};
    if (!pixels) {
        DGifCloseFile(gif, &error);
        return out;
    }
    if (!sizes_ok(out.width, out.height, max_side, max_bytes) || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        DGifCloseFile(gif, &error);
        return std::nullopt;
    }
    const SavedImage& frame = gif->SavedImages[0];
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    int transparent = -1;
    GraphicsControlBlock gcb;
    if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
    out.rgba.assign(std::size_t{out.width} * out.height * 4, 0);
    const int fx = frame.ImageDesc.Left, fy = frame.ImageDesc.Top;
    const int fw = frame.ImageDesc.Width, fh = frame.ImageDesc.Height;
    if (map && frame.RasterBits) {
        for (int y = 0; y < fh; ++y) {
            for (int x = 0; x < fw; ++x) {
                const int px = fx + x, py = fy + y;
                if (px < 0 || py < 0 || px >= int(out.width) || py >= int(out.height)) continue;
                const int index = frame.RasterBits[std::size_t(y) * fw + x];
                if (index == transparent || index >= map->ColorCount) continue;
                std::uint8_t* dst = out.rgba.data() + (std::size_t(py) * out.width + px) * 4;
                dst[0] = map->Colors[index].Red;
                dst[1] = map->Colors[index].Green;
                dst[2] = map->Colors[index].Blue;
                dst[3] = 255;
            }
        }
    }
    DGifCloseFile(gif, &error);
    return out;
}

// ---- TIFF through an in-memory client.
struct TiffSource {
    std::span<const std::uint8_t> bytes;
    toff_t pos = 0;
};

tsize_t tiff_read(thandle_t h, tdata_t buf, tsize_t size) {
    auto* s = static_cast<TiffSource*>(h);
    if (size <= 0 || s->pos >= s->bytes.size()) return 0;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), s->bytes.size() - s->pos);
    std::memcpy(buf, s->bytes.data() + s->pos, n);
    s->pos += n;
    return static_cast<tsize_t>(n);
}
tsize_t tiff_write(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t tiff_seek(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<TiffSource*>(h);
    toff_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->bytes.size() : 0;
    s->pos = base + off;
    return s->pos;
}
int tiff_close(thandle_t) { return 0; }
toff_t tiff_size(thandle_t h) { return static_cast<TiffSource*>(h)->bytes.size(); }
int tiff_map(thandle_t, tdata_t*, toff_t*) { return 0; }
void tiff_unmap(thandle_t, tdata_t, toff_t) {}

std::optional<DecodedImage> tiff_read_image(std::span<const std::uint8_t> bytes, bool pixels, std::uint32_t max_side,
                                            std::uint64_t max_bytes) {
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
    TiffSource src{bytes, 0};
    TIFF* tif = TIFFClientOpen("picture", "rm", &src, tiff_read, tiff_write, tiff_seek, tiff_close, tiff_size,
                               tiff_map, tiff_unmap);
    if (!tif) return std::nullopt;
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    DecodedImage out{w, h, {}, true};
    if (pixels) {
        if (!sizes_ok(w, h, max_side, max_bytes)) {
            TIFFClose(tif);
            return std::nullopt;
        }
        std::vector<std::uint32_t> raster(std::size_t{w} * h);
        if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
            TIFFClose(tif);
            return std::nullopt;
        }
        out.rgba.resize(raster.size() * 4);
        for (std::size_t i = 0; i < raster.size(); ++i) {
            out.rgba[i * 4 + 0] = static_cast<std::uint8_t>(TIFFGetR(raster[i]));
            out.rgba[i * 4 + 1] = static_cast<std::uint8_t>(TIFFGetG(raster[i]));
            out.rgba[i * 4 + 2] = static_cast<std::uint8_t>(TIFFGetB(raster[i]));
            out.rgba[i * 4 + 3] = static_cast<std::uint8_t>(TIFFGetA(raster[i]));
        }
    }
    TIFFClose(tif);
    return out;
}

// ---- BMP: a file header in front of a device-independent bitmap.
std::optional<DecodedImage> bmp_read(std::span<const std::uint8_t> bytes, bool pixels, std::uint32_t max_side,
                                     std::uint64_t max_bytes) {
    if (bytes.size() < 26) return std::nullopt;
    const auto info = bytes.subspan(14);
    const auto header = metafile::read_dib_header(info);
    if (!header) return std::nullopt;
    DecodedImage out{static_cast<std::uint32_t>(std::abs(header->width)),
                     static_cast<std::uint32_t>(std::min<std::int64_t>(std::abs(header->rows), 0xFFFFFFFF)), {}, false};
    if (!pixels) return out;
    if (!sizes_ok(out.width, out.height, max_side, max_bytes)) return std::nullopt;
    const std::uint32_t offset = le32(bytes, 10);
    if (offset < 14 || offset > bytes.size() || header->info_length() > info.size()) return std::nullopt;
    auto image = metafile::decode_dib(info.first(header->info_length()), bytes.subspan(offset),
                                      header->bits_per_pixel == 32, metafile::SourceRect{},
                                      metafile::DestRect{0, 0, double(out.width), double(out.height)});
    if (!image) return std::nullopt;
    return DecodedImage{image->pixel_width, image->pixel_height, std::move(image->pixels), false};
}

}  // namespace

std::optional<ImageFormat> sniff_image_format(std::span<const std::uint8_t> b) {
    auto starts = [&](std::initializer_list<std::uint8_t> sig) {
        return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ImageFormat::Png;
    if (starts({0xFF, 0xD8, 0xFF})) return ImageFormat::Jpeg;
    if (starts({'G', 'I', 'F', '8'})) return ImageFormat::Gif;
    if (b.size() >= 12 && starts({'R', 'I', 'F', 'F'}) && b[8] == 'W' && b[9] == 'E' && b[10] == 'B' && b[11] == 'P')
        return ImageFormat::Webp;
    if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42})) return ImageFormat::Tiff;
    if (starts({'B', 'M'})) return ImageFormat::Bmp;
    return std::nullopt;
}

std::optional<ImageSize> read_image_header(ImageFormat format, std::span<const std::uint8_t> bytes) {
    constexpr std::uint64_t kAlloc = 536'870'912;
    std::optional<DecodedImage> info;
    switch (format) {
        case ImageFormat::Png:
            return raster_size(layout::read_png_header(bytes));
        case ImageFormat::Jpeg:
            info = jpeg_read(bytes, false, 0, kAlloc);
            break;
        case ImageFormat::Gif:
            info = gif_read_image(bytes, false, 0, kAlloc);
            break;
        case ImageFormat::Webp:
            return raster_size(layout::read_webp_header(bytes));
        case ImageFormat::Tiff:
            info = tiff_read_image(bytes, false, 0, kAlloc);
            break;
        case ImageFormat::Bmp:
            info = bmp_read(bytes, false, 0, kAlloc);
            break;
    }
    if (!info) return std::nullopt;
    return ImageSize{info->width, info->height};
}

std::optional<DecodedImage> decode_image(ImageFormat format, std::span<const std::uint8_t> bytes,
                                         std::uint32_t max_side, std::uint64_t max_bytes) {
    switch (format) {
        case ImageFormat::Png:
            return raster_decoded(layout::decode_png(bytes, raster_limits(max_side, max_bytes)));
        case ImageFormat::Jpeg:
            return jpeg_read(bytes, true, max_side, max_bytes);
        case ImageFormat::Gif:
            return gif_read_image(bytes, true, max_side, max_bytes);
        case ImageFormat::Webp:
            return raster_decoded(layout::decode_webp(bytes, raster_limits(max_side, max_bytes)));
        case ImageFormat::Tiff:
            return tiff_read_image(bytes, true, max_side, max_bytes);
        case ImageFormat::Bmp:
            return bmp_read(bytes, true, max_side, max_bytes);
    }
    return std::nullopt;
}

}  // namespace quiltavel::render::internal
