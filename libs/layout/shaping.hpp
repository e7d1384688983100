#pragma once

// Style-run shaping: the builder that itemisation and shaping fill for one
// paragraph (style runs, glyphs, clusters, shown texts), the interned style
// runs, the single-cluster forms used for field results and enclosed
// characters, visual reordering by embedding levels and the capitals rule.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "doc/resolved_char.hpp"
#include "layout/itemize.hpp"
#include "layout/line_records.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

using SharedChar = std::shared_ptr<const doc::ResolvedChar>;

// Where the embedding levels of a text handed to ShapeBuilder::add_text come
// from: the paragraph's levels (indexed by paragraph offset), levels given
// with the text (indexed by byte position in the text), or none.
struct LevelSource {
  enum class Kind : std::uint8_t { Paragraph, Given, None };
  Kind kind = Kind::None;
  std::span<const std::uint8_t> given;

  static LevelSource paragraph() { return {Kind::Paragraph, {}}; }
  static LevelSource with_text(std::span<const std::uint8_t> levels) { return {Kind::Given, levels}; }
  static LevelSource none() { return {Kind::None, {}}; }
};

class ShapeBuilder {
 public:
  // An empty builder for one paragraph laid out in `ctx` (which must outlive
  // it), with the paragraph's levels (one per text byte; empty for none).
  ShapeBuilder(const ParaContext& ctx, std::vector<std::uint8_t> bidi_levels);

  std::vector<StyleRun> styles;
  std::vector<Glyph> glyphs;
  std::vector<Cluster> clusters;
  std::vector<std::uint8_t> bidi_levels;
  std::vector<ShownText> shown;
  const ParaContext& ctx;

  // The index of the style run for the formatting, the face (null: the
  // formatting's own resolved face) and the small-capitals flag; created
  // when none matches.
  std::uint32_t style_for(const SharedChar& rc, const fonts::FontFace* face, bool small);

  // Itemises and shapes a stretch of text with one formatting, appending its
  // style runs, glyphs and clusters. `offset` is the stretch's paragraph
  // offset. An empty text does nothing.
  void add_text(std::string_view text, std::uint64_t offset, const SharedChar& rc, LevelSource levels);

  // Shapes `text` as one cluster standing for the paragraph range
  // [start, end), with one ShownText when the text is not empty.
  void add_text_as_cluster(std::string_view text, std::uint64_t start, std::uint64_t end,
                           const SharedChar& rc);

  // Several texts stacked in one cluster; align 0 none, 1 centre, other
  // values end. Returns the new cluster's index.
  std::uint32_t add_stacked_texts(std::span<const std::string> texts, std::uint64_t start,
                                  std::uint64_t end, const SharedChar& rc, std::uint8_t align,
                                  float min_width, float dy);

 private:
  // One item ready for shaping.
  struct ItemInput {
    std::string_view text;          // the item's bytes
    std::uint64_t para_offset = 0;  // paragraph offset of text[0]
    SharedChar rc;
    const fonts::FontFace* face = nullptr;
    bool small = false;
    bool rtl = false;
    bool have_levels = false;            // a non-empty level source
    bool levels_from_paragraph = false;  // the ligature share applies
    const SymbolFont* symbol = nullptr;
    std::span<const std::uint8_t> digit_flags;  // per byte of text; empty: none
  };
  void shape_item(const ItemInput& item);

  std::uint64_t digest(const doc::ResolvedChar& rc, std::uint32_t face_id, bool small) const;

  std::uint64_t seed_ = 0;
  std::unordered_map<std::uint64_t, std::vector<std::pair<std::uint32_t, bool>>> style_index_;
};

// The visual order of positions with these embedding levels (rule L2 of the
// Unicode Bidirectional Algorithm).
std::vector<std::size_t> visual_order(std::span<const std::uint8_t> levels);

// The character to draw for `ch` under capitals or small capitals.
char32_t caps_char(const doc::ResolvedChar& rc, char32_t ch);
// Appends the characters to draw (the whole upper-case mapping).
void push_caps_char(const doc::ResolvedChar& rc, char32_t ch, std::string& out);

}  // namespace quiltavel::layout
