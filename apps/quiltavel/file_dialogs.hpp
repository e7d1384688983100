#pragma once

// The system's open and save dialogs, each shown on a thread of its own
// ("file dialog") so that the window keeps drawing. On Linux the dialog is
// zenity's; without zenity the reply says so and the interface falls back to
// its built-in file browser, as it does when QUILTAVEL_FILE_DIALOG is "builtin".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/channel.hpp"
#include "gui/file_dialog_request.hpp"
#include "quiltavel/platform/native_window.hpp"

namespace quiltavel::app {

struct DialogFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot; "*" for every file

  bool operator==(const DialogFilter&) const = default;
};

inline constexpr const char* kBuiltinDialogReason = "QUILTAVEL_FILE_DIALOG=builtin";
inline constexpr const char* kNoSystemDialogReason = "no system file dialog here: zenity is not installed";

// The filters of an open dialog for a purpose ("font", "picture", …).
std::vector<DialogFilter> open_filters_for(std::string_view purpose);
// The 14 save formats, the suggested name's own (else docx) first.
std::vector<DialogFilter> save_filters_for(std::string_view suggested_name);
// "Word Document" for docx and so on; other extensions upper-cased.
std::string format_display_name(std::string_view extension);
// The arguments after "zenity" for a request, owned by the X11 window `owner` when given.
std::vector<std::string> zenity_arguments(const gui::FileDialogRequest& request,
                                          std::optional<std::uint64_t> owner = std::nullopt);

// Shows the dialog and waits for it (on the calling thread).
gui::FileDialogReply run_file_dialog(const gui::FileDialogRequest& request,
                                     std::optional<std::uint64_t> owner = std::nullopt);

struct FileDialogMessage {
  gui::FileDialogRequest request;
  gui::FileDialogReplyChannel reply;
};

struct FileDialogService {
  base::ChannelPtr<FileDialogMessage> requests;
  std::shared_ptr<const platform::RepaintHandle> repaint;
};

std::pair<gui::FileDialogRequester, FileDialogService> new_file_dialog_service(
    std::shared_ptr<const platform::RepaintHandle> repaint);

// Starts one detached dialog thread for every request waiting, each dialog
// owned by the main window.
void native_file_dialog(FileDialogService& service, const gui::FrameIo& frame);

}  // namespace quiltavel::app
