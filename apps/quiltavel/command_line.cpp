#include "quiltavel/command_line.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "build_info.hpp"

namespace quiltavel::app {

std::string usage_text() {
  return "Quiltavel Local - offline desktop editor\n\nUSAGE:\n  QuiltavelLocal [--sample] [FILE\u2026]\n\nOPTIONS:\n"
         "  --sample            open the sample document\n  --version           print the version\n"
         "  -h, --help          print this help\n\n"
         "Automation listeners, Zotero connections and external-link dispatch are disabled.\n";
}

std::string version_line() {
  const std::string revision(kSourceRevision);
  return fmt::format("{} {} ({})\n", kEditionName, kVersion, revision.substr(0, 8));
}

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine result;
  std::vector<std::string> strings;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (base::is_valid_utf8(arg)) {
      strings.push_back(arg);
      continue;
    }
    if (!strings.empty() && strings.back() == "--control") {
      result.exit = ImmediateExit{
          "", fmt::format("quiltavel: argument {} is not valid Unicode: {}\n", i + 1, base::utf8_lossy(arg)), 2};
      return result;
    }
    result.launch.raw_paths.push_back(arg);
  }
  for (const std::string& arg : strings) {
    if (arg == "-h" || arg == "--help") {
      result.exit = ImmediateExit{usage_text(), "", 0};
      return result;
    }
    if (arg == "--version") {
      result.exit = ImmediateExit{version_line(), "", 0};
      return result;
    }
    if (arg == "--control") {
      result.exit = ImmediateExit{"", kControlRefusal, 2};
      return result;
    }
    if (arg == "--sample") {
      result.launch.sample = true;
    } else {
      result.launch.files.push_back(arg);
    }
  }
  return result;
}

}  // namespace quiltavel::app
