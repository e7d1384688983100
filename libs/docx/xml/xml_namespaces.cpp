#include "docx/xml/xml_namespaces.hpp"

#include <array>

namespace quiltavel::docx {

namespace {

constexpr std::array<NamespacePrefix, 29> kTransitional{{
    {"w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"c", "http://schemas.openxmlformats.org/drawingml/2006/chart"},
    {"pic", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"w14", "http://schemas.microsoft.com/office/word/2010/wordml"},
    {"wpi", "http://schemas.microsoft.com/office/word/2010/wordprocessingInk"},
    {"w15", "http://schemas.microsoft.com/office/word/2012/wordml"},
    {"wp14", "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"},
    {"wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
    {"wpg", "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"},
    {"wpc", "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas"},
    {"dgm", "http://schemas.openxmlformats.org/drawingml/2006/diagram"},
    {"dsp", "http://schemas.microsoft.com/office/drawing/2008/diagram"},
    {"m", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"v", "urn:schemas-microsoft-com:vml"},
    {"o", "urn:schemas-microsoft-com:office:office"},
    {"w10", "urn:schemas-microsoft-com:office:word"},
    {"cx", "http://schemas.microsoft.com/office/drawing/2014/chartex"},
    {"cx1", "http://schemas.microsoft.com/office/drawing/2015/9/8/chartex"},
    {"cx2", "http://schemas.microsoft.com/office/drawing/2015/10/21/chartex"},
    {"cx3", "http://schemas.microsoft.com/office/drawing/2016/5/9/chartex"},
    {"cx4", "http://schemas.microsoft.com/office/drawing/2016/5/10/chartex"},
    {"cx5", "http://schemas.microsoft.com/office/drawing/2016/5/11/chartex"},
    {"cx6", "http://schemas.microsoft.com/office/drawing/2016/5/12/chartex"},
    {"cx7", "http://schemas.microsoft.com/office/drawing/2016/5/13/chartex"},
    {"cx8", "http://schemas.microsoft.com/office/drawing/2016/5/14/chartex"},
}};

constexpr std::array<NamespacePrefix, 11> kAuxiliary{{
    {"b", "http://schemas.openxmlformats.org/officeDocument/2006/bibliography"},
    {"rel", "http://schemas.openxmlformats.org/package/2006/relationships"},
    {"ct", "http://schemas.openxmlformats.org/package/2006/content-types"},
    {"cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"dcterms", "http://purl.org/dc/terms/"},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
    {"xml", "http://www.w3.org/XML/1998/namespace"},
    {"ep", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
    {"op", "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"},
    {"vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"},
}};

constexpr std::array<NamespacePrefix, 6> kStrict{{
    {"w", "http://purl.oclc.org/ooxml/wordprocessingml/main"},
    {"r", "http://purl.oclc.org/ooxml/officeDocument/relationships"},
    {"wp", "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing"},
    {"a", "http://purl.oclc.org/ooxml/drawingml/main"},
    {"pic", "http://purl.oclc.org/ooxml/drawingml/picture"},
    {"m", "http://purl.oclc.org/ooxml/officeDocument/math"},
}};

constexpr std::array<NamespacePrefix, 6> kRequirementExtras{{
    {"a14", "http://schemas.microsoft.com/office/drawing/2010/main"},
    {"w16se", "http://schemas.microsoft.com/office/word/2015/wordml/symex"},
    {"w16cid", "http://schemas.microsoft.com/office/word/2016/wordml/cid"},
    {"w16cex", "http://schemas.microsoft.com/office/word/2018/wordml/cex"},
    {"w16", "http://schemas.microsoft.com/office/word/2018/wordml"},
    {"w16sdtdh", "http://schemas.microsoft.com/office/word/2020/wordml/sdtdatahash"},
}};

std::string_view lookup(std::span<const NamespacePrefix> table, std::string_view uri) {
  for (const NamespacePrefix& entry : table) {
    if (entry.uri == uri) return entry.prefix;
  }
  return {};
}

std::string_view lookup_fixed_tables(std::string_view uri) {
  for (auto table : {transitional_namespaces(), auxiliary_namespaces(), strict_namespaces()}) {
    const std::string_view prefix = lookup(table, uri);
    if (!prefix.empty()) return prefix;
  }
  return {};
}

}  // namespace

std::span<const NamespacePrefix> transitional_namespaces() { return kTransitional; }
std::span<const NamespacePrefix> auxiliary_namespaces() { return kAuxiliary; }
std::span<const NamespacePrefix> strict_namespaces() { return kStrict; }

std::string_view prefix_for_namespace(std::string_view uri, std::span<const NamespacePrefix> extra) {
  for (const NamespacePrefix& entry : extra) {
    if (entry.uri == uri) return entry.prefix;
  }
  const std::string_view prefix = lookup_fixed_tables(uri);
  return prefix.empty() ? std::string_view("?") : prefix;
}

std::string_view requirement_prefix(std::string_view uri) {
  std::string_view prefix = lookup_fixed_tables(uri);
  if (prefix.empty()) prefix = lookup(kRequirementExtras, uri);
  return prefix.empty() ? std::string_view("?") : prefix;
}

}  // namespace quiltavel::docx
