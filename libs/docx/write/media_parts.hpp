#pragma once

// File names and content types of the media parts a package write creates.

#include <map>
#include <string>
#include <string_view>

#include "doc/document.hpp"

namespace quiltavel::docx {

// The content type a media file name's extension stands for
// ("application/octet-stream" for any other).
std::string media_content_type(std::string_view file_name);

// A unique file name under "word/media/" for every media entry: the name's
// safe characters when they end in a known extension, else a stem with the
// extension the bytes show; repeats get "_2", "_3" ...
std::map<std::string, std::string, std::less<>> media_file_names(const doc::PartMap& media);

}  // namespace quiltavel::docx
