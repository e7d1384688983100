#pragma once

// The fixed prefix of a namespace, as the part parser and the markup
// compatibility code spell it.

#include <string_view>

namespace quiltavel::docx {

// Exact comparison with the transitional, package, Strict and later Office
// extension tables, in that order; "?" for any other namespace.
std::string_view canonical_prefix(std::string_view namespace_uri);

}  // namespace quiltavel::docx
