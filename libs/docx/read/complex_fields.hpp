#pragma once

// The field stack of a story: complex fields (w:fldChar begin, instruction,
// separate, result, end) and simple fields stream their content through it,
// and it decides between one Field object and a FieldStart ... FieldEnd range.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/char_props.hpp"
#include "doc/enclosed_fields.hpp"
#include "doc/inline_object.hpp"
#include "docx/read/read_context.hpp"
#include "docx/read/reader_helpers.hpp"

namespace quiltavel::docx {

inline constexpr std::size_t kMaxFieldResultPieces = 100'000;
inline constexpr std::size_t kMaxFieldInstrBytes = 2'097'151;
inline constexpr std::size_t kMaxFieldInstrSizes = 64;
inline constexpr std::size_t kMaxFieldFormBytes = 65'536;

// The enclosed-characters field a closing field stands for, or none: its
// style (enlarge or shrink) decided from the font sizes of the instruction's
// runs (start offset, size) and of the run that began the field; a style
// switch written in the instruction has no effect.
std::optional<doc::EnclosedChars> enclosure_from_field(
    std::string_view instr, const std::vector<std::pair<std::size_t, std::optional<float>>>& instr_sizes,
    std::optional<float> base_size);

struct FieldStack {
  static void begin(StoryState& story, const doc::CharProps& props, std::string instr, bool locked, bool dirty,
                    std::string form);
  static void separate(StoryState& story, ParagraphContent& para);
  static void end(StoryState& story, ParagraphContent& para);
  // The only way content readers add content to a paragraph.
  static void push_text(StoryState& story, ParagraphContent& para, std::string_view text,
                        const doc::CharProps& props);
  static void push_object(StoryState& story, ParagraphContent& para, doc::InlineObject object,
                          const doc::CharProps& props);
  // w:instrText / w:delInstrText text for the innermost field.
  static void instr_text(StoryState& story, std::string_view text, std::optional<float> size);
  // At a paragraph's end: fields neither emitted nor live are written out.
  static void flush_paragraph_end(StoryState& story, ParagraphContent& para);
  // Whether some open field is still in its instruction part.
  static bool in_instruction(const StoryState& story);
};

// The text an object stands for in collapsed results and nested instructions.
std::string inline_object_text(const doc::InlineObject& object);

}  // namespace quiltavel::docx
