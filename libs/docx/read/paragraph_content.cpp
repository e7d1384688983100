#include "docx/read/paragraph_content.hpp"
#include "docx/read/reader_helpers.hpp"

#include "base/utf8.hpp"
#include "doc/math_linear.hpp"
#include "docx/read/complex_fields.hpp"
#include "docx/read/ink.hpp"
#include "docx/read/math_reader.hpp"
#include "docx/read/run_props.hpp"
#include "docx/read/runs.hpp"
#include "docx/read/tracked_changes.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::uint64_t kMaxContentDepth = 256;
constexpr std::size_t kMaxBookmarks = 100'000;
constexpr std::size_t kMaxPermissions = 100'000;
constexpr std::size_t kMaxMarkerNameBytes = 256;

using Object = doc::InlineObject;

// A marker name: trimmed, 1 to 256 bytes.
std::optional<std::string> marker_name(const XmlElement& element) {
  const std::string name = trimmed_string(element.attr("w:name").value_or(""));
  if (name.empty() || name.size() > kMaxMarkerNameBytes) return std::nullopt;
  return name;
}

std::string limited_attr(const XmlElement& element, std::string_view name) {
  const std::string_view value = element.attr(name).value_or("");
  return value.size() <= kMaxMarkerNameBytes ? std::string(value) : std::string();
}

void read_run(ReadContext& ctx, StoryState& story, ParagraphContent& para, const XmlElement& run,
              const Relationships& rels, const InheritedRun& inherited, std::uint64_t depth) {
  auto read_children = [&](const doc::CharProps& props) {
    std::optional<PendingNoteMark> pending;
    for (const XmlNode& node : run.children) {
      if (const XmlElement* child = node.element()) {
        read_run_content(ctx, story, para, *child, props, rels, pending, depth + 1);
      }
    }
    if (pending) FieldStack::push_object(story, para, note_ref_of(*pending), props);
  };
  const XmlElement* rpr = run.child("w:rPr");
  if (!rpr && !inherited.link && !inherited.ins && !inherited.del) {
    // Most runs have no properties of their own and inherit nothing: they
    // share one empty record rather than each building and freeing one.
    static const doc::CharProps kNoProps;
    read_children(kNoProps);
    return;
  }
  read_children(rpr ? read_run_char_props(ctx, *rpr, inherited) : inherited_char_props(inherited));
}

std::optional<std::string> hyperlink_of(const XmlElement& link, const Relationships& rels,
                                        const InheritedRun& inherited) {
  std::optional<std::string> target;
  if (const auto id = link.attr("r:id")) {
    if (const Relationship* rel = find_relationship(rels, *id)) {
      std::string trimmed = trimmed_string(rel->target);
      if (!trimmed.empty()) target = std::move(trimmed);
    }
  }
  std::optional<std::string> anchor;
  if (const auto value = link.attr("w:anchor"); value && !value->empty()) anchor = std::string(*value);
  if (target && anchor) return *target + "#" + *anchor;
  if (target) return target;
  if (anchor) return "#" + *anchor;
  return inherited.link;
}

void read_simple_field(ReadContext& ctx, StoryState& story, ParagraphContent& para, const XmlElement& field,
                       const Relationships& rels, const InheritedRun& inherited, std::uint64_t depth) {
  doc::CharProps props = inherited_char_props(inherited);
  if (const XmlElement* run = field.child("w:r")) {
    if (const XmlElement* rpr = run->child("w:rPr")) props = read_run_char_props(ctx, *rpr, inherited);
  }
  FieldStack::begin(story, props, std::string(field.attr("w:instr").value_or("")), attr_flag(field, "w:fldLock"),
                    attr_flag(field, "w:dirty"), std::string());
  FieldStack::separate(story, para);
  read_children_content(ctx, story, para, field, rels, inherited, depth + 1);
  FieldStack::end(story, para);
}

