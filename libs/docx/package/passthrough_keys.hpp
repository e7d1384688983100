#pragma once

// Names under which the reader keeps package content that the model does not
// hold, and the writer finds it again.

#include <string_view>

namespace quiltavel::docx {

inline constexpr std::string_view kVbaProjectPart = "word/vbaProject.bin";
inline constexpr std::string_view kVbaRelatedKey = "quiltavel:vbaProject.related";
inline constexpr std::string_view kCustomXmlRootsKey = "quiltavel:customXml.roots";
inline constexpr std::string_view kUnmodelledRootsKey = "quiltavel:unmodelled.roots";

}  // namespace quiltavel::docx
