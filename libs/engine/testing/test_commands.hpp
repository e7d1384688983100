#pragma once

// Small commands for tests and benchmarks of the session and its dispatcher,
// standing in for the command modules that are not in the library yet.

#include <memory>
#include <vector>

#include "engine/registry/command_entry.hpp"

namespace quiltavel::engine::test_commands {

// The rows:
//   "text.insert" {"text": string}: inserts at the caret (edits; label "Type Text");
//   "test.insertChar": inserts "a" at the caret, one undo step each time (edits);
//   "format.bold": sets bold on the selection (edits; label "Bold");
//   "caret.right": moves the caret one byte right (does not edit);
//   "edit.copy": does nothing (does not edit);
//   "test.nothing": does nothing and answers null (does not edit);
//   "test.failAfterEdit": inserts "x", adds a picture and a style, then fails (edits);
//   "test.throw" and "test.throwNothing": throw a std::runtime_error("boom") and an int (edits);
//   "test.unavailable": refused with "select a picture first";
//   "test.width" {"width": number}: stores the width of the first section's page (edits);
//   "test.notBuilt": a row without a handler (edits).
std::vector<CommandEntry> test_command_rows();
std::shared_ptr<const CommandRegistry> test_command_registry();

}  // namespace quiltavel::engine::test_commands