void read_inline_sdt(ReadContext& ctx, StoryState& story, ParagraphContent& para, const XmlElement& sdt,
                     const Relationships& rels, const InheritedRun& inherited, std::uint64_t depth) {
  const XmlElement* content = sdt.child("w:sdtContent");
  if (!content) return;
  const XmlElement* sdt_pr = sdt.child("w:sdtPr");
  doc::ContentControl control = read_control_props(sdt_pr, false);
  if (const XmlElement* end_pr = sdt.child("w:sdtEndPr")) {
    std::string markup;
    end_pr->write_markup(markup, 0);
    if (markup.size() <= kMaxEndPropsBytes) control.end_pr_xml = std::move(markup);
  }
  if (sdt_pr) {
    if (const XmlElement* rpr = sdt_pr->child("w:rPr")) control.run_props = read_run_props(ctx, *rpr);
  }
  const XmlElement* first_rpr = content->find("w:rPr");
  const doc::CharProps props =
      first_rpr ? read_run_char_props(ctx, *first_rpr, inherited) : inherited_char_props(inherited);

  const bool showing = control.showing_placeholder;
  const std::size_t control_index = para.objects.size();
  para.push_object(Object::ControlStart{std::move(control)}, props);
  const std::size_t text_start = para.text.size();

  read_children_content(ctx, story, para, *content, rels, inherited, depth + 1);

  if (showing) {
    std::string shown;
    const std::string_view after = std::string_view(para.text).substr(text_start);
    std::size_t pos = 0;
    while (pos < after.size()) {
      const std::size_t start = pos;
      if (base::decode_utf8(after, pos) == 0xFFFC) continue;
      shown.append(after.substr(start, pos - start));
    }
    if (auto* start = para.objects[control_index].get_if<Object::ControlStart>()) {
      start->control.placeholder_text = placeholder_text_of(shown);
    }
  }
  const doc::CharProps end_props = para.runs.empty() ? props : para.runs.back().props;
  para.push_object(Object::ControlEnd{}, end_props);
}

void push_equation(StoryState& story, ParagraphContent& para, const XmlElement& omath, doc::MathJc jc, bool display,
                   const InheritedRun& inherited) {
  Object::Equation equation;
  equation.math = read_omath(omath, jc);
  equation.display = display;
  doc::CharProps props = inherited_char_props(inherited);
  if (const auto color = equation_uniform_color(equation.math.nodes)) props.color = doc::Color(*color);
  equation.linear = doc::math_to_linear(equation.math.nodes);
  FieldStack::push_object(story, para, std::move(equation), props);
}

}  // namespace

std::string trimmed_string(std::string_view text) { return std::string(trim_unicode_white_space(text)); }

doc::CharProps inherited_char_props(const InheritedRun& inherited) {
  doc::CharProps props;
  props.link = inherited.link;
  props.ins = inherited.ins;
  props.del = inherited.del;
  return props;
}

doc::CharProps read_run_char_props(ReadContext& ctx, const XmlElement& rpr, const InheritedRun& inherited) {
  doc::CharProps props = read_run_props(ctx, rpr);
  props.link = inherited.link;
  props.ins = inherited.ins;
  props.del = inherited.del;
  props.fmt_change = read_run_props_change(ctx, rpr);
  return props;
}

void read_children_content(ReadContext& ctx, StoryState& story, ParagraphContent& para, const XmlElement& element,
                           const Relationships& rels, const InheritedRun& inherited, std::uint64_t depth) {
  if (depth > kMaxContentDepth) return;
  for (const XmlNode& node : element.children) {
    if (const XmlElement* child = node.element()) {
      read_paragraph_content(ctx, story, para, *child, rels, inherited, depth);
    }
  }
}

