#pragma once

// A deflated part inflated piece by piece, into a buffer of the size its zip
// entry declares, so that a reader can start on the first pieces while the
// rest is inflated (see ArrivingText).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "docx/package/part_map.hpp"
#include "docx/xml/arriving_text.hpp"

namespace quiltavel::docx {

// A deflated part left as it is in the archive: its raw stream, copied out,
// and what its entry records.
struct DeferredPart {
  std::string name;
  PartBytes stream;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
};

class PartInflater final : public ArrivingText {
 public:
  enum class Outcome {
    Inflating,
    Intact,       // filled its buffer exactly and matches its checksum
    SizeDiffers,  // more or less than it declares (or cut short)
    Damaged,      // not a deflate stream, or fails its checksum
  };

  explicit PartInflater(DeferredPart part);
  ~PartInflater() override;
  PartInflater(const PartInflater&) = delete;
  PartInflater& operator=(const PartInflater&) = delete;

  std::string_view buffer() const override;
  std::size_t arrive(std::size_t wanted) override;
  bool arrived() const override { return outcome_ != Outcome::Inflating; }

  // Inflates the rest; the outcome.
  Outcome finish();
  Outcome outcome() const { return outcome_; }
  const std::string& name() const { return part_.name; }
  // The buffer, of the declared size: the part's bytes once it is Intact.
  SharedBytes bytes() const { return bytes_; }

 private:
  void end(Outcome outcome);

  DeferredPart part_;
  std::shared_ptr<PartBytes> bytes_;
  struct Stream;
  std::unique_ptr<Stream> stream_;
  std::size_t written_ = 0;
  std::uint32_t crc_ = 0;
  Outcome outcome_ = Outcome::Inflating;
};

}  // namespace quiltavel::docx
