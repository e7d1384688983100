#include "docx/crypto/compound_file.hpp"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <mutex>

#include "base/log.hpp"

#include "docx/text_util.hpp"

namespace quiltavel::docx {

// Owners of libgsf and GLib objects; named, not file-local, because the
// reader's and writer's Impl records hold them.
namespace gsf_handles {

struct GObjectUnref {
  void operator()(void* object) const {
    if (object) g_object_unref(object);
  }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
  void operator()(GError* error) const {
    if (error) g_error_free(error);
  }
};

}  // namespace gsf_handles

using gsf_handles::GErrorFree;
using gsf_handles::GPtr;

namespace {

// libgsf reports damaged compound files through GLib's log; those reports
// belong in ours, not on standard error.
void forward_gsf_log(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer) {
  QLOG_DEBUG("quiltavel_docx::package", "{}: {}", domain ? domain : "libgsf", message ? message : "");
}

void ensure_gsf() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    for (const char* domain : {"libgsf", "libgsf:msole"}) {
      g_log_set_handler(domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_RECURSION),
                        forward_gsf_log, nullptr);
    }
  });
}


std::string error_text(GError* error, std::string_view fallback) {
  return error && error->message ? std::string(error->message) : std::string(fallback);
}

std::vector<std::string> path_names(std::string_view path) {
  std::vector<std::string> names;
  for (std::string_view piece : split_all(path, '/')) {
    if (!piece.empty()) names.emplace_back(piece);
  }
  return names;
}

}  // namespace

struct CompoundFileReader::Impl {
  GPtr<GsfInput> input;
  GPtr<GsfInfile> root;

  GPtr<GsfInput> child(std::string_view path) const {
    const std::vector<std::string> names = path_names(path);
    if (names.empty()) return nullptr;
    std::vector<const char*> raw;
    for (const std::string& n : names) raw.push_back(n.c_str());
    raw.push_back(nullptr);
    return GPtr<GsfInput>(gsf_infile_child_by_aname(root.get(), raw.data()));
  }
};

CompoundFileReader::CompoundFileReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CompoundFileReader::CompoundFileReader(CompoundFileReader&&) noexcept = default;
CompoundFileReader& CompoundFileReader::operator=(CompoundFileReader&&) noexcept = default;
CompoundFileReader::~CompoundFileReader() = default;

std::expected<CompoundFileReader, std::string> CompoundFileReader::open(std::span<const std::uint8_t> bytes) {
  ensure_gsf();
  auto impl = std::make_unique<Impl>();
  impl->input.reset(gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()), FALSE));
  if (!impl->input) return std::unexpected(std::string("cannot read the bytes"));
  GError* raw_error = nullptr;
  impl->root.reset(gsf_infile_msole_new(impl->input.get(), &raw_error));
  std::unique_ptr<GError, GErrorFree> error(raw_error);
  if (!impl->root) return std::unexpected(error_text(error.get(), "not an OLE2 file"));
  return CompoundFileReader(std::move(impl));
}

bool CompoundFileReader::is_stream(std::string_view path) const {
  GPtr<GsfInput> entry = impl_->child(path);
  if (!entry) return false;
  return !(GSF_IS_INFILE(entry.get()) && gsf_infile_num_children(GSF_INFILE(entry.get())) >= 0);
}

std::expected<std::vector<std::uint8_t>, CompoundFileReader::ReadError> CompoundFileReader::read_stream(
    std::string_view path, std::uint64_t limit) const {
  GPtr<GsfInput> entry = impl_->child(path);
  if (!entry) return std::unexpected(ReadError{ReadFailure::Unreadable, "no such stream"});
  if (GSF_IS_INFILE(entry.get()) && gsf_infile_num_children(GSF_INFILE(entry.get())) >= 0) {
    return std::unexpected(ReadError{ReadFailure::Unreadable, "it is a storage, not a stream"});
  }
  const gsf_off_t size = gsf_input_size(entry.get());
  if (size < 0) return std::unexpected(ReadError{ReadFailure::Unreadable, "the stream has no size"});
  if (static_cast<std::uint64_t>(size) > limit) return std::unexpected(ReadError{ReadFailure::TooLarge, {}});
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  constexpr std::size_t kChunk = 1 << 20;
  std::size_t done = 0;
  while (done < data.size()) {
    const std::size_t n = std::min(kChunk, data.size() - done);
    if (!gsf_input_read(entry.get(), n, data.data() + done)) {
      return std::unexpected(ReadError{ReadFailure::Unreadable, "the stream is damaged"});
    }
    done += n;
  }
  return data;
}

