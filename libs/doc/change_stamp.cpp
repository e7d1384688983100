#include "doc/change_stamp.hpp"

namespace quiltavel::doc {

namespace {
// Constant-initialised: no global constructor runs for it.
constinit std::atomic<std::uint64_t> g_paragraph_rev_counter{1};
}  // namespace

std::atomic<std::uint64_t>& paragraph_rev_counter() { return g_paragraph_rev_counter; }

}  // namespace quiltavel::doc
