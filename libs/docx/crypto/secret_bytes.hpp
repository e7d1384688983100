#pragma once

// A byte buffer for key material: its whole allocation is overwritten with
// zeros before the memory is released. It never grows, so no copy of a secret
// is left behind in freed memory.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quiltavel::docx {

class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(std::size_t size) : bytes_(size, 0) {}
  explicit SecretBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  SecretBytes(SecretBytes&& other) noexcept : bytes_(std::move(other.bytes_)) { other.bytes_.clear(); }
  SecretBytes& operator=(SecretBytes&& other) noexcept;
  ~SecretBytes() { wipe(); }

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
  std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
  std::span<const std::uint8_t> span() const { return bytes_; }
  std::span<std::uint8_t> span() { return bytes_; }
  operator std::span<const std::uint8_t>() const { return bytes_; }

  // Keeps the first `size` bytes and zeroes the rest (no reallocation).
  void truncate(std::size_t size);

 private:
  void wipe();
  std::vector<std::uint8_t> bytes_;
};

// Overwrites a whole vector allocation (size and spare capacity) with zeros.
void wipe_bytes(std::vector<std::uint8_t>& bytes);

}  // namespace quiltavel::docx
