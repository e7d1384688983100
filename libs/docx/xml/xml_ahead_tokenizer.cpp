#include "docx/xml/xml_ahead_tokenizer.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "docx/xml/xml_name_key.hpp"
#include "docx/xml/xml_text_checks.hpp"

namespace quiltavel::docx {

namespace {

// Events travel in batches; the first ones are small so that the reader
// starts early. The worker stays at most kMaxWaitingBatches ahead, so the
// batches are still in a shared cache when they are read; once the queue is
// full it resumes when a quarter has been read, so that the reader, which
// is the slower of the two, never finds it empty while the worker wakes.
constexpr std::size_t kFirstBatchEvents = 64;
constexpr std::size_t kBatchEvents = 1024;
constexpr std::size_t kMaxWaitingBatches = 32;
constexpr std::size_t kResumeWaitingBatches = kMaxWaitingBatches * 3 / 4;
// Arriving input is asked for in small pieces, so that the first events
// come soon and the worker never stops long to make more arrive; a piece
// doubles while one token runs over it, so that a long token is rescanned a
// bounded number of times.
constexpr std::size_t kFirstArrivingPiece = 64 * 1024;
constexpr std::size_t kArrivingPiece = 256 * 1024;

// The input as far as it has arrived: the tokenizer waits (next() gives
// null) where an event may run past it, and more() makes more arrive.
class ArrivingInput {
 public:
  ArrivingInput(std::string_view input, ArrivingText* arriving)
      : input_(input),
        arriving_(arriving),
        offset_(arriving ? static_cast<std::size_t>(input.data() - arriving->buffer().data()) : 0) {}

  // The first view for the tokenizer, and whether it is the whole.
  std::string_view first() { return arriving_ ? take(kFirstArrivingPiece) : input_; }
  bool complete() const { return !arriving_ || arriving_->arrived(); }

  // Hands the tokenizer the next piece.
  void more(XmlTokenizer& tokenizer) {
    const bool stuck = tokenizer.position() == stuck_at_;  // the same token waits again
    piece_ = !stuck ? kArrivingPiece : piece_ <= kMaxPiece / 2 ? piece_ * 2 : piece_;
    stuck_at_ = tokenizer.position();
    const std::string_view view = take(piece_);
    tokenizer.extend(view, complete());
  }

 private:
  std::string_view take(std::size_t wanted) {
    const std::size_t written = arriving_->arrive(wanted);
    const std::size_t in_input = written > offset_ ? std::min(written - offset_, input_.size()) : 0;
    return input_.substr(0, in_input);
  }

  static constexpr std::size_t kMaxPiece = std::numeric_limits<std::size_t>::max();
  std::string_view input_;
  ArrivingText* arriving_;
  std::size_t offset_;
  std::size_t piece_ = kFirstArrivingPiece;
  std::size_t stuck_at_ = std::numeric_limits<std::size_t>::max();
};

// Numbers for the names of one text, in the order they are first met: an
// open-addressed table of the names as written (they point into the text),
// which starts small and doubles as it fills. Once kXmlNameIds names have
// been numbered, new ones stay unnumbered.
class NameNumbers {
 public:
  std::uint16_t number(std::string_view name) {
    const std::uint64_t key = xml_name_key(name);
    for (std::size_t i = key & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.id == kUnknownXmlName) {
        if (next_id_ >= kXmlNameIds) return kUnknownXmlName;
        const auto id = static_cast<std::uint16_t>(next_id_++);
        slot = Slot{key, name, id};
        if (2 * next_id_ > slots_.size()) grow();
        return id;
      }
      if (same_xml_name(slot.key, slot.name, key, name)) return slot.id;
    }
  }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::string_view name;
    std::uint16_t id = kUnknownXmlName;  // an empty slot
  };

  // Kept at most half full, so that a probe soon meets an empty slot.
  void grow() {
    const std::vector<Slot> earlier = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
    mask_ = slots_.size() - 1;
    for (const Slot& slot : earlier) {
      if (slot.id == kUnknownXmlName) continue;
      std::size_t i = slot.key & mask_;
      while (slots_[i].id != kUnknownXmlName) i = (i + 1) & mask_;
      slots_[i] = slot;
    }
  }

  static constexpr std::size_t kFirstSlots = 256;
  static_assert((kFirstSlots & (kFirstSlots - 1)) == 0 && kXmlNameIds <= kUnknownXmlName);
  std::vector<Slot> slots_ = std::vector<Slot>(kFirstSlots);
  std::size_t mask_ = kFirstSlots - 1;
  std::size_t next_id_ = 0;
};

}  // namespace

struct AheadTokenizer::Batch {
  // Written around the worker's cache (see stream_event).
  std::unique_ptr<Event[]> events = std::make_unique_for_overwrite<Event[]>(kBatchEvents);
  std::size_t event_count = 0;
  std::vector<XmlRawAttr> attrs;
  std::optional<std::string> fault;  // after the events; ends the input
  bool last = false;                 // ends with Eof or the fault

