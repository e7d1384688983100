#include "base/log.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace quiltavel::base::log_test {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("quiltavel-log-test-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

TEST(LogFilter, DefaultText) {
  const LogFilter f = LogFilter::parse(kDefaultLogFilter);
  EXPECT_EQ(f.default_level, LogLevel::Warn);
  EXPECT_EQ(f.max_level(), LogLevel::Info);
  EXPECT_TRUE(f.enabled(LogLevel::Info, "quiltavel::graphics"));
  EXPECT_TRUE(f.enabled(LogLevel::Info, "quiltavel_engine::session"));
  EXPECT_FALSE(f.enabled(LogLevel::Debug, "quiltavel::graphics"));
  EXPECT_FALSE(f.enabled(LogLevel::Info, "wgpu_core"));
  EXPECT_TRUE(f.enabled(LogLevel::Warn, "wgpu_core"));
}

TEST(LogFilter, ParsingCases) {
  {
    const LogFilter f = LogFilter::parse("quiltavel=debug");
    EXPECT_EQ(f.default_level, LogLevel::Error);
    EXPECT_FALSE(f.enabled(LogLevel::Warn, "other"));
    EXPECT_TRUE(f.enabled(LogLevel::Debug, "quiltavel::print"));
    EXPECT_FALSE(f.enabled(LogLevel::Warn, "quiltavel_docx::read")) << "no '*': only the module and its children";
  }
  {
    const LogFilter f = LogFilter::parse(" , ,DEBUG, ");
    EXPECT_EQ(f.default_level, LogLevel::Debug);
    EXPECT_TRUE(f.directives.empty());
  }
  {
    const LogFilter f = LogFilter::parse("=info,x=loud,a=b=c,justatarget");
    ASSERT_EQ(f.directives.size(), 1u);
    EXPECT_EQ(f.directives[0].pattern, "justatarget");
    EXPECT_EQ(f.directives[0].level, LogLevel::Trace);
  }
}

TEST(LogFilter, LongestPatternWinsThenLater) {
  for (const char* text : {"quiltavel::print=off,quiltavel*=info", "quiltavel*=info,quiltavel::print=off"}) {
    const LogFilter f = LogFilter::parse(text);
    EXPECT_FALSE(f.enabled(LogLevel::Error, "quiltavel::print")) << text;
  }
  const LogFilter f = LogFilter::parse(std::string(kDefaultLogFilter) + ",quiltavel=debug");
  EXPECT_FALSE(f.enabled(LogLevel::Debug, "quiltavel::print"));
  // Equal lengths: "abc*" and "abcd" both match "abcd"; the later one decides.
  EXPECT_TRUE(LogFilter::parse("abc*=off,abcd=info").enabled(LogLevel::Info, "abcd"));
  EXPECT_FALSE(LogFilter::parse("abcd=info,abc*=off").enabled(LogLevel::Info, "abcd"));
}

TEST(AppLogger, LineFormat) {
  // 2024-02-29T23:59:58.123Z
  const std::int64_t millis = 1709251198123;
  EXPECT_EQ(AppLogger::format_line(LogLevel::Info, "quiltavel", "hello\n", millis, "main"),
            "2024-02-29T23:59:58.123Z INFO  [main] quiltavel: hello\n");
  EXPECT_EQ(AppLogger::format_line(LogLevel::Error, "t", "x\n\n", -5, "?"), "1970-01-01T00:00:00.000Z ERROR [?] t: x\n\n");
}

TEST(AppLogger, HeldLinesRotationAndDroppedCount) {
  TempDir dir;
  const fs::path logs = dir.path / "logs";
  fs::create_directories(logs);
  std::ofstream(logs / "quiltavel.log") << "previous";
  std::ofstream(logs / "quiltavel.1.log") << "before";

  AppLogger logger(LogFilter::parse("trace"));
  logger.set_echo_stream(nullptr);
  for (int i = 0; i < 513; ++i) logger.log(LogLevel::Info, "t", "line " + std::to_string(i));
  auto opened = logger.open_log_file(logs);
  ASSERT_TRUE(opened) << opened.error();
  logger.log(LogLevel::Warn, "t", "after");

  EXPECT_EQ(read_file(logs / "quiltavel.1.log"), "previous");
  EXPECT_EQ(read_file(logs / "quiltavel.2.log"), "before");
  const std::string content = read_file(logs / "quiltavel.log");
  EXPECT_NE(content.find("line 511\n"), std::string::npos);
  EXPECT_EQ(content.find("line 512\n"), std::string::npos);
  const auto dropped = content.find("1 earlier log lines were dropped before the log file was opened\n");
  ASSERT_NE(dropped, std::string::npos);
  EXPECT_LT(dropped, content.find("after"));
}

