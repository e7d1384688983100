#include "layout/page/layout_entry.hpp"

#include <chrono>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "layout/page/driver.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

namespace {

constexpr int kMaxCountPasses = 3;  // the driver may ask again while fewer runs were made
constexpr int kMaxNotePasses = 3;

// Footnotes of any section restart on each page (3: the document's setting applies).
bool restarts_each_page(const doc::Document& d) {
    const auto each_page = [&](const doc::SectionProps& sec) {
        const doc::NoteNumbering n = d.note_props(sec, false);
        return n.restart == doc::NoteRestart::EachPage;
    };
    for (const auto& [end, sec] : d.section_breaks()) {
        if (each_page(sec)) return true;
    }
    return false;
}

// Footnote part id -> first page index whose main items show it.
NotePageMap note_pages_of(const doc::Document& d, const LayoutResult& result) {
    NotePageMap map;
    for (std::size_t p = 0; p < result.pages.size(); ++p) {
        for (const PageItem& item : result.pages[p].items) {
            std::optional<std::uint32_t> id;
            if (const auto* lines = item.get_if<PageItem::Lines>(); lines != nullptr && !lines->story.is_body()) {
                id = lines->story.id;
            } else if (const auto* obj = item.get_if<PageItem::Object>(); obj != nullptr && !obj->story.is_body()) {
                id = obj->story.id;
            }
            if (!id) continue;
            const auto part = d.parts.find(*id);
            if (part != d.parts.end() && part->second.kind == doc::PartKind::Footnote) map.try_emplace(*id, p);
        }
    }
    return map;
}

}  // namespace

LayoutResult layout_document(const doc::Document& document, LayoutState& state, const LayoutOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    const bool restart_pass =
        options.view_mode == static_cast<std::uint8_t>(ViewMode::Print) && restarts_each_page(document);

    NotePageMap notes;
    PageCounts counts;
    counts.sections.assign(std::max<std::size_t>(1, document.section_breaks().size()), 1);
    counts.total = 1;

    int i = 0;
    int k = 1;
    LayoutResult result;
    for (;;) {
        DriverOutcome outcome = layout_driver(document, state, options, notes, counts, i < kMaxCountPasses);
        if (auto* request = std::get_if<PageCounts>(&outcome)) {
            counts = std::move(*request);
            ++i;
            continue;
        }
        result = std::move(std::get<LayoutResult>(outcome));
        if (!(k < kMaxNotePasses && restart_pass)) break;
        NotePageMap next = note_pages_of(document, result);
        if (next == notes) break;
        notes = std::move(next);
        ++k;
    }
    result.elapsed_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}

std::uint8_t resolve_numeral_mode(std::uint8_t mode, std::optional<std::string_view> locale) {
    if (mode != 3) return mode;
    if (!locale) return 0;
    const std::size_t cut = locale->find_first_of("-_.@");
    std::string lang(locale->substr(0, cut));
    for (char& ch : lang) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    static constexpr std::string_view kNative[] = {"ar", "fa", "ur", "ps", "sd", "ku", "ckb"};
    for (std::string_view l : kNative) {
        if (lang == l) return 1;
    }
    return 0;
}

std::uint8_t parse_numeral_mode(std::string_view text) {
    std::string lower;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(lower);
    if (lower == "arabic") return 0;
    if (lower == "hindi") return 1;
    if (lower == "context") return 2;
    if (lower == "system") return 3;
    return 4;
}

}  // namespace quiltavel::layout
