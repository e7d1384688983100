// Program entry: the logger first, then the command line, then the profile's
// log file. The editor window joins here once the interface exists.

#include <cstdio>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "build_info.hpp"
#include "quiltavel/command_line.hpp"
#include "quiltavel/profile.hpp"

namespace {

constexpr const char* kTarget = "quiltavel";

void set_up_log_file(quiltavel::base::AppLogger& logger) {
  using namespace quiltavel;
  const auto profile = app::profile_dir();
  if (!profile || app::no_prefs()) {
    logger.drop_log_buffer();
    return;
  }
  auto opened = logger.open_log_file(*profile / "logs");
  const std::string revision = std::string(app::kSourceRevision).substr(0, 8);
  if (opened) {
    QLOG_INFO(kTarget, "Quiltavel {} ({}), log file {}", app::kVersion, revision, opened->string());
  } else {
    QLOG_WARN(kTarget, "no log file: {}", opened.error());
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quiltavel;
  base::mark_main_thread();
  base::AppLogger* logger = base::init_log_filter();
  base::install_panic_hook();

  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::CommandLine command_line = app::parse_command_line(args);
  if (command_line.exit) {
    std::fputs(command_line.exit->out.c_str(), stdout);
    std::fputs(command_line.exit->err.c_str(), stderr);
    return command_line.exit->code;
  }
  if (logger != nullptr) set_up_log_file(*logger);

  std::fputs("Error: the editor window is not available in this build yet\n", stderr);
  return 1;
}
