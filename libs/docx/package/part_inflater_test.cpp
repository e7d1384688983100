#include "docx/package/part_inflater.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "docx/test_support/raw_zip.hpp"

namespace quiltavel::docx::part_inflater_test {
namespace {

// Text that compresses well but not to nothing.
PartBytes sample(std::size_t size) {
  PartBytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>('a' + (i * i + i / 7) % 26);
  return bytes;
}

DeferredPart deferred(const PartBytes& content) {
  return DeferredPart{"word/document.xml", testing::raw_deflate(content), content.size(),
                      static_cast<std::uint32_t>(crc32_z(0, content.data(), content.size()))};
}

std::string_view text(const PartBytes& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(PartInflater, InflatesPieceByPieceIntoTheDeclaredSize) {
  const PartBytes content = sample(300'000);
  PartInflater inflater(deferred(content));
  ASSERT_EQ(inflater.buffer().size(), content.size());
  std::size_t written = 0;
  for (int calls = 0; !inflater.arrived(); ++calls) {
    ASSERT_LT(calls, 1000);
    const std::size_t now = inflater.arrive(1000);
    EXPECT_EQ(now, std::min(written + 1000, content.size()));
    EXPECT_EQ(inflater.buffer().substr(0, now), text(content).substr(0, now));
    written = now;
  }
  EXPECT_EQ(inflater.outcome(), PartInflater::Outcome::Intact);
  EXPECT_EQ(*inflater.bytes(), content);
  EXPECT_EQ(inflater.arrive(1000), content.size());  // nothing more
}

// Anything but a stream that fills the declared size exactly and matches its
// checksum is reported, after what could be inflated.
TEST(PartInflater, ReportsAPartThatIsNotAsItDeclares) {
  const PartBytes content = sample(100'000);
  using Outcome = PartInflater::Outcome;
  struct Case {
    const char* name;
    void (*change)(DeferredPart&);
    Outcome outcome;
  };
  const Case cases[] = {
      {"as declared", [](DeferredPart&) {}, Outcome::Intact},
      {"longer than declared", [](DeferredPart& p) { p.size -= 1; }, Outcome::SizeDiffers},
      {"shorter than declared", [](DeferredPart& p) { p.size += 1; }, Outcome::SizeDiffers},
      {"stream cut short", [](DeferredPart& p) { p.stream.resize(p.stream.size() / 2); }, Outcome::SizeDiffers},
      {"no stream at all", [](DeferredPart& p) { p.stream.clear(); }, Outcome::SizeDiffers},
      {"another checksum", [](DeferredPart& p) { p.crc ^= 1; }, Outcome::Damaged},
      {"not a deflate stream", [](DeferredPart& p) { p.stream.assign(64, 0xFF); }, Outcome::Damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeferredPart part = deferred(content);
    c.change(part);
    PartInflater inflater(std::move(part));
    EXPECT_EQ(inflater.finish(), c.outcome);
    EXPECT_TRUE(inflater.arrived());
  }
  // An empty part with an empty stream is complete at once.
  PartInflater empty(deferred({}));
  EXPECT_EQ(empty.finish(), Outcome::Intact);
}

}  // namespace
}  // namespace quiltavel::docx::part_inflater_test
