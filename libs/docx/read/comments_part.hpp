#pragma once

// The comments part and its companions (commentsExtended, commentsIds,
// commentsExtensible) into the document's comments.

#include <expected>
#include <optional>
#include <string_view>

#include "docx/docx_error.hpp"
#include "docx/read/read_context.hpp"

namespace quiltavel::docx {

// Most stories a document holds before comments stop being read.
inline constexpr std::size_t kMaxStoryParts = 50'000;

// Replaces ctx.doc.comments with the part's comments, each text a comment
// story, and registers every w:id text in ctx.comment_ids. Missing or
// malformed companions are ignored. A missing comments part is success and
// changes nothing; one that does not parse returns the parser's error.
std::expected<void, DocxError> read_comments_parts(ReadContext& ctx, std::string_view comments_part,
                                                   std::optional<std::string_view> extended_part,
                                                   std::optional<std::string_view> ids_part,
                                                   std::optional<std::string_view> extensible_part);

}  // namespace quiltavel::docx
