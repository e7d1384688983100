#pragma once

// The fixed namespace tables of the part parser: every known namespace is
// written with one fixed prefix, whatever prefix a part used for it.

#include <span>
#include <string_view>

namespace quiltavel::docx {

struct NamespacePrefix {
  std::string_view prefix;
  std::string_view uri;
};

// ECMA-376 transitional and Office extension namespaces, in part-root order (29).
std::span<const NamespacePrefix> transitional_namespaces();
// Package, properties and XML-infrastructure namespaces (11).
std::span<const NamespacePrefix> auxiliary_namespaces();
// ISO/IEC 29500 Strict namespaces mapped to the transitional prefixes (6).
std::span<const NamespacePrefix> strict_namespaces();

// The prefix for a namespace: the caller's pairs first, then the transitional,
// auxiliary and strict tables; "?" when none knows it.
std::string_view prefix_for_namespace(std::string_view uri, std::span<const NamespacePrefix> extra = {});

// The prefix that a Requires token of mc:Choice names: the three tables, then
// six extension namespaces; "?" for any other.
std::string_view requirement_prefix(std::string_view uri);

}  // namespace quiltavel::docx
