#include "engine/registry/command_entry.hpp"

#include <utility>

namespace quiltavel::engine {

std::optional<std::string_view> always_available(const Session&) { return std::nullopt; }

CommandRegistry::CommandRegistry(std::vector<CommandEntry> entries) : entries_(std::move(entries)) {
    index_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.insert_or_assign(entries_[i].id, i);
}

const CommandEntry* CommandRegistry::find(std::string_view id) const {
    if (index_.empty()) return nullptr;
    const auto it = index_.find(id);
    if (it == index_.end() || it->second >= entries_.size()) return nullptr;
    return &entries_[it->second];
}

}  // namespace quiltavel::engine
