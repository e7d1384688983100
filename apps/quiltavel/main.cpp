// Program entry: the logger and the panic hook first, then the command line,
// the profile's log file, the window options, and the window's event loop.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "build_info.hpp"
#include "quiltavel/command_line.hpp"
#include "quiltavel/desktop_app.hpp"
#include "quiltavel/graphics.hpp"
#include "quiltavel/platform/native_window.hpp"
#include "quiltavel/profile.hpp"

namespace {

constexpr const char* kTarget = "quiltavel";

void set_up_log_file(quiltavel::base::AppLogger& logger) {
  namespace app = quiltavel::app;
  const auto ui_path = app::ui_prefs_path();
  if (!ui_path || !ui_path->has_parent_path() || app::no_prefs()) {
    logger.drop_log_buffer();
    return;
  }
  auto opened = logger.open_log_file(ui_path->parent_path() / "logs");
  const std::string revision = std::string(app::kSourceRevision).substr(0, 8);
  if (opened) {
    QLOG_INFO(kTarget, "Quiltavel {} ({}), log file {}", app::kVersion, revision, opened->string());
  } else {
    QLOG_WARN(kTarget, "no log file: {}", opened.error());
  }
}

// Window titles and input text are UTF-8: the character type comes from the
// user's locale, else C.UTF-8.
void set_character_locale() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::optional<quiltavel::app::BackendSet> backend_override() {
  const char* value = std::getenv(quiltavel::app::kBackendOverrideVariable);
  if (value == nullptr || !quiltavel::base::is_valid_utf8(value)) return std::nullopt;
  return quiltavel::app::parse_backend_list(value);
}

int run_program(const std::vector<std::string>& args, quiltavel::base::AppLogger* logger) {
  namespace app = quiltavel::app;
  const app::CommandLine command_line = app::parse_command_line(args);
  if (command_line.exit) {
    std::fputs(command_line.exit->out.c_str(), stdout);
    std::fputs(command_line.exit->err.c_str(), stderr);
    return command_line.exit->code;
  }
  if (logger != nullptr) set_up_log_file(*logger);
  set_character_locale();

  app::platform::NativeOptions options;
  app::choose_graphics_backend(options.backends, backend_override());

  app::LaunchArgs launch = command_line.launch;
  launch.window = app::saved_window_placement();
  if (launch.window) {
    options.inner_size = {launch.window->width, launch.window->height};
    options.position = launch.window->position;
    options.maximized = false;
  }

  auto result = app::platform::run_native(
      app::kEditionName, options,
      [launch = std::move(launch)](app::platform::CreationContext& context) mutable {
        return app::create_app(context, std::move(launch));
      });
  if (!result) {
    std::fprintf(stderr, "Error: %s\n", result.error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quiltavel;
  base::mark_main_thread();
  base::AppLogger* logger = base::init_log_filter();
  base::install_panic_hook();

  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return run_program(args, logger);
  } catch (const std::exception& e) {
    base::report_panic(e);
    return base::kPanicExitCode;
  }
}
