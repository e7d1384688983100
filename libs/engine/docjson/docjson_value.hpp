#pragma once

// The value-tree form of the document's JSON records (command results and
// arguments): nlohmann::json objects whose members are ordered by key.

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace quiltavel::doc {
class Document;
struct CharProps;
struct ParaProps;
struct SectionProps;
struct TextFill;
}  // namespace quiltavel::doc

namespace quiltavel::engine {

nlohmann::json document_to_value(const doc::Document& document);
nlohmann::json char_props_json(const doc::CharProps& props);
nlohmann::json para_props_json(const doc::ParaProps& props);
nlohmann::json section_props_json(const doc::SectionProps& props);

// Reads a text fill from a value tree (text effects in command arguments).
[[nodiscard]] std::expected<doc::TextFill, std::string> text_fill_from_value(const nlohmann::json& value);

}  // namespace quiltavel::engine
