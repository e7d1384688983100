#pragma once

// A deflated part inflated piece by piece, into a buffer of the size its zip
// entry declares, so that a reader can start on the first pieces while the
// rest is inflated (see ArrivingText).

#include <atomic>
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

// A PartInflater run to its end on another thread (see inflate_all()), while
// a reader on a third takes the bytes as they come: arrive() waits for them
// instead of inflating them.
class PartInflatedAhead final : public ArrivingText {
 public:
  explicit PartInflatedAhead(PartInflater& inflater) : inflater_(inflater) {}

  // On the inflating thread: inflates the whole part, publishing each piece.
  void inflate_all();

  std::string_view buffer() const override { return inflater_.buffer(); }
  std::size_t arrive(std::size_t wanted) override;
  bool arrived() const override { return arrived_; }

 private:
  // The count written, with kArrived set once it is final: one value, so
  // that a waiting reader wakes for either.
  static constexpr std::uint64_t kArrived = std::uint64_t{1} << 63;

  PartInflater& inflater_;
  std::atomic<std::uint64_t> published_{0};
  // The reader's side.
  std::size_t seen_ = 0;
  bool arrived_ = false;
};

}  // namespace quiltavel::docx
