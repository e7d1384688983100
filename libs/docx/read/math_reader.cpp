#include "docx/read/math_reader.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "base/utf8.hpp"
#include "doc/symbol_fonts.hpp"
#include "doc/text_helpers.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/math_markup.hpp"

namespace quiltavel::docx {

namespace {

using doc::MathList;
using doc::MNode;
using doc::MRun;

// Wrappers whose children are read as if they stood in their place.
bool is_look_through_wrapper(std::string_view name) {
    return name == "m:oMath" || name == "w:ins" || name == "w:dir" || name == "w:bdo" || name == "w:moveTo" ||
           name == "w:smartTag" || name == "w:customXml" || name == "w:hyperlink" || name == "w:fldSimple";
}

// Every child element, in order.
template <class F>
void for_each_child_element(const XmlElement& element, F&& f) {
    for (const XmlNode& node : element.children) {
        if (const XmlElement* child = node.element()) f(*child);
    }
}

// The children of every child element called `name`, each read at `depth`.
std::vector<MathList> read_each_named(const XmlElement& element, std::string_view name, std::size_t depth) {
    std::vector<MathList> lists;
    for_each_child_element(element, [&](const XmlElement& child) {
        if (child.name == name) lists.push_back(read_omml_children(child, depth));
    });
    return lists;
}

char32_t char_or(const OmmlChar& value, char32_t fallback) {
    return value.chr.value_or(fallback);
}

// Absent element: the default; present without a character: none.
std::optional<char32_t> delimiter_char(const OmmlChar& value, char32_t fallback) {
    return value.present ? value.chr : std::optional<char32_t>(fallback);
}

std::vector<doc::ColJc> read_matrix_columns(const XmlElement* mpr) {
    std::vector<doc::ColJc> columns;
    const XmlElement* mcs = mpr != nullptr ? mpr->child("m:mcs") : nullptr;
    if (mcs == nullptr) return columns;
    for_each_child_element(*mcs, [&](const XmlElement& mc) {
        if (mc.name != "m:mc") return;
        const XmlElement* mcpr = mc.child("m:mcPr");
        const doc::ColJc jc = col_jc_from_val(omml_child_val(mcpr, "m:mcJc"));
        std::uint32_t count = 1;
        if (const auto text = omml_child_val(mcpr, "m:count")) {
            count = omml_decimal(*text, static_cast<std::uint32_t>(kMathMaxMatrixColumns)).value_or(1);
            if (count == 0) count = 1;
        }
        for (std::uint32_t i = 0; i < count && columns.size() < kMathMaxMatrixColumns; ++i) columns.push_back(jc);
    });
    return columns;
}

MNode read_matrix(const XmlElement& element, std::size_t depth) {
    MNode::Matrix matrix;
    matrix.col_jc = read_matrix_columns(element.child("m:mPr"));
    for_each_child_element(element, [&](const XmlElement& mr) {
        if (mr.name != "m:mr" || matrix.rows.size() >= kMathMaxMatrixRows) return;
        std::vector<MathList> row;
        for_each_child_element(mr, [&](const XmlElement& e) {
            if (e.name == "m:e" && row.size() < kMathMaxMatrixCells) row.push_back(read_omml_children(e, depth + 1));
        });
        matrix.rows.push_back(std::move(row));
    });
    return MNode(std::move(matrix));
}

// The run font used to map symbol-font text: `w:ascii`, else `w:hAnsi`, of the
// first `w:rFonts` of the first `w:rPr`; empty when there is none.
std::string_view run_font_of(const std::vector<XmlNode>& children) {
    for (const XmlNode& node : children) {
        const XmlElement* child = node.element();
        if (child == nullptr || child->name != "w:rPr") continue;
        const XmlElement* fonts = child->child("w:rFonts");
        if (fonts == nullptr) return {};
        if (auto ascii = fonts->attr("w:ascii")) return *ascii;
        if (auto hansi = fonts->attr("w:hAnsi")) return *hansi;
        return {};
    }
    return {};
}

// The character a `w:sym` adds, if any.
std::optional<char32_t> symbol_char(const XmlElement& sym, std::string_view run_font) {
    const auto raw = sym.attr("w:char");
    if (!raw) return std::nullopt;
    std::string_view text = doc::trim_unicode_white_space(*raw);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t code = 0;
    for (char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        code = code * 16 + static_cast<std::uint64_t>(digit);
        if (code > 0xFFFFFFFFULL) return std::nullopt;
    }
    if (code < 0x20 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    const auto font_attr = sym.attr("w:font");
    const std::string_view font = font_attr ? *font_attr : run_font;
    const auto c = static_cast<char32_t>(code);
    return doc::symbol_to_unicode(font, c).value_or(c);
}

// Applies `w:b` and `w:i` of a normal-text run to its style.
void apply_bold_italic(const XmlElement& rpr, MRun& run) {
    const XmlElement* b = rpr.child("w:b");
    const XmlElement* i = rpr.child("w:i");
    const bool italic_on = i != nullptr && on_off_val(*i);
    if (b != nullptr) {
        const bool bold_on = on_off_val(*b);
        if (bold_on && italic_on) run.sty = doc::MathSty::BoldItalic;
        else if (bold_on) run.sty = doc::MathSty::Bold;
        else if (italic_on) run.sty = doc::MathSty::Italic;
    } else if (italic_on) {
        run.sty = doc::MathSty::Italic;
    }
}

void read_run(const XmlElement& element, MathList& out) {
    std::string text = omml_run_text(element.children);
    if (text.empty()) return;
    MRun run = MRun::create(std::move(text));
    if (const XmlElement* mrpr = element.child("m:rPr")) {
        run.sty = math_sty_from_val(omml_child_val(mrpr, "m:sty"));
        run.scr = math_scr_from_val(omml_child_val(mrpr, "m:scr"));
        run.nor = omml_child_on_off(mrpr, "m:nor", false);
        run.lit = omml_child_on_off(mrpr, "m:lit", false);
        if (const XmlElement* brk = mrpr->child("m:brk")) {
            std::uint32_t aln = 0;
            if (const auto text_val = brk->attr("m:alnAt")) aln = omml_decimal(*text_val, 255).value_or(0);
            run.brk = static_cast<std::uint8_t>(aln);
        }
    }
    read_math_run_props(element.child("w:rPr"), run);
    out.push_back(MNode::run(std::move(run)));
}

void read_normal_text_run(const XmlElement& element, MathList& out) {
    std::string text = omml_run_text(element.children);
    if (text.empty()) return;
    MRun run = MRun::create(std::move(text));
    run.nor = true;
    run.sty = doc::MathSty::Plain;
    read_math_run_props(element.child("w:rPr"), run);
    out.push_back(MNode::run(std::move(run)));
}

// The structures; false when the element is none of them.
bool read_structure(const XmlElement& el, std::size_t depth, MathList& out) {
    const std::string_view name = el.name;
    const std::size_t d = depth + 1;  // the depth handed to read_omml_arg
    auto arg = [&](std::string_view arg_name) { return read_omml_arg(el, arg_name, d); };

    if (name == "m:f") {
        MNode::Frac frac;
        frac.kind = frac_kind_from_val(omml_child_val(el.child("m:fPr"), "m:type"));
        frac.num = arg("m:num");
        frac.den = arg("m:den");
        out.emplace_back(std::move(frac));
    } else if (name == "m:sSup" || name == "m:sSub" || name == "m:sSubSup" || name == "m:sPre") {
        MNode::Script script;
        script.kind = name == "m:sSup"   ? doc::ScriptKind::Sup
                      : name == "m:sSub" ? doc::ScriptKind::Sub
                      : name == "m:sPre" ? doc::ScriptKind::Pre
                                         : doc::ScriptKind::SubSup;
        script.base = arg("m:e");
        if (script.kind != doc::ScriptKind::Sup) script.sub = arg("m:sub");
        if (script.kind != doc::ScriptKind::Sub) script.sup = arg("m:sup");
        out.emplace_back(std::move(script));
    } else if (name == "m:rad") {
        MNode::Rad rad;
        rad.deg_hide = omml_child_on_off(el.child("m:radPr"), "m:degHide", false);
        rad.deg = arg("m:deg");
        rad.e = arg("m:e");
        out.emplace_back(std::move(rad));
    } else if (name == "m:nary") {
        const XmlElement* pr = el.child("m:naryPr");
        MNode::Nary nary;
        nary.chr = char_or(omml_child_char(pr, "m:chr"), kNaryDefaultChr);
        nary.lim_loc = lim_loc_from_val(omml_child_val(pr, "m:limLoc"));
        nary.grow = omml_child_on_off(pr, "m:grow", false);
        nary.sub_hide = omml_child_on_off(pr, "m:subHide", false);
        nary.sup_hide = omml_child_on_off(pr, "m:supHide", false);
        nary.sub = arg("m:sub");
        nary.sup = arg("m:sup");
        nary.e = arg("m:e");
        out.emplace_back(std::move(nary));
    } else if (name == "m:d") {
        const XmlElement* pr = el.child("m:dPr");
        MNode::Delim delim;
        delim.beg = delimiter_char(omml_child_char(pr, "m:begChr"), kDelimDefaultBeg);
        delim.sep = delimiter_char(omml_child_char(pr, "m:sepChr"), kDelimDefaultSep);
        delim.end = delimiter_char(omml_child_char(pr, "m:endChr"), kDelimDefaultEnd);
        delim.grow = omml_child_on_off(pr, "m:grow", true);
        delim.shp_match = omml_child_val(pr, "m:shp") == "match";
        delim.elems = read_each_named(el, "m:e", d);
        if (delim.elems.empty()) delim.elems.emplace_back();
        out.emplace_back(std::move(delim));
    } else if (name == "m:func") {
        MNode::Func func;
        func.name = arg("m:fName");
        func.e = arg("m:e");
        out.emplace_back(std::move(func));
    } else if (name == "m:limLow" || name == "m:limUpp") {
        MNode::Lim lim;
        lim.upper = name == "m:limUpp";
        lim.e = arg("m:e");
        lim.lim = arg("m:lim");
        out.emplace_back(std::move(lim));
    } else if (name == "m:acc") {
        MNode::Acc acc;
        acc.chr = char_or(omml_child_char(el.child("m:accPr"), "m:chr"), kAccDefaultChr);
        acc.e = arg("m:e");
        out.emplace_back(std::move(acc));
    } else if (name == "m:bar") {
        MNode::Bar bar;
        bar.top = omml_child_val(el.child("m:barPr"), "m:pos") == "top";
        bar.e = arg("m:e");
        out.emplace_back(std::move(bar));
    } else if (name == "m:borderBox") {
        const XmlElement* pr = el.child("m:borderBoxPr");
        MNode::BorderBox box;
        box.hide = {omml_child_on_off(pr, "m:hideTop", false), omml_child_on_off(pr, "m:hideBot", false),
                    omml_child_on_off(pr, "m:hideLeft", false), omml_child_on_off(pr, "m:hideRight", false)};
        box.strike = {omml_child_on_off(pr, "m:strikeH", false), omml_child_on_off(pr, "m:strikeV", false),
                      omml_child_on_off(pr, "m:strikeBLTR", false), omml_child_on_off(pr, "m:strikeTLBR", false)};
        box.e = arg("m:e");
        out.emplace_back(std::move(box));
    } else if (name == "m:box") {
        out.emplace_back(MNode::Boxed{arg("m:e")});
    } else if (name == "m:groupChr") {
        const XmlElement* pr = el.child("m:groupChrPr");
        MNode::GroupChr group;
        group.chr = char_or(omml_child_char(pr, "m:chr"), kGroupChrDefaultChr);
        group.top = omml_child_val(pr, "m:pos") == "top";
        group.e = arg("m:e");
        out.emplace_back(std::move(group));
    } else if (name == "m:eqArr") {
        out.emplace_back(MNode::EqArr{read_each_named(el, "m:e", d)});
    } else if (name == "m:m") {
        out.push_back(read_matrix(el, depth));
    } else if (name == "m:phant") {
        const XmlElement* pr = el.child("m:phantPr");
        MNode::Phant phant;
        phant.show = omml_child_on_off(pr, "m:show", true);
        phant.zero_wid = omml_child_on_off(pr, "m:zeroWid", false);
        phant.zero_asc = omml_child_on_off(pr, "m:zeroAsc", false);
        phant.zero_desc = omml_child_on_off(pr, "m:zeroDesc", false);
        phant.e = arg("m:e");
        out.emplace_back(std::move(phant));
    } else {
        return false;
    }
    return true;
}

void read_children_into(const XmlElement& element, std::size_t depth, MathList& out) {
    for_each_child_element(element, [&](const XmlElement& child) { read_omml(child, depth, out); });
}

}  // namespace

doc::Math read_omath(const XmlElement& omath, doc::MathJc jc) {
    MathList nodes;
    read_children_into(omath, 0, nodes);
    doc::Math math;
    math.nodes = doc::merge_adjacent_math_runs(std::move(nodes));
    omath.write_markup(math.omml, 0);
    math.jc = jc;
    math.linear = false;
    return math;
}

void read_omml(const XmlElement& element, std::size_t depth, MathList& out) {
    if (read_structure(element, depth, out)) return;
    const std::string_view name = element.name;
    if (name == "m:r") {
        read_run(element, out);
    } else if (name == "w:r") {
        read_normal_text_run(element, out);
    } else if (is_look_through_wrapper(name)) {
        if (depth <= kOmmlMaxDepth) read_children_into(element, depth + 1, out);
    } else if (name == "w:sdt") {
        if (const XmlElement* content = element.child("w:sdtContent")) read_children_into(*content, depth + 1, out);
    } else if (name == "mc:AlternateContent") {
        if (depth > kOmmlMaxDepth) return;
        const XmlElement* branch = element.child("mc:Choice");
        if (branch == nullptr) branch = element.child("mc:Fallback");
        if (branch != nullptr) read_children_into(*branch, depth + 1, out);
    }
    // Everything else (w:del, w:moveFrom, m:oMathPara, stray arguments and
    // property elements) yields nothing.
}

MathList read_omml_children(const XmlElement& element, std::size_t depth) {
    MathList out;
    if (depth > kOmmlMaxDepth) return out;
    read_children_into(element, depth, out);
    return out;
}

MathList read_omml_arg(const XmlElement& element, std::string_view name, std::size_t depth) {
    const XmlElement* arg = element.child(name);
    if (arg == nullptr || depth + 1 > kOmmlMaxDepth) return {};
    return read_omml_children(*arg, depth + 1);
}

doc::MathJc omath_para_jc(const XmlElement& omath_para) {
    return math_jc_from_val(omml_child_val(omath_para.child("m:oMathParaPr"), "m:jc"));
}

std::optional<doc::Rgb> equation_uniform_color(MathList& nodes) {
    bool any = false;
    bool uniform = true;
    std::optional<doc::Rgb> candidate;
    MNode::walk(
        nodes,
        [&](const MRun& run) {
            if (!any) {
                any = true;
                candidate = run.color;
            } else if (run.color != candidate) {
                uniform = false;
            }
        },
        0);
    if (!any || !candidate || !uniform) return std::nullopt;
    MNode::walk(nodes, [](MRun& run) { run.color.reset(); }, 0);
    return candidate;
}

std::string omml_run_text(const std::vector<XmlNode>& children) {
    const std::string_view run_font = run_font_of(children);
    const bool symbol = !run_font.empty() && doc::is_symbol_font(run_font).has_value();
    std::string text;
    for (const XmlNode& node : children) {
        const XmlElement* child = node.element();
        if (child == nullptr) continue;
        const std::string_view name = child->name;
        if (name == "m:t" || name == "w:t") {
            const std::string own = child->direct_text();
            text += symbol ? doc::decode_symbol_font_text(own, run_font) : own;
        } else if (name == "w:tab") {
            text += '\t';
        } else if (name == "w:noBreakHyphen") {
            base::append_utf8(text, U'\u2011');
        } else if (name == "w:sym") {
            if (const auto c = symbol_char(*child, run_font)) base::append_utf8(text, *c);
        }
    }
    return text;
}

void read_math_run_props(const XmlElement* rpr, MRun& run) {
    if (rpr == nullptr) return;
    if (const XmlElement* sz = rpr->child("w:sz")) {
        if (const auto val = sz->attr("w:val")) {
            const std::string_view text = doc::trim_unicode_white_space(*val);
            double half_points = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), half_points);
            if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
                const double points = half_points / 2.0;
                if (std::isfinite(points) && points >= kMathMinRunSize && points <= kMathMaxRunSize) {
                    run.size = static_cast<float>(points);
                }
            }
        }
    }
    if (const XmlElement* color = rpr->child("w:color")) {
        if (const auto val = color->attr("w:val")) {
            if (const auto rgb = doc::parse_hex_color(*val)) run.color = rgb;
        }
    }
    if (!run.nor) return;
    if (const XmlElement* fonts = rpr->child("w:rFonts")) {
        std::optional<std::string_view> name = fonts->attr("w:ascii");
        if (!name) name = fonts->attr("w:hAnsi");
        if (name && !doc::is_symbol_font(*name)) run.font = std::string(*name);
    }
    apply_bold_italic(*rpr, run);
}

}  // namespace quiltavel::docx
