#include "docx/crypto/secret_bytes.hpp"

#include <openssl/crypto.h>

namespace quiltavel::docx {

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
  if (this != &other) {
    wipe();
    bytes_ = std::move(other.bytes_);
    other.bytes_.clear();
  }
  return *this;
}

void SecretBytes::wipe() {
  if (bytes_.capacity() > 0) OPENSSL_cleanse(bytes_.data(), bytes_.capacity());
}

void SecretBytes::truncate(std::size_t size) {
  if (size >= bytes_.size()) return;
  OPENSSL_cleanse(bytes_.data() + size, bytes_.size() - size);
  bytes_.resize(size);
}

void wipe_bytes(std::vector<std::uint8_t>& bytes) {
  if (bytes.capacity() > 0) OPENSSL_cleanse(bytes.data(), bytes.capacity());
}

}  // namespace quiltavel::docx
