#include "docx/package/part_inflater.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "docx/crypto/secret_bytes.hpp"
#include "docx/package/raw_inflate.hpp"
#include "docx/package/zip_crc.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::size_t kMaxZlibCount = std::numeric_limits<uInt>::max();

}  // namespace

struct PartInflater::Stream : RawInflate {
  std::size_t consumed = 0;  // of the raw stream, handed to zlib so far

  // Hands zlib more of `raw` when it has used what it had; false when none is left.
  bool feed(const PartBytes& raw) {
    if (z.avail_in > 0) return true;
    if (consumed == raw.size()) return false;
    const std::size_t count = std::min(raw.size() - consumed, kMaxZlibCount);
    z.next_in = const_cast<Bytef*>(raw.data() + consumed);
    z.avail_in = static_cast<uInt>(count);
    consumed += count;
    return true;
  }
};

PartInflater::PartInflater(DeferredPart part)
    : part_(std::move(part)),
      bytes_(std::make_shared<PartBytes>(static_cast<std::size_t>(part_.size))),
      stream_(std::make_unique<Stream>()) {
  if (!stream_->started) end(Outcome::Damaged);
}

PartInflater::~PartInflater() = default;

std::string_view PartInflater::buffer() const {
  return std::string_view(reinterpret_cast<const char*>(bytes_->data()), bytes_->size());
}

std::size_t PartInflater::arrive(std::size_t wanted) {
  if (outcome_ != Outcome::Inflating) return written_;
  z_stream& z = stream_->z;
  const std::size_t size = bytes_->size();
  const std::size_t target = written_ + std::min(wanted, size - written_);
  // Inflates into the buffer up to `target`, then, once the buffer is full,
  // one byte at a time into `probe`: the stream must end there.
  std::uint8_t probe = 0;
  while (true) {
    const bool full = written_ == size;
    if (!full && written_ == target) return written_;
    if (!stream_->feed(part_.stream)) {
      end(Outcome::SizeDiffers);  // the stream is cut short
      return written_;
    }
    std::uint8_t* out = full ? &probe : bytes_->data() + written_;
    z.next_out = out;
    z.avail_out = full ? 1u : static_cast<uInt>(std::min(target - written_, kMaxZlibCount));
    const uInt room = z.avail_out;
    const int status = inflate(&z, Z_NO_FLUSH);
    const std::size_t produced = room - z.avail_out;
    if (full && produced > 0) {
      end(Outcome::SizeDiffers);  // more than it declares
      return written_;
    }
    crc_ = zip_crc32(crc_, {out, produced});
    written_ += produced;
    if (status == Z_STREAM_END) {
      end(written_ != size ? Outcome::SizeDiffers : crc_ != part_.crc ? Outcome::Damaged : Outcome::Intact);
      return written_;
    }
    if (status != Z_OK && status != Z_BUF_ERROR) {
      end(Outcome::Damaged);
      return written_;
    }
  }
}

PartInflater::Outcome PartInflater::finish() {
  arrive_all(*this);
  return outcome_;
}

void PartInflater::end(Outcome outcome) {
  outcome_ = outcome;
  // The raw stream is no longer needed; it may come from a decrypted package,
  // whose bytes are wiped once read.
  wipe_bytes(part_.stream);
  part_.stream = PartBytes();
}

}  // namespace quiltavel::docx
