#include "docx/read/complex_fields.hpp"

#include "base/utf8.hpp"
#include "doc/enclosed_fields.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

using Piece = FieldPiece;

std::string trimmed(std::string_view text) { return std::string(trim_unicode_white_space(text)); }

// The innermost field that is not live, or null when every open field is live.
OpenField* content_target(StoryState& story) {
  for (std::size_t i = story.open_fields.size(); i-- > 0;) {
    if (!story.open_fields[i].live) return &story.open_fields[i];
  }
  return nullptr;
}

// A field that stands inside the instruction of the next field out.
bool inside_instruction(const OpenField& outer) { return !outer.emitted && !outer.live && !outer.separated; }

bool is_drawing(const doc::InlineObject& object) {
  return object.is<doc::InlineObject::Image>() || object.is<doc::InlineObject::Shape>() ||
         object.is<doc::InlineObject::Group>() || object.is<doc::InlineObject::Graphic>();
}

void place_piece(StoryState& story, ParagraphContent& para, Piece piece) {
  if (auto* text = std::get_if<std::string>(&piece.value)) {
    FieldStack::push_text(story, para, *text, piece.props);
  } else {
    FieldStack::push_object(story, para, std::move(std::get<doc::InlineObject>(piece.value)), piece.props);
  }
}

// The font size of the last instruction run that starts at or before `offset`.
std::optional<float> size_at(const std::vector<std::pair<std::size_t, std::optional<float>>>& instr_sizes,
                             std::size_t offset) {
  std::optional<float> size;
  for (const auto& [start, piece_size] : instr_sizes) {
    if (start > offset) break;
    size = piece_size;
  }
  return size;
}

// Enclosed characters: the rewritten instruction and the enclosed text, or none.
std::optional<std::pair<std::string, std::string>> read_enclosed_field(const OpenField& field) {
  std::optional<doc::EnclosedChars> enclosure = enclosure_from_field(field.instr, field.instr_sizes, field.props.size);
  if (!enclosure) return std::nullopt;
  return std::pair{doc::enclosure_field_code(*enclosure), enclosure->text};
}

bool shows_something(const Piece& piece) {
  if (const auto* text = std::get_if<std::string>(&piece.value)) return !text->empty();
  const auto& object = std::get<doc::InlineObject>(piece.value);
  return object.is<doc::InlineObject::PositionalTab>() || !inline_object_text(object).empty();
}

}  // namespace

std::optional<doc::EnclosedChars> enclosure_from_field(
    std::string_view instr, const std::vector<std::pair<std::size_t, std::optional<float>>>& instr_sizes,
    std::optional<float> base_size) {
  std::optional<doc::EnclosedChars> enclosure = doc::parse_enclosure_field(instr);
  if (!enclosure) return std::nullopt;
  // 1. Where the symbol stands: the first character naming the parsed shape.
  std::optional<std::size_t> symbol_at;
  for (std::size_t pos = 0; pos < instr.size();) {
    std::size_t next = pos;
    base::decode_utf8(instr, next);
    if (doc::enclosure_shape_of(instr.substr(pos, next - pos)) == enclosure->shape) {
      symbol_at = pos;
      break;
    }
    pos = next;
  }
  if (!symbol_at) return std::nullopt;
  // 2. Where the text stands: its first character at or after the symbol.
  std::size_t text_at = *symbol_at;
  if (!enclosure->text.empty()) {
    std::size_t first_end = 0;
    base::decode_utf8(enclosure->text, first_end);
    const std::size_t found = instr.find(std::string_view(enclosure->text).substr(0, first_end), *symbol_at);
    if (found != std::string_view::npos) text_at = found;
  }
  // 3. The style: an enlarged symbol is larger than the text while the text
  //    keeps at least the base size (a shrunk text is smaller than the base).
  const std::optional<float> symbol_size = size_at(instr_sizes, *symbol_at);
  const std::optional<float> text_size = size_at(instr_sizes, text_at);
  bool enlarge = false;
  if (symbol_size && !text_size) {
    enlarge = !base_size || *symbol_size - *base_size > 0.01f;
  } else if (symbol_size && text_size) {
    enlarge = *symbol_size - *text_size > 0.01f && (!base_size || *text_size >= *base_size - 0.01f);
  }
  enclosure->enlarge = enlarge;
  return enclosure;
}

std::string inline_object_text(const doc::InlineObject& object) {
  if (const auto* field = object.get_if<doc::InlineObject::Field>()) return field->result;
  if (const auto* equation = object.get_if<doc::InlineObject::Equation>()) return equation->linear;
  if (const auto* ruby = object.get_if<doc::InlineObject::Ruby>()) return ruby->base;
  if (object.is<doc::InlineObject::PositionalTab>()) return "\t";
  if (const auto* opaque = object.get_if<doc::InlineObject::Opaque>()) return opaque->text;
  return {};
}

void FieldStack::begin(StoryState& story, const doc::CharProps& props, std::string instr, bool locked, bool dirty,
                       std::string form) {
  if (story.open_fields.size() >= kMaxOpenFields || story.skipped_field_begins > 0) {
    ++story.skipped_field_begins;
    return;
  }
  OpenField field;
  field.instr = std::move(instr);
  field.form = std::move(form);
  field.props = props;
  field.locked = locked;
  field.dirty = dirty;
  story.open_fields.push_back(std::move(field));
}

