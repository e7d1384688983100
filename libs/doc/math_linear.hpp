#pragma once

// The linear format: the one-line text form of an equation ("(a+b)/c",
// "x^2", "∑_(i=1)^n▒i"). Run properties and layout flags are not carried.

#include <string>

#include "doc/math.hpp"

namespace quiltavel::doc {

// The linear text of a node list.
std::string math_to_linear(const MathList& nodes);

// Appends the linear text of `nodes` to `out`. Top-level callers pass level 0;
// lists below level 64 write nothing.
void write_math_linear(const MathList& nodes, std::string& out, std::size_t level);

// Appends `nodes` as an argument: bare when it is one delimiter group or one
// plain run, else in parentheses.
void math_arg_to_linear(const MathList& nodes, std::string& out, std::size_t level);

}  // namespace quiltavel::doc
