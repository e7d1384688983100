#include "doc/math.hpp"

#include <type_traits>

namespace quiltavel::doc {

MRun MRun::create(std::string text) {
    MRun run;
    run.text = std::move(text);
    return run;
}

bool MRun::same_props(const MRun& other) const {
    // std::optional<float> compares the values as floats, so NaN never matches.
    return sty == other.sty && scr == other.scr && nor == other.nor && lit == other.lit && size == other.size &&
           color == other.color && font == other.font;
}

bool MRun::operator==(const MRun& other) const {
    return text == other.text && same_props(other) && brk == other.brk;
}

bool mnode::Run::operator==(const Run&) const = default;
bool mnode::Frac::operator==(const Frac&) const = default;
bool mnode::Script::operator==(const Script&) const = default;
bool mnode::Rad::operator==(const Rad&) const = default;
bool mnode::Nary::operator==(const Nary&) const = default;
bool mnode::Delim::operator==(const Delim&) const = default;
bool mnode::Func::operator==(const Func&) const = default;
bool mnode::Lim::operator==(const Lim&) const = default;
bool mnode::Acc::operator==(const Acc&) const = default;
bool mnode::Bar::operator==(const Bar&) const = default;
bool mnode::BorderBox::operator==(const BorderBox&) const = default;
bool mnode::Boxed::operator==(const Boxed&) const = default;
bool mnode::GroupChr::operator==(const GroupChr&) const = default;
bool mnode::EqArr::operator==(const EqArr&) const = default;
bool mnode::Matrix::operator==(const Matrix&) const = default;
bool mnode::Phant::operator==(const Phant&) const = default;

MNode::MNode(const MNode& other) = default;
MNode::MNode(MNode&& other) noexcept = default;
MNode& MNode::operator=(const MNode& other) = default;
MNode& MNode::operator=(MNode&& other) noexcept = default;
MNode::~MNode() = default;

bool Math::operator==(const Math&) const = default;
bool MathPos::operator==(const MathPos&) const = default;

const MRun* MNode::as_run() const {
    const auto* r = get_if<Run>();
    return r != nullptr ? &r->run : nullptr;
}

MRun* MNode::as_run() {
    auto* r = get_if<Run>();
    return r != nullptr ? &r->run : nullptr;
}

namespace {

std::size_t matrix_cell_count(const mnode::Matrix& m) {
    std::size_t n = 0;
    for (const auto& row : m.rows) n += row.size();
    return n;
}

// Shared body of child() and child_mut(): N is MNode or const MNode.
template <class N>
auto child_of(N& node, std::size_t i) -> std::conditional_t<std::is_const_v<N>, const MathList*, MathList*> {
    using Ptr = std::conditional_t<std::is_const_v<N>, const MathList*, MathList*>;
    return std::visit(
        [i](auto& v) -> Ptr {
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, mnode::Run>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, mnode::Frac>) {
                return i == 0 ? &v.num : i == 1 ? &v.den : nullptr;
            } else if constexpr (std::is_same_v<T, mnode::Script>) {
                return i == 0 ? &v.base : i == 1 ? &v.sub : i == 2 ? &v.sup : nullptr;
            } else if constexpr (std::is_same_v<T, mnode::Rad>) {
                return i == 0 ? &v.deg : i == 1 ? &v.e : nullptr;
            } else if constexpr (std::is_same_v<T, mnode::Nary>) {
                return i == 0 ? &v.sub : i == 1 ? &v.sup : i == 2 ? &v.e : nullptr;
            } else if constexpr (std::is_same_v<T, mnode::Delim>) {
                return i < v.elems.size() ? &v.elems[i] : nullptr;
            } else if constexpr (std::is_same_v<T, mnode::Func>) {
                return i == 0 ? &v.name : i == 1 ? &v.e : nullptr;
            } else if constexpr (std::is_same_v<T, mnode::Lim>) {
                return i == 0 ? &v.e : i == 1 ? &v.lim : nullptr;
            } else if constexpr (std::is_same_v<T, mnode::EqArr>) {
                return i < v.rows.size() ? &v.rows[i] : nullptr;
            } else if constexpr (std::is_same_v<T, mnode::Matrix>) {
                std::size_t left = i;
                for (auto& row : v.rows) {
                    if (left < row.size()) return &row[left];
                    left -= row.size();
                }
                return nullptr;
            } else {
                // Acc, Bar, BorderBox, Boxed, GroupChr, Phant
                return i == 0 ? &v.e : nullptr;
            }
        },
        node.variant());
}

// Calls f on every child list of the node, in child-number order.
template <class N, class F>
void for_each_child(N& node, F&& f) {
    std::visit(
        [&f](auto& v) {
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, mnode::Run>) {
                // a leaf: no child lists
            } else if constexpr (std::is_same_v<T, mnode::Delim>) {
                for (auto& list : v.elems) f(list);
            } else if constexpr (std::is_same_v<T, mnode::EqArr>) {
                for (auto& list : v.rows) f(list);
            } else if constexpr (std::is_same_v<T, mnode::Matrix>) {
                for (auto& row : v.rows)
                    for (auto& cell : row) f(cell);
            } else if constexpr (std::is_same_v<T, mnode::Frac>) {
                f(v.num);
                f(v.den);
            } else if constexpr (std::is_same_v<T, mnode::Script>) {
                f(v.base);
                f(v.sub);
                f(v.sup);
            } else if constexpr (std::is_same_v<T, mnode::Rad>) {
                f(v.deg);
                f(v.e);
            } else if constexpr (std::is_same_v<T, mnode::Nary>) {
                f(v.sub);
                f(v.sup);
                f(v.e);
            } else if constexpr (std::is_same_v<T, mnode::Func>) {
                f(v.name);
                f(v.e);
            } else if constexpr (std::is_same_v<T, mnode::Lim>) {
                f(v.e);
                f(v.lim);
            } else {
                // Acc, Bar, BorderBox, Boxed, GroupChr, Phant
                f(v.e);
            }
        },
        node.variant());
}

}  // namespace

