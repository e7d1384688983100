#pragma once

// Pairing of the FieldStart and FieldEnd marks of a story.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "doc/block_list.hpp"
#include "doc/position.hpp"

namespace quiltavel::doc {

// Block lists nested deeper than this many table levels are not searched for fields.
inline constexpr unsigned kMaxFieldDepth = 16;

// One paired field: its code, both marks, how many fields of its block list enclose it, and its lock.
struct FieldInfo {
    std::string instr;
    Pos start;
    Pos end;
    std::size_t depth = 0;
    bool locked = false;
    friend bool operator==(const FieldInfo&, const FieldInfo&) = default;
};

// A field mark without a partner: its paragraph path and the offset of its U+FFFC.
struct FieldMarkPos {
    BlockPath path;
    std::uint64_t offset = 0;
    friend bool operator==(const FieldMarkPos&, const FieldMarkPos&) = default;
};

struct FieldList {
    std::vector<FieldInfo> fields;        // sorted by start position
    std::vector<FieldMarkPos> unmatched;  // in order of discovery
};

// Every field of a story's block list, outer fields before the fields they enclose.
FieldList collect_fields(const StoryRef& story, const BlockList& blocks);

// The recursive worker: appends the fields and unmatched marks of `blocks` and its table cells, unsorted.
void collect_fields_in(const StoryRef& story, const BlockList& blocks, const BlockPath& prefix, unsigned depth,
                       FieldList& out);

}  // namespace quiltavel::doc
