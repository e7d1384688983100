#include <algorithm>

#include "doc/document.hpp"

namespace quiltavel::doc {

SectionProps default_last_section() {
    SectionProps s;
    s.start = SectionStart::NextPage;
    s.page_w = 612.0f;
    s.page_h = 792.0f;
    s.landscape = false;
    s.margin_top = 72.0f;
    s.margin_bottom = 72.0f;
    s.margin_left = 72.0f;
    s.margin_right = 72.0f;
    s.header = 36.0f;
    s.footer = 36.0f;
    s.gutter = 0.0f;
    s.columns = Columns{};
    s.columns.count = 1;
    s.columns.space = 36.0f;
    s.columns.separator = false;
    s.headers = HeaderSet{};
    s.footers = HeaderSet{};
    s.title_page = false;
    s.page_num_start.reset();
    s.page_num_format = NumFormat::Decimal;
    s.page_num_set = false;
    s.line_numbers.reset();
    s.valign = PageVAlign::Top;
    s.form_prot.reset();
    s.page_borders.reset();
    s.rtl = false;
    s.text_direction = TextDirection::Horizontal;
    s.text_direction_set = false;
    s.doc_grid.reset();
    s.footnote_pr.reset();
    s.endnote_pr.reset();
    return s;
}

std::vector<SectionBreak> Document::section_breaks() const {
    std::vector<SectionBreak> out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const Paragraph* p = body[i]->para();
        if (p && p->section) out.emplace_back(i, *p->section);
    }
    out.emplace_back(body.empty() ? 0 : body.size() - 1, last_section);
    return out;
}

SectionProps& Document::section_mut(std::size_t block_index) {
    // The first break at or after the block ends its section; with none,
    // the block lies in the last section.
    std::size_t last_break = body.size();
    for (std::size_t i = block_index; i < body.size(); ++i) {
        const Paragraph* p = body[i]->para();
        if (p && p->section) {
            last_break = i;
            break;
        }
    }
    if (last_break < body.size()) {
        Paragraph* p = body.make_unique(last_break).para();
        if (p && p->section) return *p->section;
    }
    return last_section;
}

NoteNumbering Document::note_props(const SectionProps& section, bool endnote) const {
    static const NoteProps kUnset{};
    const NoteProps& s = endnote ? section.endnote_pr.value_or(kUnset) : section.footnote_pr.value_or(kUnset);
    const NoteProps& d = endnote ? settings.endnote_pr : settings.footnote_pr;
    NoteNumbering out;

    const std::optional<NotePos> pos = s.pos ? s.pos : d.pos;
    if (endnote) {
        out.position = (pos == NotePos::SectEnd || pos == NotePos::DocEnd) ? *pos : NotePos::DocEnd;
    } else {
        out.position = (pos == NotePos::PageBottom || pos == NotePos::BeneathText) ? *pos : NotePos::PageBottom;
    }

    out.format = s.num_fmt ? *s.num_fmt : (endnote ? settings.endnote_format : settings.footnote_format);

    const std::optional<std::uint32_t> start = s.num_start ? s.num_start : d.num_start;
    out.start = start ? std::clamp<std::uint32_t>(*start, 1, 32767) : 1;

    out.restart = s.num_restart ? *s.num_restart : d.num_restart.value_or(NoteRestart::Continuous);
    return out;
}

}  // namespace quiltavel::doc
