#pragma once

// Readers of the model's records, enumerations and positions from the JSON
// arguments of commands. Each takes the value over (pass a copy, or null for an
// absent argument) and returns the record or one line of text that the command
// reports as "bad parameters: {text}".
//
// Rules shared by every record: an object is read by exact key (keys the
// record does not know are skipped), an array by position in declared order;
// absent members take their defaults, null means "not set" only for optional
// members; numbers are never read from strings. Values nested deeper than
// kMaxArgumentNesting levels are refused before anything is read, and no
// number that is not finite reaches a record.

#include <cstddef>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/args/param_error.hpp"

namespace quiltavel::doc {
struct Pos;
struct StoryRef;
struct MathPos;
struct Rgb;
struct Color;
struct TextFrame;
struct ParaProps;
struct LineSpacing;
struct NumRef;
struct TabStop;
struct Borders;
struct Border;
struct NumChange;
struct CharProps;
struct Ligatures;
struct EastAsianLayout;
struct TextEffects;
struct TextFill;
struct GradStop;
struct TextOutline;
struct Shadow;
struct Glow;
struct Reflection;
struct SectionProps;
struct Columns;
struct HeaderSet;
struct LineNumbering;
struct NoteProps;
struct DocGrid;
struct Source;
template <class Props>
struct PropChange;
enum class Align : std::uint8_t;
enum class TabAlign : std::uint8_t;
enum class TabLeader : std::uint8_t;
enum class BorderStyle : std::uint8_t;
enum class NoteRestart;
enum class NotePos;
enum class NumFormat : std::uint8_t;
enum class SectionStart : std::uint8_t;
enum class PageVAlign : std::uint8_t;
enum class DocGridType : std::uint8_t;
enum class LineNumberRestart : std::uint8_t;
enum class TextDirection : std::uint8_t;
enum class VertAlign : std::uint8_t;
enum class Underline : std::uint8_t;
enum class Highlight : std::uint8_t;
enum class CombineBrackets : std::uint8_t;
enum class ShapeKind : std::uint8_t;
enum class Wrap : std::uint8_t;
}  // namespace quiltavel::doc

namespace quiltavel::engine {

// The record or enumeration T read from `value`; defined for the types below only.
template <class T>
[[nodiscard]] ParamResult<T> from_json_value(nlohmann::json value);

// Positions and frames.
template <> [[nodiscard]] ParamResult<doc::Pos> from_json_value<doc::Pos>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::StoryRef> from_json_value<doc::StoryRef>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::MathPos> from_json_value<doc::MathPos>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::TextFrame> from_json_value<doc::TextFrame>(nlohmann::json value);

// Colours.
template <> [[nodiscard]] ParamResult<doc::Rgb> from_json_value<doc::Rgb>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::Color> from_json_value<doc::Color>(nlohmann::json value);

// Paragraph properties and their records.
template <> [[nodiscard]] ParamResult<doc::ParaProps> from_json_value<doc::ParaProps>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::LineSpacing> from_json_value<doc::LineSpacing>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::NumRef> from_json_value<doc::NumRef>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::TabStop> from_json_value<doc::TabStop>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::Borders> from_json_value<doc::Borders>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::Border> from_json_value<doc::Border>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::NumChange> from_json_value<doc::NumChange>(nlohmann::json value);
template <>
[[nodiscard]] ParamResult<doc::PropChange<doc::ParaProps>>
from_json_value<doc::PropChange<doc::ParaProps>>(nlohmann::json value);

// Character properties, their records and text effects.
template <> [[nodiscard]] ParamResult<doc::CharProps> from_json_value<doc::CharProps>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::Ligatures> from_json_value<doc::Ligatures>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::EastAsianLayout> from_json_value<doc::EastAsianLayout>(nlohmann::json value);
template <>
[[nodiscard]] ParamResult<doc::PropChange<doc::CharProps>>
from_json_value<doc::PropChange<doc::CharProps>>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::TextEffects> from_json_value<doc::TextEffects>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::TextFill> from_json_value<doc::TextFill>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::GradStop> from_json_value<doc::GradStop>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::TextOutline> from_json_value<doc::TextOutline>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::Shadow> from_json_value<doc::Shadow>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::Glow> from_json_value<doc::Glow>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::Reflection> from_json_value<doc::Reflection>(nlohmann::json value);

// Section properties and their records.
template <> [[nodiscard]] ParamResult<doc::SectionProps> from_json_value<doc::SectionProps>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::Columns> from_json_value<doc::Columns>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::HeaderSet> from_json_value<doc::HeaderSet>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::LineNumbering> from_json_value<doc::LineNumbering>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::NoteProps> from_json_value<doc::NoteProps>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::DocGrid> from_json_value<doc::DocGrid>(nlohmann::json value);
template <>
[[nodiscard]] ParamResult<doc::PropChange<doc::SectionProps>> from_json_value<doc::PropChange<doc::SectionProps>>(
    nlohmann::json value);

// Bibliography sources.
template <> [[nodiscard]] ParamResult<doc::Source> from_json_value<doc::Source>(nlohmann::json value);

// Enumerations: a name, or an object whose single key is the name (and whose value is null).
template <> [[nodiscard]] ParamResult<doc::Align> from_json_value<doc::Align>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::TabAlign> from_json_value<doc::TabAlign>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::TabLeader> from_json_value<doc::TabLeader>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::BorderStyle> from_json_value<doc::BorderStyle>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::NoteRestart> from_json_value<doc::NoteRestart>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::NotePos> from_json_value<doc::NotePos>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::NumFormat> from_json_value<doc::NumFormat>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::SectionStart> from_json_value<doc::SectionStart>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::PageVAlign> from_json_value<doc::PageVAlign>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::DocGridType> from_json_value<doc::DocGridType>(nlohmann::json value);
template <>
[[nodiscard]] ParamResult<doc::LineNumberRestart> from_json_value<doc::LineNumberRestart>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::TextDirection> from_json_value<doc::TextDirection>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::VertAlign> from_json_value<doc::VertAlign>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::Underline> from_json_value<doc::Underline>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::Highlight> from_json_value<doc::Highlight>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::CombineBrackets> from_json_value<doc::CombineBrackets>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::ShapeKind> from_json_value<doc::ShapeKind>(nlohmann::json value);
template <> [[nodiscard]] ParamResult<doc::Wrap> from_json_value<doc::Wrap>(nlohmann::json value);

// The "story" argument of commands: "body" or {"part": id}.
[[nodiscard]] ParamResult<doc::StoryRef> deserialize_story_ref(nlohmann::json value);
// The "kind" argument of the shape commands.
[[nodiscard]] ParamResult<doc::ShapeKind> deserialize_shape_kind(nlohmann::json value);
// A note numbering restart.
[[nodiscard]] ParamResult<doc::NoteRestart> deserialize_note_restart(nlohmann::json value);

// The "units" option: the position of the unit in "inches", "centimeters", "millimeters", "points", "picas".
[[nodiscard]] ParamResult<std::size_t> unit_index_from_json(nlohmann::json value);

}  // namespace quiltavel::engine