void read_paragraph_content(ReadContext& ctx, StoryState& story, ParagraphContent& para, const XmlElement& element,
                            const Relationships& rels, const InheritedRun& inherited, std::uint64_t depth) {
  const std::string_view name = element.name;
  const bool may_recurse = depth < kMaxContentDepth;

  if (name == "w:r") {
    read_run(ctx, story, para, element, rels, inherited, depth);
  } else if (name == "w:br" || name == "w:cr") {
    std::optional<PendingNoteMark> pending;
    read_run_content(ctx, story, para, element, inherited_char_props(inherited), rels, pending, depth + 1);
  } else if (name == "w:ins" || name == "w:moveTo") {
    if (!may_recurse) return;
    InheritedRun inner = inherited;
    inner.ins = name == "w:ins" ? ctx.intern_revision(doc::RevisionKind::Insert, element)
                                : ctx.move_revision(MoveDirection::To, element);
    read_children_content(ctx, story, para, element, rels, inner, depth + 1);
  } else if (name == "w:del" || name == "w:moveFrom") {
    if (!may_recurse) return;
    InheritedRun inner = inherited;
    inner.del = name == "w:del" ? ctx.intern_revision(doc::RevisionKind::Delete, element)
                                : ctx.move_revision(MoveDirection::From, element);
    read_children_content(ctx, story, para, element, rels, inner, depth + 1);
  } else if (name == "w:hyperlink") {
    if (!may_recurse) return;
    InheritedRun inner = inherited;
    inner.link = hyperlink_of(element, rels, inherited);
    read_children_content(ctx, story, para, element, rels, inner, depth + 1);
  } else if (name == "w:fldSimple") {
    read_simple_field(ctx, story, para, element, rels, inherited, depth);
  } else if (name == "w:sdt") {
    read_inline_sdt(ctx, story, para, element, rels, inherited, depth);
  } else if (name == "w:smartTag" || name == "w:customXml" || name == "w:dir" || name == "w:bdo") {
    if (!may_recurse) return;
    read_children_content(ctx, story, para, element, rels, inherited, depth + 1);
  } else if (name == "m:oMath") {
    push_equation(story, para, element, doc::MathJc::CenterGroup, false, inherited);
  } else if (name == "m:oMathPara") {
    const doc::MathJc jc = omath_para_jc(element);
    for (const XmlNode& node : element.children) {
      const XmlElement* child = node.element();
      if (child && child->name == "m:oMath") push_equation(story, para, *child, jc, true, inherited);
    }
  } else if (name == "w:bookmarkStart" || name == "w:bookmarkEnd" || name == "w:commentRangeStart" ||
             name == "w:commentRangeEnd" || name == "w:permStart" || name == "w:permEnd") {
    if (auto marker = read_range_marker(ctx, element)) {
      para.push_object(std::move(*marker), inherited_char_props(inherited));
    }
  } else if (name == "w:moveFromRangeStart" || name == "w:moveFromRangeEnd" || name == "w:moveToRangeStart" ||
             name == "w:moveToRangeEnd") {
    read_move_range(ctx, element);
  } else if (name == "mc:AlternateContent") {
    auto object = read_ink_alternate_content(ctx, story.depth, story.in_header, element, rels);
    if (!object) object = read_chartex_alternate_content(ctx, story.depth, element, rels);
    if (object) {
      FieldStack::push_object(story, para, std::move(*object), inherited_char_props(inherited));
    } else if (const XmlElement* branch = choose_alternate(element)) {
      read_children_content(ctx, story, para, *branch, rels, inherited, depth + 1);
    }
  }
}

std::optional<doc::InlineObject> read_range_marker(ReadContext& ctx, const XmlElement& element) {
  const std::string_view name = element.name;
  const std::string id = trimmed_string(element.attr("w:id").value_or(""));
  if (name == "w:bookmarkStart") {
    if (ctx.bookmark_names.size() >= kMaxBookmarks) return std::nullopt;
    auto bookmark = marker_name(element);
    if (!bookmark) return std::nullopt;
    ctx.bookmark_names.insert_or_assign(id, *bookmark);
    return Object::BookmarkStart{std::move(*bookmark)};
  }
  if (name == "w:bookmarkEnd") {
    if (const auto it = ctx.bookmark_names.find(id); it != ctx.bookmark_names.end()) {
      return Object::BookmarkEnd{it->second};
    }
    if (auto bookmark = marker_name(element)) return Object::BookmarkEnd{std::move(*bookmark)};
    return std::nullopt;
  }
  if (name == "w:commentRangeStart") {
    if (const auto comment = ctx.comment_id(id)) return Object::CommentStart{*comment};
    return std::nullopt;
  }
  if (name == "w:commentRangeEnd") {
    const auto comment = ctx.comment_id(id);
    if (!comment) return std::nullopt;
    ctx.ended_comments.insert(*comment);
    return Object::CommentEnd{*comment};
  }
  if (name == "w:permStart") {
    if (ctx.permission_ids.size() > kMaxPermissions - 1) return std::nullopt;
    auto it = ctx.permission_ids.find(id);
    if (it == ctx.permission_ids.end()) {
      it = ctx.permission_ids.emplace(id, static_cast<std::uint32_t>(ctx.permission_ids.size())).first;
    }
    std::string group = limited_attr(element, "w:edGrp");
    std::string editor = limited_attr(element, "w:ed");
    if (group.empty() && editor.empty()) return std::nullopt;
    return Object::PermStart{it->second, std::move(group), std::move(editor)};
  }
  if (name == "w:permEnd") {
    if (const auto it = ctx.permission_ids.find(id); it != ctx.permission_ids.end()) {
      return Object::PermEnd{it->second};
    }
  }
  return std::nullopt;
}

}  // namespace quiltavel::docx
