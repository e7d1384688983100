#pragma once

// The editing restrictions checked before a document-editing command runs.

#include <expected>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/session/command_error.hpp"

namespace quiltavel::doc {
struct PermRange;
}

namespace quiltavel::engine {

class Session;

// Whether the editing command `id` may run under the document's protection:
// an error refuses it (NotAvailable, the id first), otherwise true asks the
// dispatcher to compare the document before and after it.
std::expected<bool, CommandError> protection_gate(Session& session, std::string_view id, const nlohmann::json& args);

// True when `user` may edit the permission range: its group is "everyone",
// or its editor equals the trimmed user name ignoring ASCII case.
bool user_may_edit_range(const doc::PermRange& range, std::string_view user);
// True when some permission range of the document may be edited by the session's user.
bool user_has_editable_range(const Session& session);
// Review commands about comments.
bool is_comment_command(std::string_view id);

}  // namespace quiltavel::engine
