#pragma once

// Helpers of the argument-reader tests: read a record from JSON text and give
// its failure text, or "ok" when the read succeeded.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/args/from_json_value.hpp"

namespace quiltavel::engine::args_test {

template <class T>
std::string failure_of(std::string_view json_text) {
    auto read = from_json_value<T>(nlohmann::json::parse(json_text));
    return read ? std::string("ok") : read.error().text;
}

// A table row: the input and the text the read must give ("ok" for success).
struct FailureCase {
    std::string_view input;
    std::string_view expected;
};

}  // namespace quiltavel::engine::args_test
