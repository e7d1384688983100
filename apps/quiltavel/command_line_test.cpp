#include "quiltavel/command_line.hpp"

#include <gtest/gtest.h>

namespace quiltavel::app::command_line_test {
namespace {

TEST(CommandLine, FilesAndSampleAreCollected) {
  const auto cl = parse_command_line({"a.docx", "--sample", "--", "-x", "", "--HELP", "--sample", "--help=1"});
  ASSERT_FALSE(cl.exit);
  EXPECT_TRUE(cl.launch.sample);
  EXPECT_EQ(cl.launch.files, (std::vector<std::string>{"a.docx", "--", "-x", "", "--HELP", "--help=1"}));
}

TEST(CommandLine, FirstAnsweringOptionDecides) {
  struct Case {
    std::vector<std::string> args;
    int code;
    bool to_stdout;
  };
  const Case cases[] = {
      {{"--help", "--control"}, 0, true},
      {{"--control", "--help"}, 2, false},
      {{"file.docx", "--version"}, 0, true},
      {{"-h"}, 0, true},
  };
  for (const auto& c : cases) {
    const auto cl = parse_command_line(c.args);
    ASSERT_TRUE(cl.exit) << c.args.front();
    EXPECT_EQ(cl.exit->code, c.code) << c.args.front();
    EXPECT_EQ(!cl.exit->out.empty(), c.to_stdout) << c.args.front();
  }
}

TEST(CommandLine, TextsAreExact) {
  EXPECT_EQ(parse_command_line({"--control"}).exit->err,
            "Quiltavel Local: automation listeners are disabled in this edition.\n");
  EXPECT_EQ(usage_text().size(), 305u);
  const std::string version = version_line();
  EXPECT_TRUE(version.starts_with("Quiltavel Local 0.9.6 (")) << version;
  EXPECT_TRUE(version.ends_with(")\n"));
}

TEST(CommandLine, InvalidUnicodeArguments) {
  const std::string bad = "a\xFFz";
  const auto kept = parse_command_line({bad, "x"});
  ASSERT_FALSE(kept.exit);
  EXPECT_EQ(kept.launch.raw_paths, std::vector<std::string>{bad});
  EXPECT_EQ(kept.launch.files, std::vector<std::string>{"x"});

  const auto refused = parse_command_line({"--control", bad});
  ASSERT_TRUE(refused.exit);
  EXPECT_EQ(refused.exit->code, 2);
  EXPECT_EQ(refused.exit->err, "quiltavel: argument 2 is not valid Unicode: a\uFFFDz\n");
}

// A cut-off sequence once gave one U+FFFD per byte in the refusal message.
TEST(CommandLine, RefusedArgumentShowsOneReplacementPerIllFormedSubpart) {
  const auto refused = parse_command_line({"--control", "a\xE2\x82" "b"});
  ASSERT_TRUE(refused.exit);
  EXPECT_EQ(refused.exit->code, 2);
  EXPECT_EQ(refused.exit->err, "quiltavel: argument 2 is not valid Unicode: a\uFFFDb\n");
}

}  // namespace
}  // namespace quiltavel::app::command_line_test
