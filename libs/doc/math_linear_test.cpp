#include "doc/math_linear.hpp"

#include <gtest/gtest.h>

namespace quiltavel::doc::math_linear_test {
namespace {

MNode run(const char* text) { return MNode::run(MRun::create(text)); }
MathList list(std::initializer_list<MNode> nodes) { return MathList(nodes); }

MNode frac(MathList num, MathList den) { return MNode::Frac{FracKind::Bar, std::move(num), std::move(den)}; }
MNode sup(MathList base, MathList s) {
  MNode::Script script;
  script.kind = ScriptKind::Sup;
  script.base = std::move(base);
  script.sup = std::move(s);
  return script;
}
MNode delim(std::optional<char32_t> beg, std::optional<char32_t> end, std::vector<MathList> elems) {
  MNode::Delim d;
  d.beg = beg;
  d.end = end;
  d.elems = std::move(elems);
  return d;
}

TEST(MathLinear, FractionsAndTheBracketRule) {
  struct Case {
    MathList nodes;
    const char* expected;
  };
  const Case cases[] = {
      {list({frac(list({run("a+b")}), list({run("c")}))}), "(a+b)/c"},
      {list({frac(list({run("a")}), list({run("c")}))}), "a/c"},
      {list({frac(list({run("x"), run("+"), run("y")}), list({run("c")}))}), "(x+y)/c"},
      {list({sup(list({run("x")}), {})}), "x^()"},
      {list({frac(list({run("\u2212")}), list({run("\u03B1")}))}), "(\u2212)/\u03B1"},
      {list({frac(list({run("ab.12")}), list({run("\u03B1\u03B2")}))}), "ab.12/\u03B1\u03B2"},
  };
  for (const auto& c : cases) EXPECT_EQ(math_to_linear(c.nodes), c.expected);
}

TEST(MathLinear, SeparatingSpaceAfterScripts) {
  EXPECT_EQ(math_to_linear(list({sup(list({run("x")}), list({run("2")})), run("y")})), "x^2 y");
  EXPECT_EQ(math_to_linear(list({sup(list({run("x")}), list({run("2")})), run("+")})), "x^2+");
  // The space rule looks through a following fraction's numerator.
  EXPECT_EQ(math_to_linear(list({sup(list({run("x")}), list({run("2")})), frac(list({run("y")}), list({run("z")}))})),
            "x^2 y/z");
}

TEST(MathLinear, StructuresAndDelimiters) {
  MNode::Nary nary;
  nary.sub_hide = true;
  nary.sub = list({run("i")});
  nary.sup = list({run("n")});
  nary.e = list({run("i")});
  EXPECT_EQ(math_to_linear(list({nary})), "\u2211^n\u2592i");

  MNode::Rad rad;
  rad.deg = list({run("3")});
  rad.e = list({run("x")});
  EXPECT_EQ(math_to_linear(list({rad})), "\u221A(3&x)");
  rad.deg_hide = true;
  EXPECT_EQ(math_to_linear(list({rad})), "\u221Ax");

  EXPECT_EQ(math_to_linear(list({delim(U'(', std::nullopt, {list({run("x")})})})), "\u251C(x\u2524");
  EXPECT_EQ(math_to_linear(list({delim(std::nullopt, std::nullopt, {list({run("x")})})})), "\u3016x\u3017");
  EXPECT_EQ(math_to_linear(list({delim(U'(', U')', {list({run("x")}), list({run("y")}), list({run("z")})})})),
            "(x\u2502y\u2502z)");
  EXPECT_EQ(math_to_linear(list({delim(U'[', U')', {list({run("x")})})})), "\u251C[x)\u2524");

  MNode::EqArr eq;
  eq.rows = {list({run("x=1#2")})};
  EXPECT_EQ(math_to_linear(list({eq})), "x=1#2");
  MRun nor = MRun::create("x=1#2");
  nor.nor = true;
  eq.rows = {list({MNode::run(nor)})};
  EXPECT_EQ(math_to_linear(list({eq})), "\u2588(x=1#2)");

  MNode::Matrix matrix;
  matrix.rows = {{list({run("a")}), list({run("b")})}, {list({run("c")}), list({run("d")})}};
  EXPECT_EQ(math_to_linear(list({matrix})), "\u25A0(a&b@c&d)");
}

TEST(MathLinear, DeepNestingIsCutOff) {
  MathList nodes = list({run("x")});
  for (int i = 0; i < 200; ++i) nodes = list({MNode::Boxed{std::move(nodes)}});
  const std::string text = math_to_linear(nodes);
  EXPECT_NE(text.find("()"), std::string::npos);
  EXPECT_EQ(text.find('x'), std::string::npos);
}

}  // namespace
}  // namespace quiltavel::doc::math_linear_test
