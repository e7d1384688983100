#pragma once

// Laying out the arguments of one equation node (the numerator and
// denominator of a fraction, the cells of a matrix ...) in order, while the
// equation layout context records the path from the root to the argument
// being laid out.
//
// Written against the equation layout context: `Context` has `node_stack`
// (a vector of 64-bit node ids, its back the node whose arguments are laid
// out) and `path_stack` (a vector of (node id, argument index) pairs), and
// the equation layout provides, found by argument-dependent lookup,
//   math_sequence_box(Context&, const Nodes&, std::uint32_t, std::uint64_t) -> Box
//   math_empty_box(Context&, std::uint32_t) -> Box

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace quiltavel::layout {

// Appends one box per argument to `out`, in argument order; argument k of
// `args` is recorded as index `first_index` + k. The two layout parameters
// pass through unchanged.
template <class Context, class Args, class Box>
void layout_arguments(const Args& args, std::size_t first_index, Context& ctx, std::uint32_t param32,
                      std::uint64_t param64, std::vector<Box>& out) {
    using PathEntry = typename decltype(ctx.path_stack)::value_type;
    std::size_t index = first_index;
    for (const auto& nodes : args) {
        const std::uint64_t node = ctx.node_stack.empty() ? 0 : ctx.node_stack.back();
        ctx.path_stack.push_back(PathEntry{node, index});
        Box box = nodes.empty() ? math_empty_box(ctx, param32) : math_sequence_box(ctx, nodes, param32, param64);
        if (!ctx.path_stack.empty()) ctx.path_stack.pop_back();
        out.push_back(std::move(box));
        ++index;
    }
}

}  // namespace quiltavel::layout
