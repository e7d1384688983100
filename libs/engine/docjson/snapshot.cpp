#include "engine/docjson/snapshot.hpp"

#include "engine/docjson/internal/record_tables.hpp"
#include "engine/docjson/json_out.hpp"
#include "engine/docjson/internal/record_macros.hpp"

namespace quiltavel::engine {
namespace docjson {

QDJ_RECORD(RecoveryInfo, "RecoveryInfo", field<&RecoveryInfo::id>("id", kRequired),
           field<&RecoveryInfo::name>("name", kRequired), field<&RecoveryInfo::saved_at>("savedAt", kRequired))
QDJ_RECORD(Snapshot, "Snapshot", field<&Snapshot::version>("version", kRequired),
           field<&Snapshot::info>("info", kRequired), field<&Snapshot::generation>("generation", kRequired),
           field<&Snapshot::document>("document", kRequired))

}  // namespace docjson

std::expected<void, std::string> write_snapshot(const Snapshot& snapshot, CappedWriter& writer) {
  TextOut out(JsonLayout::Compact, &CappedWriter::text_sink, &writer);
  docjson::write_record(out, docjson::record_spec(docjson::Tag<Snapshot>{}), &snapshot);
  if (!out.flush()) return std::unexpected(writer.failure());
  return {};
}

std::expected<Snapshot, base::JsonError> read_snapshot_file(std::FILE* file, std::uint64_t cap) {
  base::CappedFileRead source(file, cap);
  base::JsonPull pull(source);
  docjson::TextIn in(pull);
  Snapshot snapshot;
  if (!docjson::read_record(in, docjson::record_spec(docjson::Tag<Snapshot>{}), &snapshot) || !pull.finish())
    return std::unexpected(pull.error());
  return snapshot;
}

}  // namespace quiltavel::engine

#include "engine/docjson/internal/record_macros_end.hpp"
