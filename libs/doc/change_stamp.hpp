#pragma once

#include <atomic>
#include <cstdint>

namespace quiltavel::doc {

// The process-wide paragraph change-stamp counter; it holds 1 when the process starts.
std::atomic<std::uint64_t>& paragraph_rev_counter();

// Same counter under its other name: both names call the one function above.
inline constexpr auto& change_stamp_counter = paragraph_rev_counter;

// Draws a fresh stamp: the counter's value before an atomic add of 1. Never 0, unique in the process.
inline std::uint64_t next_change_stamp() {
    return paragraph_rev_counter().fetch_add(1, std::memory_order_seq_cst);
}

}  // namespace quiltavel::doc
