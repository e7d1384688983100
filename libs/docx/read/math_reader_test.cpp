#include "docx/read/math_reader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "docx/read/math_markup.hpp"
#include "docx/read/reader.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::math_reader_test {
namespace {

using doc::MathList;
using doc::MNode;
using doc::MRun;

// The root element of `<root>inner</root>` with every namespace declared.
XmlElement parse_root(std::string_view root, const std::string& inner) {
    auto parsed = parse_xml_part(testing::xml_part(root, inner));
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(*parsed) : XmlElement{};
}

doc::Math read_math(const std::string& inner) {
    return read_omath(parse_root("m:oMath", inner), doc::MathJc::CenterGroup);
}

const MRun& only_run(const MathList& nodes) {
    static const MRun kNone;
    EXPECT_EQ(nodes.size(), 1U);
    if (nodes.size() != 1 || nodes[0].as_run() == nullptr) {
        ADD_FAILURE() << "expected a single run";
        return kNone;
    }
    return *nodes[0].as_run();
}

std::string mr(std::string_view text, std::string_view props = {}) {
    return "<m:r>" + std::string(props) + "<m:t>" + std::string(text) + "</m:t></m:r>";
}

TEST(OmmlValues, OnOffSpellings) {
    struct Case {
        const char* attr;
        bool on;
    };
    const Case cases[] = {{"", true},           {" m:val=\"0\"", false},     {" m:val=\"off\"", false},
                          {" m:val=\"Off\"", false}, {" m:val=\"OFF\"", false}, {" m:val=\" false \"", false},
                          {" m:val=\"False\"", false}, {" m:val=\"FALSE\"", false}, {" m:val=\"fAlse\"", true},
                          {" m:val=\"1\"", true},  {" m:val=\"\"", true},       {" m:val=\"no\"", true}};
    for (const Case& c : cases) {
        const XmlElement pr = parse_root("m:naryPr", std::string("<m:grow") + c.attr + "/>");
        EXPECT_EQ(omml_child_on_off(&pr, "m:grow", !c.on), c.on) << c.attr;
    }
    const XmlElement empty = parse_root("m:naryPr", "");
    EXPECT_TRUE(omml_child_on_off(&empty, "m:grow", true));
    EXPECT_FALSE(omml_child_on_off(nullptr, "m:grow", false));
}

TEST(OmmlValues, CharacterOutcomes) {
    const XmlElement pr = parse_root("m:dPr", "<m:begChr m:val=\"\"/><m:endChr/><m:sepChr m:val=\"\xE2\x80\x96x\"/>");
    EXPECT_EQ(omml_child_char(&pr, "m:begChr"), (OmmlChar{true, std::nullopt}));
    EXPECT_EQ(omml_child_char(&pr, "m:endChr"), (OmmlChar{true, std::nullopt}));
    EXPECT_EQ(omml_child_char(&pr, "m:sepChr"), (OmmlChar{true, U'\u2016'}));
    EXPECT_EQ(omml_child_char(&pr, "m:chr"), (OmmlChar{false, std::nullopt}));
}

TEST(OmmlValues, DecimalCounts) {
    EXPECT_EQ(omml_decimal(" +12 ", 64), 12U);
    EXPECT_EQ(omml_decimal("100", 64), 64U);
    EXPECT_EQ(omml_decimal("99999999999999999999999", 255), 255U);
    EXPECT_EQ(omml_decimal("-1", 64), std::nullopt);
    EXPECT_EQ(omml_decimal("+", 64), std::nullopt);
    EXPECT_EQ(omml_decimal("1.5", 64), std::nullopt);
}

TEST(MathReader, DelimiterDefaultsAndEmptyCharacters) {
    const auto plain = read_math("<m:d><m:e>" + mr("x") + "</m:e></m:d>");
    ASSERT_EQ(plain.nodes.size(), 1U);
    const auto* d = plain.nodes[0].get_if<MNode::Delim>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->beg, U'(');
    EXPECT_EQ(d->end, U')');
    EXPECT_EQ(d->sep, U'|');
    EXPECT_TRUE(d->grow);
    EXPECT_FALSE(d->shp_match);
    ASSERT_EQ(d->elems.size(), 1U);
    EXPECT_EQ(only_run(d->elems[0]).text, "x");