  // Stores an event record without taking its line into this core's cache.
  // A batch's lines were last read on the reader's core: taking each back
  // before writing it held the worker up far longer than writing around its
  // cache, and the reader reads them in order, which memory serves quickly.
  // The record is put together in registers: built in memory field by field
  // and read back whole, it would wait for the field stores to drain.
  static void stream_event(Event* to, std::uint32_t text_offset, std::uint32_t text_size, std::uint32_t attr_count,
                           std::uint16_t name_id, XmlEventKind kind, bool ascii) {
#if defined(__SSE2__)
    static_assert(offsetof(Event, text_size) == 4 && offsetof(Event, attr_count) == 8 &&
                  offsetof(Event, name_id) == 12 && offsetof(Event, kind) == 14 && offsetof(Event, ascii) == 15);
    const std::uint64_t low = std::uint64_t{text_offset} | std::uint64_t{text_size} << 32;
    const std::uint64_t high = std::uint64_t{attr_count} | std::uint64_t{name_id} << 32 |
                               std::uint64_t{static_cast<std::uint8_t>(kind)} << 48 | std::uint64_t{ascii} << 56;
    _mm_stream_si128(reinterpret_cast<__m128i*>(to),
                     _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low)));
#else
    *to = Event{text_offset, text_size, attr_count, name_id, kind, ascii};
#endif
  }

  // Makes the streamed stores visible before the batch is handed over.
  static void finish_streamed_events() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
  }

  void clear() {
    event_count = 0;
    attrs.clear();
    fault.reset();
    last = false;
  }

  // Up to `count` events of the tokenizer over `input`, names numbered by
  // `names`; true when the input ended.
  bool fill(XmlTokenizer& tokenizer, std::string_view input, ArrivingInput& arriving, NameNumbers& names,
            std::size_t count) {
    for (std::size_t n = 0; n < count;) {
      auto next = tokenizer.next();
      if (!next) {
        fault = std::move(next.error());
        return last = true;
      }
      if (*next == nullptr) {  // the input so far ends inside an event
        arriving.more(tokenizer);
        continue;
      }
      ++n;
      const XmlEvent& event = **next;
      // Every text is a range of the input (Eof's is empty).
      const std::size_t offset = event.text.empty() ? 0 : static_cast<std::size_t>(event.text.data() - input.data());
      const bool tag = event.kind == XmlEventKind::Start || event.kind == XmlEventKind::Empty;
      const bool text = event.kind == XmlEventKind::Text || event.kind == XmlEventKind::Reference;
      stream_event(&events[event_count++], static_cast<std::uint32_t>(offset),
                   static_cast<std::uint32_t>(event.text.size()), static_cast<std::uint32_t>(event.attrs.size()),
                   tag ? names.number(event.text) : kUnknownXmlName, event.kind,
                   text && xml_text_is_ascii(event.text));
      for (const XmlRawAttr& attr : event.attrs) {
        XmlRawAttr& marked = attrs.emplace_back(attr);
        marked.name_id = names.number(attr.name);
        marked.plain = xml_attribute_value_is_plain(attr.value);
      }
      if (event.kind == XmlEventKind::Eof) return last = true;
    }
    return false;
  }
};

// The batches between the worker and the reader, the emptied ones going
// back for reuse, and the worker itself.
class AheadTokenizer::Channel {
 public:
  Channel(std::string_view input, ArrivingText* arriving)
      : worker_([this, input, arriving] { produce(input, arriving); }) {}

