#pragma once

// Callables of the formatting edits. The edits themselves are members of
// Document (document.hpp).

#include <functional>

#include "doc/char_props.hpp"
#include "doc/para_props.hpp"

namespace quiltavel::doc {

// Changes one character-property record in place; called once per record.
using CharChange = std::function<void(CharProps&)>;
// Changes one paragraph-property record in place; called once per record.
using ParaChange = std::function<void(ParaProps&)>;

}  // namespace quiltavel::doc