    const auto open = read_math(
        "<m:d><m:dPr><m:begChr m:val=\"\"/><m:endChr m:val=\"]\"/><m:grow m:val=\"0\"/><m:shp m:val=\"match\"/>"
        "</m:dPr><m:e>" + mr("a") + "</m:e><m:e>" + mr("b") + "</m:e></m:d>");
    const auto* d2 = open.nodes[0].get_if<MNode::Delim>();
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d2->beg, std::nullopt);
    EXPECT_EQ(d2->end, U']');
    EXPECT_FALSE(d2->grow);
    EXPECT_TRUE(d2->shp_match);
    EXPECT_EQ(d2->elems.size(), 2U);

    const auto empty = read_math("<m:d><m:dPr/></m:d>");
    const auto* d3 = empty.nodes[0].get_if<MNode::Delim>();
    ASSERT_NE(d3, nullptr);
    ASSERT_EQ(d3->elems.size(), 1U);
    EXPECT_TRUE(d3->elems[0].empty());
}

TEST(MathReader, StructurePropertiesAndDefaults) {
    const auto math = read_math(
        "<m:nary><m:naryPr><m:chr m:val=\"\"/><m:limLoc m:val=\"undOvr\"/><m:subHide/></m:naryPr>"
        "<m:sub>" + mr("i") + "</m:sub><m:sup>" + mr("n") + "</m:sup><m:e>" + mr("x") + "</m:e></m:nary>"
        "<m:nary><m:naryPr><m:chr m:val=\"\xE2\x88\x91\"/><m:limLoc m:val=\"UndOvr\"/></m:naryPr></m:nary>"
        "<m:phant><m:e>" + mr("p") + "</m:e></m:phant>"
        "<m:groupChr><m:groupChrPr><m:pos m:val=\"top\"/></m:groupChrPr></m:groupChr>"
        "<m:acc><m:accPr><m:chr/></m:accPr></m:acc>"
        "<m:bar><m:barPr><m:pos m:val=\"bot\"/></m:barPr></m:bar>"
        "<m:f><m:fPr><m:type m:val=\"skw\"/></m:fPr><m:num>" + mr("1") + "</m:num><m:den>" + mr("2") + "</m:den></m:f>"
        "<m:f><m:fPr><m:type m:val=\"bar\"/></m:fPr></m:f>"
        "<m:borderBox><m:borderBoxPr><m:hideBot/><m:strikeTLBR m:val=\"1\"/></m:borderBoxPr></m:borderBox>"
        "<m:rad><m:radPr><m:degHide/></m:radPr><m:e>" + mr("2") + "</m:e></m:rad>");
    ASSERT_EQ(math.nodes.size(), 10U);

    const auto* n1 = math.nodes[0].get_if<MNode::Nary>();
    ASSERT_NE(n1, nullptr);
    EXPECT_EQ(n1->chr, U'\u222B');
    EXPECT_EQ(n1->lim_loc, doc::LimLoc::UndOvr);
    EXPECT_TRUE(n1->sub_hide);
    EXPECT_FALSE(n1->sup_hide);
    EXPECT_FALSE(n1->grow);
    EXPECT_EQ(only_run(n1->sub).text, "i");
    EXPECT_EQ(only_run(n1->sup).text, "n");
    EXPECT_EQ(only_run(n1->e).text, "x");
    const auto* n2 = math.nodes[1].get_if<MNode::Nary>();
    ASSERT_NE(n2, nullptr);
    EXPECT_EQ(n2->chr, U'\u2211');
    EXPECT_EQ(n2->lim_loc, std::nullopt);  // values are case-sensitive

    const auto* phant = math.nodes[2].get_if<MNode::Phant>();
    ASSERT_NE(phant, nullptr);
    EXPECT_TRUE(phant->show);
    EXPECT_FALSE(phant->zero_wid);

    const auto* group = math.nodes[3].get_if<MNode::GroupChr>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->top);
    EXPECT_EQ(group->chr, U'\u23DF');

    const auto* acc = math.nodes[4].get_if<MNode::Acc>();
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(acc->chr, U'\u0302');

    const auto* bar = math.nodes[5].get_if<MNode::Bar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->top);

    const auto* frac = math.nodes[6].get_if<MNode::Frac>();
    ASSERT_NE(frac, nullptr);
    EXPECT_EQ(frac->kind, doc::FracKind::Skewed);
    EXPECT_EQ(only_run(frac->den).text, "2");
    EXPECT_EQ(math.nodes[7].get_if<MNode::Frac>()->kind, doc::FracKind::Bar);

    const auto* box = math.nodes[8].get_if<MNode::BorderBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->hide, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(box->strike, (std::array<bool, 4>{false, false, false, true}));

    const auto* rad = math.nodes[9].get_if<MNode::Rad>();
    ASSERT_NE(rad, nullptr);
    EXPECT_TRUE(rad->deg_hide);
    EXPECT_TRUE(rad->deg.empty());
}

