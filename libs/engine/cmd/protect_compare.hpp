#pragma once

// The comparison after an editing command in a protected document: the
// content outside the editable regions must be the same before and after.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "doc/document.hpp"

namespace quiltavel::engine {

struct ProtectedText {
    std::string text;
    doc::CharProps props;
    friend bool operator==(const ProtectedText&, const ProtectedText&) = default;
};
struct ProtectedObject {
    std::optional<doc::InlineObject> object;  // none: a placeholder without an object record
    friend bool operator==(const ProtectedObject&, const ProtectedObject&) = default;
};
struct ProtectedParagraphEnd {
    doc::ParaProps props;
    doc::CharProps mark;
    friend bool operator==(const ProtectedParagraphEnd&, const ProtectedParagraphEnd&) = default;
};
// A block list nested deeper than the walk goes, compared whole.
struct ProtectedDeepBlocks {
    doc::BlockList blocks;
    friend bool operator==(const ProtectedDeepBlocks&, const ProtectedDeepBlocks&) = default;
};
struct ProtectedTable {
    doc::TableProps props;
    std::vector<float> grid;
    friend bool operator==(const ProtectedTable&, const ProtectedTable&) = default;
};
struct ProtectedRow {
    doc::RowProps props;
    friend bool operator==(const ProtectedRow&, const ProtectedRow&) = default;
};
struct ProtectedCell {
    doc::CellProps props;
    friend bool operator==(const ProtectedCell&, const ProtectedCell&) = default;
};

using ProtectedItem = std::variant<ProtectedText, ProtectedObject, ProtectedParagraphEnd, ProtectedDeepBlocks,
                                   ProtectedTable, ProtectedRow, ProtectedCell>;

// The protected content of a document: everything outside the permission
// ranges that `user` may edit (when a user is given) or outside the content
// controls that can be filled in (no user: form filling).
std::vector<ProtectedItem> collect_protected_content(const doc::Document& document, const std::optional<std::string>& user);

// The section properties carried by the body's paragraphs, table cells included, in order.
std::vector<doc::SectionProps> body_section_breaks(const doc::Document& document);

// True when the change from `before` to `after` left everything outside the
// editable regions as it was.
bool protection_verify_changes(const doc::Document& before, const doc::Document& after, std::string_view user);

}  // namespace quiltavel::engine
