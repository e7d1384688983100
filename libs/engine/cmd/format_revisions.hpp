#pragma once

// Formatting changes recorded as tracked revisions after an editing command.

#include <string_view>

namespace quiltavel::doc {
class Document;
}

namespace quiltavel::engine {

class Session;

// With change tracking and the formatting-tracking markup option on, marks
// every formatting change between `before` and the session's document as a
// tracked formatting change of the session's author, dated now. Skipped for
// accept/reject, undo/redo, comparison and file commands.
void record_formatting_revisions(Session& session, std::string_view id, const doc::Document& before);

}  // namespace quiltavel::engine