TEST(MathReader, ScriptKindsTakeTheirArguments) {
    const std::string args =
        "<m:e>" + mr("b") + "</m:e><m:sub>" + mr("s") + "</m:sub><m:sup>" + mr("p") + "</m:sup>";
    const auto math = read_math("<m:sSup>" + args + "</m:sSup><m:sSub>" + args + "</m:sSub><m:sSubSup>" + args +
                                "</m:sSubSup><m:sPre>" + args + "</m:sPre>");
    ASSERT_EQ(math.nodes.size(), 4U);
    const doc::ScriptKind kinds[] = {doc::ScriptKind::Sup, doc::ScriptKind::Sub, doc::ScriptKind::SubSup,
                                     doc::ScriptKind::Pre};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto* s = math.nodes[i].get_if<MNode::Script>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->kind, kinds[i]);
        EXPECT_EQ(only_run(s->base).text, "b");
        EXPECT_EQ(s->sub.empty(), kinds[i] == doc::ScriptKind::Sup) << i;
        EXPECT_EQ(s->sup.empty(), kinds[i] == doc::ScriptKind::Sub) << i;
    }
}

TEST(MathReader, RunStyleAndScript) {
    struct Case {
        const char* sty;
        std::optional<doc::MathSty> expected;
    };
    const Case cases[] = {{"p", doc::MathSty::Plain},       {"b", doc::MathSty::Bold}, {"i", doc::MathSty::Italic},
                          {"bi", doc::MathSty::BoldItalic}, {"B", std::nullopt},       {" bi", std::nullopt}};
    for (const Case& c : cases) {
        const auto math = read_math(mr("x", std::string("<m:rPr><m:sty m:val=\"") + c.sty + "\"/></m:rPr>"));
        EXPECT_EQ(only_run(math.nodes).sty, c.expected) << c.sty;
    }
    const auto scr = read_math(
        mr("x", "<m:rPr><m:scr m:val=\"double-struck\"/><m:lit/><m:brk m:alnAt=\"300\"/></m:rPr>") +
        mr("y", "<m:rPr><m:scr m:val=\"gothic\"/><m:brk/></m:rPr>"));
    ASSERT_EQ(scr.nodes.size(), 2U);
    EXPECT_EQ(scr.nodes[0].as_run()->scr, doc::MathScr::DoubleStruck);
    EXPECT_TRUE(scr.nodes[0].as_run()->lit);
    EXPECT_EQ(scr.nodes[0].as_run()->brk, 255);
    EXPECT_EQ(scr.nodes[1].as_run()->scr, doc::MathScr::Roman);
    EXPECT_EQ(scr.nodes[1].as_run()->brk, 0);
}

TEST(MathReader, MatrixColumnCounts) {
    struct Case {
        const char* count;
        std::size_t columns;
    };
    const Case cases[] = {{"3", 3}, {"0", 1}, {"100", 64}, {"x", 1}, {" +2 ", 2}};
    for (const Case& c : cases) {
        const auto math = read_math(std::string("<m:m><m:mPr><m:mcs><m:mc><m:mcPr><m:count m:val=\"") + c.count +
                                    "\"/><m:mcJc m:val=\"left\"/></m:mcPr></m:mc></m:mcs></m:mPr></m:m>");
        const auto* m = math.nodes[0].get_if<MNode::Matrix>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->col_jc, std::vector<doc::ColJc>(c.columns, doc::ColJc::Left)) << c.count;
    }
    const auto mixed = read_math(
        "<m:m><m:mPr><m:mcs><m:mc><m:mcPr><m:mcJc m:val=\"right\"/></m:mcPr></m:mc><m:mc/>"
        "<m:mc><m:mcPr><m:mcJc m:val=\"Left\"/></m:mcPr></m:mc></m:mcs></m:mPr><m:mr/></m:m>");
    const auto* m = mixed.nodes[0].get_if<MNode::Matrix>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->col_jc, (std::vector<doc::ColJc>{doc::ColJc::Right, doc::ColJc::Center, doc::ColJc::Center}));
    ASSERT_EQ(m->rows.size(), 1U);
    EXPECT_TRUE(m->rows[0].empty());
}

