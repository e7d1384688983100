#include "layout/style_ref_index.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <limits>

#include "base/utf8.hpp"
#include "doc/document.hpp"
#include "doc/list_label.hpp"
#include "doc/lookups.hpp"
#include "doc/resolved_para.hpp"
#include "doc/text_helpers.hpp"

namespace quiltavel::layout {
namespace {

using doc::NumFormat;

// The visible text with C0 and C1 controls as spaces, trimmed of white space.
std::string summary_text(const doc::Paragraph& para) {
    const std::string visible = para.visible_text();
    const std::string spaced = doc::replace_c1_controls(visible, visible.size());
    return std::string(doc::trim_unicode_white_space(spaced));
}

// The texts of the paragraph's character-styled runs, neighbours of one style merged.
std::vector<CharStyleText> character_style_runs(const doc::Paragraph& para) {
    std::vector<CharStyleText> runs;
    std::uint64_t start = 0;
    for (const doc::Run& run : para.runs) {
        const std::uint64_t end =
            run.len > std::numeric_limits<std::uint64_t>::max() - start ? std::numeric_limits<std::uint64_t>::max()
                                                                        : start + run.len;
        const std::uint64_t run_start = start;
        start = end;
        if (!run.props.style) continue;
        if (end > para.text.size() || !base::is_char_boundary(para.text, run_start) ||
            !base::is_char_boundary(para.text, end)) {
            continue;
        }
        std::string text = doc::strip_object_chars(
            std::string_view(para.text).substr(run_start, end - run_start));
        if (!runs.empty() && runs.back().style == *run.props.style) {
            runs.back().text += text;
        } else {
            runs.push_back(CharStyleText{*run.props.style, std::move(text)});
        }
    }
    return runs;
}

// The number each level from 0 to the paragraph's own shows, for a numbered
// paragraph whose own level definition is `own`.
std::vector<LevelNumber> level_numbers(const doc::Numbering& numbering, const doc::ListCounters& counters,
                                       std::uint32_t num, std::uint8_t level, const doc::Level& own) {
    const std::array<std::uint32_t, 9> current = counters.counters_of(numbering, num).value_or(
        std::array<std::uint32_t, 9>{});
    std::vector<LevelNumber> levels;
    const unsigned last = level > 8 ? 8 : level;
    for (unsigned k = 0; k <= last; ++k) {
        const doc::Level* def = numbering.level(num, static_cast<std::uint8_t>(k));
        if (def == nullptr || def->format == NumFormat::Bullet || def->format == NumFormat::None) continue;
        const std::uint32_t value = current[k] != 0 ? current[k] : def->start;
        const NumFormat format = own.legal && def->format != NumFormat::DecimalZero ? NumFormat::Decimal
                                                                                     : def->format;
        const std::string placeholder = "%" + std::to_string(k + 1);
        levels.push_back(LevelNumber{doc::format_number(format, value),
                                     own.text.find(placeholder) != std::string::npos});
    }
    return levels;
}

}  // namespace

std::size_t BlockPathHash::operator()(const doc::BlockPath& path) const noexcept {
    // FNV-1a over the indexes; only lookups use it, never iteration order.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::uint32_t index : path) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (index >> shift) & 0xFFU;
            hash *= 0x100000001b3ULL;
        }
    }
    return static_cast<std::size_t>(hash);
}

std::string lower_style_name(std::string_view text) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

StyleRefIndex build_styleref_index(const doc::Document& document) {
    StyleRefIndex index;

    // 1. Style names: the first style with a name owns it; ids always take their key over.
    for (const doc::Style& style : document.styles.styles) {
        const StyleKey key{style.id, style.kind == doc::StyleKind::Character};
        index.styles.try_emplace(lower_style_name(style.name), key);
        index.styles.insert_or_assign(lower_style_name(style.id), key);
    }

    // 2. Paths of the body's paragraphs, table cells included.
    std::vector<doc::BlockPath> paths;
    doc::BlockPath work;
    doc::collect_paragraph_paths(document.body, work, paths, 0);

    // 3. One counter state for the whole walk, so list numbers run on as in the body.
    doc::ListCounters counters;
    std::unordered_map<std::string, std::uint32_t> style_counts;

    for (doc::BlockPath& path : paths) {
        const doc::Paragraph* para = document.paragraph(doc::StoryRef::body(), path);
        if (para == nullptr) continue;

        ParaSummary summary;
        summary.style = para->props.style.value_or("Normal");
        std::uint32_t& count = style_counts[summary.style];
        if (count != std::numeric_limits<std::uint32_t>::max()) ++count;
        summary.number = count;

        std::optional<doc::NumRef> numbering = para->props.numbering;
        if (!numbering) numbering = document.styles.resolve_para(para->props, nullptr).numbering;
        if (numbering && numbering->num != 0) {
            const std::optional<doc::ListLabel> label =
                doc::numbering_label(counters, document.numbering, numbering->num, numbering->level);
            if (label && label->level.format != NumFormat::Bullet) {
                summary.label = label->text;
                summary.levels =
                    level_numbers(document.numbering, counters, numbering->num, numbering->level, label->level);
            }
        }

        summary.runs = character_style_runs(*para);
        summary.text = summary_text(*para);
        index.by_path.insert_or_assign(path, index.paragraphs.size());
        summary.path = std::move(path);
        index.paragraphs.push_back(std::move(summary));
    }
    return index;
}

}  // namespace quiltavel::layout
