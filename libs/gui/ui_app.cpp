#include "gui/ui_app.hpp"

#include <chrono>

namespace quiltavel::gui {

double now_ms() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
  if (ns <= 0) return 0.0;
  const auto seconds = ns / 1'000'000'000;
  const auto rest = ns % 1'000'000'000;
  return (static_cast<double>(seconds) + static_cast<double>(rest) / 1e9) * 1000.0;
}

void UiApp::set_notice(std::string text) { notice = Notice{std::move(text), now_ms()}; }

const Notice* UiApp::visible_notice(double now) const {
  if (!notice || now - notice->set_at_ms >= kNoticeDurationMs) return nullptr;
  return &*notice;
}

UiApp ui_app_new(PlatformHooks hooks) {
  UiApp app;
  app.hooks = std::move(hooks);
  return app;
}

std::string window_title_for(const std::optional<std::string>& document_name, bool modified) {
  if (!document_name) return kProgramTitle;
  std::string title = *document_name;
  if (modified) title += " \u2022";
  title += " - ";
  title += kProgramTitle;
  return title;
}

}  // namespace quiltavel::gui
