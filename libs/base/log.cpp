#include "base/log.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>

#include <execinfo.h>
#include <unistd.h>

#include "base/unicode_ranges.hpp"
#include "base/utf8.hpp"

namespace quiltavel::base {
namespace {

std::string_view trim_ascii_space(std::string_view s) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const auto b = s.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(kSpace);
  return s.substr(b, e - b + 1);
}

// Trims Unicode White_Space at both ends (the filter variable's blank test).
bool is_blank_unicode(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();) {
    if (!is_unicode_white_space(decode_utf8(s, pos))) return false;
  }
  return true;
}

bool pattern_matches(std::string_view pattern, std::string_view target) {
  if (!pattern.empty() && pattern.back() == '*') {
    return target.starts_with(pattern.substr(0, pattern.size() - 1));
  }
  if (target == pattern) return true;
  return target.size() >= pattern.size() + 2 && target.starts_with(pattern) &&
         target.substr(pattern.size(), 2) == "::";
}

std::atomic<int> g_max_level{0};
std::atomic<AppLogger*> g_logger{nullptr};
std::once_flag g_install_once;

thread_local std::string t_thread_name;
std::thread::id g_main_thread = std::this_thread::get_id();  // static init runs on the main thread

// Days since 1970-01-01 to a proleptic Gregorian date.
void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
}

void write_all(std::FILE* stream, std::string_view line) {
  if (stream == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

}  // namespace

std::optional<LogLevel> parse_log_level(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
  if (lower == "off") return LogLevel::Off;
  if (lower == "error") return LogLevel::Error;
  if (lower == "warn") return LogLevel::Warn;
  if (lower == "info") return LogLevel::Info;
  if (lower == "debug") return LogLevel::Debug;
  if (lower == "trace") return LogLevel::Trace;
  return std::nullopt;
}

std::string_view log_level_name(LogLevel level) {
  switch (level) {
    case LogLevel::Off: return "OFF";
    case LogLevel::Error: return "ERROR";
    case LogLevel::Warn: return "WARN";
    case LogLevel::Info: return "INFO";
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Trace: return "TRACE";
  }
  return "?";
}

LogFilter LogFilter::parse(std::string_view text) {
  LogFilter filter;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view piece = trim_ascii_space(text.substr(start, comma - start));
    start = comma + 1;
    if (piece.empty()) continue;
    const auto eq = piece.find('=');
    if (eq == std::string_view::npos) {
      if (auto level = parse_log_level(piece)) {
        filter.default_level = *level;
      } else {
        filter.directives.push_back({std::string(piece), LogLevel::Trace});
      }
      continue;
    }
    const std::string_view pattern = trim_ascii_space(piece.substr(0, eq));
    const auto level = parse_log_level(trim_ascii_space(piece.substr(eq + 1)));
    if (pattern.empty() || !level) continue;
    filter.directives.push_back({std::string(pattern), *level});
  }
  return filter;
}

bool LogFilter::enabled(LogLevel level, std::string_view target) const {
  const LogDirective* best = nullptr;
  for (const auto& directive : directives) {
    if (!pattern_matches(directive.pattern, target)) continue;
    if (best == nullptr || directive.pattern.size() >= best->pattern.size()) best = &directive;
  }
  const LogLevel threshold = best ? best->level : default_level;
  return level != LogLevel::Off && static_cast<int>(level) <= static_cast<int>(threshold);
}

LogLevel LogFilter::max_level() const {
  LogLevel max = default_level;
  for (const auto& directive : directives) max = std::max(max, directive.level);
  return max;
}

std::string log_filter_text_from_env() {
  const char* value = std::getenv(kLogFilterVariable);
  if (value == nullptr) return std::string(kDefaultLogFilter);
  const std::string_view text(value);
  if (!is_valid_utf8(text) || is_blank_unicode(text)) return std::string(kDefaultLogFilter);
  return std::string(text);
}

AppLogger::~AppLogger() { close_file(); }