struct CompoundFileWriter::Impl {
  GPtr<GsfOutput> sink;
  GPtr<GsfOutfile> root;
  std::map<std::string, GPtr<GsfOutfile>> storages;  // by path
  std::vector<std::string> storage_order;
  bool finished = false;

  ~Impl() {
    // Children are closed before their parents, even when the write failed.
    for (auto it = storage_order.rbegin(); it != storage_order.rend(); ++it) {
      GsfOutfile* storage = storages[*it].get();
      if (storage && !gsf_output_is_closed(GSF_OUTPUT(storage))) gsf_output_close(GSF_OUTPUT(storage));
    }
    storages.clear();
    if (root && !gsf_output_is_closed(GSF_OUTPUT(root.get()))) gsf_output_close(GSF_OUTPUT(root.get()));
  }

  std::string output_error(GsfOutput* output, std::string_view fallback) const {
    const GError* error = gsf_output_error(output);
    return error && error->message ? std::string(error->message) : std::string(fallback);
  }

  std::expected<GsfOutfile*, std::string> storage(const std::vector<std::string>& names, std::size_t count) {
    GsfOutfile* parent = root.get();
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
      path += "/" + names[i];
      auto it = storages.find(path);
      if (it == storages.end()) {
        GsfOutput* created = gsf_outfile_new_child(parent, names[i].c_str(), TRUE);
        if (!created) return std::unexpected("cannot create the storage " + names[i]);
        it = storages.emplace(path, GPtr<GsfOutfile>(GSF_OUTFILE(created))).first;
        storage_order.push_back(path);
      }
      parent = it->second.get();
    }
    return parent;
  }
};

CompoundFileWriter::CompoundFileWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CompoundFileWriter::CompoundFileWriter(CompoundFileWriter&&) noexcept = default;
CompoundFileWriter& CompoundFileWriter::operator=(CompoundFileWriter&&) noexcept = default;
CompoundFileWriter::~CompoundFileWriter() = default;

std::expected<CompoundFileWriter, std::string> CompoundFileWriter::create() {
  ensure_gsf();
  auto impl = std::make_unique<Impl>();
  impl->sink.reset(gsf_output_memory_new());
  if (!impl->sink) return std::unexpected(std::string("cannot create the output buffer"));
  impl->root.reset(gsf_outfile_msole_new_full(impl->sink.get(), 512, 64));
  if (!impl->root) return std::unexpected(std::string("cannot create the compound file"));
  return CompoundFileWriter(std::move(impl));
}

std::expected<void, std::string> CompoundFileWriter::write_stream(std::string_view path,
                                                                  std::span<const std::uint8_t> bytes) {
  if (impl_->finished) return std::unexpected(std::string("the compound file is already finished"));
  const std::vector<std::string> names = path_names(path);
  if (names.empty()) return std::unexpected(std::string("empty stream path"));
  auto parent = impl_->storage(names, names.size() - 1);
  if (!parent) return std::unexpected(parent.error());
  GPtr<GsfOutput> stream(gsf_outfile_new_child(*parent, names.back().c_str(), FALSE));
  if (!stream) return std::unexpected("cannot create the stream " + names.back());
  if (!bytes.empty() && !gsf_output_write(stream.get(), bytes.size(), bytes.data())) {
    return std::unexpected(impl_->output_error(stream.get(), "cannot write the stream " + names.back()));
  }
  if (!gsf_output_close(stream.get())) {
    return std::unexpected(impl_->output_error(stream.get(), "cannot close the stream " + names.back()));
  }
  return {};
}

std::expected<std::vector<std::uint8_t>, std::string> CompoundFileWriter::finish() {
  if (impl_->finished) return std::unexpected(std::string("the compound file is already finished"));
  impl_->finished = true;
  for (auto it = impl_->storage_order.rbegin(); it != impl_->storage_order.rend(); ++it) {
    GsfOutput* storage = GSF_OUTPUT(impl_->storages[*it].get());
    if (!gsf_output_close(storage)) return std::unexpected(impl_->output_error(storage, "cannot close a storage"));
  }
  GsfOutput* root = GSF_OUTPUT(impl_->root.get());
  if (!gsf_output_close(root)) return std::unexpected(impl_->output_error(root, "cannot close the compound file"));
  GsfOutputMemory* memory = GSF_OUTPUT_MEMORY(impl_->sink.get());
  const guint8* data = gsf_output_memory_get_bytes(memory);
  const gsf_off_t size = gsf_output_size(impl_->sink.get());
  if (size < 0 || (!data && size > 0)) return std::unexpected(std::string("the compound file has no bytes"));
  return std::vector<std::uint8_t>(data, data + size);
}

}  // namespace quiltavel::docx
