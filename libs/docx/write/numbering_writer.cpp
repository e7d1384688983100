#include <cmath>
#include <set>

#include "doc/number_format.hpp"
#include "doc/numbering.hpp"
#include "docx/write/internal/write_values.hpp"
#include "docx/write/part_writers.hpp"
#include "docx/write/prop_writers.hpp"

namespace quiltavel::docx {

namespace {

using Attr = std::pair<std::string_view, std::string_view>;

void write_level(XmlWriter& writer, const doc::Level& level, std::uint8_t index) {
  const std::string ilvl = int_text(index);
  const Attr attrs[] = {{"w:ilvl", ilvl}};
  writer.start_tag("w:lvl", attrs);
  writer.val_element("w:start", int_text(level.start));
  writer.val_element("w:numFmt", doc::num_format_name(level.format));
  if (!level.restart) {
    writer.val_element("w:lvlRestart", "0");
  } else if (level.restart_after && *level.restart_after >= 1 && *level.restart_after <= 9) {
    writer.val_element("w:lvlRestart", int_text(*level.restart_after));
  }
  if (level.style) writer.val_element("w:pStyle", *level.style);
  if (level.legal) writer.empty_tag("w:isLgl");
  if (level.suffix == doc::LevelSuffix::Space) writer.val_element("w:suff", "space");
  if (level.suffix == doc::LevelSuffix::Nothing) writer.val_element("w:suff", "nothing");
  writer.val_element("w:lvlText", level.text);
  switch (level.align) {
    case doc::LevelAlign::Left: writer.val_element("w:lvlJc", "left"); break;
    case doc::LevelAlign::Center: writer.val_element("w:lvlJc", "center"); break;
    case doc::LevelAlign::Right: writer.val_element("w:lvlJc", "right"); break;
    case doc::LevelAlign::Both: writer.val_element("w:lvlJc", "both"); break;
    case doc::LevelAlign::Distribute: writer.val_element("w:lvlJc", "distribute"); break;
  }
  writer.start_tag("w:pPr");
  if (level.tab && std::isfinite(*level.tab)) {
    const std::string pos = twips_text(*level.tab, -1584.0f, 1584.0f);
    writer.start_tag("w:tabs");
    const Attr tab[] = {{"w:val", "num"}, {"w:pos", pos}};
    writer.empty_tag("w:tab", tab);
    writer.end_tag("w:tabs");
  }
  const std::string left = twips_text(level.indent, -14400.0f, 14400.0f);
  const bool hanging = std::isnan(level.hanging) || level.hanging >= 0.0f;
  const std::string hang = hanging ? twips_text(level.hanging, 0.0f, 14400.0f)
                                   : twips_text(-level.hanging, 0.0f, 14400.0f);
  const Attr ind[] = {{"w:left", left}, {hanging ? "w:hanging" : "w:firstLine", hang}};
  writer.empty_tag("w:ind", ind);
  writer.end_tag("w:pPr");
  write_rpr(writer, level.chr);
  writer.end_tag("w:lvl");
}

}  // namespace

bool numbering_part_needed(const doc::Numbering& numbering) {
  return !numbering.abstracts.empty() || !numbering.nums.empty();
}

std::string write_numbering_part(const doc::Numbering& numbering) {
  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const auto root = part_root_namespaces();
  std::vector<Attr> root_attrs(root.begin(), root.end());
  writer.start_tag("w:numbering", root_attrs);
  std::set<std::string, std::less<>> nsids;
  for (const doc::AbstractNum& abstract : numbering.abstracts) {
    const std::string id = int_text(abstract.id);
    const Attr attrs[] = {{"w:abstractNumId", id}};
    writer.start_tag("w:abstractNum", attrs);
    if (abstract.nsid && nsids.insert(*abstract.nsid).second) writer.val_element("w:nsid", *abstract.nsid);
    if (abstract.multi_level_type) {
      writer.val_element("w:multiLevelType", *abstract.multi_level_type);
    } else {
      writer.val_element("w:multiLevelType", abstract.levels.size() < 2 ? "singleLevel" : "multilevel");
    }
    if (abstract.tmpl) writer.val_element("w:tmpl", *abstract.tmpl);
    if (abstract.name) writer.val_element("w:name", *abstract.name);
    for (std::size_t i = 0; i < abstract.levels.size() && i < 9; ++i) {
      write_level(writer, abstract.levels[i], static_cast<std::uint8_t>(i));
    }
    writer.end_tag("w:abstractNum");
  }
  for (const doc::Num& num : numbering.nums) {
    const std::string id = int_text(num.id);
    const Attr attrs[] = {{"w:numId", id}};
    writer.start_tag("w:num", attrs);
    writer.val_element("w:abstractNumId", int_text(num.abstract_id));
    for (std::uint8_t l = 0; l <= 8; ++l) {
      const doc::StartOverride* start = nullptr;
      for (const doc::StartOverride& candidate : num.start_overrides) {
        if (std::min<std::uint8_t>(candidate.level, 8) == l) {
          start = &candidate;
          break;
        }
      }
      const doc::LevelOverride* level = nullptr;
      for (const doc::LevelOverride& candidate : num.level_overrides) {
        if (std::min<std::uint8_t>(candidate.level, 8) == l) {
          level = &candidate;
          break;
        }
      }
      if (!start && !level) continue;
      const std::string ilvl = int_text(l);
      const Attr override_attrs[] = {{"w:ilvl", ilvl}};
      writer.start_tag("w:lvlOverride", override_attrs);
      if (start) writer.val_element("w:startOverride", int_text(start->start));
      if (level) write_level(writer, level->def, l);
      writer.end_tag("w:lvlOverride");
    }
    writer.end_tag("w:num");
  }
  writer.end_tag("w:numbering");
  return writer.take();
}

}  // namespace quiltavel::docx
