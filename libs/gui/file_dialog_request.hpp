#pragma once

// What the interface asks of a system file dialog, and the answer it polls for.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/channel.hpp"

namespace quiltavel::gui {

struct FileDialogRequest {
  enum class Kind { Open, OpenMany, Save };
  Kind kind = Kind::Open;
  std::string text;  // the purpose ("document", "picture", …) to open; the suggested name to save

  // "Open { purpose: \"document\" }" and the like, for the log.
  std::string debug_form() const;
};

struct FileDialogReply {
  std::vector<std::string> paths;  // empty when the user cancelled
  std::optional<std::string> failure;  // why no system dialog was shown
};

using FileDialogReplyChannel = base::ChannelPtr<FileDialogReply>;
// Hands a request to the platform; the reply arrives on the returned channel,
// which is closed without a reply when the request could not be served.
using FileDialogRequester = std::function<FileDialogReplyChannel(FileDialogRequest)>;

}  // namespace quiltavel::gui
