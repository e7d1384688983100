#pragma once

// What the model does not hold is kept in the document's passthrough map so
// that the writer can put it back: the VBA project and the parts it relates
// to, the custom XML roots, the relationships the model does not know, and the
// record of carried parts. Text records live under keys beginning "quiltavel:".

#include <array>
#include <cstddef>
#include <string_view>

#include "docx/package/passthrough_keys.hpp"
#include "docx/read/read_context.hpp"

namespace quiltavel::docx {

// At most this many VBA-related parts are kept.
inline constexpr std::size_t kMaxVbaRelatedParts = 64;
// At most this many internal relationships of one list are examined.
inline constexpr std::size_t kMaxRootRelationships = 1'024;

// The last segments of the relationship types the model knows.
extern const std::array<std::string_view, 36> kModelledRelationshipTypes;

// The last '/'-separated segment of a relationship type (the whole type without '/').
std::string_view relationship_type_segment(std::string_view type);

// Inserts part bytes under a part name unless an entry already has that name.
void insert_passthrough_part(doc::Document& doc, std::string_view name, const SharedBytes& bytes);
// Sets a text record (a later write replaces the value).
void set_passthrough_record(doc::Document& doc, std::string_view key, std::string_view text);

// Keeps the parts the VBA project relates to and records them under
// "quiltavel:vbaProject.related".
void carry_vba_related_parts(ReadContext& ctx, std::string_view vba_part);
// The main part's VBA project kept under "word/vbaProject.bin", with its related parts.
void carry_vba_project(ReadContext& ctx, const Relationships& main_rels);

// Carries the custom XML items of the package (origin "P") and the main part
// ("D") and lists them under "quiltavel:customXml.roots".
void record_custom_xml_roots(ReadContext& ctx, const Relationships& package_rels, const Relationships& main_rels);
// Carries the targets of relationships of types the model does not know and
// lists them under "quiltavel:unmodelled.roots".
void record_unmodelled_roots(ReadContext& ctx, const Relationships& package_rels, const Relationships& main_rels);
// Writes the carried-parts record under "quiltavel:embedded.parts" when any part was carried.
void record_carried_parts(ReadContext& ctx);

}  // namespace quiltavel::docx
