#pragma once

// The node walk of equation layout: a node list into one box, each structure
// (fraction, scripts, radical, operator, delimiters, accents, bars, boxes,
// arrays) built from the boxes of its argument lists.

#include <cstddef>

#include "doc/math.hpp"
#include "layout/math/math_boxes.hpp"

namespace quiltavel::layout::math {

// The box of a node list at script level `level` (0 text, 1 script, 2 and
// above script-script), `depth` list levels below the equation's own.
MathBox layout_list(const MathEnv& env, const doc::MathList& nodes, int level, std::size_t depth);

// The scale of script level `level` against the text size.
float level_scale(const MathEnv& env, int level);

}  // namespace quiltavel::layout::math
