#pragma once

// Small builders for tests of document-level operations.

#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "doc/block.hpp"
#include "doc/document.hpp"
#include "doc/paragraph.hpp"
#include "doc/table.hpp"

namespace quiltavel::doc::builders {

// One piece of a paragraph: plain text or an inline object.
using Piece = std::variant<std::string, InlineObject>;

inline Paragraph para(const std::string& text) { return Paragraph::create(text, CharProps{}); }

// `n` filler words ("word12 word43 ..."), varied by `seed`, for text that
// must run over several lines or pages.
inline std::string words(int n, int seed) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += (i ? " " : "");
        s += "word" + std::to_string((seed * 31 + i) % 97);
    }
    return s;
}

inline Paragraph para_of(std::initializer_list<Piece> pieces) {
    Paragraph p = Paragraph::empty();
    for (const Piece& piece : pieces) {
        if (const auto* text = std::get_if<std::string>(&piece)) {
            (void)p.insert_text(p.text.size(), *text, CharProps{});
        } else {
            (void)p.insert_object(p.text.size(), std::get<InlineObject>(piece), CharProps{});
        }
    }
    return p;
}

inline BlockList list_of(std::vector<Block> blocks) {
    BlockList list;
    for (Block& b : blocks) list.push_back(make_block(std::move(b)));
    return list;
}

// A table whose cells hold the given blocks, row by row.
inline Table table_of(std::vector<std::vector<std::vector<Block>>> rows) {
    Table t;
    std::size_t widest = 0;
    for (auto& cells : rows) {
        Row row;
        for (auto& blocks : cells) {
            Cell cell;
            cell.props.span = 1;
            cell.blocks = list_of(std::move(blocks));
            row.cells.push_back(std::move(cell));
        }
        widest = std::max(widest, row.cells.size());
        t.rows.push_back(std::move(row));
    }
    t.grid.assign(widest, 72.0f);
    return t;
}

// A document whose body is exactly these blocks.
inline Document doc_of(std::vector<Block> blocks) {
    Document doc = Document::create();
    doc.body = list_of(std::move(blocks));
    return doc;
}

inline std::uint32_t add_part(Document& doc, PartKind kind, std::vector<Block> blocks) {
    return doc.add_part(kind, list_of(std::move(blocks))).value();
}

inline InlineObject shape_showing(std::optional<std::uint32_t> story, std::uint32_t shape_id = 0) {
    InlineObject::Shape shape;
    shape.story = story;
    shape.extra.id = shape_id;
    shape.w = 100;
    shape.h = 50;
    return shape;
}

inline const Paragraph& body_para(const Document& doc, std::size_t i) { return *doc.body[i]->para(); }

}  // namespace quiltavel::doc::builders
