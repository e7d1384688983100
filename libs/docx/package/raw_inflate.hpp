#pragma once

// A zlib stream that inflates raw deflate data, as zip entries hold it: no
// header and no checksum (the zip entry records its own).

#include <zlib.h>

namespace quiltavel::docx {

struct RawInflate {
  z_stream z{};
  bool started = inflateInit2(&z, -MAX_WBITS) == Z_OK;  // false when zlib has no memory for it

  RawInflate() = default;
  RawInflate(const RawInflate&) = delete;
  RawInflate& operator=(const RawInflate&) = delete;
  ~RawInflate() {
    if (started) inflateEnd(&z);
  }
};

}  // namespace quiltavel::docx
