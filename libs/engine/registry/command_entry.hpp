#pragma once

// One command's descriptor, and the registry that indexes every descriptor by id.

#include <cstddef>
#include <expected>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/session/command_error.hpp"

namespace quiltavel::engine {

class Session;

using CommandResult = std::expected<nlohmann::json, CommandError>;
// No text: the command can run now; a text: the reason it can't.
using AvailabilityCheck = std::optional<std::string_view> (*)(const Session& session);
using CommandHandler = CommandResult (*)(Session& session, const nlohmann::json& args);

// The shared check that always passes.
std::optional<std::string_view> always_available(const Session& session);

struct CommandEntry {
    std::string_view id;
    std::string_view label;
    std::string_view ribbon_path;  // segments joined by " › "
    std::string_view shortcut;     // alternatives joined by " / ", or empty
    std::string_view schema;       // the arguments, described for people
    AvailabilityCheck available = always_available;
    // Null while the module that owns the handler is not built: the
    // dispatcher then answers Failed "`{id}` is not built yet".
    CommandHandler handler = nullptr;
    bool edits = false;
};

class CommandRegistry {
public:
    CommandRegistry() = default;
    // Indexes `entries` by id in order; a repeated id finds its last row.
    explicit CommandRegistry(std::vector<CommandEntry> entries);

    // The row of `id` (compared byte for byte), or none.
    const CommandEntry* find(std::string_view id) const;
    const std::vector<CommandEntry>& entries() const noexcept { return entries_; }

private:
    std::vector<CommandEntry> entries_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

// Every module's descriptor table in the catalogue's fixed order, with the
// registry's own rows, indexed.
CommandRegistry build_command_registry();

}  // namespace quiltavel::engine
