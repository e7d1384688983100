#include "quiltavel/file_dialogs.hpp"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "base/log.hpp"
#include "base/utf8.hpp"

extern char** environ;

namespace quiltavel::app {
namespace {

constexpr const char* kDialogTarget = "quiltavel::file_dialogs";

constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kSaveFormats = {{
    {"docx", "Word Document"},
    {"docm", "Word Macro-Enabled Document"},
    {"dotx", "Word Template"},
    {"dotm", "Word Macro-Enabled Template"},
    {"pdf", "PDF"},
    {"txt", "Plain Text"},
    {"md", "Markdown"},
    {"html", "Web Page"},
    {"rtf", "Rich Text Format"},
    {"odt", "OpenDocument Text"},
    {"tex", "LaTeX"},
    {"png", "PNG Image"},
    {"json", "JSON"},
    {"xml", "XML"},
}};

std::string dialog_ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The extension of the last path component: after its last ".", none when
// that "." is the component's first character or the component is "..".
std::optional<std::string> save_name_extension(std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  const std::string_view component = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (component.empty() || component == "..") return std::nullopt;
  const std::size_t dot = component.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  const std::string_view ext = component.substr(dot + 1);
  if (!base::is_valid_utf8(ext)) return std::nullopt;
  return std::string(ext);
}

std::string dialog_text_of(const std::string& raw) {
  std::string out;
  for (std::size_t pos = 0; pos < raw.size();) base::append_utf8(out, base::decode_utf8(raw, pos));
  return out;
}

struct ZenityRun {
  int status = -1;
  std::string out;
};

// Runs zenity with the arguments and collects what it prints; the error is
// errno when it cannot be started.
std::expected<ZenityRun, int> run_zenity(const std::vector<std::string>& args) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::unexpected(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argv_strings;
  argv_strings.reserve(args.size() + 1);
  argv_strings.push_back("zenity");
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "zenity", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (spawned != 0) {
    ::close(pipe_fds[0]);
    return std::unexpected(spawned);
  }
  ZenityRun run;
  char buffer[4096];
  while (true) {
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string zenity_filter(const DialogFilter& filter) {
  std::string out = filter.name + " |";
  for (const auto& ext : filter.extensions) out += ext == "*" ? " *" : " *." + ext;
  return out;
}

}  // namespace

std::vector<DialogFilter> open_filters_for(std::string_view purpose) {
  const DialogFilter all{"All files", {"*"}};
  if (purpose == "font") return {{"Fonts", {"ttf", "otf", "ttc", "otc", "woff", "woff2"}}};
  if (purpose == "recipients") return {{"Recipient lists", {"csv", "tsv", "txt", "xlsx", "xlsm", "xls", "ods"}}, all};
  if (purpose == "picture") return {{"Pictures", {"png", "jpg", "jpeg", "gif", "webp", "bmp", "wmf", "emf"}}};
  if (purpose == "sources") return {{"Word sources", {"xml"}}, all};
  return {{"Documents",
           {"docx", "docm", "dotx", "dotm", "doc", "dot", "odt", "rtf", "txt", "md", "html", "htm", "tex", "json", "xml"}},
          {"Word document", {"docx"}},
          all};
}

std::string format_display_name(std::string_view extension) {
  for (const auto& [ext, name] : kSaveFormats)
    if (ext == extension) return std::string(name);
  std::string out(extension);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::vector<DialogFilter> save_filters_for(std::string_view suggested_name) {
  std::string chosen = "docx";
  if (auto ext = save_name_extension(suggested_name)) {
    const std::string lower = dialog_ascii_lower(*ext);
    for (const auto& format : kSaveFormats)
      if (format.first == lower) chosen = lower;
  }
  std::vector<DialogFilter> out;
  const auto add = [&out](std::string_view ext) {
    out.push_back(DialogFilter{fmt::format("{} (*.{})", format_display_name(ext), ext), {std::string(ext)}});
  };
  add(chosen);
  for (const auto& format : kSaveFormats)
    if (format.first != chosen) add(format.first);
  return out;
}

std::vector<std::string> zenity_arguments(const gui::FileDialogRequest& request, std::optional<std::uint64_t> owner) {
  std::vector<std::string> args = {"--file-selection"};
  if (owner) args.push_back(fmt::format("--attach={}", *owner));
  std::vector<DialogFilter> filters;
  switch (request.kind) {
    case gui::FileDialogRequest::Kind::Open:
      filters = open_filters_for(request.text);
      break;
    case gui::FileDialogRequest::Kind::OpenMany:
      args.push_back("--multiple");
      args.push_back("--separator=\n");
      filters = open_filters_for(request.text);
      break;
    case gui::FileDialogRequest::Kind::Save:
      args.push_back("--save");
      args.push_back("--confirm-overwrite");
      args.push_back("--filename=" + request.text);
      filters = save_filters_for(request.text);
      break;
  }
  for (const auto& filter : filters) args.push_back("--file-filter=" + zenity_filter(filter));
  return args;
}

gui::FileDialogReply run_file_dialog(const gui::FileDialogRequest& request, std::optional<std::uint64_t> owner) {
  if (const char* value = std::getenv("QUILTAVEL_FILE_DIALOG"); value != nullptr && std::string_view(value) == "builtin")
    return gui::FileDialogReply{{}, kBuiltinDialogReason};
  auto run = run_zenity(zenity_arguments(request, owner));
  if (!run) {
    if (run.error() == ENOENT) return gui::FileDialogReply{{}, kNoSystemDialogReason};
    QLOG_WARN(kDialogTarget, "file dialog: {}", std::generic_category().message(run.error()));
    return gui::FileDialogReply{{}, fmt::format("the system file dialog could not start: {}",
                                                std::generic_category().message(run.error()))};
  }
  gui::FileDialogReply reply;
  // zenity ends with 0 for a choice and 1 for Cancel; anything else is a failure seen as a cancel.
  if (run->status != 0) {
    if (run->status != 1) QLOG_WARN(kDialogTarget, "file dialog: zenity ended with status {}", run->status);
    return reply;
  }
  std::size_t start = 0;
  const std::string& out = run->out;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    if (end > start) reply.paths.push_back(dialog_text_of(out.substr(start, end - start)));
    start = end + 1;
  }
  if (request.kind != gui::FileDialogRequest::Kind::OpenMany && reply.paths.size() > 1) reply.paths.resize(1);
  return reply;
}

std::pair<gui::FileDialogRequester, FileDialogService> new_file_dialog_service(
    std::shared_ptr<const platform::RepaintHandle> repaint) {
  auto requests = base::make_channel<FileDialogMessage>();
  gui::FileDialogRequester requester = [requests](gui::FileDialogRequest request) {
    auto reply = base::make_channel<gui::FileDialogReply>();
    if (!requests->send(FileDialogMessage{std::move(request), reply})) reply->close();
    return reply;
  };
  return {std::move(requester), FileDialogService{requests, std::move(repaint)}};
}

void native_file_dialog(FileDialogService& service, const gui::FrameIo& frame) {
  if (!service.requests) return;
  const std::optional<std::uint64_t> owner = frame.viewport.native_window;
  while (auto message = service.requests->try_receive()) {
    try {
      std::thread([message = std::move(*message), repaint = service.repaint, owner]() {
        base::set_thread_name("file dialog");
        message.reply->send(run_file_dialog(message.request, owner));
        if (repaint) repaint->request_repaint();
      }).detach();
    } catch (const std::system_error& e) {
      QLOG_ERROR(kDialogTarget, "couldn't wait for the file dialog: {}", e.what());
      message->reply->close();
    }
  }
}

}  // namespace quiltavel::app