void FieldStack::push_text(StoryState& story, ParagraphContent& para, std::string_view text,
                           const doc::CharProps& props) {
  OpenField* field = content_target(story);
  if (!field || field->emitted) {
    para.push_text(text, props);
  } else if (field->separated) {
    if (field->result.size() < kMaxFieldResultPieces && !text.empty()) {
      field->result.push_back(Piece{std::string(text), props});
    }
  }
}

void FieldStack::push_object(StoryState& story, ParagraphContent& para, doc::InlineObject object,
                             const doc::CharProps& props) {
  OpenField* field = content_target(story);
  if (!field || field->emitted) {
    para.push_object(std::move(object), props);
  } else if (field->separated) {
    if (field->result.size() < kMaxFieldResultPieces) field->result.push_back(Piece{std::move(object), props});
  }
}

void FieldStack::instr_text(StoryState& story, std::string_view text, std::optional<float> size) {
  if (story.open_fields.empty()) return;
  OpenField& field = story.open_fields.back();
  if (field.separated || field.emitted) return;
  if (field.instr.size() > kMaxFieldInstrBytes) return;
  if (field.instr_sizes.size() < kMaxFieldInstrSizes) field.instr_sizes.emplace_back(field.instr.size(), size);
  field.instr.append(text);
}

void FieldStack::separate(StoryState& story, ParagraphContent& para) {
  if (story.skipped_field_begins > 0 || story.open_fields.empty()) return;
  const std::size_t index = story.open_fields.size() - 1;
  OpenField& field = story.open_fields[index];
  if (field.live) return;
  field.separated = true;
  const bool nested = index > 0 && inside_instruction(story.open_fields[index - 1]);
  if (field.emitted || nested || !is_live_field_instr(field.instr)) return;
  field.live = true;
  doc::InlineObject start = doc::InlineObject::FieldStart{trimmed(field.instr), field.locked, field.dirty};
  const doc::CharProps props = field.props;
  push_object(story, para, std::move(start), props);
}

void FieldStack::end(StoryState& story, ParagraphContent& para) {
  if (story.skipped_field_begins > 0) {
    --story.skipped_field_begins;
    return;
  }
  if (story.open_fields.empty()) return;
  OpenField field = std::move(story.open_fields.back());
  story.open_fields.pop_back();
  const bool nested = !story.open_fields.empty() && inside_instruction(story.open_fields.back());

  if (field.live) {
    push_object(story, para, doc::InlineObject::FieldEnd{}, field.props);
    return;
  }
  if (field.emitted) return;
  if (!field.separated && !nested && is_live_field_instr(field.instr)) {
    push_object(story, para, doc::InlineObject::FieldStart{trimmed(field.instr), field.locked, field.dirty},
                field.props);
    push_object(story, para, doc::InlineObject::FieldEnd{}, field.props);
    return;
  }

  bool uniform = true;
  bool has_drawing = false;
  for (const Piece& piece : field.result) {
    if (piece.props.ins != field.props.ins || piece.props.del != field.props.del) uniform = false;
    if (const auto* object = std::get_if<doc::InlineObject>(&piece.value); object && is_drawing(*object)) {
      has_drawing = true;
    }
  }
  if (!nested && (!uniform || has_drawing)) {
    push_object(story, para, doc::InlineObject::FieldStart{trimmed(field.instr), field.locked, field.dirty},
                field.props);
    for (Piece& piece : field.result) place_piece(story, para, std::move(piece));
    push_object(story, para, doc::InlineObject::FieldEnd{}, field.props);
    return;
  }

  std::string result;
  for (const Piece& piece : field.result) {
    if (const auto* text = std::get_if<std::string>(&piece.value)) {
      result += *text;
    } else {
      result += inline_object_text(std::get<doc::InlineObject>(piece.value));
    }
  }
  std::string instr;
  if (auto enclosed = read_enclosed_field(field)) {
    instr = std::move(enclosed->first);
    if (result.empty()) result = std::move(enclosed->second);
  } else {
    instr = trimmed(field.instr);
  }
  if (nested) {
    story.open_fields.back().instr += result;
    return;
  }
  const doc::CharProps* props = &field.props;
  for (const Piece& piece : field.result) {
    if (shows_something(piece)) {
      props = &piece.props;
      break;
    }
  }
  doc::InlineObject object =
      doc::InlineObject::Field{std::move(instr), std::move(result), field.locked, field.dirty, false, field.form};
  push_object(story, para, std::move(object), *props);
}

void FieldStack::flush_paragraph_end(StoryState& story, ParagraphContent& para) {
  for (OpenField& field : story.open_fields) {
    if (field.emitted || field.live) continue;
    field.emitted = true;
    para.push_object(doc::InlineObject::Field{trimmed(field.instr), std::string(), field.locked, field.dirty, false,
                                              std::move(field.form)},
                     field.props);
    field.form.clear();
    std::vector<Piece> pieces = std::move(field.result);
    field.result.clear();
    for (Piece& piece : pieces) {
      if (auto* text = std::get_if<std::string>(&piece.value)) {
        para.push_text(*text, piece.props);
      } else {
        para.push_object(std::move(std::get<doc::InlineObject>(piece.value)), piece.props);
      }
    }
  }
}

bool FieldStack::in_instruction(const StoryState& story) {
  for (const OpenField& field : story.open_fields) {
    if (!field.separated) return true;
  }
  return false;
}

}  // namespace quiltavel::docx
