#include "docx/read/comments_part.hpp"

#include <gtest/gtest.h>

#include "doc/paragraph.hpp"
#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::comments_part_test {
namespace {

using testing::build_docx_parts;
using testing::related_part;
using testing::xml_part;

std::string comment(std::string_view attrs, std::string_view text, std::string_view last_para_id = "",
                    std::string_view first_para_id = "") {
  std::string out = "<w:comment " + std::string(attrs) + ">";
  if (!first_para_id.empty()) out += "<w:p w14:paraId=\"" + std::string(first_para_id) + "\"/>";
  out += "<w:p";
  if (!last_para_id.empty()) out += " w14:paraId=\"" + std::string(last_para_id) + "\"";
  out += "><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p></w:comment>";
  return out;
}

struct Read {
  PartMap parts;
  std::unique_ptr<ReadContext> ctx;
};

Read read_comments(std::string_view inner, std::string_view extended = "", std::string_view ids = "",
                   std::string_view extensible = "") {
  std::vector<testing::ExtraPart> extra{testing::comments_part(inner)};
  if (!extended.empty()) extra.push_back(related_part("word/commentsExtended.xml", std::string(extended), "x", "rE"));
  if (!ids.empty()) extra.push_back(related_part("word/commentsIds.xml", std::string(ids), "x", "rI"));
  if (!extensible.empty()) {
    extra.push_back(related_part("word/commentsExtensible.xml", std::string(extensible), "x", "rX"));
  }
  Read read{build_docx_parts("", extra), nullptr};
  read.ctx = std::make_unique<ReadContext>(read.parts);
  EXPECT_TRUE(read_comments_parts(*read.ctx, "word/comments.xml", "word/commentsExtended.xml", "word/commentsIds.xml",
                                  "word/commentsExtensible.xml"));
  return read;
}

std::string story_text(const ReadContext& ctx, std::uint32_t part) {
  const doc::BlockList& blocks = ctx.doc.parts.at(part).blocks;
  std::string out;
  for (const doc::BlockPtr& block : blocks) {
    if (const doc::Paragraph* p = std::get_if<doc::Paragraph>(&block->content)) out += p->text + "|";
  }
  return out;
}

TEST(ReadCommentsParts, AssignsIdsAndStoriesAndKeepsTheFirstOfAnIdText) {
  auto read = read_comments(comment("w:id=\"7\" w:author=\"Ann\" w:initials=\"A\" w:date=\"2024-01-02T03:04:05Z\"", "seven") +
                            comment("w:id=\"7\"", "duplicate") + comment("w:id=\"+7\"", "plus seven") +
                            comment("w:id=\"-1\"", "minus") + comment("", "no id") + comment("", "second no id") +
                            comment("w:id=\"4294967296\"", "too big"));
  const ReadContext& ctx = *read.ctx;
  const auto& comments = ctx.doc.comments;
  ASSERT_EQ(comments.size(), 5u);
  const doc::Comment& seven = comments.at(7);
  EXPECT_EQ(seven.author, "Ann");
  EXPECT_EQ(seven.initials, "A");
  EXPECT_EQ(seven.date, "2024-01-02T03:04:05Z");
  EXPECT_EQ(story_text(ctx, seven.part), "seven|");
  EXPECT_EQ(ctx.doc.parts.at(seven.part).kind, doc::PartKind::Comment);

  EXPECT_EQ(ctx.comment_ids.at("7"), 7u);
  EXPECT_EQ(ctx.comment_ids.at("+7"), 0u);
  EXPECT_EQ(ctx.comment_ids.at("-1"), 1u);
  EXPECT_EQ(ctx.comment_ids.at(""), 2u);
  EXPECT_EQ(ctx.comment_ids.at("4294967296"), 3u);
  EXPECT_EQ(story_text(ctx, comments.at(0).part), "plus seven|");
  EXPECT_EQ(story_text(ctx, comments.at(2).part), "no id|");
  EXPECT_EQ(ctx.doc.parts.size(), 5u);  // the duplicate's text is not read
}

TEST(ReadCommentsParts, ReadsRepliesDoneStateDurableIdsAndDates) {
  const std::string comments = comment("w:id=\"1\"", "A", "0000000A") + comment("w:id=\"2\"", "B", "0000000B") +
                               comment("w:id=\"3\"", "C", "0000000C", "0000000F") +
                               comment("w:id=\"4\"", "D", "0000000D");
  const std::string extended = xml_part(
      "w15:commentsEx",
      "<w15:commentEx w15:paraId=\"0000000B\" w15:paraIdParent=\"0000000A\" w15:done=\"1\"/>"
      "<w15:commentEx w15:paraId=\"0000000A\" w15:paraIdParent=\"0000000A\" w15:done=\"True\"/>"
      "<w15:commentEx w15:paraId=\"0000000F\" w15:done=\"1\"/>"
      "<w15:commentEx w15:paraId=\"0000000D\" w15:paraIdParent=\"00000099\" w15:done=\"true\"/>");
  const std::string ids = xml_part(
      "w16cid:commentsIds",
      "<w16cid:commentId w16cid:paraId=\"0000000A\" w16cid:durableId=\"1a2b3c4d\"/>"
      "<w16cid:commentId w16cid:paraId=\"0000000B\" w16cid:durableId=\"00000000\"/>"
      "<w16cid:commentId w16cid:paraId=\"0000000C\" w16cid:durableId=\"7FFFFFFF\"/>"
      "<w16cid:commentId w16cid:paraId=\"0000000D\" w16cid:durableId=\"+7FFFFFE\"/>",
      "xmlns:w16cid=\"http://schemas.microsoft.com/office/word/2016/wordml/cid\"");
  const std::string extensible = xml_part(
      "w16cex:commentsExtensible",
      "<w16cex:commentExtensible w16cex:durableId=\"1A2B3C4D\" w16cex:dateUtc=\"2024-05-06T07:08:09Z\"/>"
      "<w16cex:commentExtensible w16cex:durableId=\"+7fffffe\" w16cex:dateUtc=\"2024-05-06 07:08\"/>",
      "xmlns:w16cex=\"http://schemas.microsoft.com/office/word/2018/wordml/cex\"");
  auto read = read_comments(comments, extended, ids, extensible);
  const auto& c = read.ctx->doc.comments;
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c.at(2).parent, 1u);
  EXPECT_TRUE(c.at(2).resolved);
  EXPECT_FALSE(c.at(1).parent);  // its own parent
  EXPECT_FALSE(c.at(1).resolved);
  EXPECT_FALSE(c.at(3).resolved);  // matched only through its last paragraph
  EXPECT_FALSE(c.at(4).parent);
  EXPECT_TRUE(c.at(4).resolved);

