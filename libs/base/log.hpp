#pragma once

// The process logger: every record of the program passes through one
// AppLogger, is filtered by target and level, written as one line to standard
// error and, once the profile's log folder is known, to "quiltavel.log".

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <exception>
#include <expected>
#include <mutex>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace quiltavel::base {

enum class LogLevel : std::uint8_t { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// The level word of a filter text ("off" … "trace", ASCII case-insensitive).
std::optional<LogLevel> parse_log_level(std::string_view word);
// "ERROR", "WARN", "INFO", "DEBUG", "TRACE" ("OFF" for Off).
std::string_view log_level_name(LogLevel level);

struct LogDirective {
  std::string pattern;  // never empty; a trailing '*' makes it a prefix
  LogLevel level = LogLevel::Trace;
};

struct LogFilter {
  LogLevel default_level = LogLevel::Error;
  std::vector<LogDirective> directives;

  static LogFilter parse(std::string_view text);
  bool enabled(LogLevel level, std::string_view target) const;
  LogLevel max_level() const;
};

inline constexpr std::string_view kDefaultLogFilter = "warn,quiltavel*=info";
inline constexpr const char* kLogFilterVariable = "QUILTAVEL_LOG";
inline constexpr std::size_t kMaxPendingLogLines = 512;
inline constexpr std::uint64_t kLogFileByteLimit = 16'777'216;

// The filter text from the environment, or the default.
std::string log_filter_text_from_env();

class AppLogger {
 public:
  explicit AppLogger(LogFilter filter) : filter_(std::move(filter)) {}
  AppLogger(const AppLogger&) = delete;
  AppLogger& operator=(const AppLogger&) = delete;
  ~AppLogger();

  bool enabled(LogLevel level, std::string_view target) const { return filter_.enabled(level, target); }
  void log(LogLevel level, std::string_view target, std::string_view message);

  // Creates the folder, rotates older logs, opens a fresh "quiltavel.log" and
  // writes the held lines into it. Returns the file's path or an error text.
  std::expected<std::filesystem::path, std::string> open_log_file(const std::filesystem::path& folder);
  // There will be no log file: discard held lines, write to standard error only.
  void drop_log_buffer();

  // Where echoed lines go (standard error unless a test redirects them).
  void set_echo_stream(std::FILE* stream) { echo_ = stream; }
  // The byte cap of the file; tests lower it.
  void set_byte_limit(std::uint64_t limit);

  // The record line of the logger's format, without writing it anywhere.
  static std::string format_line(LogLevel level, std::string_view target, std::string_view message,
                                 std::int64_t unix_millis, std::string_view thread);

 private:
  void write_log_file(std::string_view line);  // caller holds mutex_
  void close_file();

  LogFilter filter_;
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::vector<std::string> pending_;
  std::uint64_t dropped_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t limit_ = kLogFileByteLimit;
  bool closed_ = false;
  std::FILE* echo_ = stderr;
};

// Installs the process logger from the environment's filter text. Returns it,
// or nullptr when a logger was installed before.
AppLogger* init_log_filter();
// The installed logger, or nullptr.
AppLogger* process_logger();
// The most verbose level any directive lets through (Off before installation).
LogLevel max_log_level();

inline constexpr int kPanicExitCode = 101;
inline constexpr const char* kLibBacktraceVariable = "QUILTAVEL_LIB_BACKTRACE";
inline constexpr const char* kBacktraceVariable = "QUILTAVEL_BACKTRACE";

// A panic: an error the program cannot go on from. Thrown by `panic`, it
// unwinds the thread; out of `main` it ends the process with status 101.
class PanicError : public std::exception {
 public:
  PanicError(std::string message, std::string location, std::string trace)
      : message_(std::move(message)), location_(std::move(location)), trace_(std::move(trace)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& location() const { return location_; }
  const std::string& trace() const { return trace_; }

 private:
  std::string message_;
  std::string location_;  // file:line:column
  std::string trace_;     // empty unless stack traces are switched on
};

[[noreturn]] void panic(std::string message, std::source_location where = std::source_location::current());

// Whether panics capture a stack trace: the library switch decides when set,
// else the general one; a set switch means on unless it is exactly "0".
bool backtrace_switch(const char* lib_value, const char* general_value);
// The calling thread's stack in text form, one frame a line (glibc's backtrace).
std::string capture_stack_trace();

// The full text the panic hook reports for an exception.
std::string panic_report_text(const std::exception& error);
// Reports a panic as one error record of target "quiltavel::logging", or on
// standard error after "quiltavel: " when that record would be filtered out.
void report_panic(const std::exception& error);

// Reports an exception that nothing caught, then ends the process with status 101.
void install_panic_hook();
// The text the panic hook logs: "panic at {location}: {message}" with quoted
// words blanked out.
std::string panic_text(std::string_view location, std::string_view message);

// Names the calling thread in log lines. The main thread is "main" unless
// named otherwise; other unnamed threads show "?".
void set_thread_name(std::string name);
std::string current_thread_name();
// Marks the calling thread as the process's main thread.
void mark_main_thread();

namespace detail {
void log_record(LogLevel level, std::string_view target, std::string_view message);
inline bool log_level_passes(LogLevel level) {
  return static_cast<int>(level) <= static_cast<int>(max_log_level());
}
}  // namespace detail

}  // namespace quiltavel::base

// Call sites test the maximum level before formatting anything.
#define QLOG_AT(level, target, ...)                                                                  \
  do {                                                                                               \
    if (::quiltavel::base::detail::log_level_passes(level))                                          \
      ::quiltavel::base::detail::log_record(level, target, ::fmt::format(__VA_ARGS__));             \
  } while (false)
#define QLOG_ERROR(target, ...) QLOG_AT(::quiltavel::base::LogLevel::Error, target, __VA_ARGS__)
#define QLOG_WARN(target, ...) QLOG_AT(::quiltavel::base::LogLevel::Warn, target, __VA_ARGS__)
#define QLOG_INFO(target, ...) QLOG_AT(::quiltavel::base::LogLevel::Info, target, __VA_ARGS__)
#define QLOG_DEBUG(target, ...) QLOG_AT(::quiltavel::base::LogLevel::Debug, target, __VA_ARGS__)
#define QLOG_TRACE(target, ...) QLOG_AT(::quiltavel::base::LogLevel::Trace, target, __VA_ARGS__)