std::size_t MNode::child_count() const {
    return std::visit(
        [](const auto& v) -> std::size_t {
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, mnode::Run>) {
                return 0;
            } else if constexpr (std::is_same_v<T, mnode::Frac> || std::is_same_v<T, mnode::Rad> ||
                                 std::is_same_v<T, mnode::Func> || std::is_same_v<T, mnode::Lim>) {
                return 2;
            } else if constexpr (std::is_same_v<T, mnode::Script> || std::is_same_v<T, mnode::Nary>) {
                return 3;
            } else if constexpr (std::is_same_v<T, mnode::Delim>) {
                return v.elems.size();
            } else if constexpr (std::is_same_v<T, mnode::EqArr>) {
                return v.rows.size();
            } else if constexpr (std::is_same_v<T, mnode::Matrix>) {
                return matrix_cell_count(v);
            } else {
                return 1;
            }
        },
        variant());
}

const MathList* MNode::child(std::size_t number) const { return child_of(*this, number); }

MathList* MNode::child_mut(std::size_t number) { return child_of(*this, number); }

bool MNode::eq(const MNode& a, const MNode& b) { return a.variant() == b.variant(); }

MNode MNode::map_children(MNode node, const std::function<MathList(MathList)>& f) {
    for_each_child(node, [&f](MathList& list) { list = f(std::move(list)); });
    return node;
}

namespace {

template <class List, class Visit>
void walk_list(List& nodes, const Visit& visit, std::size_t depth) {
    if (depth > kMathMaxDepth) return;
    for (auto& node : nodes) {
        if (auto* r = node.as_run()) visit(*r);
        for_each_child(node, [&](auto& list) { walk_list(list, visit, depth + 1); });
    }
}

// Merges the runs of one list at `depth`; child lists at depth + 1 are merged
// only while they stay within kMathMaxDepth, deeper ones are kept unchanged.
MathList merge_at_depth(MathList nodes, std::size_t depth) {
    MathList out;
    out.reserve(nodes.size());
    for (auto& node : nodes) {
        auto* run = node.as_run();
        if (run == nullptr) {
            if (depth + 1 <= kMathMaxDepth) {
                out.push_back(MNode::map_children(std::move(node), [depth](MathList list) {
                    return merge_at_depth(std::move(list), depth + 1);
                }));
            } else {
                out.push_back(std::move(node));
            }
            continue;
        }
        MRun* last = out.empty() ? nullptr : out.back().as_run();
        if (last != nullptr && !run->brk.has_value() && last->same_props(*run)) {
            last->text += run->text;
        } else {
            out.push_back(std::move(node));
        }
    }
    return out;
}

}  // namespace

void MNode::walk(const MathList& nodes, const std::function<void(const MRun&)>& visit, std::size_t depth) {
    walk_list(nodes, visit, depth);
}

void MNode::walk(MathList& nodes, const std::function<void(MRun&)>& visit, std::size_t depth) {
    walk_list(nodes, visit, depth);
}

MathList merge_adjacent_math_runs(MathList nodes) { return merge_at_depth(std::move(nodes), 0); }

bool math_exceeds_depth(const MNode& node) {
    std::vector<std::pair<const MNode*, std::size_t>> stack;
    stack.emplace_back(&node, 1);
    while (!stack.empty()) {
        auto [current, depth] = stack.back();
        stack.pop_back();
        if (depth > 31) return true;
        for_each_child(*current, [&](const MathList& list) {
            for (const MNode& child : list) stack.emplace_back(&child, depth + 1);
        });
    }
    return false;
}

bool math_has_hash_run(const MathList& nodes) {
    for (const MNode& node : nodes) {
        const MRun* run = node.as_run();
        if (run != nullptr && !run->nor && !run->lit && run->text.find('#') != std::string::npos) return true;
    }
    return false;
}

}  // namespace quiltavel::doc
