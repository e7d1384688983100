#pragma once

// The failure of a command-argument reader: one line of text that the command
// reports as its bad-parameters error.

#include <expected>
#include <string>
#include <utility>

namespace quiltavel::engine {

struct ParamError {
    std::string text;

    ParamError() = default;
    explicit ParamError(std::string t) : text(std::move(t)) {}

    // The one-line description of what was wrong with the value.
    const std::string& message() const { return text; }

    bool operator==(const ParamError&) const = default;
};

template <class T>
using ParamResult = std::expected<T, ParamError>;

}  // namespace quiltavel::engine
