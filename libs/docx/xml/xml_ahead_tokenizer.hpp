#pragma once

// An XmlTokenizer that runs ahead of its reader on a worker thread: the
// worker tokenises the whole text into batches of events while the calling
// thread takes them, in order, through next(). Only the small event records
// cross between the threads (their names, values and texts point into the
// input, which both share read-only), so the tree built from them and
// everything read from it stay in the calling thread's caches. The worker
// also does what it can of the reader's work on each event while the text is
// in its cache: it numbers the names (XmlEvent::name_id) and marks ASCII texts
// and plain attribute values. When the input is still arriving (see
// ArrivingText), the worker makes it arrive a piece at a time as it goes.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "docx/xml/arriving_text.hpp"
#include "docx/xml/xml_tokenizer.hpp"

namespace quiltavel::docx {

class AheadTokenizer {
 public:
  // Starts the worker; when no thread can be had, tokenises on the calling
  // thread instead. `input` must outlive the tokenizer. With `arriving`,
  // `input` lies in its buffer and only the part of it that has arrived is
  // read; only the worker makes more arrive (none must arrive meanwhile).
  explicit AheadTokenizer(std::string_view input, ArrivingText* arriving = nullptr);
  // Stops the worker wherever it is and waits for it.
  ~AheadTokenizer();
  AheadTokenizer(const AheadTokenizer&) = delete;
  AheadTokenizer& operator=(const AheadTokenizer&) = delete;

  // The same events, faults and end as XmlTokenizer::next() over the input
  // (over what arrived of it, when it arrives);
  // when a worker runs, with names numbered and texts and values marked.
  // The event stays valid until the next call.
  std::expected<const XmlEvent*, std::string> next() {
    if (next_event_ != batch_end_) [[likely]] return take_event();
    return next_from_next_batch();
  }

 private:
  // An event as it travels, in 16 bytes (the lines the two threads pass
  // between them are what costs): its text as a range of the input, its
  // attributes as the next ones of its batch. Aligned so that it is stored
  // as one 16-byte value.
  struct alignas(16) Event {
    std::uint32_t text_offset;
    std::uint32_t text_size;
    std::uint32_t attr_count;
    std::uint16_t name_id;
    XmlEventKind kind;
    bool ascii;
  };
  static_assert(sizeof(Event) == 16);
  struct Batch;
  class Channel;

  const XmlEvent* take_event() {
    const Event& event = *next_event_++;
    event_.kind = event.kind;
    event_.name_id = event.name_id;
    event_.ascii = event.ascii;
    event_.text = std::string_view(input_.data() + event.text_offset, event.text_size);
    event_.attrs = {next_attr_, event.attr_count};
    next_attr_ += event.attr_count;
    return &event_;
  }
  std::expected<const XmlEvent*, std::string> next_from_next_batch();
  // Takes the next batch from the worker; false once none will come.
  bool take_batch();

  std::string_view input_;
  std::optional<XmlTokenizer> inline_;  // when no worker could be started
  std::unique_ptr<Channel> channel_;
  std::unique_ptr<Batch> batch_;  // the batch being read, and its events not yet taken
  const Event* next_event_ = nullptr;
  const Event* batch_end_ = nullptr;
  const XmlRawAttr* next_attr_ = nullptr;
  bool done_ = false;
  XmlEvent event_;
};

}  // namespace quiltavel::docx