TEST(MathReader, MatrixLimits) {
    std::string row = "<m:mr>";
    for (int i = 0; i < 65; ++i) row += "<m:e>" + mr("c") + "</m:e>";
    row += "</m:mr>";
    std::string markup = "<m:m>";
    for (int i = 0; i < 1001; ++i) markup += row;
    markup += "</m:m>";
    const auto math = read_math(markup);
    const auto* m = math.nodes[0].get_if<MNode::Matrix>();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->rows.size(), 1000U);
    EXPECT_EQ(m->rows[999].size(), 64U);
    EXPECT_EQ(only_run(m->rows[999][63]).text, "c");
}

TEST(MathReader, RunSizeBounds) {
    struct Case {
        const char* sz;
        std::optional<float> size;
    };
    const Case cases[] = {{"3278", std::nullopt}, {"3276", 1638.0F}, {"2", 1.0F},       {"1", std::nullopt},
                          {" 24 ", 12.0F},        {"21.5", 10.75F},  {"abc", std::nullopt}, {"inf", std::nullopt}};
    for (const Case& c : cases) {
        const auto math = read_math(mr("x", std::string("<w:rPr><w:sz w:val=\"") + c.sz + "\"/></w:rPr>"));
        EXPECT_EQ(only_run(math.nodes).size, c.size) << c.sz;
    }
}

TEST(MathReader, WrappersAreLookedThroughAndDeletionsSkipped) {
    const auto math = read_math(mr("x") + "<w:ins>" + mr("y") + "</w:ins><w:del>" + mr("z") + "</w:del>");
    EXPECT_EQ(only_run(math.nodes).text, "xy");

    const auto sdt = read_math("<w:sdt><w:sdtPr/><w:sdtContent>" + mr("a") + "</w:sdtContent></w:sdt>"
                               "<w:sdt>" + mr("b") + "</w:sdt><m:oMathPara>" + mr("c") + "</m:oMathPara>");
    EXPECT_EQ(only_run(sdt.nodes).text, "a");
}

TEST(MathReader, AlternateContentTakesTheChoiceElseTheFallback) {
    const auto both = read_math("<mc:AlternateContent><mc:Choice Requires=\"unknown\">" + mr("c") +
                                "</mc:Choice><mc:Fallback>" + mr("f") + "</mc:Fallback></mc:AlternateContent>");
    EXPECT_EQ(only_run(both.nodes).text, "c");
    const auto fallback =
        read_math("<mc:AlternateContent><mc:Fallback>" + mr("f") + "</mc:Fallback></mc:AlternateContent>");
    EXPECT_EQ(only_run(fallback.nodes).text, "f");
}

TEST(MathReader, RunText) {
    EXPECT_TRUE(read_math("<m:r><m:rPr><m:sty m:val=\"b\"/></m:rPr></m:r>").nodes.empty());

    const auto pieces = read_math("<m:r><m:t>a</m:t><w:tab/><w:noBreakHyphen/><w:br/><m:t>b<m:x>ignored</m:x></m:t></m:r>");
    EXPECT_EQ(only_run(pieces.nodes).text, "a\t\xE2\x80\x91" "b");

    const auto sym = read_math("<m:r><w:sym w:font=\"Symbol\" w:char=\"F0B1\"/></m:r>");
    EXPECT_EQ(only_run(sym.nodes).text, "\xC2\xB1");  // the Symbol font's plus-minus

    struct Case {
        const char* chr;
        const char* text;
    };
    const Case cases[] = {{"+", ""}, {"-41", ""}, {"+41", "A"}, {"1F", ""}, {"d800", ""}, {"100000000", ""},
                          {"2211", "\xE2\x88\x91"}};
    for (const Case& c : cases) {
        const auto math = read_math(std::string("<m:r><m:t>_</m:t><w:sym w:char=\"") + c.chr + "\"/></m:r>");
        EXPECT_EQ(only_run(math.nodes).text, std::string("_") + c.text) << c.chr;
    }

    // Text in a symbol font given by the run's own w:rFonts is mapped too.
    const auto symbol_text =
        read_math("<m:r><w:rPr><w:rFonts w:ascii=\"Symbol\"/></w:rPr><m:t>\xEF\x82\xB1</m:t></m:r>");
    EXPECT_EQ(only_run(symbol_text.nodes).text, "\xC2\xB1");
}

