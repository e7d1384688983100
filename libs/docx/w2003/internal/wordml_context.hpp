#pragma once

// The state of one Word 2003 XML import and the conversion routines that
// share it. Only the importer's own files include this header.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx/docx_error.hpp"
#include "docx/package/part_map.hpp"
#include "docx/write/relationship_set.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

inline constexpr std::size_t kWordmlMaxDepth = 256;
inline constexpr std::uint64_t kWordmlMaxStories = 50'000;
inline constexpr std::size_t kWordmlMainSet = 0;
inline constexpr std::size_t kWordmlFootnotesSet = 1;
inline constexpr std::size_t kWordmlEndnotesSet = 2;
inline constexpr std::size_t kWordmlCommentsSet = 3;
inline constexpr std::size_t kWordmlFirstHeaderSet = 4;

struct WordmlImport {
  // 0 main document, 1 footnotes, 2 endnotes, 3 comments, then one per
  // header or footer part in the order they were converted.
  std::vector<RelationshipSet> relationship_sets = std::vector<RelationshipSet>(kWordmlFirstHeaderSet);
  std::vector<XmlElement> footnotes;
  std::vector<XmlElement> endnotes;
  std::vector<XmlElement> comments;
  std::vector<std::pair<std::string, XmlElement>> header_footer_parts;  // (file name, root)
  // w:binData name to the picture's target under "word/" ("media/image1.png").
  std::map<std::string, std::string, std::less<>> pictures;
  PartMap parts;
  std::int64_t next_note_id = 1;
  std::uint64_t story_count = 0;

  // Adds a relationship to the set when the index names one; the Id, or
  // empty text when it does not.
  std::string relate(std::size_t set, std::string_view type_last_segment, std::string_view target, bool external);
  bool may_convert_story() const { return story_count < kWordmlMaxStories; }
};

using XmlNodes = std::vector<XmlNode>;

// The transitional relationship type with that last segment.
std::string wordml_relationship_type(std::string_view last_segment);

// The element converted into the package vocabulary: nothing (left out), its
// converted children (unwrapped) or the elements that take its place.
XmlNodes convert_wordml_element(WordmlImport& import, const XmlElement& element, std::size_t part_index,
                                std::size_t depth);
// The children of the element converted in order, text copied unchanged.
XmlNodes convert_wordml_children(WordmlImport& import, const XmlElement& element, std::size_t part_index,
                                 std::size_t depth);
std::string wordml2003_name_to_2006(std::string_view name);
std::vector<XmlAttr> convert_wordml_attrs(const std::vector<XmlAttr>& attrs);
bool has_writable_prefix(std::string_view name);
XmlElement element_with_val(std::string_view name, std::string_view value);

// Pictures: the binary-data pass over the whole tree, before conversion.
std::expected<void, DocxError> collect_wordml_pictures(WordmlImport& import, const XmlElement& element,
                                                       std::size_t depth, std::uint64_t& total);

// Lists.
XmlElement build_wordml_numbering(WordmlImport& import, const XmlElement& lists);
XmlElement convert_wordml_list_pr(const XmlElement& list_pr);
XmlElement convert_wordml_nfc(const XmlElement& nfc);

// Notes, headers and footers, annotations.
XmlNodes convert_wordml_note(WordmlImport& import, const XmlElement& note, std::size_t depth);
XmlElement convert_wordml_sect_pr(WordmlImport& import, const XmlElement& sect_pr, std::size_t part_index,
                                  std::size_t depth);
XmlNodes convert_wordml_annotation(WordmlImport& import, const XmlElement& annotation, std::size_t part_index,
                                   std::size_t depth);

// The attribute list every part root carries.
std::vector<XmlAttr> wordml_part_root_attrs();

}  // namespace quiltavel::docx
