#include "doc/math_linear.hpp"

#include <unicode/uchar.h>

#include <array>
#include <string_view>
#include <utility>

#include "base/utf8.hpp"

namespace quiltavel::doc {
namespace {

bool is_alphanumeric(char32_t c) {
  const auto uc = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(uc, UCHAR_ALPHABETIC)) return true;
  const auto type = u_charType(uc);
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// ".", an ASCII letter or digit, or a non-ASCII letter or number.
bool is_word_like(char32_t c) {
  if (c == '.') return true;
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return is_alphanumeric(c);
}

void put(std::string& out, char32_t c) { base::append_utf8(out, c); }

std::u32string decode_all(std::string_view text) {
  std::u32string chars;
  for (std::size_t pos = 0; pos < text.size();) chars.push_back(base::decode_utf8(text, pos));
  return chars;
}

bool argument_is_bare(const MathList& nodes) {
  if (nodes.size() != 1) return false;
  if (nodes[0].is<MNode::Delim>()) return true;
  const MRun* run = nodes[0].as_run();
  if (run == nullptr) return false;
  const std::u32string chars = decode_all(run->text);
  if (chars.size() == 1) return std::u32string_view(U"+-\u2212=/^_ ").find(chars[0]) == std::u32string_view::npos;
  if (chars.size() < 2) return false;
  for (char32_t c : chars) {
    if (!is_word_like(c)) return false;
  }
  return true;
}

constexpr std::array<std::pair<char32_t, char32_t>, 9> kStandardPairs = {{
    {U'(', U')'},
    {U'[', U']'},
    {U'{', U'}'},
    {U'\u2308', U'\u2309'},
    {U'\u230A', U'\u230B'},
    {U'\u27E6', U'\u27E7'},
    {U'\u27E8', U'\u27E9'},
    {U'\u3008', U'\u3009'},
    {U'\u3016', U'\u3017'},
}};

bool is_standard_pair(char32_t beg, char32_t end) {
  for (const auto& [open, close] : kStandardPairs) {
    if (open == beg && close == end) return true;
  }
  return false;
}

void write_delim(const MNode::Delim& d, std::string& out, std::size_t level) {
  enum class Form { Invisible, Standard, Explicit };
  Form form = Form::Explicit;
  if (!d.beg && !d.end) {
    form = Form::Invisible;
  } else if (d.beg && d.end && is_standard_pair(*d.beg, *d.end)) {
    form = Form::Standard;
  }
  switch (form) {
    case Form::Invisible: put(out, U'\u3016'); break;
    case Form::Standard: put(out, *d.beg); break;
    case Form::Explicit:
      put(out, U'\u251C');
      if (d.beg) put(out, *d.beg);
      break;
  }
  for (std::size_t i = 0; i < d.elems.size(); ++i) {
    if (i > 0) put(out, U'\u2502');
    write_math_linear(d.elems[i], out, level);
  }
  switch (form) {
    case Form::Invisible: put(out, U'\u3017'); break;
    case Form::Standard: put(out, *d.end); break;
    case Form::Explicit:
      if (d.end) put(out, *d.end);
      put(out, U'\u2524');
      break;
  }
}

// Whether the row is one plain run holding "#": such an equation array is
// written as its row alone.
bool is_hash_row(const std::vector<MathList>& rows) {
  if (rows.size() != 1 || rows[0].size() != 1) return false;
  const MRun* run = rows[0][0].as_run();
  return run != nullptr && !run->nor && !run->lit && run->text.find('#') != std::string::npos;
}

// The first node reached by descending through the leading child of
// fractions, functions, limits and scripts other than pre-scripts.
const MNode* leading_leaf(const MNode& start) {
  const MNode* node = &start;
  for (std::size_t steps = 0; steps <= kMathMaxDepth; ++steps) {
    const MathList* first = nullptr;
    if (const auto* f = node->get_if<MNode::Frac>()) first = &f->num;
    else if (const auto* fn = node->get_if<MNode::Func>()) first = &fn->name;
    else if (const auto* l = node->get_if<MNode::Lim>()) first = &l->e;
    else if (const auto* s = node->get_if<MNode::Script>(); s && s->kind != ScriptKind::Pre) first = &s->base;
    if (first == nullptr || first->empty()) return node;
    node = &first->front();
  }
  return node;
}

void write_separating_space(const MathList& nodes, std::size_t next, std::string& out) {
  if (next >= nodes.size() || out.empty()) return;
  const std::size_t last = base::prev_char_boundary(out, out.size());
  std::size_t pos = last;
  if (!is_word_like(base::decode_utf8(out, pos))) return;
  const MRun* run = leading_leaf(nodes[next])->as_run();
  if (run == nullptr || run->text.empty()) return;
  std::size_t first = 0;
  if (is_word_like(base::decode_utf8(run->text, first))) out.push_back(' ');
}

}  // namespace

void math_arg_to_linear(const MathList& nodes, std::string& out, std::size_t level) {
  std::string inner;
  write_math_linear(nodes, inner, level);
  // Below the depth limit nothing is written, and the argument shows as "()".
  if (level <= kMathMaxDepth && argument_is_bare(nodes)) {
    out += inner;
  } else {
    out += '(';
    out += inner;
    out += ')';
  }
}

void write_math_linear(const MathList& nodes, std::string& out, std::size_t level) {
  if (level > kMathMaxDepth) return;
  ++level;
  auto arg = [&](const MathList& list) { math_arg_to_linear(list, out, level); };
  auto raw = [&](const MathList& list) { write_math_linear(list, out, level); };
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const MNode& node = nodes[i];
    bool space_after = false;
    std::visit(
        [&](const auto& n) {
          using T = std::decay_t<decltype(n)>;
          if constexpr (std::is_same_v<T, MNode::Run>) {
            out += n.run.text;
          } else if constexpr (std::is_same_v<T, MNode::Frac>) {
            arg(n.num);
            switch (n.kind) {
              case FracKind::Bar: out += '/'; break;
              case FracKind::Skewed: put(out, U'\u2044'); break;
              case FracKind::Linear: put(out, U'\u2215'); break;
              case FracKind::NoBar: put(out, U'\u00A6'); break;
            }
            arg(n.den);
          } else if constexpr (std::is_same_v<T, MNode::Script>) {
            switch (n.kind) {
              case ScriptKind::Sup: arg(n.base), out += '^', arg(n.sup); break;
              case ScriptKind::Sub: arg(n.base), out += '_', arg(n.sub); break;
              case ScriptKind::SubSup: arg(n.base), out += '_', arg(n.sub), out += '^', arg(n.sup); break;
              case ScriptKind::Pre:
                out += '_', arg(n.sub), out += '^', arg(n.sup);
                put(out, U'\u2592');
                arg(n.base);
                break;
            }
            space_after = n.kind != ScriptKind::Pre;
          } else if constexpr (std::is_same_v<T, MNode::Rad>) {
            put(out, U'\u221A');
            if (n.deg_hide || n.deg.empty()) {
              arg(n.e);
            } else {
              out += '(', raw(n.deg), out += '&', raw(n.e), out += ')';
            }
          } else if constexpr (std::is_same_v<T, MNode::Nary>) {
            put(out, n.chr);
            if (!n.sub_hide && !n.sub.empty()) out += '_', arg(n.sub);
            if (!n.sup_hide && !n.sup.empty()) out += '^', arg(n.sup);
            put(out, U'\u2592');
            arg(n.e);
          } else if constexpr (std::is_same_v<T, MNode::Delim>) {
            write_delim(n, out, level);
          } else if constexpr (std::is_same_v<T, MNode::Func>) {
            raw(n.name);
            put(out, U'\u2061');
            arg(n.e);
          } else if constexpr (std::is_same_v<T, MNode::Lim>) {
            arg(n.e);
            put(out, n.upper ? U'\u2534' : U'\u252C');
            arg(n.lim);
            space_after = true;
          } else if constexpr (std::is_same_v<T, MNode::Acc>) {
            arg(n.e);
            put(out, n.chr);
          } else if constexpr (std::is_same_v<T, MNode::Bar>) {
            put(out, n.top ? U'\u00AF' : U'\u2581');
            arg(n.e);
          } else if constexpr (std::is_same_v<T, MNode::BorderBox>) {
            put(out, U'\u25AD');
            arg(n.e);
          } else if constexpr (std::is_same_v<T, MNode::Boxed>) {
            put(out, U'\u25A1');
            arg(n.e);
          } else if constexpr (std::is_same_v<T, MNode::GroupChr>) {
            put(out, n.chr);
            arg(n.e);
          } else if constexpr (std::is_same_v<T, MNode::EqArr>) {
            if (is_hash_row(n.rows)) {
              raw(n.rows[0]);
            } else {
              put(out, U'\u2588');
              out += '(';
              for (std::size_t r = 0; r < n.rows.size(); ++r) {
                if (r > 0) out += '@';
                raw(n.rows[r]);
              }
              out += ')';
            }
          } else if constexpr (std::is_same_v<T, MNode::Matrix>) {
            put(out, U'\u25A0');
            out += '(';
            for (std::size_t r = 0; r < n.rows.size(); ++r) {
              if (r > 0) out += '@';
              for (std::size_t c = 0; c < n.rows[r].size(); ++c) {
                if (c > 0) out += '&';
                raw(n.rows[r][c]);
              }
            }
            out += ')';
          } else if constexpr (std::is_same_v<T, MNode::Phant>) {
            put(out, U'\u27E1');
            arg(n.e);
          }
        },
        node.variant());
    if (space_after) write_separating_space(nodes, i + 1, out);
  }
}

std::string math_to_linear(const MathList& nodes) {
  std::string out;
  write_math_linear(nodes, out, 0);
  return out;
}

}  // namespace quiltavel::doc
