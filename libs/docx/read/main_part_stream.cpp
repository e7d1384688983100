#include "docx/read/main_part_stream.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace quiltavel::docx {

namespace {

// Children travel in batches, and only so many batches wait at a time, so
// the trees waiting to be read stay few. A parser that found the queue full
// resumes only once it is half empty: each thread then runs for long
// stretches, and a thread that is scheduled late seldom stalls the other.
// The first batches are smaller (4, 8, 16 ... children), so that the reader
// starts early.
constexpr std::size_t kBatchChildren = 64;
constexpr std::size_t kFirstBatchChildren = 4;
constexpr std::size_t kMaxWaitingBatches = 64;
constexpr std::size_t kResumeWaitingBatches = kMaxWaitingBatches / 2;

// One step handed from the parsing thread to the reading thread.
struct Handoff {
  std::optional<XmlElement> root;  // set once: the root at the stream's start
  std::vector<XmlElement> children;
};

// A bounded queue of handoffs, ended by the parse result, or closed by the
// reading side when it stops early.
class HandoffQueue {
 public:
  // Queues the handoff; returns the batches the reader has given back, for
  // the parsing thread to reuse or free (the trees were allocated there).
  std::vector<std::vector<XmlElement>> push(Handoff item) {
    std::unique_lock lock(mutex_);
    if (waiting_.size() >= kMaxWaitingBatches && !closed_) {
      parser_waits_ = true;
      room_.wait(lock, [&] { return !parser_waits_ || closed_; });
    }
    if (closed_) return {};  // nobody reads any more: the handoff is dropped
    waiting_.push_back(std::move(item));
    if (reader_waits_) ready_.notify_one();
    return std::exchange(read_, {});
  }

  // Ends the reading side: a parser waiting for room, and every later push,
  // return at once.
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    room_.notify_all();
  }

  void give_back(std::vector<XmlElement> batch) {
    std::lock_guard lock(mutex_);
    read_.push_back(std::move(batch));
  }

  void finish(std::expected<XmlElement, DocxError> result) {
    std::lock_guard lock(mutex_);
    result_ = std::move(result);
    ready_.notify_one();
  }

  // The next handoff, or none once the parse has finished and all were taken.
  std::optional<Handoff> pop() {
    std::unique_lock lock(mutex_);
    reader_waits_ = true;
    ready_.wait(lock, [&] { return !waiting_.empty() || result_.has_value(); });
    reader_waits_ = false;
    if (waiting_.empty()) return std::nullopt;
    Handoff item = std::move(waiting_.front());
    waiting_.pop_front();
    if (parser_waits_ && waiting_.size() <= kResumeWaitingBatches) {
      parser_waits_ = false;
      room_.notify_one();
    }
    return item;
  }

  std::expected<XmlElement, DocxError> take_result() {
    std::lock_guard lock(mutex_);
    return std::move(*result_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable room_;
  std::deque<Handoff> waiting_;
  std::vector<std::vector<XmlElement>> read_;
  bool parser_waits_ = false;
  bool closed_ = false;
  bool reader_waits_ = false;
  std::optional<std::expected<XmlElement, DocxError>> result_;
};

// The parse on the worker side: the stream's callbacks fill batches. The
// trees the reader is done with come back here, off the reading thread, and
// are kept for the children still to be built over (or freed here).
void parse_into(std::string_view bytes, const XmlChildStream& stream, HandoffQueue& queue) {
  XmlElementPool pool;
  std::size_t batch_children = kFirstBatchChildren;
  std::vector<XmlElement> batch;
  batch.reserve(kBatchChildren);
  auto send_batch = [&] {
    batch_children = std::min(batch_children * 2, kBatchChildren);
    if (batch.empty()) return;
    std::vector<std::vector<XmlElement>> read = queue.push(Handoff{std::nullopt, std::move(batch)});
    batch = std::vector<XmlElement>();
    for (std::vector<XmlElement>& done : read) {
      for (XmlElement& child : done) pool.keep(std::move(child));
      done.clear();
      if (batch.capacity() == 0) batch = std::move(done);
    }
    batch.reserve(kBatchChildren);
  };
  XmlChildStream forward;
  forward.root_name = stream.root_name;
  forward.parent_name = stream.parent_name;
  forward.pool = &pool;
  forward.on_open = [&](const XmlElement& root) { queue.push(Handoff{root, {}}); };
  forward.on_child = [&](XmlElement&& child) {
    batch.push_back(std::move(child));
    if (batch.size() >= batch_children) send_batch();
  };
  auto result = parse_xml_part_streamed(bytes, forward);
  send_batch();
  queue.finish(std::move(result));
}

}  // namespace

std::expected<XmlElement, DocxError> parse_main_part(std::string_view bytes, const XmlChildStream& stream) {
  if (bytes.size() < kThreadedParseBytes) return parse_xml_part_streamed(bytes, stream);
  HandoffQueue queue;
  std::jthread worker;
  try {
    worker = std::jthread([&] { parse_into(bytes, stream, queue); });
  } catch (const std::system_error&) {
    return parse_xml_part_streamed(bytes, stream);  // no thread to be had: parse here
  }
  // A callback that throws leaves the loop below: the queue is closed before
  // the worker is joined, so that a worker waiting for room finishes.
  struct CloseOnExit {
    HandoffQueue& queue;
    ~CloseOnExit() { queue.close(); }
  } close_on_exit{queue};
  while (std::optional<Handoff> item = queue.pop()) {
    if (item->root && stream.on_open) stream.on_open(*item->root);
    for (XmlElement& child : item->children) {
      if (stream.on_child) stream.on_child(std::move(child));
    }
    queue.give_back(std::move(item->children));
  }
  worker.join();
  return queue.take_result();
}

}  // namespace quiltavel::docx
