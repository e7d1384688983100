#pragma once

// A crash-recovery snapshot in the document's JSON form: its description and
// the whole document, written compact under the store's byte budget and read
// back from its file.

#include <cstdint>
#include <cstdio>
#include <expected>
#include <string>

#include "base/json_pull.hpp"
#include "doc/document.hpp"

namespace quiltavel::engine {

class CappedWriter;

// The identity of one snapshot: the record's id, the name kept with it and
// the time of the save, as the store formats them.
struct RecoveryInfo {
  std::string id;
  std::string name;
  std::string saved_at;
  bool operator==(const RecoveryInfo&) const = default;
};

struct Snapshot {
  std::uint32_t version = 0;
  RecoveryInfo info;
  std::uint64_t generation = 0;
  doc::Document document;
};

// Writes {"version","info","generation","document"} compact through `writer`;
// the first refused write ends the snapshot with the writer's failure.
[[nodiscard]] std::expected<void, std::string> write_snapshot(const Snapshot& snapshot, CappedWriter& writer);

// Reads a snapshot from its file under the byte cap; only white space may
// follow the root object.
[[nodiscard]] std::expected<Snapshot, base::JsonError> read_snapshot_file(
    std::FILE* file, std::uint64_t cap = base::CappedFileRead::kDefaultCap);

}  // namespace quiltavel::engine
