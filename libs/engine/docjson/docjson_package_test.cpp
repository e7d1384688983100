// Documents as the DOCX reader makes them, saved in the JSON form and opened
// again: the package of the reader's end-to-end tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "doc/document.hpp"
#include "docx/package/zip_writer.hpp"
#include "docx/read/open_package.hpp"
#include "engine/docjson/docjson.hpp"

namespace quiltavel::engine::docjson_package_test {
namespace {

namespace fs = std::filesystem;

// The folder of a package in the DOCX reader's test data, as a zip archive.
docx::PartBytes zipped_package_folder(const fs::path& root) {
  docx::WrittenParts parts;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    parts.push_back({fs::relative(entry.path(), root).generic_string(), docx::PartBytes(text.begin(), text.end())});
  }
  std::sort(parts.begin(), parts.end(), [](const docx::WrittenPart& a, const docx::WrittenPart& b) {
    const bool a_types = a.name == "[Content_Types].xml";
    const bool b_types = b.name == "[Content_Types].xml";
    if (a_types != b_types) return a_types;
    return a.name < b.name;
  });
  auto bytes = docx::zip_parts(parts);
  return bytes ? std::move(*bytes) : docx::PartBytes{};
}

// Catches records of real documents (styles, numbering, comments, notes,
// fields, tables, pictures) that the JSON form loses or changes.
TEST(DocJsonPackages, ReaderFixturesSaveAndOpenEqual) {
  const fs::path e2e = fs::path(QUILTAVEL_TESTDATA_DIR).parent_path().parent_path() / "docx" / "testdata" / "e2e";
  std::size_t opened = 0;
  for (const auto& folder : fs::directory_iterator(e2e)) {
    if (!folder.is_directory()) continue;
    SCOPED_TRACE(folder.path().filename().string());
    auto document = docx::open_docx_bytes(zipped_package_folder(folder.path()));
    ASSERT_TRUE(document.has_value()) << document.error().message();
    ++opened;
    const std::string pretty = document_to_pretty(*document);
    auto from_pretty = document_from_json(pretty);
    ASSERT_TRUE(from_pretty.has_value()) << from_pretty.error().text();
    EXPECT_TRUE(*from_pretty == *document);
    EXPECT_EQ(document_to_pretty(*from_pretty), pretty);
    auto from_compact = document_from_json(document_to_compact(*document));
    ASSERT_TRUE(from_compact.has_value()) << from_compact.error().text();
    EXPECT_TRUE(*from_compact == *document);
  }
  EXPECT_GT(opened, 0u);
}

}  // namespace
}  // namespace quiltavel::engine::docjson_package_test
