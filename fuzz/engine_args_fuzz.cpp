// The readers of command arguments on any JSON value: none throws or crashes,
// whatever the nesting; every failure is one line of text; and reading the same
// value twice gives the same record or the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "doc/char_props.hpp"
#include "doc/document_records.hpp"
#include "doc/math.hpp"
#include "doc/para_props.hpp"
#include "doc/position.hpp"
#include "doc/section_props.hpp"
#include "doc/text_effects.hpp"
#include "engine/args/from_json_value.hpp"

namespace {

template <class T>
void check_reader(const nlohmann::json& value) {
    auto first = quiltavel::engine::from_json_value<T>(value);
    auto second = quiltavel::engine::from_json_value<T>(value);
    if (first.has_value() != second.has_value()) std::abort();
    if (first) {
        if (!(*first == *second)) std::abort();
    } else {
        if (first.error() != second.error()) std::abort();
        if (first.error().text.empty() || first.error().text.find('\n') != std::string::npos) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return 0;
    check_reader<quiltavel::doc::ParaProps>(value);
    check_reader<quiltavel::doc::CharProps>(value);
    check_reader<quiltavel::doc::SectionProps>(value);
    check_reader<quiltavel::doc::TextEffects>(value);
    check_reader<quiltavel::doc::Pos>(value);
    check_reader<quiltavel::doc::MathPos>(value);
    check_reader<quiltavel::doc::Source>(value);
    check_reader<quiltavel::doc::Color>(value);
    return 0;
}