TEST(MathReader, NormalTextRunsReadFontAndBoldItalic) {
    const std::string rpr = "<w:rPr><w:rFonts w:ascii=\"Arial\"/><w:b/><w:i w:val=\"0\"/></w:rPr>";
    const auto w_run = read_math("<w:r>" + rpr + "<w:t>if</w:t></w:r>");
    const MRun& w = only_run(w_run.nodes);
    EXPECT_TRUE(w.nor);
    EXPECT_EQ(w.sty, doc::MathSty::Bold);
    EXPECT_EQ(w.font, "Arial");
    EXPECT_EQ(w.text, "if");

    const auto plain_w = read_math("<w:r><w:t>if</w:t></w:r>");
    EXPECT_EQ(only_run(plain_w.nodes).sty, doc::MathSty::Plain);

    const auto math_run = read_math("<m:r><m:rPr><m:sty m:val=\"p\"/></m:rPr>" + rpr + "<m:t>x</m:t></m:r>");
    EXPECT_EQ(only_run(math_run.nodes).sty, doc::MathSty::Plain);
    EXPECT_EQ(only_run(math_run.nodes).font, std::nullopt);

    const auto nor_run = read_math("<m:r><m:rPr><m:sty m:val=\"p\"/><m:nor/></m:rPr>" + rpr + "<m:t>x</m:t></m:r>");
    EXPECT_EQ(only_run(nor_run.nodes).sty, doc::MathSty::Bold);
    EXPECT_EQ(only_run(nor_run.nodes).font, "Arial");

    struct Case {
        const char* props;
        std::optional<doc::MathSty> sty;
    };
    const Case cases[] = {{"<w:b/><w:i/>", doc::MathSty::BoldItalic},
                          {"<w:b w:val=\"false\"/><w:i/>", doc::MathSty::Italic},
                          {"<w:b w:val=\"0\"/>", doc::MathSty::Plain},
                          {"<w:i/>", doc::MathSty::Italic},
                          {"<w:rFonts w:ascii=\"Wingdings\"/>", doc::MathSty::Plain}};
    for (const Case& c : cases) {
        const auto math = read_math(std::string("<w:r><w:rPr>") + c.props + "</w:rPr><w:t>q</w:t></w:r>");
        EXPECT_EQ(only_run(math.nodes).sty, c.sty) << c.props;
        EXPECT_EQ(only_run(math.nodes).font, std::nullopt) << c.props;
    }
}

TEST(MathReader, NestingDepthLimit) {
    std::string markup = mr("x");
    for (int i = 0; i < 40; ++i) markup = "<m:f><m:num>" + markup + "</m:num><m:den>" + mr("d") + "</m:den></m:f>";
    const auto math = read_math(markup);
    const MathList* list = &math.nodes;
    int fractions = 0;
    while (list->size() == 1 && (*list)[0].is<MNode::Frac>()) {
        const auto& frac = *(*list)[0].get_if<MNode::Frac>();
        ++fractions;
        if (fractions < 33) {
            EXPECT_EQ(only_run(frac.den).text, "d") << fractions;
        }
        list = &frac.num;
    }
    EXPECT_EQ(fractions, 33);
    EXPECT_TRUE(list->empty());
}