std::string AppLogger::format_line(LogLevel level, std::string_view target, std::string_view message,
                                   std::int64_t unix_millis, std::string_view thread) {
  if (unix_millis < 0) unix_millis = 0;
  const std::int64_t secs = unix_millis / 1000;
  const auto millis = static_cast<unsigned>(unix_millis % 1000);
  std::int64_t year;
  unsigned month, day;
  civil_from_days(secs / 86400, year, month, day);
  const auto sod = static_cast<unsigned>(secs % 86400);
  if (message.ends_with('\n')) message.remove_suffix(1);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z {:<5} [{}] {}: {}\n", year, month, day, sod / 3600,
                     (sod / 60) % 60, sod % 60, millis, log_level_name(level), thread, target, message);
}

void AppLogger::log(LogLevel level, std::string_view target, std::string_view message) {
  if (!enabled(level, target)) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  const std::string line = format_line(level, target, message, millis, current_thread_name());
  write_all(echo_, line);
  std::lock_guard lock(mutex_);
  if (file_ != nullptr) {
    write_log_file(line);
  } else if (!closed_) {
    if (pending_.size() >= kMaxPendingLogLines) {
      if (dropped_ != std::numeric_limits<std::uint64_t>::max()) ++dropped_;
    } else {
      pending_.push_back(line);
    }
  }
}

void AppLogger::set_byte_limit(std::uint64_t limit) {
  std::lock_guard lock(mutex_);
  limit_ = limit;
}

void AppLogger::close_file() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

void AppLogger::write_log_file(std::string_view line) {
  if (closed_ || file_ == nullptr) return;
  std::uint64_t sum = written_ + line.size();
  if (sum < written_) sum = std::numeric_limits<std::uint64_t>::max();
  if (sum > limit_) {
    closed_ = true;
    const std::string notice = fmt::format("log file reached {} bytes; later records go to standard error only\n", limit_);
    std::fwrite(notice.data(), 1, notice.size(), file_);
    std::fflush(file_);
    return;
  }
  written_ = sum;
  const std::size_t n = std::fwrite(line.data(), 1, line.size(), file_);
  if (n != line.size() || std::fflush(file_) != 0) {
    close_file();
    closed_ = true;
  }
}

std::expected<std::filesystem::path, std::string> AppLogger::open_log_file(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::lock_guard lock(mutex_);
  auto fail = [&](const std::string& what) -> std::expected<fs::path, std::string> {
    close_file();
    pending_.clear();
    dropped_ = 0;
    closed_ = true;
    return std::unexpected(fmt::format("{}: {}", folder.string(), what));
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail(ec.message());
  auto rotate = [&](const char* from, const char* to) {
    std::error_code rename_error;
    fs::rename(folder / from, folder / to, rename_error);
    if (rename_error && rename_error != std::errc::no_such_file_or_directory) {
      ec = rename_error;
      return false;
    }
    return true;
  };
  if (!rotate("quiltavel.1.log", "quiltavel.2.log")) return fail(ec.message());
  if (!rotate("quiltavel.log", "quiltavel.1.log")) return fail(ec.message());
  const fs::path path = folder / "quiltavel.log";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return fail(std::strerror(errno));
  close_file();
  file_ = file;
  written_ = 0;
  closed_ = false;
  std::vector<std::string> held;
  held.swap(pending_);
  for (const auto& line : held) write_log_file(line);
  if (dropped_ != 0) {
    write_log_file(fmt::format("{} earlier log lines were dropped before the log file was opened\n", dropped_));
    dropped_ = 0;
  }
  return path;
}

void AppLogger::drop_log_buffer() {
  std::lock_guard lock(mutex_);
  close_file();
  pending_.clear();
  dropped_ = 0;
  closed_ = true;
}

AppLogger* init_log_filter() {
  AppLogger* installed = nullptr;
  std::call_once(g_install_once, [&] {
    LogFilter filter = LogFilter::parse(log_filter_text_from_env());
    const LogLevel max = filter.max_level();
    // The process logger lives for the whole process and is never destroyed.
    installed = new AppLogger(std::move(filter));
    g_logger.store(installed);
    g_max_level.store(static_cast<int>(max));
  });
  return installed;
}

AppLogger* process_logger() { return g_logger.load(); }

LogLevel max_log_level() { return static_cast<LogLevel>(g_max_level.load(std::memory_order_relaxed)); }

std::string panic_text(std::string_view location, std::string_view message) {
  std::string blanked;
  std::size_t index = 0;
  std::size_t start = 0;
  while (true) {
    const auto tick = message.find('`', start);
    const std::string_view piece =
        message.substr(start, tick == std::string_view::npos ? std::string_view::npos : tick - start);
    if (index == 0) {
      blanked += piece;
    } else if (index % 2 == 1) {
      blanked += "`\u2026";
    } else {
      blanked += '`';
      blanked += piece;
    }
    if (tick == std::string_view::npos) break;
    start = tick + 1;
    ++index;
  }
  return fmt::format("panic at {}: {}", location, blanked);
}

bool backtrace_switch(const char* lib_value, const char* general_value) {
  const char* value = lib_value != nullptr ? lib_value : general_value;
  return value != nullptr && std::string_view(value) != "0";
}

std::string capture_stack_trace() {
  constexpr int kMaxFrames = 128;
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  char** symbols = ::backtrace_symbols(frames, count);
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += fmt::format("{:4}: {}\n", i, symbols != nullptr ? symbols[i] : "?");
  }
  std::free(symbols);  // one block from backtrace_symbols
  return out;
}