  EXPECT_EQ(c.at(1).durable_id, "1A2B3C4D");
  EXPECT_FALSE(c.at(2).durable_id);
  EXPECT_FALSE(c.at(3).durable_id);
  EXPECT_EQ(c.at(4).durable_id, "+7FFFFFE");
  EXPECT_EQ(c.at(1).date_utc, "2024-05-06T07:08:09Z");
  EXPECT_FALSE(c.at(4).date_utc);
}

TEST(ReadCommentsParts, MalformedCompanionIsIgnored) {
  auto read = read_comments(comment("w:id=\"1\"", "A", "0000000A"), "<w15:commentsEx><w15:commentEx");
  ASSERT_EQ(read.ctx->doc.comments.size(), 1u);
  EXPECT_FALSE(read.ctx->doc.comments.at(1).resolved);
}

TEST(ReadCommentsParts, StoryLimitReadsNoComment) {
  const PartMap parts = build_docx_parts("", {testing::comments_part(comment("w:id=\"1\"", "A"))});
  ReadContext ctx(parts);
  ctx.doc.comments.emplace(99, doc::Comment{});
  for (std::uint32_t id = 1; id <= 50'000; ++id) ctx.doc.parts.emplace(id, doc::Part{});
  EXPECT_TRUE(read_comments_parts(ctx, "word/comments.xml", std::nullopt, std::nullopt, std::nullopt));
  EXPECT_TRUE(ctx.doc.comments.empty());
  EXPECT_TRUE(ctx.comment_ids.empty());
}

TEST(ReadCommentsParts, MissingOrMalformedPartKeepsComments) {
  PartMap parts = build_docx_parts("", {testing::comments_part("")});
  parts["word/comments.xml"] = make_shared_bytes(std::string_view("<w:comments"));
  ReadContext ctx(parts);
  ctx.doc.comments.emplace(5, doc::Comment{});
  EXPECT_TRUE(read_comments_parts(ctx, "word/none.xml", std::nullopt, std::nullopt, std::nullopt));
  const auto result = read_comments_parts(ctx, "word/comments.xml", std::nullopt, std::nullopt, std::nullopt);
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().is<DocxError::Xml>());
  EXPECT_EQ(ctx.doc.comments.size(), 1u);
}

}  // namespace
}  // namespace quiltavel::docx::comments_part_test
