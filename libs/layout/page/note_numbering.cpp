#include "layout/page/note_numbering.hpp"
#include "base/numeric.hpp"

#include <algorithm>
#include <limits>

#include "doc/block.hpp"

namespace quiltavel::layout {

namespace {

constexpr std::uint32_t kMaxStart = 32767;

std::uint32_t saturating_inc(std::uint32_t v) { return v == base::kMaxU32 ? v : v + 1; }

ResolvedNoteNumbering resolve_kind(const std::optional<doc::NoteProps>& section, const doc::NoteProps& settings,
                                   doc::NumFormat settings_format, bool endnote) {
    static const doc::NoteProps kUnset{};
    const doc::NoteProps& s = section ? *section : kUnset;
    ResolvedNoteNumbering out;

    const std::optional<std::uint32_t> start = s.num_start ? s.num_start : settings.num_start;
    if (start) out.start = std::clamp<std::uint32_t>(*start, 1, kMaxStart);

    // The settings' own num_fmt is deliberately not consulted: the document's
    // footnote or endnote format is the fallback.
    out.format = s.num_fmt ? *s.num_fmt : settings_format;

    const std::optional<doc::NoteRestart> restart = s.num_restart ? s.num_restart : settings.num_restart;
    out.restart = restart.value_or(doc::NoteRestart::Continuous);

    const std::optional<doc::NotePos> pos = s.pos ? s.pos : settings.pos;
    if (endnote) {
        out.position = (pos == doc::NotePos::SectEnd || pos == doc::NotePos::DocEnd) ? *pos : doc::NotePos::DocEnd;
    } else {
        out.position = (pos == doc::NotePos::PageBottom || pos == doc::NotePos::BeneathText) ? *pos
                                                                                              : doc::NotePos::PageBottom;
    }
    return out;
}

// The running state of one note kind.
struct KindCounter {
    bool any = false;
    std::size_t section = 0;
    std::uint32_t number = 0;
    std::optional<std::size_t> page;
    std::uint32_t ordinal = 0;
};

}  // namespace

void section_note_props(const std::vector<doc::SectionBreak>& sections, const doc::Document& document,
                        std::vector<ResolvedNoteNumbering>& out) {
    const doc::Settings& st = document.settings;
    for (const doc::SectionBreak& s : sections) {
        out.push_back(resolve_kind(s.second.footnote_pr, st.footnote_pr, st.footnote_format, false));
        out.push_back(resolve_kind(s.second.endnote_pr, st.endnote_pr, st.endnote_format, true));
    }
}

NoteMap number_note_refs(const doc::Document& document, const std::vector<doc::SectionBreak>& sections,
                         const std::vector<ResolvedNoteNumbering>& resolved, const std::map<std::uint32_t, std::size_t>& note_pages,
                         MaskView view) {
    NoteMap map;
    KindCounter counters[2];
    std::size_t section = 0;

    for (std::size_t block_index = 0; block_index < document.body.size(); ++block_index) {
        // The section search only moves forward.
        while (section + 1 < sections.size() && sections[section].first < block_index) ++section;

        document.body[block_index]->for_each_paragraph([&](const doc::Paragraph& para) {
            if (para.objects.empty()) return;
            const ObjectMask mask = object_hidden_mask(document, para, nullptr, view);
            for (std::size_t i = 0; i < para.objects.size(); ++i) {
                const auto* ref = para.objects[i].get_if<doc::InlineObject::NoteRef>();
                if (!ref || mask.hidden(i)) continue;
                const bool endnote = ref->kind == doc::NoteKind::Endnote;
                const std::size_t slot = section * 2 + (endnote ? 1 : 0);
                const ResolvedNoteNumbering rules = slot < resolved.size() ? resolved[slot] : ResolvedNoteNumbering{};

                std::optional<std::size_t> page;
                if (!endnote) {
                    if (auto it = note_pages.find(ref->id); it != note_pages.end()) page = it->second;
                }

                KindCounter& k = counters[endnote ? 1 : 0];
                bool continues = false;
                if (k.any) {
                    switch (rules.restart) {
                        case doc::NoteRestart::Continuous: continues = true; break;
                        case doc::NoteRestart::EachSect: continues = k.section == section; break;
                        case doc::NoteRestart::EachPage: continues = !page || (k.page && *k.page == *page); break;
                    }
                }
                const std::uint32_t number = continues ? saturating_inc(k.number) : rules.start;
                k.any = true;
                k.section = section;
                k.number = number;
                k.page = page;
                k.ordinal = saturating_inc(k.ordinal);

                map[ref->id] = NoteMapEntry{section, number, rules.format, k.ordinal};
            }
        });
    }
    return map;
}

}  // namespace quiltavel::layout
