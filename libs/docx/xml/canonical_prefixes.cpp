#include "docx/xml/canonical_prefixes.hpp"

#include "docx/xml/xml_namespaces.hpp"

namespace quiltavel::docx {

// The namespace tables already hold the transitional, package and Strict sets
// followed by the later Office extensions, compared exactly and in that order.
std::string_view canonical_prefix(std::string_view namespace_uri) { return requirement_prefix(namespace_uri); }

}  // namespace quiltavel::docx