TEST(MathReader, EquationKeepsMarkupAndMergesRuns) {
    const XmlElement omath = parse_root("m:oMath", mr("a") + mr("b") + mr("c", "<m:rPr><m:sty m:val=\"b\"/></m:rPr>"));
    const doc::Math math = read_omath(omath, doc::MathJc::Left);
    ASSERT_EQ(math.nodes.size(), 2U);
    EXPECT_EQ(math.nodes[0].as_run()->text, "ab");
    EXPECT_EQ(math.jc, doc::MathJc::Left);
    EXPECT_FALSE(math.linear);
    EXPECT_EQ(math.omml, omath.to_markup());
    EXPECT_NE(math.omml.find("<m:t>c</m:t>"), std::string::npos);
}

TEST(MathReader, ParaJustification) {
    struct Case {
        const char* inner;
        doc::MathJc jc;
    };
    const Case cases[] = {{"<m:oMathParaPr><m:jc m:val=\"left\"/></m:oMathParaPr>", doc::MathJc::Left},
                          {"<m:oMathParaPr><m:jc m:val=\"right\"/></m:oMathParaPr>", doc::MathJc::Right},
                          {"<m:oMathParaPr><m:jc m:val=\"center\"/></m:oMathParaPr>", doc::MathJc::Center},
                          {"<m:oMathParaPr><m:jc m:val=\"centerGroup\"/></m:oMathParaPr>", doc::MathJc::CenterGroup},
                          {"<m:oMathParaPr/>", doc::MathJc::CenterGroup},
                          {"", doc::MathJc::CenterGroup}};
    for (const Case& c : cases) EXPECT_EQ(omath_para_jc(parse_root("m:oMathPara", c.inner)), c.jc) << c.inner;
}

TEST(MathReader, UniformColor) {
    const std::string red = "<w:rPr><w:color w:val=\"FF0000\"/></w:rPr>";
    auto same = read_math(mr("a", red) + "<m:f><m:num>" + mr("b", red) + "</m:num></m:f>").nodes;
    EXPECT_EQ(equation_uniform_color(same), (doc::Rgb{255, 0, 0}));
    EXPECT_EQ(same[0].as_run()->color, std::nullopt);
    EXPECT_EQ(same[1].get_if<MNode::Frac>()->num[0].as_run()->color, std::nullopt);

    auto mixed = read_math(mr("a", red) + "<m:f><m:num>" + mr("b") + "</m:num></m:f>").nodes;
    EXPECT_EQ(equation_uniform_color(mixed), std::nullopt);
    EXPECT_EQ(mixed[0].as_run()->color, (doc::Rgb{255, 0, 0}));

    auto none = read_math(mr("a") + mr("b", red)).nodes;
    EXPECT_EQ(equation_uniform_color(none), std::nullopt);

    MathList empty;
    EXPECT_EQ(equation_uniform_color(empty), std::nullopt);
}

}  // namespace
}  // namespace quiltavel::docx::math_reader_test

namespace quiltavel::docx::math_reader_test {
namespace {

TEST(MathReader, EquationsReachTheDocumentThroughTheReader) {
    const PartMap parts = testing::build_docx_parts(
        "<w:p><m:oMath><m:r><w:rPr><w:color w:val=\"00FF00\"/></w:rPr><m:t>x</m:t></m:r></m:oMath></w:p>"
        "<m:oMathPara><m:oMathParaPr><m:jc m:val=\"left\"/></m:oMathParaPr><m:oMath>" + mr("y") + "</m:oMath></m:oMathPara>");
    const auto doc = read_docx_package(parts);
    ASSERT_TRUE(doc.has_value());
    ASSERT_GE(doc->body.size(), 2U);
    const auto* inline_eq = doc->body[0]->para()->objects.at(0).get_if<doc::InlineObject::Equation>();
    ASSERT_NE(inline_eq, nullptr);
    EXPECT_FALSE(inline_eq->display);
    EXPECT_EQ(only_run(inline_eq->math.nodes).text, "x");
    EXPECT_EQ(only_run(inline_eq->math.nodes).color, std::nullopt);  // moved to the run's character colour
    const auto* display = doc->body[1]->para()->objects.at(0).get_if<doc::InlineObject::Equation>();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->display);
    EXPECT_EQ(display->math.jc, doc::MathJc::Left);
}

}  // namespace
}  // namespace quiltavel::docx::math_reader_test
