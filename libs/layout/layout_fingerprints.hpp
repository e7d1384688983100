#pragma once

// Serializers through which the layout driver writes values into the JSON
// fingerprints of its caches, so that equal values give equal fingerprints.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "doc/number_format.hpp"
#include "layout/formatting_fingerprint.hpp"


namespace quiltavel::layout {

// Writes one value as a JSON value.
struct JsonFingerprintSerializer {
    nlohmann::json value;

    void serialize_str(std::string_view text) { value = std::string(text); }
};

// The JSON fingerprint of a number format: its name as a string ("upperRoman").
nlohmann::json num_format_fingerprint(doc::NumFormat format);


}  // namespace quiltavel::layout