TEST(AppLogger, ByteLimitClosesFileWithNotice) {
  TempDir dir;
  AppLogger logger(LogFilter::parse("trace"));
  logger.set_echo_stream(nullptr);
  logger.set_byte_limit(100);
  ASSERT_TRUE(logger.open_log_file(dir.path));
  logger.log(LogLevel::Info, "t", "short");
  logger.log(LogLevel::Info, "t", std::string(80, 'x'));
  logger.log(LogLevel::Info, "t", "afterwards");
  const std::string content = read_file(dir.path / "quiltavel.log");
  EXPECT_NE(content.find("short"), std::string::npos);
  EXPECT_EQ(content.find("xxxx"), std::string::npos);
  EXPECT_EQ(content.find("afterwards"), std::string::npos);
  EXPECT_TRUE(content.ends_with("log file reached 100 bytes; later records go to standard error only\n"));
}

TEST(AppLogger, OpenFailureLeavesLoggerOff) {
  TempDir dir;
  std::ofstream(dir.path / "blocker") << "a file where the folder should be";
  AppLogger logger(LogFilter::parse("trace"));
  logger.set_echo_stream(nullptr);
  auto opened = logger.open_log_file(dir.path / "blocker" / "logs");
  ASSERT_FALSE(opened);
  EXPECT_TRUE(opened.error().starts_with((dir.path / "blocker" / "logs").string() + ": "));
}

TEST(AppLogger, ThreadNames) {
  EXPECT_EQ(current_thread_name(), "main");
  std::string unnamed, named;
  std::thread([&] { unnamed = current_thread_name(); }).join();
  std::thread([&] {
    set_thread_name("print-submit");
    named = current_thread_name();
  }).join();
  EXPECT_EQ(unnamed, "?");
  EXPECT_EQ(named, "print-submit");
}

TEST(PanicText, BlanksQuotedWords) {
  EXPECT_EQ(panic_text("a.cpp:1:2", "bad `x` and `y` here"), "panic at a.cpp:1:2: bad `\u2026` and `\u2026` here");
  EXPECT_EQ(panic_text("l", "open `rest"), "panic at l: open `\u2026");
}


TEST(PanicReport, SwitchesLocationAndTrace) {
  struct Case {
    const char* lib;
    const char* general;
    bool on;
  };
  for (const Case& c : {Case{nullptr, nullptr, false}, Case{nullptr, "1", true}, Case{nullptr, "0", false},
                        Case{"0", "1", false}, Case{"", nullptr, true}, Case{"full", "0", true}}) {
    SCOPED_TRACE(std::string(c.lib ? c.lib : "unset") + "/" + (c.general ? c.general : "unset"));
    EXPECT_EQ(backtrace_switch(c.lib, c.general), c.on);
  }

  try {
    panic("cannot read `secret.docx`");
    FAIL() << "panic returned";
  } catch (const PanicError& e) {
    const std::string text = panic_report_text(e);
    EXPECT_TRUE(text.starts_with("panic at ")) << text;
    EXPECT_NE(text.find("log_test.cpp:"), std::string::npos) << text;
    EXPECT_NE(text.find(": cannot read `\u2026`"), std::string::npos) << text;
  }

  const PanicError traced("boom", "f.cpp:3:1", "   0: frame a\n   1: frame b\n\n");
  EXPECT_EQ(panic_report_text(traced), "panic at f.cpp:3:1: boom\n   0: frame a\n   1: frame b");
  EXPECT_EQ(panic_report_text(std::runtime_error("plain")), "panic at <unknown>: plain");
  EXPECT_NE(capture_stack_trace().find("0: "), std::string::npos);
}

}  // namespace
}  // namespace quiltavel::base::log_test
