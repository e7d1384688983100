#pragma once

// The equation node tree: one equation (`Math`), its nodes (`MNode`), the runs
// of math text (`MRun`), the caret inside an equation (`MathPos`) and the
// document-wide equation options (`MathProps`).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "doc/color.hpp"

namespace quiltavel::doc {

enum class FracKind : std::uint8_t { Bar, Skewed, Linear, NoBar };
enum class ScriptKind : std::uint8_t { Sup, Sub, SubSup, Pre };
enum class LimLoc : std::uint8_t { UndOvr, SubSup };
enum class MathJc : std::uint8_t { CenterGroup, Center, Left, Right };
enum class ColJc : std::uint8_t { Center, Left, Right };
enum class MathSty : std::uint8_t { Plain, Bold, Italic, BoldItalic };
enum class MathScr : std::uint8_t { Roman, Script, Fraktur, DoubleStruck, SansSerif, Monospace };

// Recursive operations over an equation tree do not descend into lists below
// this level (the top-level list is level 0, each child list adds one).
inline constexpr std::size_t kMathMaxDepth = 64;

// A run of math text with its run properties; the only leaf of the tree.
struct MRun {
    std::string text;
    std::optional<MathSty> sty;
    MathScr scr = MathScr::Roman;
    bool nor = false;
    bool lit = false;
    std::optional<float> size;
    std::optional<Rgb> color;
    std::optional<std::string> font;
    // Manual line break before this run; the value is the break's alignment number.
    std::optional<std::uint8_t> brk;

    // A run with this text and every property unset.
    static MRun create(std::string text);

    // Same sty, scr, nor, lit, size, colour and font (text and brk are not compared).
    // Sizes compare as floats, so a NaN size never matches.
    bool same_props(const MRun& other) const;

    bool operator==(const MRun& other) const;
};

struct MNode;
// A node list; an empty list is an empty argument slot.
using MathList = std::vector<MNode>;

// The sixteen node variants, in tag order. They live in their own namespace
// because several of their names (Run, Bar, Script...) are common words; they
// are also reachable as MNode::Run, MNode::Frac and so on.
namespace mnode {

struct Run {
    MRun run;
    bool operator==(const Run&) const;
};
struct Frac {
    FracKind kind = FracKind::Bar;
    MathList num;
    MathList den;
    bool operator==(const Frac&) const;
};
struct Script {
    ScriptKind kind = ScriptKind::Sup;
    MathList base;
    MathList sub;
    MathList sup;
    bool operator==(const Script&) const;
};
struct Rad {
    MathList deg;
    bool deg_hide = false;
    MathList e;
    bool operator==(const Rad&) const;
};
struct Nary {
    char32_t chr = U'\u2211';
    std::optional<LimLoc> lim_loc;
    bool grow = false;
    bool sub_hide = false;
    bool sup_hide = false;
    MathList sub;
    MathList sup;
    MathList e;
    bool operator==(const Nary&) const;
};
struct Delim {
    std::optional<char32_t> beg;
    std::optional<char32_t> end;
    std::optional<char32_t> sep;
    bool grow = false;
    bool shp_match = false;
    std::vector<MathList> elems;
    bool operator==(const Delim&) const;
};
struct Func {
    MathList name;
    MathList e;
    bool operator==(const Func&) const;
};
struct Lim {
    bool upper = false;
    MathList e;
    MathList lim;
    bool operator==(const Lim&) const;
};
struct Acc {
    char32_t chr = U'\u0302';
    MathList e;
    bool operator==(const Acc&) const;
};
struct Bar {
    bool top = false;
    MathList e;
    bool operator==(const Bar&) const;
};
struct BorderBox {
    // top, bottom, left, right
    std::array<bool, 4> hide{};
    // horizontal, vertical, bottom-left to top-right, top-left to bottom-right
    std::array<bool, 4> strike{};
    MathList e;
    bool operator==(const BorderBox&) const;
};
struct Boxed {
    MathList e;
    bool operator==(const Boxed&) const;
};
struct GroupChr {
    char32_t chr = U'\u23DF';
    bool top = false;
    MathList e;
    bool operator==(const GroupChr&) const;
};
struct EqArr {
    std::vector<MathList> rows;
    bool operator==(const EqArr&) const;
};
struct Matrix {
    // rows of cells, each cell a node list
    std::vector<std::vector<MathList>> rows;
    // justification per column, from the first column; may be short or empty
    std::vector<ColJc> col_jc;
    bool operator==(const Matrix&) const;
};
struct Phant {
    bool show = true;
    bool zero_wid = false;
    bool zero_asc = false;
    bool zero_desc = false;
    MathList e;
    bool operator==(const Phant&) const;
};

using Variant = std::variant<Run, Frac, Script, Rad, Nary, Delim, Func, Lim, Acc, Bar, BorderBox, Boxed,
                             GroupChr, EqArr, Matrix, Phant>;

}  // namespace mnode

// One math node. It is the variant itself, so std::visit, std::get_if and
// index() (the tag value 0 to 15) work on it directly.
struct MNode : mnode::Variant {
    using Run = mnode::Run;
    using Frac = mnode::Frac;
    using Script = mnode::Script;
    using Rad = mnode::Rad;
    using Nary = mnode::Nary;
    using Delim = mnode::Delim;
    using Func = mnode::Func;
    using Lim = mnode::Lim;
    using Acc = mnode::Acc;
    using Bar = mnode::Bar;
    using BorderBox = mnode::BorderBox;
    using Boxed = mnode::Boxed;
    using GroupChr = mnode::GroupChr;
    using EqArr = mnode::EqArr;
    using Matrix = mnode::Matrix;
    using Phant = mnode::Phant;

