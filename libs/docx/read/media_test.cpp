#include "docx/read/media.hpp"

#include <gtest/gtest.h>

#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::media_test {
namespace {

using testing::build_docx_parts;
using testing::external_relationship;
using testing::related_part;

class ReadMediaTest : public ::testing::Test {
 protected:
  ReadMediaTest()
      : parts_(build_docx_parts("", {related_part("word/media/image1.png", "first", "image", "rId1"),
                                     related_part("word/other/image1.png", "second", "image", "rId2"),
                                     related_part("word/media/.png", "third", "image", "rId3"),
                                     related_part("word/media/ph oto(1).jpeg", "fourth", "image", "rId4"),
                                     external_relationship("http://example.com/a.png", "image", "rIdExt")})),
        ctx_(parts_),
        rels_(read_relationships(parts_, "word/document.xml")) {}

  PartMap parts_;
  ReadContext ctx_;
  Relationships rels_;
};

// A picture used twice is stored once; a clash of file names gets a counter
// before the extension; the stored bytes are the package's own.
TEST_F(ReadMediaTest, StoresEachTargetOnceUnderAUniqueName) {
  EXPECT_EQ(read_media(ctx_, rels_, "rId1"), "image1.png");
  EXPECT_EQ(read_media(ctx_, rels_, "rId1"), "image1.png");
  EXPECT_EQ(read_media(ctx_, rels_, "rId2"), "image1_2.png");
  EXPECT_EQ(read_media(ctx_, rels_, "rId3"), "image.png");
  EXPECT_EQ(read_media(ctx_, rels_, "rId4"), "photo1.jpeg");
  ASSERT_EQ(ctx_.doc.media.size(), 4u);
  EXPECT_EQ(ctx_.doc.media.at("image1_2.png").get(), find_part(parts_, "word/other/image1.png").get());
  EXPECT_EQ(ctx_.media_index.at("word/media/image1.png"), "image1.png");
}

TEST_F(ReadMediaTest, MissingOrExternalRelationshipsStoreNothing) {
  EXPECT_FALSE(read_media(ctx_, rels_, "rIdExt"));
  EXPECT_FALSE(read_media(ctx_, rels_, "rId9"));
  EXPECT_FALSE(read_media(ctx_, rels_, "RID1"));
  EXPECT_TRUE(ctx_.doc.media.empty());
}

TEST(ReadMedia, TargetMissingFromThePackageGivesNone) {
  PartMap parts = build_docx_parts("", {related_part("word/media/gone.png", "x", "image", "rId1")});
  parts.erase("word/media/gone.png");
  ReadContext ctx(parts);
  EXPECT_FALSE(read_media(ctx, read_relationships(parts, "word/document.xml"), "rId1"));
  EXPECT_TRUE(ctx.doc.media.empty());
}

TEST(MediaBaseName, KeepsSafeCharactersOfTheLastSegment) {
  EXPECT_EQ(media_base_name("word/media/image7.emf"), "image7.emf");
  EXPECT_EQ(media_base_name("word/media/"), "image");
  EXPECT_EQ(media_base_name("a/.jpg"), "image.jpg");
  EXPECT_EQ(media_base_name("x/\xC3\xA9t\xC3\xA9-1_a.png"), "t-1_a.png");
}

// A name without an extension gets the counter appended.
TEST(ReadMedia, NumbersNamesWithoutExtension) {
  const PartMap parts = build_docx_parts("", {related_part("word/a/blob", "1", "image", "rId1"),
                                              related_part("word/b/blob", "2", "image", "rId2")});
  ReadContext ctx(parts);
  const Relationships rels = read_relationships(parts, "word/document.xml");
  EXPECT_EQ(read_media(ctx, rels, "rId1"), "blob");
  EXPECT_EQ(read_media(ctx, rels, "rId2"), "blob_2");
}

}  // namespace
}  // namespace quiltavel::docx::media_test
