#include "docx/package/package_helpers.hpp"

#include <cstdint>

#include <fmt/format.h>

namespace quiltavel::docx {

bool same_part_file_name(std::string_view a, std::string_view b) {
  if (a == b) return true;
  auto last_segment = [](std::string_view s) {
    const std::size_t slash = s.rfind('/');
    return slash == std::string_view::npos ? s : s.substr(slash + 1);
  };
  return last_segment(a) == last_segment(b);
}

std::string fnv1a64_hex(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return fmt::format("{:016x}", hash);
}

}  // namespace quiltavel::docx