    using mnode::Variant::Variant;
    using mnode::Variant::operator=;

    MNode() : mnode::Variant(Run{}) {}
    // Defined in math.cpp: the variant's copy, move and destruction are generated there once.
    MNode(const MNode& other);
    MNode(MNode&& other) noexcept;
    MNode& operator=(const MNode& other);
    MNode& operator=(MNode&& other) noexcept;
    ~MNode();

    const mnode::Variant& variant() const { return *this; }
    mnode::Variant& variant() { return *this; }

    // A `Run` node holding this run.
    static MNode run(MRun r) { return MNode(Run{std::move(r)}); }

    template <class T>
    bool is() const { return std::holds_alternative<T>(variant()); }
    template <class T>
    const T* get_if() const { return std::get_if<T>(&variant()); }
    template <class T>
    T* get_if() { return std::get_if<T>(&variant()); }

    // The run of a `Run` node, nothing for a structure.
    const MRun* as_run() const;
    MRun* as_run();

    // Number of child lists (child numbers 0 .. count-1).
    std::size_t child_count() const;
    // The child list with this child number, or nothing when there is none.
    const MathList* child(std::size_t number) const;
    MathList* child_mut(std::size_t number);

    // Structural equality: same variant, equal fields, child lists equal node by node.
    static bool eq(const MNode& a, const MNode& b);
    bool operator==(const MNode& other) const { return eq(*this, other); }

    // The same variant and scalar fields, every child list replaced by f's result
    // for it (Delim elements, EqArr rows and Matrix cells one by one).
    static MNode map_children(MNode node, const std::function<MathList(MathList)>& f);

    // Calls the visitor with the run of every `Run` reachable from the list, in
    // document order; lists deeper than kMathMaxDepth are not visited. Callers pass depth 0.
    static void walk(const MathList& nodes, const std::function<void(const MRun&)>& visit, std::size_t depth);
    static void walk(MathList& nodes, const std::function<void(MRun&)>& visit, std::size_t depth);
};

// One equation.
struct Math {
    MathList nodes;
    // The Office Math XML the equation was read from; empty when not read from a file.
    std::string omml;
    MathJc jc = MathJc::CenterGroup;
    // `nodes` holds the linear (or LaTeX) text as one plain run.
    bool linear = false;

    bool operator==(const Math&) const;
};

// The caret inside an equation: (node index, child number) steps from the
// top-level list, then an offset in caret units in the list reached.
struct MathPos {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> path;
    std::uint64_t off = 0;

    bool operator==(const MathPos&) const;
};

enum class BrkBin : std::uint8_t { Before, After, Repeat };
enum class BrkBinSub : std::uint8_t { MinusMinus, MinusPlus, PlusMinus };

// The document's equation options.
struct MathProps {
    BrkBin brk_bin = BrkBin::Before;
    BrkBinSub brk_bin_sub = BrkBinSub::MinusMinus;
    float wrap_indent = 72.0F;
    bool wrap_right = false;

    bool operator==(const MathProps&) const = default;
};

// Adjacent runs with equal properties merged, recursively in every child list
// down to kMathMaxDepth; deeper lists are left as they are. Empty runs are kept.
MathList merge_adjacent_math_runs(MathList nodes);

// Whether the node's subtree nests deeper than 31 list levels (no recursion).
bool math_exceeds_depth(const MNode& node);

// Whether a top-level run (not `nor`, not `lit`) holds "#", the equation-number separator.
bool math_has_hash_run(const MathList& nodes);

}  // namespace quiltavel::doc
