#pragma once

// OLE compound files (structured storage) in memory, over libgsf: a reader
// that opens over borrowed bytes and a writer that builds a version 3 file
// (512-byte sectors). The GObjects stay inside; errors come back as texts.

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quiltavel::docx {

inline constexpr std::uint8_t kCompoundFileSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

class CompoundFileReader {
 public:
  // Opens over the bytes without copying them; they must outlive the reader.
  static std::expected<CompoundFileReader, std::string> open(std::span<const std::uint8_t> bytes);
  CompoundFileReader(CompoundFileReader&&) noexcept;
  CompoundFileReader& operator=(CompoundFileReader&&) noexcept;
  ~CompoundFileReader();

  // Whether "/a/b" names a stream (not a storage).
  bool is_stream(std::string_view path) const;

  enum class ReadFailure { Unreadable, TooLarge };
  struct ReadError {
    ReadFailure failure;
    std::string text;
  };
  // The whole stream at the path; TooLarge when it holds more than `limit` bytes.
  std::expected<std::vector<std::uint8_t>, ReadError> read_stream(std::string_view path, std::uint64_t limit) const;

 private:
  struct Impl;
  explicit CompoundFileReader(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

class CompoundFileWriter {
 public:
  static std::expected<CompoundFileWriter, std::string> create();
  CompoundFileWriter(CompoundFileWriter&&) noexcept;
  CompoundFileWriter& operator=(CompoundFileWriter&&) noexcept;
  ~CompoundFileWriter();

  // Writes a stream at "/storage/…/name", creating missing storages.
  std::expected<void, std::string> write_stream(std::string_view path, std::span<const std::uint8_t> bytes);
  // Closes everything and hands back the file's bytes.
  std::expected<std::vector<std::uint8_t>, std::string> finish();

 private:
  struct Impl;
  explicit CompoundFileWriter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace quiltavel::docx
