#pragma once

// The program's command line: "QuiltavelLocal [--sample] [FILE…]".

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/ui_state.hpp"

namespace quiltavel::app {

// What start-up does after reading the arguments.
struct LaunchArgs {
  std::vector<std::string> files;      // valid Unicode file arguments, in order
  std::vector<std::string> raw_paths;  // arguments that are not valid Unicode, as given
  std::optional<engine::WindowGeometry> window;  // the saved placement, checked
  bool sample = false;
};

// An argument that answers itself ("--help", "--version", "--control", or a
// bad argument after "--control"): what to print where, and the exit code.
struct ImmediateExit {
  std::string out;  // standard output
  std::string err;  // standard error
  int code = 0;
};

struct CommandLine {
  LaunchArgs launch;
  std::optional<ImmediateExit> exit;  // set when the program ends at once
};

// The arguments after the program name, in order.
CommandLine parse_command_line(const std::vector<std::string>& args);

std::string usage_text();
// "Quiltavel Local 0.9.6 (abcdef12)\n" with the first 8 hex digits of the revision.
std::string version_line();
inline constexpr const char* kControlRefusal = "Quiltavel Local: automation listeners are disabled in this edition.\n";

}  // namespace quiltavel::app