namespace {

bool panic_traces_enabled() {
  static const bool enabled = backtrace_switch(std::getenv(kLibBacktraceVariable), std::getenv(kBacktraceVariable));
  return enabled;
}

std::string trim_trailing_space(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.pop_back();
  return text;
}

}  // namespace

void panic(std::string message, std::source_location where) {
  std::string location = fmt::format("{}:{}:{}", where.file_name(), where.line(), where.column());
  throw PanicError(std::move(message), std::move(location), panic_traces_enabled() ? capture_stack_trace() : "");
}

std::string panic_report_text(const std::exception& error) {
  std::string location = "<unknown>";
  std::string trace;
  std::string message = error.what();
  if (message.empty()) message = "(no message)";
  if (const auto* p = dynamic_cast<const PanicError*>(&error)) {
    location = p->location();
    trace = p->trace();
  }
  std::string text = panic_text(location, message);
  trace = trim_trailing_space(std::move(trace));
  if (!trace.empty()) text += "\n" + trace;
  return text;
}

void report_panic(const std::exception& error) {
  const std::string text = panic_report_text(error);
  AppLogger* logger = process_logger();
  if (max_log_level() != LogLevel::Off && logger != nullptr && logger->enabled(LogLevel::Error, "quiltavel::logging")) {
    logger->log(LogLevel::Error, "quiltavel::logging", text);
  } else {
    write_all(stderr, fmt::format("quiltavel: {}\n", text));
  }
}

namespace {

[[noreturn]] void panic_terminate_handler() {
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      // Nothing caught it, so the stack is still that of the throw.
      if (dynamic_cast<const PanicError*>(&e) == nullptr && panic_traces_enabled()) {
        report_panic(PanicError(e.what(), "<unknown>", capture_stack_trace()));
      } else {
        report_panic(e);
      }
      std::_Exit(kPanicExitCode);
    } catch (...) {
    }
  }
  report_panic(PanicError("(no message)", "<unknown>", panic_traces_enabled() ? capture_stack_trace() : ""));
  std::_Exit(kPanicExitCode);
}

}  // namespace

void install_panic_hook() { std::set_terminate(panic_terminate_handler); }

void set_thread_name(std::string name) { t_thread_name = std::move(name); }

std::string current_thread_name() {
  if (!t_thread_name.empty()) return t_thread_name;
  return std::this_thread::get_id() == g_main_thread ? "main" : "?";
}

void mark_main_thread() { g_main_thread = std::this_thread::get_id(); }

namespace detail {
void log_record(LogLevel level, std::string_view target, std::string_view message) {
  if (AppLogger* logger = process_logger()) logger->log(level, target, message);
}
}  // namespace detail

}  // namespace quiltavel::base
