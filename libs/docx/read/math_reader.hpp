#pragma once

// The Office Math reader: `m:oMath` markup into the model's equation tree.
// Reading never fails; what does not fit is left out. The depth argument counts
// nesting levels below the `m:oMath` being read (its children are at depth 0).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/color.hpp"
#include "doc/math.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// Content lying deeper than this is not read.
inline constexpr std::size_t kOmmlMaxDepth = 64;

// One equation: its nodes (adjacent equal runs merged), its markup kept in
// `omml`, the given justification, and `linear` off.
doc::Math read_omath(const XmlElement& omath, doc::MathJc jc);

// Reads one element at `depth` and appends what it yields to `out`.
void read_omml(const XmlElement& element, std::size_t depth, doc::MathList& out);
// Every child element through read_omml at `depth`; empty above the depth limit.
doc::MathList read_omml_children(const XmlElement& element, std::size_t depth);
// The children of the first child called `name`, read at depth + 1; empty when
// there is none or depth + 1 is above the limit.
doc::MathList read_omml_arg(const XmlElement& element, std::string_view name, std::size_t depth);

// The justification of the display equations of an `m:oMathPara`.
doc::MathJc omath_para_jc(const XmlElement& omath_para);

// The colour that every run of the tree shares; when there is one, the runs
// lose their own colour. None (runs untouched) for no runs, a colourless first
// run or runs that differ.
std::optional<doc::Rgb> equation_uniform_color(doc::MathList& nodes);

// The text of a math run from its children (`m:t`, `w:t`, `w:tab`,
// `w:noBreakHyphen`, `w:sym`), symbol fonts mapped to Unicode.
std::string omml_run_text(const std::vector<XmlNode>& children);
// Size and colour from a run's `w:rPr`; font and bold/italic too for normal-text runs.
void read_math_run_props(const XmlElement* rpr, doc::MRun& run);

}  // namespace quiltavel::docx
