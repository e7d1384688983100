#pragma once

// The smaller records a document holds beside its stories: comments,
// revisions, core and custom properties, bibliography sources, note
// separators and glossary building blocks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "doc/block_list.hpp"

namespace quiltavel::doc {

struct Comment {
    std::string author;
    std::string initials;
    std::string date;
    std::optional<std::uint32_t> parent;  // id of the comment answered
    bool resolved = false;
    std::uint32_t part = 0;  // the comment part holding the text
    std::optional<std::string> durable_id;
    std::optional<std::string> date_utc;

    bool operator==(const Comment&) const = default;
};

enum class RevisionKind { Insert, Delete, Format };

struct Revision {
    RevisionKind kind = RevisionKind::Insert;
    std::string author;
    std::string date;
    std::optional<std::string> move_name;

    bool operator==(const Revision&) const = default;
};

struct CoreProps {
    std::string title;
    std::string subject;
    std::string creator;
    std::string keywords;
    std::string description;
    std::string category;
    std::string last_modified_by;
    std::string created;
    std::string modified;
    std::uint32_t revision = 0;

    bool operator==(const CoreProps&) const = default;
};

// A bibliography source.
struct Source {
    std::string tag;
    std::string kind;
    std::string author;
    std::string title;
    std::string year;
    std::string publisher;
    std::string city;
    std::string journal;
    std::string volume;
    std::string pages;
    std::string url;
    std::string editor;
    std::string edition;
    std::string issue;
    std::string month;
    std::string day;
    std::string accessed;
    std::string doi;

    bool operator==(const Source&) const = default;
};

struct CustomProp {
    std::string name;
    std::string kind;
    std::string value;

    bool operator==(const CustomProp&) const = default;
};

struct NoteSeparators {
    std::optional<BlockList> separator;
    std::optional<BlockList> continuation_separator;
    std::optional<BlockList> continuation_notice;

    bool is_empty() const noexcept {
        return !separator && !continuation_separator && !continuation_notice;
    }
    bool operator==(const NoteSeparators&) const = default;
};

// A building block of the glossary.
struct BuildingBlock {
    std::string name;
    std::string gallery;
    std::string category;
    std::string description;
    std::string guid;
    std::string style;
    std::vector<std::string> types;
    std::vector<std::string> behaviors;
    BlockList blocks;

    bool operator==(const BuildingBlock&) const = default;
};

}  // namespace quiltavel::doc