  // The reader stops: a worker waiting for room returns, and is joined.
  ~Channel() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    room_.notify_all();
  }

  // The next filled batch, or none once the worker has stopped without one.
  std::unique_ptr<Batch> pop() {
    await_batch();
    std::unique_lock lock(mutex_);
    reader_waits_ = true;
    ready_.wait(lock, [&] { return !filled_.empty() || finished_; });
    reader_waits_ = false;
    if (filled_.empty()) return nullptr;
    std::unique_ptr<Batch> batch = std::move(filled_.front());
    filled_.pop_front();
    available_.store(filled_.size() + (finished_ ? 1 : 0), std::memory_order_relaxed);
    if (worker_waits_ && filled_.size() <= kResumeWaitingBatches) {
      worker_waits_ = false;
      room_.notify_one();
    }
    return batch;
  }

  void recycle(std::unique_ptr<Batch> batch) {
    std::lock_guard lock(mutex_);
    emptied_.push_back(std::move(batch));
  }

 private:
  // Waits a little without sleeping for a batch (or the end) to be ready: the
  // worker is seldom far behind, and waking a sleeping thread costs both
  // threads far more than the wait, above all on virtual machines.
  void await_batch() const {
    constexpr auto kSpinTime = std::chrono::microseconds(200);
    if (available_.load(std::memory_order_acquire) != 0) return;
    const auto start = std::chrono::steady_clock::now();
    while (available_.load(std::memory_order_acquire) == 0) {
      for (int i = 0; i < 64; ++i) pause();
      if (std::chrono::steady_clock::now() - start > kSpinTime) return;
    }
  }

  static void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }

  void produce(std::string_view input, ArrivingText* arriving_text) {
    try {
      ArrivingInput arriving(input, arriving_text);
      const std::string_view first = arriving.first();
      XmlTokenizer tokenizer(first, arriving.complete());
      NameNumbers names;
      std::size_t size = kFirstBatchEvents;
      bool last = false;
      while (!last) {
        std::unique_ptr<Batch> batch = take_emptied();
        last = batch->fill(tokenizer, input, arriving, names, size);
        Batch::finish_streamed_events();
        size = std::min(size * 2, kBatchEvents);
        if (!push(std::move(batch))) break;
      }
    } catch (const std::bad_alloc&) {
      // The reader finds the worker finished without an end and reports it.
    }
    std::lock_guard lock(mutex_);
    finished_ = true;
    available_.store(filled_.size() + 1, std::memory_order_release);
    ready_.notify_one();
  }

  std::unique_ptr<Batch> take_emptied() {
    {
      std::lock_guard lock(mutex_);
      if (!emptied_.empty()) {
        std::unique_ptr<Batch> batch = std::move(emptied_.back());
        emptied_.pop_back();
        batch->clear();
        return batch;
      }
    }
    return std::make_unique<Batch>();
  }

  // False when the reader has stopped.
  bool push(std::unique_ptr<Batch> batch) {
    std::unique_lock lock(mutex_);
    if (filled_.size() >= kMaxWaitingBatches && !closed_) {
      worker_waits_ = true;
      room_.wait(lock, [&] { return !worker_waits_ || closed_; });
    }
    if (closed_) return false;
    filled_.push_back(std::move(batch));
    available_.store(filled_.size(), std::memory_order_release);
    if (reader_waits_) ready_.notify_one();
    return true;
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable room_;
  std::deque<std::unique_ptr<Batch>> filled_;
  std::vector<std::unique_ptr<Batch>> emptied_;
  bool reader_waits_ = false;
  bool worker_waits_ = false;
  bool closed_ = false;
  bool finished_ = false;
  // Batches ready, plus one once the worker has finished; written under the
  // mutex, read without it while the reader waits. On a line of its own, so
  // that the waiting reader does not take from the worker the line of the
  // mutex and the queues.
  alignas(64) std::atomic<std::size_t> available_{0};
  std::jthread worker_;  // last: joined before the rest is destroyed
};

AheadTokenizer::AheadTokenizer(std::string_view input, ArrivingText* arriving) : input_(input) {
  // Tokenising here instead takes the whole input at once.
  auto tokenize_here = [&] {
    if (arriving) {
      ArrivingInput all(input, arriving);
      const std::string_view first = all.first();
      inline_.emplace(first, all.complete());
      while (!all.complete()) all.more(*inline_);
    } else {
      inline_.emplace(input);
    }
  };
  if (input.size() > std::numeric_limits<std::uint32_t>::max()) {
    tokenize_here();  // offsets travel as 32 bits
    return;
  }
  try {
    channel_ = std::make_unique<Channel>(input, arriving);
  } catch (const std::system_error&) {
    tokenize_here();  // no thread to be had
  }
}

AheadTokenizer::~AheadTokenizer() = default;

bool AheadTokenizer::take_batch() {
  if (batch_) channel_->recycle(std::move(batch_));
  next_event_ = batch_end_ = nullptr;
  next_attr_ = nullptr;
  batch_ = channel_->pop();
  if (!batch_) return false;
  next_event_ = batch_->events.get();
  batch_end_ = next_event_ + batch_->event_count;
  next_attr_ = batch_->attrs.data();
  return true;
}

std::expected<const XmlEvent*, std::string> AheadTokenizer::next_from_next_batch() {
  if (inline_) return inline_->next();
  auto end = [&] {
    done_ = true;
    event_ = XmlEvent{};  // Eof, with no marks left from the event before
    return &event_;
  };
  if (done_) return end();
  while (next_event_ == batch_end_) {
    if (batch_ && batch_->fault) {
      std::string fault = std::move(*batch_->fault);
      end();
      return std::unexpected(std::move(fault));
    }
    if (batch_ && batch_->last) return end();  // its events ended with Eof
    if (!take_batch()) {
      end();
      return std::unexpected(std::string("out of memory while reading XML"));
    }
  }
  return take_event();
}

}  // namespace quiltavel::docx
