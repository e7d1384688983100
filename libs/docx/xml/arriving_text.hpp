#pragma once

// Text that arrives in pieces into a buffer that already has its final size,
// so that a reader can start on the first pieces while the rest is still
// being made (an inflated zip part, for one).

#include <cstddef>
#include <string_view>

namespace quiltavel::docx {

class ArrivingText {
 public:
  virtual ~ArrivingText() = default;

  // The whole buffer, of which the first arrive(0) bytes are written; the
  // rest is not to be read yet.
  virtual std::string_view buffer() const = 0;
  // Writes (or waits for) about `wanted` more bytes, or what is left when
  // less, and returns how many are written in all. Called by one thread at
  // a time.
  virtual std::size_t arrive(std::size_t wanted) = 0;
  // True once the count the last arrive() returned is all there will be: the
  // buffer is full, or its source failed or ran short, which its owner
  // reports.
  virtual bool arrived() const = 0;
};

// Makes all of `text` arrive; how many bytes are written in all.
inline std::size_t arrive_all(ArrivingText& text) {
  std::size_t written = text.arrive(0);
  while (!text.arrived()) written = text.arrive(text.buffer().size());
  return written;
}

}  // namespace quiltavel::docx
